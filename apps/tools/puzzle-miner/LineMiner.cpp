#include "LineMiner.h"

#include <algorithm>

#include "PuzzleRules.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace miner {

namespace {

using chess::Position;

int ColorToMove(const Position& p) { return p.sideToMove ^ 1; }

size_t LegalMoveCount(const Position& p) {
    chess::MoveGenerator gen;
    return gen.GenerateLegalMoves(p, std::uint8_t(ColorToMove(p))).size();
}

Position FromFen(const std::string& fen) {
    Position p;
    p.LoadFEN(chess::FEN(fen));
    return p;
}

std::optional<Line> Second(const std::vector<Line>& lines) {
    if (lines.size() < 2) return std::nullopt;
    return lines[1];
}

Line Negated(const Line& l) {
    Line n = l;
    n.cp = -l.cp;
    n.mate = -l.mate;
    return n;
}

// The depths our levels and shallower searches look to, with the rating of a puzzle whose every
// solver move is first found at that depth.
struct RatingStep {
    int depth;
    int rating;
};
constexpr RatingStep RATING_STEPS[] = {{1, 800},  {2, 1000}, {3, 1200},  {4, 1400}, {5, 1550},
                                       {6, 1700}, {8, 1900}, {10, 2100}, {12, 2250}};

int EstimateRating(UciAnalyser& engine, const std::vector<std::string>& solverFens,
                   const std::vector<std::string>& solverMoves) {
    for (const RatingStep& step : RATING_STEPS) {
        bool all = true;
        for (size_t i = 0; i < solverFens.size() && all; ++i) {
            const auto lines = engine.AnalyseDepth(solverFens[i], 1, step.depth);
            all = !lines.empty() && lines[0].move == solverMoves[i];
        }
        if (all) return std::min(2400, step.rating + 60 * int(solverFens.size() - 1));
    }
    return 2400;
}

}  // namespace

std::string PhaseOf(const std::string& fen, int ply) {
    if (ply < 24) return "opening";
    if (PieceMaterial(FromFen(fen)) <= 13) return "endgame";
    return "middlegame";
}

MinedPuzzle SpreadEntry(const std::vector<std::string>& moves,
                        const std::vector<std::string>& themes) {
    MinedPuzzle p;
    p.moves = moves;
    p.themes = themes;
    p.mate = std::find(themes.begin(), themes.end(), "mate") != themes.end();
    // The phase is the last theme written.
    p.phase = themes.empty() ? "" : themes.back();
    return p;
}

std::uint16_t FindLegalMove(const Position& position, const std::string& text) {
    chess::MoveGenerator gen;
    for (std::uint16_t m : gen.GenerateLegalMoves(position, std::uint8_t(ColorToMove(position))))
        if (chess::Move::ToCoordinateText(m) == text) return m;
    return 0;
}

bool LooksLikePuzzle(const Position& beforeMove, const Candidate& c) {
    if (c.before.empty() || c.after.empty()) return false;
    const int solver = ColorToMove(beforeMove) ^ 1;
    // The solver was not winning big, nor up in material, before the opponent's move.
    const Line solverBefore = Negated(c.before[0]);
    if (solverBefore.mate > 0 || (solverBefore.mate == 0 && solverBefore.cp > 400)) return false;
    if (MaterialBalance(beforeMove, solver) > 100) return false;
    const Line& best = c.after[0];
    if (best.mate == 1) return false;  // too easy
    if (best.mate > 0) return best.mate <= 15 && IsOnlyMove(best, Second(c.after));
    if (best.cp < 0) return false;
    if (WinningChance(best) <= WinningChance(solverBefore) + 0.5) return false;
    if (best.cp < 400) {
        Position after = beforeMove;
        after.MakeMove(FindLegalMove(beforeMove, c.opponentMove));
        if (MaterialBalance(after, solver) >= 0) return false;
    }
    return IsOnlyMove(best, Second(c.after));
}

std::optional<MinedPuzzle> MineLine(UciAnalyser& engine, const Budgets& budgets,
                                    const Candidate& c) {
    const Position start = FromFen(c.fenBefore);
    const int solver = ColorToMove(start) ^ 1;
    Position pos = start;
    const std::uint16_t first = FindLegalMove(pos, c.opponentMove);
    if (!first) return std::nullopt;
    pos.MakeMove(first);
    if (LegalMoveCount(pos) < 2) return std::nullopt;

    std::vector<std::string> moves = {c.opponentMove};
    std::vector<std::string> solverFens, solverMoves;
    std::vector<bool> forced;
    std::vector<int> scores;
    bool mateLine = false, mated = false;
    for (int i = 0; i < 4; ++i) {
        const std::string fen = pos.GetFEN();
        const auto lines = engine.AnalyseNodes(fen, 2, budgets.verify);
        if (lines.empty()) break;
        const Line& best = lines[0];
        if (i == 0) {
            mateLine = best.mate > 0;
            if (best.mate == 1 || (best.mate == 0 && best.cp < 200) || best.mate < 0)
                return std::nullopt;
        }
        const bool onlyLegal = lines.size() == 1 && LegalMoveCount(pos) == 1;
        if (!onlyLegal && !IsOnlyMove(best, Second(lines))) {
            if (i == 0 || mateLine) return std::nullopt;
            break;
        }
        if (mateLine && best.mate <= 0) return std::nullopt;
        const std::uint16_t m = FindLegalMove(pos, best.move);
        if (!m) return std::nullopt;
        solverFens.push_back(fen);
        solverMoves.push_back(best.move);
        forced.push_back(onlyLegal);
        scores.push_back(best.cp);
        moves.push_back(best.move);
        pos.MakeMove(m);
        if (LegalMoveCount(pos) == 0) {
            mated = pos.PlayerInCheck();
            if (!mated) return std::nullopt;  // a stalemate is no solution
            break;
        }
        if (pos.gameState != Position::GameState::OnGoing) return std::nullopt;
        if (i == 3) break;
        const auto reply = engine.AnalyseNodes(pos.GetFEN(), 1, budgets.reply);
        if (reply.empty()) return std::nullopt;
        const std::uint16_t r = FindLegalMove(pos, reply[0].move);
        if (!r) return std::nullopt;
        moves.push_back(reply[0].move);
        pos.MakeMove(r);
        if (pos.gameState != Position::GameState::OnGoing) return std::nullopt;
    }
    if (mateLine && !mated) return std::nullopt;
    // The line ends on a solver move; trailing moves that had no alternative teach nothing.
    if (moves.size() % 2 == 1) moves.pop_back();
    while (!forced.empty() && forced.back() && forced.size() > 1) {
        forced.pop_back();
        solverFens.pop_back();
        solverMoves.pop_back();
        scores.pop_back();
        moves.resize(moves.size() - 2);
    }
    if (forced.empty() || (forced.size() == 1 && forced[0])) return std::nullopt;

    Position end = start;
    for (const std::string& m : moves) end.MakeMove(FindLegalMove(end, m));
    if (!mateLine) {
        if (scores.back() < 300) return std::nullopt;
        // Taking back the piece that just moved is no puzzle.
        if (solverMoves.size() == 1 && solverMoves[0].substr(2, 2) == c.opponentMove.substr(2, 2))
            return std::nullopt;
        if (MaterialBalance(end, solver) - MaterialBalance(start, solver) <= 100)
            return std::nullopt;
    }
    // A second, longer look: a solver move that changes is dropped with its puzzle.
    for (size_t i = 0; i < solverFens.size(); ++i) {
        const auto lines = engine.AnalyseNodes(solverFens[i], 1, budgets.confirm);
        if (lines.empty() || lines[0].move != solverMoves[i]) return std::nullopt;
    }

    MinedPuzzle p;
    p.fen = c.fenBefore;
    p.moves = moves;
    p.mate = mateLine;
    p.phase = PhaseOf(c.fenBefore, c.ply);
    p.rating = EstimateRating(engine, solverFens, solverMoves);
    if (mateLine) {
        p.themes.push_back("mate");
        p.themes.push_back("mateIn" + std::to_string(solverMoves.size()));
    } else {
        p.themes.push_back(scores.back() >= 600 ? "crushing" : "advantage");
    }
    if (std::any_of(solverMoves.begin(), solverMoves.end(),
                    [](const std::string& m) { return m.size() == 5; }))
        p.themes.push_back("promotion");
    p.themes.push_back(solverMoves.size() == 1   ? "oneMove"
                       : solverMoves.size() == 2 ? "short"
                                                 : "long");
    p.themes.push_back(p.phase);
    return p;
}

}  // namespace miner
