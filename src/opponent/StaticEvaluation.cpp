#include "opponent/StaticEvaluation.h"

#include <bit>

#include "opponent/PieceSquareTables.h"
#include "rules/Position.h"

namespace chess {

namespace {

// Material plus piece-square value of each piece on each square, middle game in the low and end
// game in the high 16 bits, negated for Black: summing the packed words of all pieces sums
// both halves at once (no total comes near 32768).
constexpr std::int32_t Pack(std::int32_t mid, std::int32_t end) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(end) << 16) + mid;
}

constexpr auto kPacked = [] {
    // Rows as the piece sets: White 0..5, Black 7..12.
    std::array<std::array<std::int32_t, 64>, 14> table{};
    for (int kind = 0; kind < 6; ++kind) {
        const auto& midTable = *std::array<const PieceSquareTables::Table*, 6>{
            &PieceSquareTables::midGamePawnTable,   &PieceSquareTables::midGameKnightTable,
            &PieceSquareTables::midGameBishopTable, &PieceSquareTables::midGameRookTable,
            &PieceSquareTables::midGameQueenTable,  &PieceSquareTables::midGameKingTable}[kind];
        const auto& endTable = *std::array<const PieceSquareTables::Table*, 6>{
            &PieceSquareTables::endGamePawnTable,   &PieceSquareTables::endGameKnightTable,
            &PieceSquareTables::endGameBishopTable, &PieceSquareTables::endGameRookTable,
            &PieceSquareTables::endGameQueenTable,  &PieceSquareTables::endGameKingTable}[kind];
        for (int square = 0; square < 64; ++square) {
            table[kind][square] =
                Pack(StaticEvaluation::midGamePieceValues[kind] + midTable[square ^ 56],
                     StaticEvaluation::endGamePieceValues[kind] + endTable[square ^ 56]);
            table[7 + kind][square] =
                -Pack(StaticEvaluation::midGamePieceValues[kind] + midTable[square],
                      StaticEvaluation::endGamePieceValues[kind] + endTable[square]);
        }
    }
    return table;
}();

constexpr auto kPhaseValue = [] {
    std::array<std::int32_t, 14> values{};
    for (int kind = 0; kind < 6; ++kind) {
        values[kind] = StaticEvaluation::pieceValues[kind];
        values[7 + kind] = StaticEvaluation::pieceValues[kind];
    }
    return values;
}();

}  // namespace

std::int32_t StaticEvaluation::Evaluate(const Position& position) {
    // The three steps (phase, material, piece-square tables) in one pass over the piece sets,
    // as this runs at every quiescence node; the steps' own functions give the same numbers.
    this->position = &position;
    std::int32_t phaseSum = 0;
    std::int32_t packed = 0;
    // One walk over all occupied squares, the kind read from the mailbox: a single loop exit
    // to mispredict instead of twelve.
    const auto& colors = position.squareCentric.colors;
    const auto& kinds = position.squareCentric.pieces;
    const Bitboard& board = position.bitboard;
    for (std::uint64_t set = board.Of(PlayerColor::White, PieceType::All) |
                             board.Of(PlayerColor::Black, PieceType::All);
         set != 0; set &= set - 1) {
        const int square = std::countr_zero(set);
        const int row = colors[square] * 7 + kinds[square];
        packed += kPacked[row][square];
        phaseSum += kPhaseValue[row];
    }
    const std::int32_t mid = static_cast<std::int16_t>(packed & 0xFFFF);
    const std::int32_t end = (packed - mid) / 65536;
    phase_ = (6600 - phaseSum) / 5000;
    endGameWeight = static_cast<float>(phase_);
    midGameWeight = static_cast<float>(1 - phase_);
    const std::int32_t score = (1 - phase_) * mid + phase_ * end;
    return position.WhiteToMove() ? score : -score;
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
