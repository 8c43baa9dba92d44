#include "opponent/StaticEvaluation.h"

#include <bit>

#include "opponent/PieceSquareTables.h"
#include "rules/Position.h"

namespace chess {

std::int32_t StaticEvaluation::Evaluate(const Position& position) {
    this->position = &position;
    CalculateGamePhase();
    std::int32_t score = MaterialEvaluation() + MaterialEvaluationUsingPieceTables();
    return position.sideToMove == 1 ? score : -score;
}

void StaticEvaluation::CalculateGamePhase() {
    const auto& sets = position->bitboard.pieces;
    std::int32_t sum = 0;
    for (int kind = 0; kind < 6; ++kind) {
        sum += std::popcount(sets[kind] | sets[7 + kind]) * pieceValues[kind];
    }
    // An integer quotient: the weights are whole numbers, see the class comment.
    phase_ = (6600 - sum) / 5000;
    endGameWeight = static_cast<float>(phase_);
    midGameWeight = static_cast<float>(1 - phase_);
}

std::int32_t StaticEvaluation::MaterialEvaluation() const {
    // With whole-number weights every product below is exact, so integer arithmetic gives the
    // same value as multiplying by the float weights and truncating.
    const auto& sets = position->bitboard.pieces;
    const std::int32_t mid = 1 - phase_;
    const std::int32_t end = phase_;
    std::int32_t total = 0;
    for (int kind = 0; kind < 6; ++kind) {
        std::int32_t difference = std::popcount(sets[kind]) - std::popcount(sets[7 + kind]);
        total += difference * (mid * midGamePieceValues[kind] + end * endGamePieceValues[kind]);
    }
    return total;
}

std::int32_t StaticEvaluation::MaterialEvaluationUsingPieceTables() const {
    return PieceSquareTables::CalculateScore(midGameWeight, endGameWeight, *position);
}

}  // namespace chess
