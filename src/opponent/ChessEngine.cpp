#include "opponent/ChessEngine.h"

#include "rules/DevLog.h"
#include "rules/FEN.h"
#include "rules/Move.h"

namespace chess {

ChessEngine::ChessEngine() : cancelTimer_([this] { CancelSearch(); }) {
    generatedMoves.reserve(MAX_SEARCH_DEPTH);
}

ChessEngine::~ChessEngine() {
    // A search still running on another thread is stopped and waited for: it uses this object
    // until it returns.
    CancelSearch();
    std::lock_guard lock(searchMutex_);
}

void ChessEngine::LoadFEN(const FEN& fen) { centralPosition.LoadFEN(fen); }

MoveList ChessEngine::GenerateLegalMoves(PlayerColor genForColorIndex, bool includeQuiet,
                                         bool includeChecks) {
    return moveGenerator.GenerateLegalMoves(centralPosition, genForColorIndex, includeQuiet,
                                            includeChecks, true);
}

void ChessEngine::CancelSearch() {
    // The driver's flag first: the search re-reads it when it clears its own (see
    // DynamicEvolution::Evaluate), so a cancel can never fall between the two.
    cancelSearch.store(true);
    dynamicEvolution.CancelSearch();
}

void ChessEngine::CancelSearch(float delay) { cancelTimer_.Start(delay); }

void ChessEngine::ResetProgress() {
    generatedMoves.clear();
    currentBaseDepht.store(1);
    cancelSearch.store(false);
    // From here on a cancel reaches this search (see the field's comment).
    searching.store(true);
}

std::uint16_t ChessEngine::CalculateBestMove(float timeLimit) {
    return CalculateBestMove(centralPosition, timeLimit);
}

std::uint16_t ChessEngine::CalculateBestMove(Position root, float timeLimit) {
    std::lock_guard lock(searchMutex_);
    ResetProgress();
    CancelSearch(timeLimit);
    return IterativeDeepening(root, MAX_SEARCH_DEPTH);
}

std::uint16_t ChessEngine::Evaluate() {
    std::uint16_t result;
    {
        Position root = centralPosition;
        std::lock_guard lock(searchMutex_);
        ResetProgress();
        result = IterativeDeepening(root, MAX_SEARCH_DEPTH);
    }
    DevLog("bestmove");
    return result;
}

std::uint16_t ChessEngine::SearchToDepth(std::uint8_t depth) {
    Position root = centralPosition;
    std::lock_guard lock(searchMutex_);
    ResetProgress();
    return IterativeDeepening(root, depth < MAX_SEARCH_DEPTH ? depth : MAX_SEARCH_DEPTH);
}

std::uint16_t ChessEngine::IterativeDeepening(Position& root, std::uint8_t lastDepth) {
    stopwatch.Restart();
    eval.store(0, std::memory_order_relaxed);
    nodes.store(0, std::memory_order_relaxed);
    maxDepth.store(0, std::memory_order_relaxed);
    transpositiontableHits.store(0, std::memory_order_relaxed);
    while (true) {
        if (cancelSearch.load()) break;
        const std::uint8_t depth = currentBaseDepht.load(std::memory_order_relaxed);
        std::uint16_t result = RootIteration(root, depth);
        if (cancelSearch.load()) break;  // an iteration cut short never counts
        previousBestMove.store(bestMove.load(std::memory_order_relaxed), std::memory_order_relaxed);
        bestMove.store(result, std::memory_order_relaxed);
        generatedMoves.push_back(result);
        if (onIterationCompleted) onIterationCompleted(*this);
        // Nothing more to learn: no legal move at the root, or the deepest iteration done.
        if (!rootHadMoves_ || depth >= lastDepth) break;
        currentBaseDepht.store(depth + 1, std::memory_order_relaxed);
    }
    stopwatch.Stop();
    searching.store(false);
    return bestMove.load(std::memory_order_relaxed);
}

std::uint16_t ChessEngine::CalculateBestMove(std::uint8_t depth) {
    Position root = centralPosition;
    std::lock_guard lock(searchMutex_);
    return RootIteration(root, depth);
}

std::uint16_t ChessEngine::RootIteration(Position& root, std::uint8_t depth) {
    // The root keeps the generator's order; the children are ordered by the search.
    const MoveList moves =
        moveGenerator.GenerateLegalMoves(root, root.ColorToMove(), true, true, true);
    rootHadMoves_ = !moves.empty();
    std::uint16_t result = moves.empty() ? 0 : moves[0];
    std::int32_t beta = Constants::positiveInfinity;
    const int childDepth = depth > 0 ? depth - 1 : 0;
    for (std::uint16_t move : moves) {
        if (cancelSearch.load()) return 0;
        root.MakeMove(move);
        std::int32_t score =
            dynamicEvolution.Evaluate(root, childDepth, *this, Constants::negativeInfinity, beta);
        if (score < beta) {  // strictly: among equals the first in generator order stays
            result = move;
            beta = score;
        }
        root.UnmakeMove(move);
    }
    eval.store(beta, std::memory_order_relaxed);
    moveString.Set(SquareName(Move::GetFrom(result)) + SquareName(Move::GetTo(result)));
    return result;
}

}  // namespace chess
