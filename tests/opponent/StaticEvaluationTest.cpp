/*
 * Compares the static evaluation with a slow second calculation, with mirrored positions and with
 * values worked out by hand. The evaluation weighs middle-game and end-game scores by the material
 * on the board and returns the result from the side to move's view. A shared list of positions
 * reaches the different phase weights, including those outside 0 to 1, and several tests run over
 * it. The step methods take no position, so they depend on an earlier Evaluate call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TempFolders.h"
#include "opponent/PieceSquareTables.h"
#include "opponent/StaticEvaluation.h"
#include "rules/FEN.h"
#include "rules/Position.h"

namespace chess {
namespace {

Position FromFen(const std::string& fen) {
    Position position;
    position.LoadFEN(FEN(fen));
    return position;
}

// The same placement mirrored top to bottom with the colours swapped and the other side to move.
std::string MirrorFen(const std::string& fen) {
    std::string placement = fen.substr(0, fen.find(' '));
    std::string side = fen.substr(fen.find(' ') + 1, 1);
    std::string mirrored;
    std::size_t end = placement.size();
    while (true) {
        // Ranks are read from the last to the first. Starting at end - 1 keeps the search from
        // finding the slash of the previous pass again, and when none is left the rank starts at 0
        // and the loop ends after it.
        std::size_t slash = placement.rfind('/', end - 1);
        std::size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (!mirrored.empty()) mirrored += '/';
        for (std::size_t i = start; i < end; ++i) {
            char c = placement[i];
            // Digits for empty squares take the toupper branch, which leaves them unchanged.
            mirrored += std::isupper(static_cast<unsigned char>(c))
                            ? static_cast<char>(std::tolower(c))
                            : static_cast<char>(std::toupper(c));
        }
        if (slash == std::string::npos) break;
        end = slash;
    }
    // Castling and en passant fields are dropped, so a mirrored score can match only if the
    // evaluation ignores them.
    return mirrored + (side == "w" ? " b - - 0 1" : " w - - 0 1");
}

// Straight from the definition, in floats and over the mailbox, to check the integer shortcuts.
std::int32_t ReferenceEvaluation(const Position& position) {
    int sum = 0;
    int count[2][6] = {};
    for (int s = 0; s < 64; ++s) {
        if (position.squareCentric.IsEmpty(s)) continue;
        int kind = position.squareCentric.pieces[s];
        ++count[position.squareCentric.colors[s]][kind];
        sum += StaticEvaluation::pieceValues[kind];
    }
    // Integer division cuts toward zero, so the weights are whole numbers that jump. A sum of 1600
    // gives 5000 / 5000 = 1, end game only; 1620 gives 4980 / 5000 = 0, middle game only; 11700
    // gives -5100 / 5000 = -1, so the middle game weighs 2.
    int x = (6600 - sum) / 5000;
    float end = static_cast<float>(x);
    float mid = static_cast<float>(1 - x);
    std::int32_t material = 0;
    for (int k = 0; k < 6; ++k) {
        material += static_cast<std::int32_t>(
            mid * static_cast<float>(count[0][k] * StaticEvaluation::midGamePieceValues[k]));
        material += static_cast<std::int32_t>(
            end * static_cast<float>(count[0][k] * StaticEvaluation::endGamePieceValues[k]));
        material -= static_cast<std::int32_t>(
            mid * static_cast<float>(count[1][k] * StaticEvaluation::midGamePieceValues[k]));
        material -= static_cast<std::int32_t>(
            end * static_cast<float>(count[1][k] * StaticEvaluation::endGamePieceValues[k]));
    }
    float midSum = 0;
    float endSum = 0;
    for (int s = 0; s < 64; ++s) {
        if (position.squareCentric.IsEmpty(s)) continue;
        int kind = position.squareCentric.pieces[s];
        if (position.squareCentric.Holds(s, PlayerColor::White)) {
            // XOR with 56 flips the rank and keeps the file, so e2 reads the entry that a Black
            // piece on e7 reads directly. One table thus serves both colours.
            midSum += PieceSquareTables::GetMidGameTable(kind)[s ^ 56];
            endSum += PieceSquareTables::GetEndGameTable(kind)[s ^ 56];
        } else {
            midSum -= PieceSquareTables::GetMidGameTable(kind)[s];
            endSum -= PieceSquareTables::GetEndGameTable(kind)[s];
        }
    }
    std::int32_t tables = static_cast<std::int32_t>(std::trunc(endSum * end + midSum * mid));
    std::int32_t score = material + tables;
    // Up to here the score is White's minus Black's; the sign turns it to the side to move.
    return position.WhiteToMove() ? score : -score;
}

// The evaluation object keeps its weights after a call, which the phase test reads.
class StaticEvaluationTest : public ::testing::Test {
protected:
    TempFolders folders{"static-evaluation"};
    StaticEvaluation evaluation;
};

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
    "3qk3/8/8/8/8/8/PP6/4K2R w - - 0 1",              // material 1600: end game only
    "3qk3/8/8/8/8/8/PPPP4/3NK3 w - - 0 1",            // 1620: middle game only
    "QQQQk3/QQQQQ3/8/8/7K/8/8/qqqq4 b - - 0 1",       // 11700: weights 2 and -1
    "QQQQQQQk/QQQQQQQQ/QQQ5/8/8/7K/8/qq6 b - - 0 1",  // 16200 and up: weights 3 and -2
};

TEST_F(StaticEvaluationTest, MatchesTheDefinitionAcrossAllPhases) {
    for (const char* fen : kPositions) {
        SCOPED_TRACE(fen);
        Position position = FromFen(fen);
        EXPECT_EQ(evaluation.Evaluate(position), ReferenceEvaluation(position));
    }
}

TEST_F(StaticEvaluationTest, MirroredPositionsScoreTheSame) {
    for (const char* fen : kPositions) {
        SCOPED_TRACE(fen);
        Position position = FromFen(fen);
        Position mirrored = FromFen(MirrorFen(fen));
        // Colours and side to move are both swapped, so the score must stay equal rather than
        // change sign.
        EXPECT_EQ(evaluation.Evaluate(position), evaluation.Evaluate(mirrored));
    }
}

TEST_F(StaticEvaluationTest, StartIsLevelAndTheOtherSideToMoveNegates) {
    EXPECT_EQ(evaluation.Evaluate(Position()), 0);
    Position white = FromFen("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
    Position black = FromFen("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 4 4");
    // Without this check, a score of 0 would satisfy the negation below trivially.
    EXPECT_NE(evaluation.Evaluate(white), 0);
    EXPECT_EQ(evaluation.Evaluate(black), -evaluation.Evaluate(white));
}

TEST_F(StaticEvaluationTest, PhaseWeightsAreWholeNumbers) {
    struct Case {
        const char* fen;
        float mid;
        float end;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 1},
        {"3qk3/8/8/8/8/8/PP6/4K2R w - - 0 1", 0, 1},    // 1600
        {"3qk3/8/8/8/8/8/PPPP4/3NK3 w - - 0 1", 1, 0},  // 1620
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 0},
        {"QQQQk3/QQQQQ3/8/8/7K/8/8/qqqq4 b - - 0 1", 2, -1},
        {"QQQQQQQk/QQQQQQQQ/QQQ5/8/8/7K/8/qq6 b - - 0 1", 3, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        // The returned score is not needed; the call sets the weights compared next. Exact float
        // comparison works because they are whole numbers.
        evaluation.Evaluate(FromFen(c.fen));
        EXPECT_EQ(evaluation.midGameWeight, c.mid);
        EXPECT_EQ(evaluation.endGameWeight, c.end);
    }
}

TEST_F(StaticEvaluationTest, KnownValues) {
    // Bare kings: the end-game king table only. Kd4 is worth 30, ka8 -100.
    EXPECT_EQ(evaluation.Evaluate(FromFen("k7/8/8/8/3K4/8/8/8 w - - 0 1")), 130);
    // A pawn on e2 against one on e7 in the middle game: -20 each, so level; moving the White
    // pawn to e4 gains 40 (-20 to +20).
    const std::string rest = "/8/8/8/8/8/8/RNBQKBNR w - - 0 1";
    Position e2 = FromFen("rnbqkbnr/4p3/8/8/8/8/4P3/RNBQKBNR w - - 0 1");
    Position e4 = FromFen("rnbqkbnr/4p3/8/8/4P3/8/8/RNBQKBNR w - - 0 1");
    EXPECT_EQ(evaluation.Evaluate(e2), 0);
    // White's pawn now gives +20 and Black's -20 is subtracted: 20 - (-20) = 40.
    EXPECT_EQ(evaluation.Evaluate(e4), 40);
    EXPECT_EQ(PieceSquareTables::GetMidGameTable(0)[Squares::e2 ^ 56], -20);
    EXPECT_EQ(PieceSquareTables::GetMidGameTable(0)[Squares::e7], -20);
    // A kind outside 0 to 5 falls back to the king table. Comparing addresses shows that the table
    // itself is returned, not a copy.
    EXPECT_EQ(&PieceSquareTables::GetMidGameTable(9), &PieceSquareTables::midGameKingTable);
    EXPECT_EQ(&PieceSquareTables::GetEndGameTable(-1), &PieceSquareTables::endGameKingTable);
    EXPECT_EQ(PieceSquareTables::endGameKnightTable, PieceSquareTables::midGameKnightTable);
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

TEST_F(StaticEvaluationTest, TheStepsAddUpToTheScore) {
    for (const char* fen : kPositions) {
        SCOPED_TRACE(fen);
        Position position = FromFen(fen);
        std::int32_t score = evaluation.Evaluate(position);
        // Evaluate has to run first, since these steps work on the state it leaves. Their sum is
        // in White's view, so it is negated when Black is to move.
        evaluation.CalculateGamePhase();
        std::int32_t steps =
            evaluation.MaterialEvaluation() + evaluation.MaterialEvaluationUsingPieceTables();
        EXPECT_EQ(position.WhiteToMove() ? steps : -steps, score);
    }
}

}  // namespace
}  // namespace chess
