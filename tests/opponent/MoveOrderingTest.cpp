#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolders.h"
#include "opponent/MoveOrdering.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

class MoveOrderingTest : public ::testing::Test {
protected:
    // Moves 1..n with the given scores, sorted by the given sort; returns the moves' order.
    template <typename Sort>
    std::vector<int> SortedOrder(const std::vector<int>& scores, Sort sort) {
        MoveOrdering ordering(position);
        MoveList moves;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            moves.push_back(static_cast<std::uint16_t>(i + 1));
            ordering.scores[i] = scores[i];
        }
        (ordering.*sort)(moves);
        std::vector<int> order;
        for (int i = 0; i < moves.size(); ++i) {
            order.push_back(moves[i]);
            // Scores travel with their moves.
            EXPECT_EQ(ordering.scores[i], scores[moves[i] - 1]);
        }
        return order;
    }

    // The ordered moves of the position, as move texts with their scores.
    std::vector<std::pair<std::string, int>> Ordered(const std::string& fen) {
        Position p;
        p.LoadFEN(FEN(fen));
        MoveGenerator generator;
        MoveList moves = generator.GenerateLegalMoves(p, p.ColorToMove(), true, true, true);
        MoveOrdering ordering(p);
        ordering.OrderMoves(moves, generator);
        std::vector<std::pair<std::string, int>> result;
        for (int i = 0; i < moves.size(); ++i) {
            result.emplace_back(Move::ToCoordinateText(moves[i]), ordering.scores[i]);
        }
        return result;
    }

    static int ScoreOf(const std::vector<std::pair<std::string, int>>& ordered,
                       const std::string& move) {
        for (const auto& [text, score] : ordered) {
            if (text == move) return score;
        }
        ADD_FAILURE() << move << " not generated";
        return 0;
    }

    TempFolders folders{"move-ordering"};
    Position position;
};

TEST_F(MoveOrderingTest, TieOrdersOfTheThreeSorts) {
    using Sort = void (MoveOrdering::*)(MoveList&);
    const Sort booble = &MoveOrdering::BoobleSort;
    const Sort quick = &MoveOrdering::QuickSort;
    const Sort merge = &MoveOrdering::MergeSort;

    EXPECT_EQ(SortedOrder({}, booble), std::vector<int>{});
    EXPECT_EQ(SortedOrder({7}, booble), std::vector<int>{1});
    // Bubble sort is stable.
    EXPECT_EQ(SortedOrder({0, 5, 0, 5, 0}, booble), (std::vector<int>{2, 4, 1, 3, 5}));
    EXPECT_EQ(SortedOrder({0, 0, 0, 0, 0}, booble), (std::vector<int>{1, 2, 3, 4, 5}));
    // Quick sort: each partition swaps its pivot (the last entry) to the front of equals.
    EXPECT_EQ(SortedOrder({0, 0, 0, 0, 0, 0}, quick), (std::vector<int>{6, 1, 2, 3, 4, 5}));
    EXPECT_EQ(SortedOrder({1, 3, 1, 3, 2, 1}, quick), (std::vector<int>{4, 2, 5, 6, 1, 3}));
    // Merge sort takes the right half's entry first on equal scores.
    EXPECT_EQ(SortedOrder({0, 0, 0, 0}, merge), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(SortedOrder({2, 1, 2, 1, 2}, merge), (std::vector<int>{5, 3, 1, 4, 2}));
}

TEST_F(MoveOrderingTest, ChoosesTheSortByListLength) {
    // Up to five moves keep the generator's order; from six on, equal moves come out in the
    // quick sort's order.
    auto ordered = Ordered("4k3/8/8/8/8/8/PPPPP3/4K3 w - - 0 1");  // 10 pawn moves, 5 king moves
    ASSERT_EQ(ordered.size(), 13u);
    // All score 0: quick sort puts the last generated move (a king move) first.
    EXPECT_EQ(ordered.front().first, "e1f2");
    auto few = Ordered("7k/8/8/8/8/8/8/K7 w - - 0 1");  // a1: three king moves, generator order
    ASSERT_EQ(few.size(), 3u);
    EXPECT_EQ(few[0].first, "a1b1");
    EXPECT_EQ(few[1].first, "a1a2");
    EXPECT_EQ(few[2].first, "a1b2");
}

TEST_F(MoveOrderingTest, ScoringRules) {
    auto ordered = Ordered("4k3/p6p/8/4q3/3P4/8/7Q/1K6 w - - 0 1");
    EXPECT_EQ(ScoreOf(ordered, "d4e5"), 1700);  // pawn takes queen
    EXPECT_EQ(ScoreOf(ordered, "h2h7"), 100);   // queen takes pawn
    EXPECT_EQ(ScoreOf(ordered, "h2e5"), 900);   // queen takes queen
    EXPECT_EQ(ScoreOf(ordered, "d4d5"), 0);

    // King captures; a knight on a pawn-attacked square pays 1000 for every move.
    auto king = Ordered("4k3/8/8/8/2p5/1N6/3q4/4K3 w - - 0 1");
    EXPECT_EQ(ScoreOf(king, "e1d2"), 7200);
    EXPECT_EQ(ScoreOf(king, "b3d2"), 900 - 320 + 900 - 1000);
    auto quiet = Ordered("4k3/8/8/8/2p5/1N6/8/4K3 w - - 0 1");
    EXPECT_EQ(ScoreOf(quiet, "b3a5"), -1000);
    EXPECT_EQ(ScoreOf(quiet, "e1d2"), 0);

    // Promotions add the promoted piece's value, on top of a capture.
    auto promotions = Ordered("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(ScoreOf(promotions, "a7a8q"), 900);
    EXPECT_EQ(ScoreOf(promotions, "a7a8n"), 320);
    EXPECT_EQ(ScoreOf(promotions, "a7b8q"), 500 - 100 + 900 + 900);
    EXPECT_EQ(promotions.front().first, "a7b8q");

    // En passant lands on an empty square: 0.
    auto passant = Ordered("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(ScoreOf(passant, "e5d6"), 0);
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

// The quick sort exactly as defined, without shortcuts, to compare against.
void PlainQuickSort(std::vector<int>& moves, std::vector<int>& scores, int beg, int end) {
    while (beg < end) {
        int pivot = scores[end];
        int store = beg;
        for (int j = beg; j < end; ++j) {
            if (scores[j] > pivot) {
                std::swap(moves[j], moves[store]);
                std::swap(scores[j], scores[store]);
                ++store;
            }
        }
        std::swap(moves[end], moves[store]);
        std::swap(scores[end], scores[store]);
        PlainQuickSort(moves, scores, beg, store - 1);
        beg = store + 1;
    }
}

TEST_F(MoveOrderingTest, QuickSortGivesThePlainAlgorithmsOrder) {
    std::uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u; };
    const int values[] = {0, 0, 0, 0, -1000, 100, 900, 1700, 80};
    for (int round = 0; round < 2000; ++round) {
        int n = 6 + static_cast<int>(next() % 60);
        std::vector<int> scores(n);
        for (int& score : scores) score = values[(next() >> 8) % 9];
        std::vector<int> expected(n);
        for (int i = 0; i < n; ++i) expected[i] = i + 1;
        std::vector<int> expectedScores = scores;
        PlainQuickSort(expected, expectedScores, 0, n - 1);
        using Sort = void (MoveOrdering::*)(MoveList&);
        ASSERT_EQ(SortedOrder(scores, static_cast<Sort>(&MoveOrdering::QuickSort)), expected)
            << "round " << round;
    }
}

}  // namespace
}  // namespace chess
