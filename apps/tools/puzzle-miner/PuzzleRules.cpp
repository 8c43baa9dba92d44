#include "PuzzleRules.h"

#include <cmath>

#include "rules/Position.h"

namespace miner {

namespace {

constexpr int PIECE_VALUES[6] = {100, 300, 300, 500, 900, 0};

}  // namespace

double WinningChance(const Line& line) {
    if (line.mate > 0) return 1.0;
    if (line.mate < 0) return -1.0;
    return 2.0 / (1.0 + std::exp(-0.00368208 * line.cp)) - 1.0;
}

bool IsOnlyMove(const Line& best, const std::optional<Line>& second) {
    if (!second) return true;
    if (best.mate == 1) return true;
    if (best.mate == 2) return second->cp < 500;
    if (best.mate == 3) return second->cp < 300;
    return WinningChance(best) > WinningChance(*second) + 0.42;
}

int MaterialBalance(const chess::Position& position, int colorIndex) {
    int balance = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const int color = position.squareCentric.colors[size_t(sq)];
        const int piece = position.squareCentric.pieces[size_t(sq)];
        if (piece >= 6) continue;
        balance += color == colorIndex ? PIECE_VALUES[piece] : -PIECE_VALUES[piece];
    }
    return balance;
}

int PieceMaterial(const chess::Position& position) {
    int total = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const int piece = position.squareCentric.pieces[size_t(sq)];
        if (piece >= 1 && piece <= 4) total += PIECE_VALUES[piece] / 100;
    }
    return total;
}

}  // namespace miner
