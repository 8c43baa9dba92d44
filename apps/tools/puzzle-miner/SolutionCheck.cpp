/*
 * Reads lines back from a batch file and replays them against an engine. Each line is played out
 * on one board, so every search sees the position its earlier moves led to.
 */
#include "SolutionCheck.h"

#include "BatchFile.h"
#include "LineMiner.h"
#include "rules/FEN.h"
#include "rules/Position.h"

namespace miner {

bool EngineConfirms(Analyser& engine, const CheckedLine& line, int milliseconds) {
    chess::Position position;
    position.LoadFEN(chess::FEN(line.fen));
    for (size_t i = 0; i < line.moves.size(); ++i) {
        // Odd positions are the solver's moves.
        if (i % 2 == 1) {
            const auto lines = engine.AnalyseMovetime(position.GetFEN(), 1, milliseconds);
            if (lines.empty() || lines[0].move != line.moves[i]) return false;
        }
        // The move is made for both sides; one that is not legal here fails the line.
        const std::uint16_t move = FindLegalMove(position, line.moves[i]);
        if (move == 0) return false;
        position.MakeMove(move);
    }
    return true;
}

std::optional<std::vector<CheckedLine>> ReadBatchFile(const std::string& path) {
    const nlohmann::json puzzles = ReadPuzzles(path);
    // An unreadable batch gives nullopt, while a batch with no puzzles gives an empty vector.
    if (puzzles.is_null()) return std::nullopt;
    std::vector<CheckedLine> lines;
    for (const auto& p : puzzles)
        lines.push_back({p["fen"].get<std::string>(), p["moves"].get<std::vector<std::string>>()});
    return lines;
}

}  // namespace miner
