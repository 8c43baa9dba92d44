#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UciAnalyser.h"

namespace chess {
class Position;
}

namespace miner {

// Search budgets, in nodes of a single-threaded search.
struct Budgets {
    std::int64_t scan = 8000;        // every self-play position, three lines
    std::int64_t verify = 700000;    // each solver move of a candidate, two lines
    std::int64_t reply = 250000;     // each opponent reply
    std::int64_t confirm = 1500000;  // the second, longer look at the start, every solver move
                                     // (two lines) and the end
    std::int64_t alternative = 0;    // each of the two next-best moves searched on its own after
                                     // the longer look (0: not done)
};

struct MinedPuzzle {
    std::string fen;  // before the opponent's first move
    std::vector<std::string> moves;
    int rating = 0;
    std::vector<std::string> themes;
    bool mate = false;
    std::string phase;
};

// What the spread of a batch needs of a puzzle: its kind, phase and motifs, found again from the
// line itself (so files written by older builds are judged by today's rules).
MinedPuzzle SpreadEntry(const std::string& fen, const std::vector<std::string>& moves, int rating);
// The themes written for a line: its kind ("mate", or "crushing" / "advantage" by the size of the
// gain), the motifs, the length, the phase (always last).
std::vector<std::string> ThemesOf(const MinedPuzzle& p, const std::string& kind);

// What the self-play analysis knew of two consecutive positions: the one before the opponent's
// move (`before`, opponent to move) and the one after it (solver to move).
struct Candidate {
    std::string fenBefore;
    std::string opponentMove;
    std::vector<Line> before;
    std::vector<Line> after;
    int ply = 0;
};

// Cheap test on the self-play analysis: could the opponent's move have set a puzzle?
bool LooksLikePuzzle(const chess::Position& beforeMove, const Candidate& candidate);
// Deep test: builds the line, checks every solver move is the only good one, confirms the start,
// every solver move and the end at a longer budget, then looks at every solver move once more
// from a cleared hash with a margin. Nothing when it does not hold. The rating is left at 0
// (see RateLine).
std::optional<MinedPuzzle> MineLine(Analyser& engine, const Budgets& budgets,
                                    const Candidate& candidate);

// The solver's positions and moves of a line written as in a batch file (the position before the
// opponent's move, then the moves); they stop at a move that is not legal.
struct SolverMoves {
    std::vector<std::string> fens;
    std::vector<std::string> moves;
};
SolverMoves SolverMovesOf(const std::string& fen, const std::vector<std::string>& moves);

// The last look of MineLine: every solver move searched again with two lines and its
// alternatives on their own (with budgets.alternative), each search from a cleared hash so that
// nothing the line's own searches learnt carries over, judged by CLEAN_LOOK_RULE.
bool HoldsOnACleanLook(Analyser& engine, const Budgets& budgets,
                       const std::vector<std::string>& fens, const std::vector<std::string>& moves);

// The only-move rule at a solver position with its ranked `lines` (best first, searched at
// `nodes`): an alternative that only gives checks coming back to a position of `seen` (the
// line so far, by PositionKey) does not count, and the next one is judged instead.
bool IsOnlyMoveAt(Analyser& engine, const Budgets& budgets, const chess::Position& position,
                  const std::vector<Line>& lines, const std::vector<std::string>& seen,
                  std::int64_t nodes);
// The position without its move counters, so that a repetition is found whatever the clocks.
std::string PositionKey(const chess::Position& position);

// The legal move written as coordinate text, or 0.
std::uint16_t FindLegalMove(const chess::Position& position, const std::string& text);
// Whether that move takes a piece.
bool IsCapture(const chess::Position& position, const std::string& text);

}  // namespace miner
