#include "SolutionCheck.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "LineMiner.h"
#include "rules/FEN.h"
#include "rules/Position.h"

namespace miner {

bool EngineConfirms(UciAnalyser& engine, const CheckedLine& line, int milliseconds) {
    chess::Position position;
    position.LoadFEN(chess::FEN(line.fen));
    for (size_t i = 0; i < line.moves.size(); ++i) {
        // Odd positions are the solver's moves.
        if (i % 2 == 1) {
            const auto lines = engine.AnalyseMovetime(position.GetFEN(), 1, milliseconds);
            if (lines.empty() || lines[0].move != line.moves[i]) return false;
        }
        const std::uint16_t move = FindLegalMove(position, line.moves[i]);
        if (move == 0) return false;
        position.MakeMove(move);
    }
    return true;
}

std::vector<CheckedLine> ReadBatchFile(const std::string& path) {
    std::ifstream in(path);
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    std::vector<CheckedLine> lines;
    if (root.is_discarded() || !root.contains("puzzles")) return lines;
    for (const auto& p : root["puzzles"])
        lines.push_back({p.value("fen", ""), p.value("moves", std::vector<std::string>{})});
    return lines;
}

}  // namespace miner
