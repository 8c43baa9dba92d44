/*
 * Scores a position for the driver's root loop by a recursive negamax search. Evaluate stores the
 * position, the driver and the depth in fields that both recursive functions share, so it has to
 * run before them. The main search hands over to the quiescence search at depth zero, and both
 * make and unmake moves on the one position. A cancelled call returns zero, and iterative
 * deepening then drops that iteration.
 */
#include "opponent/DynamicEvolution.h"

#include "opponent/ChessEngine.h"
#include "opponent/MoveOrdering.h"
#include "rules/Position.h"

namespace chess {

namespace {
constexpr std::int32_t kMatedInSearch = -49999999;
constexpr std::int32_t kMatedInQuiescence = -50000000;
}  // namespace

// Only the search thread writes the counters, so a relaxed load and store (no locked
// read-modify-write) is enough; readers on other threads see a recent value.
inline void DynamicEvolution::CountNode() {
    std::atomic<std::int64_t>& nodes = chessEngine->nodes;
    nodes.store(nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

std::int32_t DynamicEvolution::Evaluate(Position& position, int searchDepth,
                                        ChessEngine& chessEngine, std::int32_t alpha,
                                        std::int32_t beta) {
    this->position = &position;
    this->chessEngine = &chessEngine;
    coreDepthSearch = searchDepth < 0 ? 0 : searchDepth;  // a negative depth would never end
    cancelSearch.store(false);
    // The driver raises its own flag before this one; seeing it here means a cancel arrived
    // between the two, and clearing ours would lose it.
    if (chessEngine.cancelSearch.load()) cancelSearch.store(true);
    return AlphaBetaEvaluation(alpha, beta, coreDepthSearch);
}

std::int32_t DynamicEvolution::AlphaBetaEvaluation(std::int32_t alpha, std::int32_t beta,
                                                   int depth) {
    if (cancelSearch.load(std::memory_order_relaxed)) return 0;
    if (position->gameState != Position::GameState::OnGoing) return 0;  // a rule draw
    if (depth == 0) {
        CountNode();
        return QuiesceAlphaBetaEvaluation(alpha, beta, 0);
    }

    MoveList moves =
        moveGenerator.GenerateLegalMoves(*position, position->ColorToMove(), true, true, true);
    if (moves.empty()) {
        CountNode();
        if (moveGenerator.inCheck) {
            position->gameState = Position::GameState::Checkmate;
            // Plies already made are added, so a nearer mate scores worse for the mated side. With
            // coreDepthSearch 4, a mate at depth 3 gives 1 - 49999999 = -49999998, and one at
            // depth 1 gives -49999996. After negation the winner prefers the first.
            return (coreDepthSearch - depth) + kMatedInSearch;
        }
        position->gameState = Position::GameState::Stalemate;
        return 0;
    }
    MoveOrdering ordering(*position);
    // Trying strong moves early raises alpha sooner, so more of the remaining moves are cut off.
    ordering.OrderMoves(moves, moveGenerator);

    for (std::uint16_t move : moves) {
        position->MakeMove(move);
        // The child scores from the opponent's side, so the window is swapped and negated like the
        // result. A window of 30 to 80 becomes -80 to -30, and a child score of -50 comes back as
        // 50.
        std::int32_t score = -AlphaBetaEvaluation(-beta, -alpha, depth - 1);
        position->UnmakeMove(move);
        if (score > alpha) alpha = score;
        if (score >= beta) {
            CountNode();
            return beta;
        }
    }
    CountNode();
    return alpha;
}

std::int32_t DynamicEvolution::QuiesceAlphaBetaEvaluation(std::int32_t alpha, std::int32_t beta,
                                                          int iteration) {
    if (cancelSearch.load(std::memory_order_relaxed)) return 0;
    const int reached = coreDepthSearch + iteration;
    std::atomic<std::uint8_t>& maxDepth = chessEngine->maxDepth;
    if (reached > maxDepth.load(std::memory_order_relaxed)) {
        // Clamped because a plain cast would wrap 256 to 0.
        maxDepth.store(static_cast<std::uint8_t>(reached > 255 ? 255 : reached),
                       std::memory_order_relaxed);
    }

    const std::int32_t standPat = staticEvaluation.Evaluate(*position);
    if (standPat >= beta) {  // also in check
        CountNode();
        return beta;
    }

    MoveList moves = moveGenerator.GenerateLegalMoves(*position, position->ColorToMove(), false,
                                                      iteration < iterationCheckCap, true);
    if (moveGenerator.inCheck && moves.empty()) {
        CountNode();
        position->gameState = Position::GameState::Checkmate;
        return iteration + coreDepthSearch + kMatedInQuiescence;
    }
    MoveOrdering ordering(*position);
    ordering.OrderMoves(moves, moveGenerator);

    // The static score is a floor, since the side to move need not capture. With alpha 20 and
    // standPat 35 the replies must beat 35, and with no moves to try 35 is returned.
    std::int32_t best = alpha > standPat ? alpha : standPat;
    for (std::uint16_t move : moves) {
        position->MakeMove(move);
        std::int32_t score = -QuiesceAlphaBetaEvaluation(-beta, -best, iteration + 1);
        position->UnmakeMove(move);
        if (score > best) best = score;
        if (score >= beta) {
            CountNode();
            return beta;
        }
    }
    CountNode();
    return best;
}

}  // namespace chess
