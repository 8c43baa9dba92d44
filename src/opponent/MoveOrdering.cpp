#include "opponent/MoveOrdering.h"

#include <utility>

#include "opponent/StaticEvaluation.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {

namespace {
constexpr std::uint8_t kPawn = 0;
constexpr std::uint8_t kKing = 5;
constexpr std::uint8_t kEmpty = 6;
}  // namespace

void MoveOrdering::OrderMoves(MoveList& moves, const MoveGenerator& moveGenerator) {
    const auto& kinds = position.squareCentric.pieces;
    const auto& values = StaticEvaluation::pieceValues;
    const std::uint64_t pawnAttacked = moveGenerator.underPawnAttackBB;
    const int n = moves.size();
    for (int i = 0; i < n; ++i) {
        const std::uint16_t move = moves[i];
        const std::uint8_t from = Move::GetFrom(move);
        const std::uint8_t mover = kinds[from];
        const std::uint8_t victim = kinds[Move::GetTo(move)];
        std::int32_t score = 0;
        if (victim != kEmpty) {
            score =
                mover == kKing ? 4 * values[victim] + 3600 : values[victim] - values[mover] + 900;
        }
        if (mover != kPawn) {
            // The square the piece leaves, not its destination.
            if ((pawnAttacked >> from) & 1) score -= 1000;
        } else {
            const std::uint8_t flag = Move::GetFlag(move);
            if (flag >= 8) score += values[(flag & 3) + 1];
        }
        scores[i] = score;
    }
    if (n <= 5) {
        BoobleSort(moves);
    } else if (n < 200) {
        QuickSort(moves);
    } else {
        MergeSort(moves);
    }
}

void MoveOrdering::Swap(MoveList& moves, int a, int b) {
    std::swap(moves[a], moves[b]);
    std::swap(scores[a], scores[b]);
}

void MoveOrdering::BoobleSort(MoveList& moves) {
    const int n = moves.size();
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = i; j >= 0; --j) {
            if (scores[j] < scores[j + 1]) Swap(moves, j, j + 1);
        }
    }
}

void MoveOrdering::QuickSort(MoveList& moves) { QuickSort(moves, 0, moves.size() - 1); }

void MoveOrdering::QuickSort(MoveList& moves, int beg, int end) {
    while (beg < end) {
        // A range of equal scores (common: many quiet moves score 0) would cost the partition
        // loop quadratic time. Its result is known: each partition swaps its last entry to the
        // front of the rest, which in sum moves the last entry to the front and keeps the
        // others in order. Doing that directly gives the same order.
        int j = beg;
        while (j < end && scores[j] == scores[end]) ++j;
        if (j == end) {
            const std::uint16_t last = moves[end];
            for (int k = end; k > beg; --k) moves[k] = moves[k - 1];
            moves[beg] = last;
            return;
        }
        int p = Partition(moves, beg, end);
        QuickSort(moves, beg, p - 1);
        beg = p + 1;
    }
}

int MoveOrdering::Partition(MoveList& moves, int beg, int end) {
    const std::int32_t pivot = scores[end];
    int store = beg;
    for (int j = beg; j < end; ++j) {
        if (scores[j] > pivot) {
            Swap(moves, j, store);
            ++store;
        }
    }
    Swap(moves, end, store);
    return store;
}

void MoveOrdering::MergeSort(MoveList& moves) { MergeSort(moves, 0, moves.size() - 1); }

void MoveOrdering::MergeSort(MoveList& moves, int beg, int end) {
    if (beg >= end) return;
    int mid = beg + (end - beg) / 2;
    MergeSort(moves, beg, mid);
    MergeSort(moves, mid + 1, end);
    Merge(moves, beg, mid, end);
}

void MoveOrdering::Merge(MoveList& moves, int beg, int mid, int end) {
    // Copies of both halves on the stack (at most 256 entries together).
    const int leftSize = mid - beg + 1;
    const int rightSize = end - mid;
    std::uint16_t leftMoves[MoveList::CAPACITY];
    std::uint16_t rightMoves[MoveList::CAPACITY];
    std::int32_t leftScores[MoveList::CAPACITY];
    std::int32_t rightScores[MoveList::CAPACITY];
    for (int i = 0; i < leftSize; ++i) {
        leftMoves[i] = moves[beg + i];
        leftScores[i] = scores[beg + i];
    }
    for (int i = 0; i < rightSize; ++i) {
        rightMoves[i] = moves[mid + 1 + i];
        rightScores[i] = scores[mid + 1 + i];
    }
    int l = 0;
    int r = 0;
    int k = beg;
    while (l < leftSize && r < rightSize) {
        // On equal scores the right half's entry goes first.
        if (leftScores[l] > rightScores[r]) {
            moves[k] = leftMoves[l];
            scores[k++] = leftScores[l++];
        } else {
            moves[k] = rightMoves[r];
            scores[k++] = rightScores[r++];
        }
    }
    while (l < leftSize) {
        moves[k] = leftMoves[l];
        scores[k++] = leftScores[l++];
    }
    while (r < rightSize) {
        moves[k] = rightMoves[r];
        scores[k++] = rightScores[r++];
    }
}

}  // namespace chess
