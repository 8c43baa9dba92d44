/*
 * Checks reading FEN text into its fields, rejecting malformed text, and writing it back from a
 * Position. FEN alone covers defaults, number limits and errors, with TryParse and the throwing
 * constructor held to the same verdict. The Position tests then load, move, unmove and compare the
 * text, including rights the placement does not support.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "rules/FEN.h"
#include "rules/Position.h"

namespace chess {
namespace {

TEST(Fen, DefaultsWhenOnlyThePlacementIsGiven) {
    const FEN fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    // Side 1 is White and 0 is Black. Rights of 15 have all four bits set, and file 8, one past
    // the last file 7, means no en passant square.
    EXPECT_EQ(fen.sideToMove, 1);
    EXPECT_EQ(fen.castlingRights, 15);
    EXPECT_EQ(fen.enPassantTargetFile, 8);
    EXPECT_EQ(fen.halfmoveClock, 0);
    EXPECT_EQ(fen.GetPiecePlacment(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

TEST(Fen, ReadsEveryField) {
    const FEN fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b - e3 5 40");
    EXPECT_EQ(fen.GetSideToMove(), 0);
    EXPECT_EQ(fen.GetCastlingRights(), 0);
    EXPECT_EQ(fen.GetEnPassantTargetFile(), 4);
    EXPECT_EQ(fen.GetHalfmoveClock(), 5);
    EXPECT_EQ(fen.GetFullmoveCounter(), 40);
    // A square may also be given as an index counted from a1 along the ranks: 20 = 2 * 8 + 4, so
    // the file is 4.
    EXPECT_EQ(FEN("8/8/8/8/8/8/8/K6k b - 20 0 1").enPassantTargetFile, 4);  // index 20 is e3
    // Each right has its own bit: Kq gives 6 here, Qk gives 8 + 1 in the dropped rights test
    // below, and together they make 15.
    EXPECT_EQ(FEN("r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1").castlingRights, 6);
    EXPECT_EQ(FEN("8/8/8/8/8/8/8/K6k w - - - -").halfmoveClock, 0);
}

TEST(Fen, SixthFieldIsReadWhateverItHolds) {
    EXPECT_EQ(FEN("8/8/8/8/8/8/8/K6k w - - 0 300").fullmoveNumber, 300u);
    // fullmoveCounter stops at 255 while fullmoveNumber keeps the real value. Text that is no
    // number, is too large to read or is below 1 becomes 1 instead of an error.
    EXPECT_EQ(FEN("8/8/8/8/8/8/8/K6k w - - 0 300").fullmoveCounter, 255);
    EXPECT_EQ(FEN("8/8/8/8/8/8/8/K6k w - - 0 x").fullmoveNumber, 1u);
    EXPECT_EQ(FEN("8/8/8/8/8/8/8/K6k w - - 0 99999999999999999999").fullmoveNumber, 1u);
    for (const char* zeroOrBelow :
         {"8/8/8/8/8/8/8/K6k w - - 0 0", "8/8/8/8/8/8/8/K6k w - - 0 -7"}) {
        EXPECT_EQ(FEN(zeroOrBelow).fullmoveNumber, 1u) << zeroOrBelow;
        EXPECT_EQ(FEN(zeroOrBelow).fullmoveCounter, 1) << zeroOrBelow;
    }
}

TEST(Fen, EnPassantSquareOnTheRightRankIsKept) {
    // With White to move the target lies on rank 6, with Black to move on rank 3.
    EXPECT_EQ(FEN("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1").enPassantTargetFile, 3);
    EXPECT_EQ(FEN("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1").enPassantTargetFile, 4);
    EXPECT_EQ(FEN("4k3/8/8/8/3pP3/8/8/4K3 b - 20 0 1").enPassantTargetFile, 4);  // index of e3
}

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
struct BadFen {
    const char* name;
    const char* text;
};

class FenRejects : public ::testing::TestWithParam<BadFen> {};

TEST_P(FenRejects, WithAClearError) {
    // Both ways in must refuse the text: TryParse with an empty result and a message, the
    // constructor with FenError.
    std::string error;
    EXPECT_FALSE(FEN::TryParse(GetParam().text, &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(FEN{GetParam().text}, FenError);
}

// Several rows sit just past a limit: index 64 follows the last square 63, and a halfmove clock of
// 256 follows 255. Index 28 = 3 * 8 + 4 is e4, a real square but not on rank 3, where Black's
// target must be. Unlike the move number, a bad halfmove clock is an error.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FenRejects,
    ::testing::Values(
        BadFen{"SevenRanks", "rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        BadFen{"NineRanks", "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        BadFen{"ShortRank", "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        BadFen{"LongRank", "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        BadFen{"UnknownLetter", "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        BadFen{"NoWhiteKing", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQQBNR w KQkq - 0 1"},
        BadFen{"TwoBlackKings", "rnbqkbnk/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        BadFen{"Empty", ""}, BadFen{"BadEnPassant", "8/8/8/8/8/8/8/K6k w - e9 0 1"},
        BadFen{"EnPassantIndexTooLarge", "8/8/8/8/8/8/8/K6k w - 64 0 1"},
        BadFen{"HalfmoveTooLarge", "8/8/8/8/8/8/8/K6k w - - 256 1"},
        BadFen{"HalfmoveNotANumber", "8/8/8/8/8/8/8/K6k w - - x 1"},
        BadFen{"KingCanBeTaken", "4k3/8/8/8/8/8/8/4R2K w - - 0 1"},
        BadFen{"WhitePawnOnRank8", "P3k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        BadFen{"BlackPawnOnRank1", "4k3/8/8/8/8/8/8/p3K3 w - - 0 1"},
        BadFen{"WhitePawnOnRank1", "4k3/8/8/8/8/8/8/P3K3 w - - 0 1"},
        BadFen{"SideUpperCase", "4k3/8/8/8/8/8/8/4K3 W - - 0 1"},
        BadFen{"SideWord", "4k3/8/8/8/8/8/8/4K3 white - - 0 1"},
        BadFen{"CastlingUnknownLetter", "r3k2r/8/8/8/8/8/8/R3K2R w KX - 0 1"},
        BadFen{"CastlingRepeatedLetter", "r3k2r/8/8/8/8/8/8/R3K2R w KKq - 0 1"},
        BadFen{"CastlingDashWithLetters", "r3k2r/8/8/8/8/8/8/R3K2R w K- - 0 1"},
        BadFen{"SeventhField", "4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra"},
        BadFen{"EnPassantWrongRankForSide", "4k3/8/8/8/3pP3/8/8/4K3 b - e6 0 1"},
        BadFen{"EnPassantOnRank4", "4k3/8/8/8/3pP3/8/8/4K3 b - e4 0 1"},
        BadFen{"EnPassantIndexOffRank", "4k3/8/8/8/3pP3/8/8/4K3 b - 28 0 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PositionFen, InitialPositionAndAfterE4) {
    Position position;
    EXPECT_EQ(position.GetFEN(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(position.initialFEN, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    // The double step writes e3 although no black pawn could capture there. Only Black's reply
    // below raises the move number to 2.
    position.MakeMove(test::FindMove(position, "e2e4"));
    EXPECT_EQ(position.GetFEN(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    position.MakeMove(test::FindMove(position, "c7c5"));
    EXPECT_EQ(position.GetFEN(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2");
}

TEST(PositionFen, RoundTripsAndCarriesTheMoveNumber) {
    for (const char* text :
         {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
          "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
          "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 7 300", "4k3/8/8/8/8/8/8/4K3 b - - 99 41"}) {
        // The row with move 300 would come back as 255 if the position kept only the capped
        // counter.
        EXPECT_EQ(test::FromFen(text).GetFEN(), text);
    }
    Position position = test::FromFen("4k3/8/8/8/8/8/8/4K3 b - - 0 41");
    // Black's quiet king move raises both counters, 0 to 1 and 41 to 42, and UnmakeMove has to
    // restore both.
    position.MakeMove(test::FindMove(position, "e8d8"));
    EXPECT_EQ(position.GetFEN(), "3k4/8/8/8/8/8/8/4K3 w - - 1 42");
    position.UnmakeMove(position.moves.back());
    EXPECT_EQ(position.GetFEN(), "4k3/8/8/8/8/8/8/4K3 b - - 0 41");
}

TEST(PositionFen, DropsRightsAndEnPassantThatThePlacementCannotBackUp) {
    // No rook on h1 or a8, and no pawn behind e6: castling or en passant would conjure pieces.
    const Position position = test::FromFen("4k2r/8/8/3P4/8/8/8/R3K3 w KQkq e6 0 1");
    // The rooks on a1 and h8 keep White's queenside and Black's kingside rights.
    EXPECT_EQ(position.castlingRights, 8 + 1);
    EXPECT_EQ(position.enPassantTargetFile, 8);
    EXPECT_EQ(test::FromFen("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1").enPassantTargetFile, 4);
}

TEST(PositionFen, LoadKeepsTheMoveStacksAndRestartsTheKeyHistory) {
    Position position;
    position.MakeMove(test::FindMove(position, "e2e4"));
    position.LoadFEN(FEN("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    // Loading does not clear the played moves, but the key history starts again with the loaded
    // position as its single entry.
    EXPECT_EQ(position.moves.size(), 1u);
    EXPECT_EQ(position.historicMoveData.size(), 1u);
    ASSERT_EQ(position.boardStateHistory.size(), 1u);
    EXPECT_EQ(position.boardStateHistory.back(), position.zobristKey);
}

TEST(PositionFen, DebugTexts) {
    const Position position;
    const std::string sets = BitboardUtility::FormatBitboard(position.bitboard);
    // The heading with its line break is 11 characters. The board is 8 lines of 9 characters plus
    // an empty line, 73 in all, with rank 8 printed first.
    EXPECT_EQ(sets.substr(0, 11 + 73), std::string("White Pawn\n") +
                                           "00000000\n00000000\n00000000\n00000000\n"
                                           "00000000\n00000000\n11111111\n00000000\n\n");
    const std::string mailbox = SquareCentricUtility::FormateSquareCentric(position.squareCentric);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(mailbox.rfind("Pieces: \n Rook Knight Bishop Queen King Bishop Knight Rook\n", 0),
              0u);
    EXPECT_NE(mailbox.find("\n\nColor: \n Black Black"), std::string::npos);
}

}  // namespace
}  // namespace chess
