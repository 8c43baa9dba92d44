#pragma once

#include <atomic>
#include <cstdint>

#include "opponent/StaticEvaluation.h"
#include "rules/MoveGenerator.h"

namespace chess {

class ChessEngine;
class Position;

// The recursive search of the own engine: fail-hard negamax alpha-beta to a fixed depth, then a
// quiescence search over captures, promotions and (for the first plies) checking moves. Scores
// are from the side to move's point of view; a mated side scores close to the lower bound. The
// search counts its nodes into the driver and stops promptly once cancelled, unmaking every move
// it made on the way out.
//
// Each instance owns its scratch evaluator and generator, so two searches (one cancelled and
// still unwinding, one just started) never share working state.
class DynamicEvolution {
public:
    DynamicEvolution() = default;
    DynamicEvolution(const DynamicEvolution&) = delete;
    DynamicEvolution& operator=(const DynamicEvolution&) = delete;

    std::int32_t Evaluate(Position& position, int searchDepth, ChessEngine& chessEngine,
                          std::int32_t alpha, std::int32_t beta);
    // May be called from any thread.
    void CancelSearch() { cancelSearch.store(true); }

    std::int32_t AlphaBetaEvaluation(std::int32_t alpha, std::int32_t beta, int depth);
    std::int32_t QuiesceAlphaBetaEvaluation(std::int32_t alpha, std::int32_t beta, int iteration);

    // Quiescence plies that still include quiet checking moves.
    std::int32_t iterationCheckCap = 10;
    Position* position = nullptr;
    ChessEngine* chessEngine = nullptr;
    std::int32_t coreDepthSearch = 0;
    std::atomic<bool> cancelSearch{false};
    StaticEvaluation staticEvaluation;
    MoveGenerator moveGenerator;

private:
    void CountNode();
};

}  // namespace chess
