#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "opponent/DynamicEvolution.h"
#include "opponent/OneShotTimer.h"
#include "opponent/PublishedText.h"
#include "opponent/SearchStopwatch.h"
#include "opponent/TranspositionTable.h"
#include "rules/MoveGenerator.h"
#include "rules/MoveList.h"
#include "rules/Position.h"

namespace chess {

class FEN;

// The own engine as the rest of the game sees it: it owns a game's central position, answers
// legal-move queries about it and finds a move by iterative deepening over a root loop that
// searches each root move. A search runs for a time (a one-shot timer cancels it) or until it
// is cancelled, on a worker thread; meanwhile its progress is published in the atomic fields
// below for the screen thread, which may see values one iteration old.
//
// Every search works on a copy of the position, taken on the thread that asks for the search,
// so the game's position stays readable while a search runs. It must not be moved on meanwhile
// (the answer would belong to the old position), nor changed by another thread while a search
// call copies it. A search started while a cancelled one is still unwinding waits for it to
// return (a cancelled search unwinds within a few nodes).
class ChessEngine {
public:
    ChessEngine();
    // Cancels a running search and waits for it to return.
    ~ChessEngine();
    ChessEngine(const ChessEngine&) = delete;
    ChessEngine& operator=(const ChessEngine&) = delete;

    void LoadFEN(const FEN& fen);
    // Pass centralPosition.ColorToMove() and true, true for all legal moves. Not while a search
    // runs: the generator is the search's.
    MoveList GenerateLegalMoves(PlayerColor genForColorIndex, bool includeQuiet,
                                bool includeChecks);

    // Iterative deepening for timeLimit seconds on centralPosition; returns the result of the
    // last completed iteration (bestMove as it was when none completed).
    std::uint16_t CalculateBestMove(float timeLimit);
    // The same on a copy of centralPosition the caller took: for a search on a worker thread,
    // taken on the thread that owns the game's position.
    std::uint16_t CalculateBestMove(Position root, float timeLimit);
    // One root iteration at the given depth.
    std::uint16_t CalculateBestMove(std::uint8_t depth);
    // Say which one is meant: a whole number is a depth only as std::uint8_t.
    std::uint16_t CalculateBestMove(int) = delete;
    std::uint16_t CalculateBestMove(double) = delete;
    // Iterative deepening without a limit: ends when CancelSearch() is called (or the result
    // is proven). Logs "bestmove" when it stops.
    std::uint16_t Evaluate();
    // Iterative deepening up to and including the given depth, or until cancelled.
    std::uint16_t SearchToDepth(std::uint8_t depth);

    // Both may be called from any thread.
    void CancelSearch();
    // After delay seconds, CancelSearch(). A started delay is not withdrawn when the search
    // ends for another reason; it then cancels whatever search runs when it fires.
    void CancelSearch(float delay);

    // Called on the search thread after each completed iteration.
    std::function<void(const ChessEngine&)> onIterationCompleted;

    Position centralPosition;
    MoveGenerator moveGenerator;
    static constexpr std::uint64_t mainTransTableSize = 640000;
    TranspositionTable mainTranspositionTable{mainTransTableSize};
    DynamicEvolution dynamicEvolution;

    // Published progress. eval is the chosen root move's score as the opponent sees it, so a
    // good position for the engine's side shows negative; 50000000 when the root has no move.
    std::atomic<std::int32_t> eval{0};
    std::atomic<std::int64_t> nodes{0};
    std::atomic<std::uint8_t> maxDepth{0};
    PublishedText moveString;
    std::atomic<std::int32_t> transpositiontableHits{0};
    SearchStopwatch stopwatch;
    std::vector<std::uint16_t> generatedMoves;  // read it when no search runs
    std::atomic<std::uint16_t> bestMove{0xFFFF};
    std::atomic<std::uint16_t> previousBestMove{0xFFFF};
    std::atomic<std::uint8_t> currentBaseDepht{1};
    std::atomic<bool> cancelSearch{false};
    // True while an iterative search runs. A search clears the cancel flags when it starts, so
    // a cancel sent before that is lost: wait for this flag before cancelling a search just
    // started on another thread.
    std::atomic<bool> searching{false};

    // Deepest iteration searched: the score cannot change beyond it in practice, and the
    // counter must never wrap.
    static constexpr std::uint8_t MAX_SEARCH_DEPTH = 64;

private:
    std::uint16_t RootIteration(Position& root, std::uint8_t depth);
    std::uint16_t IterativeDeepening(Position& root, std::uint8_t lastDepth);
    void ResetProgress();

    std::mutex searchMutex_;
    bool rootHadMoves_ = true;
    // Last member: destroyed first, so a pending delay never fires on a destroyed engine.
    OneShotTimer cancelTimer_;
};

}  // namespace chess
