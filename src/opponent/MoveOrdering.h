#pragma once

#include <array>
#include <cstdint>

#include "rules/MoveList.h"

namespace chess {

class MoveGenerator;
class Position;

// Puts the moves of one search node in a promising order: each move gets a score from a few
// cheap rules (captures by victim and attacker, pieces leaving a square attacked by a pawn,
// promotions) and the list is sorted by descending score. Equal scores are not broken by any
// further key: which of them comes first is decided by the sort used, so the three sorts are
// kept exactly as they are (they decide which of equal moves the engine plays).
class MoveOrdering {
public:
    explicit MoveOrdering(const Position& position) : position(position) {}

    // moveGenerator must be the generator that has just produced moves for this position: its
    // map of squares attacked by the opponent's pawns is read.
    void OrderMoves(MoveList& moves, const MoveGenerator& moveGenerator);

    // Each reorders moves and scores together, by descending score.
    void BoobleSort(MoveList& moves);  // stable; for up to 5 moves
    void QuickSort(MoveList& moves);   // for 6 to 199 moves
    void MergeSort(MoveList& moves);   // for 200 moves and more

    const Position& position;
    std::array<std::int32_t, MoveList::CAPACITY> scores;  // parallel to the moves

private:
    void Swap(MoveList& moves, int a, int b);
    void QuickSort(MoveList& moves, int beg, int end);
    int Partition(MoveList& moves, int beg, int end);
    void MergeSort(MoveList& moves, int beg, int end);
    void Merge(MoveList& moves, int beg, int mid, int end);
};

}  // namespace chess
