#pragma once

#include <array>
#include <cstdint>

#include "rules/Pieces.h"

namespace chess {

class Position;

// Scores a position without searching: material plus piece-square bonuses, each from a
// middle-game and an end-game set of numbers weighted by the game phase. The phase weights are
// whole numbers (an integer division), so there is no blending between the two sets. One
// instance serves one search at a time: it keeps the position and the weights of the current
// call.
class StaticEvaluation {
public:
    using PieceType = ::chess::PieceType;

    // Indexed by kind, Pawn to King. Phase and move ordering values; the material score uses the
    // other two rows.
    static constexpr std::array<std::uint16_t, 6> pieceValues = {100, 320, 330, 500, 900, 0};
    static constexpr std::array<std::uint16_t, 6> midGamePieceValues = {82, 337, 365, 477, 1025, 0};
    static constexpr std::array<std::uint16_t, 6> endGamePieceValues = {94, 281, 297, 512, 936, 0};

    // The score from the side to move's point of view (positive is good for it).
    std::int32_t Evaluate(const Position& position);

    // The steps of Evaluate, on the stored position. Both scores are White minus Black.
    void CalculateGamePhase();
    std::int32_t MaterialEvaluation() const;
    std::int32_t MaterialEvaluationUsingPieceTables() const;

    const Position* position = nullptr;
    float midGameWeight = 1.0f;
    float endGameWeight = 0.0f;

private:
    // endGameWeight as an integer (1, 0, -1 or -2); midGameWeight is 1 minus it.
    std::int32_t phase_ = 0;
};

}  // namespace chess
