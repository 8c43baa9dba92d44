/*
 * Loads opening games as move lists and deals out random positions from them. Load replays each
 * text line from a default Position, and Pick replays a random part of a stored line from the same
 * start. Pick relies on a successful Load: it needs at least one line, and none shorter than
 * MIN_PLIES.
 */
#include "OpeningStarts.h"

#include <fstream>
#include <sstream>

#include "rules/Move.h"

namespace miner {

bool OpeningStarts::Load(const std::string& path, std::string& error) {
    lines.clear();
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the opening games " + path;
        return false;
    }
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        std::string word;
        chess::Position p;
        std::vector<std::uint16_t> line;
        while (int(line.size()) < MAX_PLIES && words >> word) {
            const auto move = chess::Move::TryConvertPGNToUshort(word, p);
            // A word that is not a playable move ends the line but keeps the moves before it.
            if (!move || *move == 0) break;
            line.push_back(*move);
            p.MakeMove(*move);
            if (p.gameState != chess::Position::GameState::OnGoing) break;
        }
        if (int(line.size()) >= MIN_PLIES) lines.push_back(line);
    }
    if (lines.empty()) {
        error = "no opening of " + std::to_string(MIN_PLIES) + " plies or more in " + path;
        return false;
    }
    return true;
}

chess::Position OpeningStarts::Pick(std::mt19937_64& rng, int& ply) const {
    const auto& line = lines[rng() % lines.size()];
    const int longest = int(line.size());
    // Both ends are included: a 12-ply line gives 8 to 12.
    ply = MIN_PLIES + int(rng() % std::uint64_t(longest - MIN_PLIES + 1));
    chess::Position p;
    for (int i = 0; i < ply; ++i) p.MakeMove(line[size_t(i)]);
    return p;
}

}  // namespace miner
