/*
 * Grows a candidate position into a puzzle: the opponent's move, then solver moves that each have
 * to be the only good one, with the engine's replies between them. LooksLikePuzzle screens a
 * candidate from lines already searched. MineLine then builds the line with short searches, trims
 * it, checks it again with longer ones and finally calls HoldsOnACleanLook. Scores are seen from
 * the side to move, so they are negated whenever a move lies between two of them. In the move
 * lists the opponent has the even indexes and the solver the odd ones.
 */
#include "LineMiner.h"

#include <algorithm>

#include "Motifs.h"
#include "PuzzleRules.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace miner {

namespace {

using chess::Position;

// Solver moves per line. A mate that needs more than its limit is rejected by MineLine, while a
// material line is simply cut there.
constexpr int MAX_MATERIAL_SOLVER_MOVES = 4;
constexpr int MAX_MATE_SOLVER_MOVES = 6;

size_t LegalMoveCount(const Position& p) {
    chess::MoveGenerator gen;
    return gen.GenerateLegalMoves(p, p.ColorToMove()).size();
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

// Turns a score to the other side's view: cp 150 becomes -150 and mate 3 becomes -3. The move text
// stays as it was.
Line Negated(const Line& l) {
    Line n = l;
    n.cp = -l.cp;
    n.mate = -l.mate;
    return n;
}

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Whether the alternative only gives checks that come back to a position the line has already
// had: played out with the engine's best replies and the solver's best checks, three at most.
bool RepeatsIntoLine(Analyser& engine, const Budgets& budgets, const Position& position,
                     std::string move, const std::vector<std::string>& seen) {
    Position p = position;
    for (int checks = 0; checks < 3; ++checks) {
        const std::uint16_t m = FindLegalMove(p, move);
        if (!m) return false;
        p.MakeMove(m);
        // A move that gives no check, or one that ends the game, is a real alternative and not a
        // mere repetition.
        if (!p.PlayerInCheck() || LegalMoveCount(p) == 0) return false;
        const auto reply = engine.AnalyseNodes(p.GetFEN(), 1, budgets.reply);
        const std::uint16_t r = reply.empty() ? 0 : FindLegalMove(p, reply[0].move);
        if (!r) return false;
        p.MakeMove(r);
        // The comparison comes after the opponent's reply, when the solver is to move again, as in
        // the positions the line has recorded.
        if (Contains(seen, PositionKey(p))) return true;
        const auto next = engine.AnalyseNodes(p.GetFEN(), 1, budgets.reply);
        if (next.empty()) return false;
        move = next[0].move;
    }
    return false;
}

// The alternative move's line, from the opponent's best reply to it searched for `nodes`.
std::optional<Line> AlternativeLine(Analyser& engine, const Position& position,
                                    const std::string& move, std::int64_t nodes) {
    const std::uint16_t m = FindLegalMove(position, move);
    if (!m) return std::nullopt;
    Position after = position;
    after.MakeMove(m);
    Line alternative{move, 0, 0};
    if (LegalMoveCount(after) == 0) {
        // With no legal reply the game is over, so no search is needed: check makes it mate in
        // one, otherwise it is a stalemate with score 0.
        alternative.mate = after.PlayerInCheck() ? 1 : 0;
        return alternative;
    }
    const auto reply = engine.AnalyseNodes(after.GetFEN(), 1, nodes);
    if (reply.empty()) return std::nullopt;
    alternative.cp = -reply[0].cp;
    // The reply's mate count is from the opponent's side. If the opponent is mated in 2 (-2), the
    // alternative mates in 1 + 2 = 3, counting its own first move. If the opponent mates in 3, it
    // becomes -3.
    alternative.mate = reply[0].mate < 0 ? 1 - reply[0].mate : -reply[0].mate;
    return alternative;
}

// The alternatives to the best move, each searched on its own: a search that shares its budget
// among several lines sees the others less deep, and a deeper look often finds them nearly as
// good. False when one of them is, unless it only repeats checks back into the line.
bool AlternativesHold(Analyser& engine, const Budgets& budgets, const Position& position,
                      const Line& best, const std::vector<std::string>& seen) {
    // A budget of zero or less turns this check off, and a mate in one is not compared with slower
    // wins.
    if (budgets.alternative <= 0 || best.mate == 1) return true;
    const auto ranked = engine.AnalyseNodes(position.GetFEN(), 3, budgets.verify);
    for (size_t k = 1; k < ranked.size(); ++k) {
        if (ranked[k].move == best.move) continue;
        const auto alternative =
            AlternativeLine(engine, position, ranked[k].move, budgets.alternative);
        // An alternative that could not be scored counts against the puzzle.
        if (!alternative) return false;
        // The repetition test stands last because it needs searches of its own, which are spent
        // only on a move that fails the first test.
        if (!IsOnlyMove(best, alternative, ENGINE_RULE, IsCapture(position, ranked[k].move)) &&
            !RepeatsIntoLine(engine, budgets, position, ranked[k].move, seen))
            return false;
    }
    return true;
}

// Decides by playing the moves, not by an engine score. A move that is not legal gives false, and
// so does a stalemate.
bool EndsInMate(const std::string& fen, const std::vector<std::string>& moves) {
    Position p = FromFen(fen);
    for (const std::string& m : moves) {
        const std::uint16_t move = FindLegalMove(p, m);
        if (!move) return false;
        p.MakeMove(move);
    }
    return p.PlayerInCheck() && LegalMoveCount(p) == 0;
}

}  // namespace

// Rebuilds the fields from stored moves without the engine. The themes here are the motifs alone,
// without the kind, length and phase that ThemesOf adds.
MinedPuzzle SpreadEntry(const std::string& fen, const std::vector<std::string>& moves, int rating) {
    MinedPuzzle p;
    p.fen = fen;
    p.moves = moves;
    p.rating = rating;
    p.mate = EndsInMate(fen, moves);
    p.phase = PhaseOf(FromFen(fen));
    p.themes = FindMotifs(fen, moves, p.mate);
    return p;
}

// Reads mate and phase from the puzzle, so both must be set before the call.
std::vector<std::string> ThemesOf(const MinedPuzzle& p, const std::string& kind) {
    std::vector<std::string> themes = {kind};
    for (const std::string& motif : FindMotifs(p.fen, p.moves, p.mate)) themes.push_back(motif);
    // The opponent moves first, so half the moves are the solver's: 4 moves give 2 and "short", 6
    // give 3 and "long", 8 give 4 and "veryLong".
    const size_t solverMoves = p.moves.size() / 2;
    themes.push_back(solverMoves <= 2 ? "short" : solverMoves == 3 ? "long" : "veryLong");
    themes.push_back(p.phase);
    return themes;
}

// Plays the line through and notes the position before each solver move, so fens[i] belongs to
// moves[i]. It stops at the first move that is not legal, but a solver move is noted before it is
// looked up and stays in the result.
SolverMoves SolverMovesOf(const std::string& fen, const std::vector<std::string>& moves) {
    Position p = FromFen(fen);
    SolverMoves solver;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i % 2 == 1) {
            solver.fens.push_back(p.GetFEN());
            solver.moves.push_back(moves[i]);
        }
        const std::uint16_t m = FindLegalMove(p, moves[i]);
        if (!m) break;
        p.MakeMove(m);
    }
    return solver;
}

// Searches every solver position again, asking the engine for a new game before each search. It
// compares with CLEAN_LOOK_RULE and makes no exception for repeated checks, unlike the tests
// during mining. The expected move must come first and must beat each collected alternative; a
// position with no other line passes.
bool HoldsOnACleanLook(Analyser& engine, const Budgets& budgets,
                       const std::vector<std::string>& fens,
                       const std::vector<std::string>& moves) {
    for (size_t i = 0; i < fens.size(); ++i) {
        const Position at = FromFen(fens[i]);
        engine.NewGame();
        const auto lines = engine.AnalyseNodes(fens[i], 2, budgets.confirm);
        if (lines.empty() || lines[0].move != moves[i]) return false;
        std::vector<Line> others(lines.begin() + 1, lines.end());
        if (budgets.alternative > 0 && lines[0].mate != 1) {
            engine.NewGame();
            const auto ranked = engine.AnalyseNodes(fens[i], 3, budgets.verify);
            for (size_t k = 1; k < ranked.size(); ++k) {
                if (ranked[k].move == moves[i]) continue;
                engine.NewGame();
                const auto alternative =
                    AlternativeLine(engine, at, ranked[k].move, budgets.alternative);
                if (!alternative) return false;
                // The move may already be in the list from the two-line search. Both of its scores
                // then have to pass.
                others.push_back(*alternative);
            }
        }
        for (const Line& other : others)
            if (!IsOnlyMove(lines[0], other, CLEAN_LOOK_RULE, IsCapture(at, other.move)))
                return false;
    }
    return true;
}

// Keeps the first four FEN fields: pieces, side to move, castling rights and en passant square.
// The move counters are cut off because they differ each time a position comes back. A text ending
// "w KQkq - 0 1" is cut to end in "w KQkq -".
std::string PositionKey(const Position& position) {
    const std::string fen = position.GetFEN();
    size_t cut = 0;
    for (int fields = 0; fields < 4 && cut != std::string::npos; ++fields)
        cut = fen.find(' ', cut + 1);
    return fen.substr(0, cut);
}

// Expects at least one line. When the second best move comes too close but only repeats checks
// into the line, it is excused and the next candidate is judged in its place.
bool IsOnlyMoveAt(Analyser& engine, const Budgets& budgets, const Position& position,
                  const std::vector<Line>& lines, const std::vector<std::string>& seen,
                  std::int64_t nodes) {
    const auto second = Second(lines);
    if (IsOnlyMove(lines[0], second, ENGINE_RULE, second && IsCapture(position, second->move)))
        return true;
    if (!RepeatsIntoLine(engine, budgets, position, lines[1].move, seen)) return false;
    const auto more = engine.AnalyseNodes(position.GetFEN(), 3, nodes);
    // The wider search must still prefer the same move, or its ranking says nothing about this
    // solution.
    if (more.empty() || more[0].move != lines[0].move) return false;
    // Only the first move that is not the excused one is judged, as the best of the rest. With A
    // best and B excused, C is compared whether the order is A, B, C or A, C, B. If nothing else
    // is left, the move stands.
    for (size_t k = 1; k < more.size(); ++k)
        if (more[k].move != lines[1].move)
            return IsOnlyMove(more[0], more[k], ENGINE_RULE, IsCapture(position, more[k].move));
    return true;
}

// Returns 0 when no legal move has this text, and callers use that as the failure sign. The text
// has to match exactly, including any promotion letter.
std::uint16_t FindLegalMove(const Position& position, const std::string& text) {
    chess::MoveGenerator gen;
    for (std::uint16_t m : gen.GenerateLegalMoves(position, position.ColorToMove()))
        if (chess::Move::ToCoordinateText(m) == text) return m;
    return 0;
}

bool IsCapture(const Position& position, const std::string& text) {
    const std::uint16_t m = FindLegalMove(position, text);
    return m != 0 && (chess::Move::GetFlag(m) & chess::Move::capture) != 0;
}

// The score before the move is the opponent's and is negated, so StartHolds gets both scores from
// the solver's side. A mate passes without the only-move test, which MineLine makes later.
bool LooksLikePuzzle(const Position& beforeMove, const Candidate& c) {
    if (c.before.empty() || c.after.empty()) return false;
    if (beforeMove.fullmoveNumber < 10) return false;
    const std::uint16_t move = FindLegalMove(beforeMove, c.opponentMove);
    if (!move || !StartHolds(beforeMove, move, Negated(c.before[0]), c.after[0])) return false;
    return c.after[0].mate > 0 || IsOnlyMoveForEngine(c.after[0], Second(c.after));
}

std::optional<MinedPuzzle> MineLine(Analyser& engine, const Budgets& budgets, const Candidate& c) {
    const Position start = FromFen(c.fenBefore);
    if (start.fullmoveNumber < 10) return std::nullopt;
    // The opponent is to move in the start position, so the solver is the other colour.
    const int solver = ColorToMove(start) ^ 1;
    Position pos = start;
    const std::uint16_t first = FindLegalMove(pos, c.opponentMove);
    if (!first) return std::nullopt;
    pos.MakeMove(first);
    // With a single legal answer there would be nothing to find.
    if (LegalMoveCount(pos) < 2) return std::nullopt;

    std::vector<std::string> moves = {c.opponentMove};
    std::vector<std::string> solverFens, solverMoves, seen = {PositionKey(start)};
    std::vector<bool> forced;
    bool mateLine = false, mated = false;
    // The limit is read again on each pass: it starts at 4 and becomes 6 once the first search has
    // found a mate.
    for (int i = 0; i < (mateLine ? MAX_MATE_SOLVER_MOVES : MAX_MATERIAL_SOLVER_MOVES); ++i) {
        const std::string fen = pos.GetFEN();
        // A line that comes back to a position has no end to find.
        if (Contains(seen, PositionKey(pos))) return std::nullopt;
        seen.push_back(PositionKey(pos));
        const auto lines = engine.AnalyseNodes(fen, 2, budgets.verify);
        if (lines.empty()) return std::nullopt;
        const Line& best = lines[0];
        if (i == 0) {
            mateLine = best.mate > 0;
            // Refuses a mate in one, a position where the solver gets mated, and an advantage
            // under 200 without a mate.
            if (best.mate == 1 || best.mate < 0 || (best.mate == 0 && best.cp < 200))
                return std::nullopt;
        }
        const bool onlyLegal = LegalMoveCount(pos) == 1;
        if (!onlyLegal && !IsOnlyMoveAt(engine, budgets, pos, lines, seen, budgets.verify)) {
            // A material line may end where the solver has a choice, provided one move was found
            // before. A mate line must be forced to the end.
            if (i == 0 || mateLine) return std::nullopt;
            break;
        }
        // A mate seen at the start but lost on the way makes the line unreliable.
        if (mateLine && best.mate <= 0) return std::nullopt;
        // The screen takes any mate as the last move; a second one would still say the line
        // has one answer where it has two.
        if (best.mate == 1 && MatingMoves(pos) > 1) return std::nullopt;
        const std::uint16_t m = FindLegalMove(pos, best.move);
        if (!m) return std::nullopt;
        // The three solver lists grow together, one entry for each solver move, and the trimming
        // below must shorten them together too.
        solverFens.push_back(fen);
        solverMoves.push_back(best.move);
        forced.push_back(onlyLegal);
        moves.push_back(best.move);
        pos.MakeMove(m);
        if (LegalMoveCount(pos) == 0) {
            mated = pos.PlayerInCheck();
            if (!mated) return std::nullopt;  // a stalemate is no solution
            break;
        }
        if (pos.gameState != Position::GameState::OnGoing) return std::nullopt;
        const auto reply = engine.AnalyseNodes(pos.GetFEN(), 1, budgets.reply);
        if (reply.empty()) return std::nullopt;
        const std::uint16_t r = FindLegalMove(pos, reply[0].move);
        if (!r) return std::nullopt;
        moves.push_back(reply[0].move);
        pos.MakeMove(r);
        if (pos.gameState != Position::GameState::OnGoing) return std::nullopt;
    }
    // Reaching the limit of solver moves without mate on the board rejects the line.
    if (mateLine && !mated) return std::nullopt;
    // A material line ends on a solver move that had an alternative.
    if (moves.size() % 2 == 1) moves.pop_back();
    // Forced moves at the end ask nothing of the solver. Each pass removes one along with the
    // opponent's move before it, so 8 moves become 6 and the line still ends on a solver move.
    while (!mateLine && !forced.empty() && forced.back()) {
        forced.pop_back();
        solverFens.pop_back();
        solverMoves.pop_back();
        moves.resize(moves.size() - 2);
    }
    // One solver move of material is nearly always "take the free piece".
    if (solverMoves.size() < 2) return std::nullopt;

    // The second, longer look: the start, every solver move at two lines, and the end.
    const auto beforeLines = engine.AnalyseNodes(c.fenBefore, 1, budgets.confirm);
    if (beforeLines.empty()) return std::nullopt;
    int finalScore = 0;
    // The seen positions are collected anew, so each step is compared only with those up to its
    // own place in the line.
    std::vector<std::string> confirmSeen = {PositionKey(start)};
    for (size_t i = 0; i < solverFens.size(); ++i) {
        const Position at = FromFen(solverFens[i]);
        confirmSeen.push_back(PositionKey(at));
        const auto lines = engine.AnalyseNodes(solverFens[i], 2, budgets.confirm);
        if (lines.empty() || lines[0].move != solverMoves[i]) return std::nullopt;
        if (mateLine && lines[0].mate <= 0) return std::nullopt;
        if (!forced[i] && !IsOnlyMoveAt(engine, budgets, at, lines, confirmSeen, budgets.confirm))
            return std::nullopt;
        // Runs after the cheaper only-move test, since it searches each alternative separately.
        if (!forced[i] && !AlternativesHold(engine, budgets, at, lines[0], confirmSeen))
            return std::nullopt;
        if (i == 0 && !StartHolds(start, first, Negated(beforeLines[0]), lines[0]))
            return std::nullopt;
        // Overwritten on each pass, so the score of the last solver position is what remains for
        // the checks below.
        finalScore = lines[0].cp;
    }
    Position end = start;
    for (const std::string& m : moves) end.MakeMove(FindLegalMove(end, m));
    if (!mateLine) {
        if (AsBest(Line{"", finalScore, 0}).cp < 300) return std::nullopt;
        // The gain is measured between the two ends of the line, from the solver's side: going
        // from -200 to 100 gains 300 and passes, while exactly 100 is refused.
        if (MaterialBalance(end, solver) - MaterialBalance(start, solver) <= 100)
            return std::nullopt;
    }

    // Left until last, so its many fresh searches are spent only on lines that passed everything
    // else.
    if (!HoldsOnACleanLook(engine, budgets, solverFens, solverMoves)) return std::nullopt;

    MinedPuzzle p;
    p.fen = c.fenBefore;
    p.moves = moves;
    p.mate = mateLine;
    p.phase = PhaseOf(start);
    p.themes = ThemesOf(p, mateLine ? "mate" : finalScore >= 600 ? "crushing" : "advantage");
    return p;
}

}  // namespace miner
