/*
 * Checks the conversions between packed 16-bit moves and their text, in both directions, and the
 * move text that a position collects as it is played. The tables name moves by coordinates such as
 * e2e4, so a converter is checked against squares and flags and not against its own output.
 * Reading has three outcomes to tell apart: a move, the value 0 for well-formed text that fits no
 * legal move, and NotationError for malformed or ambiguous text.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "rules/Move.h"

namespace chess {
namespace {

struct DisplayCase {
    const char* fen;
    const char* move;
    const char* text;
};

// The display form spells out the origin square, so twin pieces need no extra hint. Its parts are
// piece letter, origin, x for a capture, target, promotion letter, then + or #: e7d8q is expected
// as e7xd8Q+. Pawns get no letter.
TEST(Notation, DisplayText) {
    for (const DisplayCase c : {
             DisplayCase{Position::START_FEN, "e2e4", "e2e4"},
             DisplayCase{Position::START_FEN, "g1f3", "Ng1f3"},
             DisplayCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "e4xd5"},
             DisplayCase{"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", "f1b5", "Bf1b5+"},
             DisplayCase{"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8q", "e7xd8Q+"},
             DisplayCase{"1r5k/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", "a7xb8N"},
             DisplayCase{"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8r", "e7e8R+"},
             DisplayCase{"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e7e8Q+"},
             DisplayCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "e5xd6"},  // en passant
             DisplayCase{"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "d8h4",
                         "Qd8h4#"},
             DisplayCase{Position::START_FEN, "e2e3", "e2e3"},
             DisplayCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1f2", "Ke1f2"},
             DisplayCase{"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
             DisplayCase{"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "O-O-O"},
         }) {
        Position position = test::FromFen(c.fen);
        const std::uint16_t move = test::FindMove(position, c.move);
        EXPECT_EQ(Move::ConvertUshortToPNG(move, position), c.text) << c.fen;
        // The position handed to the converter is not const, so its FEN is compared with that of a
        // fresh copy to show that the board was left unchanged.
        EXPECT_EQ(position.GetFEN(), test::FromFen(c.fen).GetFEN());
    }
}

struct ReadCase {
    const char* fen;
    const char* san;
    const char* move;  // coordinates
    // Coordinates alone cannot tell en passant from a plain capture: e5d6 has to carry epCapture
    // when the pawn taken stands on d5.
    int flag;
};

// Text may say more than is needed or true. R1e2 is accepted with a single white rook on the
// board, and Rh8# is read as h1h8 although the king on e8 can still step to the seventh rank.
TEST(Notation, ReadsStandardAlgebraicNotation) {
    for (const ReadCase c : {
             ReadCase{Position::START_FEN, "e4", "e2e4", Move::doublePawnPush},
             ReadCase{Position::START_FEN, "e3", "e2e3", Move::quietMove},
             ReadCase{Position::START_FEN, "Nf3", "g1f3", Move::quietMove},
             ReadCase{"r3k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Nd7", "f6d7", Move::quietMove},
             ReadCase{"rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "Nbd7", "b8d7", Move::quietMove},
             ReadCase{"4r2k/8/8/8/8/8/8/K3R3 w - - 0 1", "R1e2", "e1e2", Move::quietMove},
             ReadCase{"4R3/7k/8/8/8/8/8/K3R3 w - - 0 1", "R1e2", "e1e2", Move::quietMove},
             ReadCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "exd5", "e4d5", Move::capture},
             ReadCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6", Move::epCapture},
             ReadCase{"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=Q+", "e7e8q", Move::queenPromotion},
             ReadCase{"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "exd8=N", "e7d8n",
                      Move::knightPromotionCapture},
             ReadCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1g1", Move::kingCastle},
             ReadCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", "e8c8", Move::queenCastle},
             ReadCase{"4k3/8/8/8/8/8/3q4/3QK3 w - - 0 1", "Qxd2", "d1d2", Move::capture},
             ReadCase{"4k3/8/8/8/8/8/8/Q3K1Q1 w - - 0 1", "Qge3", "g1e3", Move::quietMove},
             ReadCase{"k7/8/8/8/8/8/2B5/B3K3 w - - 0 1", "Bb2", "a1b2", Move::quietMove},
             ReadCase{"k7/8/8/8/8/8/8/4K3 w - - 0 1", "Kd2", "e1d2", Move::quietMove},
             ReadCase{"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "Rh8#", "h1h8", Move::quietMove},
         }) {
        const Position position = test::FromFen(c.fen);
        const std::uint16_t move = Move::ConvertPGNToUshort(c.san, position);
        EXPECT_EQ(Move::ToCoordinateText(move), c.move) << c.san << " in " << c.fen;
        EXPECT_EQ(Move::GetFlag(move), c.flag) << c.san;
    }
}

// Ambiguity is judged among legal moves, so a pinned twin does not count as a second candidate.
TEST(Notation, PinnedCandidateIsPassedOver) {
    // Both knights reach d2; the lower one (b1) is pinned by the a1 rook, so Nd2 means f1.
    const Position pinned = test::FromFen("4k3/8/8/8/8/8/8/rN2KN2 w - - 0 1");
    EXPECT_EQ(Move::ToCoordinateText(Move::ConvertPGNToUshort("Nd2", pinned)), "f1d2");
    // Without the pin Nd2 could be either knight: the text is refused, not guessed.
    const Position free = test::FromFen("4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1");
    EXPECT_THROW(Move::ConvertPGNToUshort("Nd2", free), NotationError);
    EXPECT_EQ(Move::ToCoordinateText(Move::ConvertPGNToUshort("Nfd2", free)), "f1d2");
}

TEST(Notation, BadTextIsReported) {
    const Position position;
    EXPECT_THROW(Move::ConvertPGNToUshort("Nz9", position), NotationError);
    EXPECT_THROW(Move::ConvertPGNToUshort("", position), NotationError);
    EXPECT_FALSE(Move::TryConvertPGNToUshort("x", position).has_value());
    EXPECT_EQ(Move::ConvertPGNToUshort("Nd4", position), 0);   // no knight reaches d4
    // The b1 knight could go to c3, but the x insists on a capture, so nothing fits and the answer
    // is 0.
    EXPECT_EQ(Move::ConvertPGNToUshort("Nxc3", position), 0);  // c3 is empty: no capture
    // Text that is no move at all, though a move could be found in it.
    for (const char* text : {"Xd4", "KO-O", "O-O-O-O", "e8=K", "e8=P", "e8=1", "Ne2=Q", "e4++"})
        EXPECT_THROW(Move::ConvertPGNToUshort(text, position), NotationError) << text;
}

TEST(Notation, GameText) {
    Position position;
    EXPECT_EQ(position.GetPGN(), "");
    // Each move is looked up in the position reached so far, so lookup and MakeMove have to
    // alternate.
    for (const char* move : {"e2e4", "e7e5", "g1f3"})
        position.MakeMove(test::FindMove(position, move));
    EXPECT_EQ(position.GetPGN(), "e2e4 e7e5 Ng1f3 ");

    // After the bishop takes the rook, king and bishop face a bare king. That is too little to
    // mate with, so the draw result follows the move text at once.
    Position draw = test::FromFen("4k3/8/8/8/8/2b5/3R4/4K3 b - - 0 1");
    draw.MakeMove(test::FindMove(draw, "c3d2"));
    EXPECT_EQ(draw.GetPGN(), "Bc3xd2+ 1/2-1/2");

    // A mate is marked by the turn controller, not by make-move, so the text ends with the move.
    Position mate;
    for (const char* move : {"f2f3", "e7e5", "g2g4", "d8h4"})
        mate.MakeMove(test::FindMove(mate, move));
    EXPECT_EQ(mate.GetPGN(), "f2f3 e7e5 g2g4 Qd8h4# ");
}

}  // namespace
}  // namespace chess
