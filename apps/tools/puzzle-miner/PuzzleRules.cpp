/*
 * Decides from engine scores and board contents whether a position makes a puzzle: whether one
 * move stands alone, whether the opponent's last move gave the chance, and what phase and material
 * the position has. Centipawn scores are turned into winning chances before gaps are measured,
 * while mates are handled by their length. The functions keep no state and work on copies when
 * they have to play a move.
 */
#include "PuzzleRules.h"

#include <cmath>

#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace miner {

namespace {

// Indexed by piece code: 0 is the pawn, 1 to 4 are the pieces PieceCount counts, and 5 is worth
// nothing.
constexpr int PIECE_VALUES[6] = {100, 300, 300, 500, 900, 0};

}  // namespace

int ColorToMove(const chess::Position& p) { return p.sideToMove ^ 1; }

double WinningChance(const Line& line) {
    if (line.mate > 0) return 1.0;
    if (line.mate < 0) return -1.0;
    // A logistic curve through 0 at equality: 300 cp gives about 0.50, and -300 cp about -0.50.
    return 2.0 / (1.0 + std::exp(-0.00368208 * line.cp)) - 1.0;
}

namespace {

// Shifts a score up or down whatever its sign, by multiplying or dividing. With 1.45, up turns 100
// into 145 and -145 into -100; down turns 145 into 100 and -100 into -145. Mates stay as they are.
Line Scaled(const Line& line, double scale, bool up) {
    Line l = line;
    if (l.mate == 0) {
        const bool larger = up == (l.cp > 0);
        l.cp = int(std::lround(larger ? l.cp * scale : l.cp / scale));
    }
    return l;
}

}  // namespace

bool IsOnlyMove(const Line& engineBest, const std::optional<Line>& engineSecond,
                const OnlyMoveRule& rule, bool secondTakes) {
    if (!engineSecond) return true;
    const Line best = Scaled(engineBest, rule.scale, false);
    const Line second = Scaled(*engineSecond, rule.scale, true);
    if (best.mate == 1) return true;
    // Mates go far outside the centipawn range, so another move that also mates is never below a
    // threshold.
    const int other = second.mate > 0 ? 100000 : second.mate < 0 ? -100000 : second.cp;
    if (best.mate >= 2 && secondTakes && other >= 200 && other < 400) return false;
    if (best.mate == 2) return other < rule.mateIn2;
    if (best.mate >= 3) return other < rule.longerMate;
    // With a gap of 0.42, a best move at 300 cp needs the other at 44 cp or lower. A best line
    // that gets mated never passes.
    return WinningChance(best) >= WinningChance(second) + rule.gap;
}

Line AsBest(const Line& line) { return Scaled(line, ENGINE_SCALE, false); }
Line AsAlternative(const Line& line) { return Scaled(line, ENGINE_SCALE, true); }

bool IsOnlyMoveForEngine(const Line& best, const std::optional<Line>& second) {
    return IsOnlyMove(best, second, ENGINE_RULE);
}

int MaterialBalance(const chess::Position& position, int colorIndex) {
    int balance = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const int color = position.squareCentric.colors[size_t(sq)];
        const int piece = position.squareCentric.pieces[size_t(sq)];
        // Codes from 6 up have no entry in PIECE_VALUES and must be skipped before the lookup.
        if (piece >= 6) continue;
        balance += color == colorIndex ? PIECE_VALUES[piece] : -PIECE_VALUES[piece];
    }
    return balance;
}

int PieceCount(const chess::Position& position) {
    int total = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const int piece = position.squareCentric.pieces[size_t(sq)];
        if (piece >= 1 && piece <= 4) ++total;
    }
    return total;
}

std::string PhaseOf(const chess::Position& position) {
    // Tested first, so an early mass exchange counts as an endgame even before move 16.
    if (PieceCount(position) <= 6) return "endgame";
    if (position.fullmoveNumber < 16) return "opening";
    return "middlegame";
}

int MatingMoves(const chess::Position& position) {
    chess::MoveGenerator gen;
    int mates = 0;
    for (std::uint16_t m : gen.GenerateLegalMoves(position, position.ColorToMove())) {
        chess::Position after = position;
        after.MakeMove(m);
        chess::MoveGenerator replies;
        // The check test keeps stalemates out, since they leave no reply either.
        if (after.PlayerInCheck() && replies.GenerateLegalMoves(after, after.ColorToMove()).empty())
            ++mates;
    }
    return mates;
}

bool StartHolds(const chess::Position& beforeMove, std::uint16_t opponentMove,
                const Line& solverBefore, const Line& solverAfter) {
    const int solver = ColorToMove(beforeMove) ^ 1;
    if (solverBefore.mate > 0 || (solverBefore.mate == 0 && solverBefore.cp > 400)) return false;
    if (MaterialBalance(beforeMove, solver) > 0) return false;
    if (solverAfter.mate > 0) return solverAfter.mate >= 2 && solverAfter.mate <= 15;
    if (solverAfter.mate < 0 || solverAfter.cp < 0) return false;
    // From an even position the solver has to reach at least 299 cp.
    if (WinningChance(solverAfter) <= WinningChance(solverBefore) + 0.5) return false;
    // At 350 cp with level material the start is turned down; the same score a pawn down passes.
    if (solverAfter.cp < 400) {
        chess::Position after = beforeMove;
        after.MakeMove(opponentMove);
        if (MaterialBalance(after, solver) >= 0) return false;
    }
    return true;
}

}  // namespace miner
