/*
 * Sums the piece-square bonuses of both sides from a position's bitboards and blends the two phase
 * totals into one score. Two pointer arrays put the tables in piece-kind order, so the scoring
 * loop and both getters share one numbering. CalculateScore walks White's sets and then Black's,
 * keeps the middle-game and end-game sums apart, and applies the weights once at the end.
 */
#include "opponent/PieceSquareTables.h"

#include <bit>
#include <cmath>

#include "rules/Position.h"

namespace chess {

namespace {

constexpr const PieceSquareTables::Table* kMidGameTables[6] = {
    &PieceSquareTables::midGamePawnTable,   &PieceSquareTables::midGameKnightTable,
    &PieceSquareTables::midGameBishopTable, &PieceSquareTables::midGameRookTable,
    &PieceSquareTables::midGameQueenTable,  &PieceSquareTables::midGameKingTable};
// Must keep the order of the array above: CalculateScore reads both with the same kind.
constexpr const PieceSquareTables::Table* kEndGameTables[6] = {
    &PieceSquareTables::endGamePawnTable,   &PieceSquareTables::endGameKnightTable,
    &PieceSquareTables::endGameBishopTable, &PieceSquareTables::endGameRookTable,
    &PieceSquareTables::endGameQueenTable,  &PieceSquareTables::endGameKingTable};

}  // namespace

const PieceSquareTables::Table& PieceSquareTables::GetMidGameTable(int tableNumber) {
    return tableNumber >= 0 && tableNumber < 6 ? *kMidGameTables[tableNumber] : midGameKingTable;
}

const PieceSquareTables::Table& PieceSquareTables::GetEndGameTable(int tableNumber) {
    return tableNumber >= 0 && tableNumber < 6 ? *kEndGameTables[tableNumber] : endGameKingTable;
}

std::int32_t PieceSquareTables::CalculateScore(float midGameWeight, float endGameWeight,
                                               const Position& position) {
    const auto& sets = position.bitboard.pieces;
    // Sums of small whole numbers: exact in integers, and so equal to the float sums.
    std::int32_t mid = 0;
    std::int32_t end = 0;
    for (int kind = 0; kind < 6; ++kind) {
        const Table& midTable = *kMidGameTables[kind];
        const Table& endTable = *kEndGameTables[kind];
        for (std::uint64_t set = sets[kind]; set != 0; set &= set - 1) {
            // Bit 21 (f3) becomes entry 45, worth 10 for a knight. A Black knight on f6 is bit 45
            // and reads that entry unflipped, so the two cancel.
            int square = std::countr_zero(set) ^ 56;
            mid += midTable[square];
            end += endTable[square];
        }
        for (std::uint64_t set = sets[7 + kind]; set != 0; set &= set - 1) {
            int square = std::countr_zero(set);
            mid -= midTable[square];
            end -= endTable[square];
        }
    }
    // Truncation goes toward zero: 7.5 gives 7 and -7.5 gives -7, so swapping the colours exactly
    // negates the score.
    return static_cast<std::int32_t>(std::trunc(static_cast<float>(end) * endGameWeight +
                                                static_cast<float>(mid) * midGameWeight));
}

}  // namespace chess
