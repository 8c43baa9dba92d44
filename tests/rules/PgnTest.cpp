/*
 * Checks writing a PgnGame as text, reading such text back, and the helpers that format clocks,
 * evaluations and text to show. A game holds its moves and comments in two lists joined by index,
 * one entry per half-move, with an empty comment where there is none. ReadPgn reports failure by
 * an absent game and one error sentence that the tests compare word for word. Expected moves are
 * built from coordinates, so the reader is not checked with its own notation.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "TestSupport.h"
#include "rules/Move.h"
#include "rules/Pgn.h"

namespace chess {
namespace {

// Every move is looked up in the position left by the moves before it, so the list must be one
// playable line from the initial position. The results are packed moves, flags included, and can
// be compared directly with the moves the reader stores.
std::vector<std::uint16_t> Coordinates(const std::vector<const char*>& moves) {
    Position position;
    std::vector<std::uint16_t> out;
    for (const char* text : moves) {
        out.push_back(test::FindMove(position, text));
        position.MakeMove(out.back());
    }
    return out;
}

TEST(Pgn, ExportHasTheRosterNumbersMarksCommentsAndResult) {
    PgnGame game;
    // The tags are given out of order and incomplete. The writer is expected to put the seven
    // roster tags first in their fixed order, fill the gaps with question marks, escape the
    // quotes, take Result from game.result, and put TimeControl after the roster.
    game.tags = {{"White", "Ann \"the rook\""},
                 {"Black", "Master"},
                 {"Event", "Casual game"},
                 {"TimeControl", "300+0"}};
    game.moves = Coordinates({"f2f3", "e7e5", "g2g4", "d8h4"});
    // A comment between the two halves of a move makes the writer repeat the number for Black, as
    // in 1... e5.
    game.comments = {"[%clk 0:04:58]", "", "[%clk 0:04:51] [%eval -0.50]", ""};
    game.result = "0-1";
    // The first move line is 71 characters long. Adding " 2..." would reach 76 and still fit, but
    // with " Qh4#" it would be 81, over the limit of 79. A number stays with its move, so both go
    // to the next line.
    EXPECT_EQ(WritePgn(game),
              "[Event \"Casual game\"]\n"
              "[Site \"?\"]\n"
              "[Date \"????.??.??\"]\n"
              "[Round \"?\"]\n"
              "[White \"Ann \\\"the rook\\\"\"]\n"
              "[Black \"Master\"]\n"
              "[Result \"0-1\"]\n"
              "[TimeControl \"300+0\"]\n"
              "\n"
              "1. f3 { [%clk 0:04:58] } 1... e5 2. g4 { [%clk 0:04:51] [%eval -0.50] }\n"
              "2... Qh4# 0-1\n");
}

TEST(Pgn, LongGamesWrapAt79Characters) {
    // The fixed seed makes the random game the same on each run, so a failure can be repeated.
    std::mt19937 random(7);
    MoveGenerator generator;
    Position position;
    PgnGame game;
    for (int ply = 0; ply < 120; ++ply) {
        const MoveList moves = generator.GenerateLegalMoves(position, position.ColorToMove());
        if (moves.empty() || position.gameState != Position::GameState::OnGoing) break;
        game.moves.push_back(moves[static_cast<int>(random() % moves.size())]);
        // A comment on every third half-move falls on White and Black in turn and leaves bare
        // moves between, so lines break in varied places.
        game.comments.push_back(ply % 3 == 0 ? "[%clk 1:02:03] [%eval 0.10]" : "");
        position.MakeMove(game.moves.back());
    }
    std::istringstream lines(WritePgn(game));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_LE(line.size(), 79u) << line;
        // A command such as [%clk ...] is never broken over two lines.
        const std::size_t open = line.rfind("[%");
        // Looking at the last command on the line is enough: an earlier one that was cut would
        // have no closing bracket before the line ended, and no later command could follow it.
        EXPECT_TRUE(open == std::string::npos || line.find(']', open) != std::string::npos) << line;
    }
    // The roster and the blank line take eight lines, so more than twelve in all means that the
    // moves really filled several lines.
    EXPECT_GT(count, 12);
}

// Written and read back, every random game keeps its moves, result and tags.
TEST(Pgn, RandomGamesRoundTrip) {
    std::mt19937 random(20250103);
    MoveGenerator generator;
    for (int round = 0; round < 60; ++round) {
        Position position;
        PgnGame game;
        // The tag value holds one backslash, which has to survive escaping on the way out and
        // unescaping on the way in.
        game.tags = {{"White", "A"}, {"Black", "B"}, {"Annotator", "x\\y"}};
        for (int ply = 0; ply < 200; ++ply) {
            const MoveList moves = generator.GenerateLegalMoves(position, position.ColorToMove());
            // Stopping here matters for the reading step too, since ReadPgn refuses a move that
            // comes after the game has ended.
            if (moves.empty() || position.gameState != Position::GameState::OnGoing) break;
            game.moves.push_back(moves[static_cast<int>(random() % moves.size())]);
            game.comments.push_back(ply % 2 ? "[%clk 0:00:07]" : "");
            position.MakeMove(game.moves.back());
        }
        // The result follows the round and not the final position, so the marker that was written
        // is what must come back.
        game.result = round % 2 ? "1/2-1/2" : "*";
        const PgnReadResult read = ReadPgn(WritePgn(game));
        // The lines below dereference the game, so a failed read has to stop the test here.
        ASSERT_TRUE(read.game) << read.error;
        EXPECT_EQ(read.game->moves, game.moves);
        EXPECT_EQ(read.game->result, game.result);
        EXPECT_EQ(read.game->Tag("Annotator"), "x\\y");
        EXPECT_EQ(read.game->Tag("Result"), game.result);
    }
}

TEST(Pgn, ImportKeepsTheMainLineOnly) {
    const char* text =
        "% a line for programs\n"
        "[Event \"Club\"]\n[White \"Mo\"] [Black \"Lu\"]\n[Result \"1-0\"]\n\n"
        "1.e4 {best by test} e5 $1 2. Nf3 (2. f4 exf4 (2... d5) 3. Nf3) 2... Nc6!? 3. Bb5 a6?!\n"
        "; a rest-of-line comment (with a parenthesis\n"
        "4. Ba4 Nf6 5. O-O Be7 6. 0-0-0?? 1-0\n";
    // "0-0-0" for White is not legal here (the queen's side is blocked): the first bad token.
    const PgnReadResult bad = ReadPgn(text);
    EXPECT_FALSE(bad.game);
    EXPECT_EQ(bad.error, "Cannot import the PGN: \"0-0-0??\" (move 6, White) is not a legal move.");

    // Swapping the one bad token for a legal move lets the same text be read to its end, with its
    // escape line, nested variations and comments.
    const std::string good = std::string(text).replace(std::string(text).find("6. 0-0-0??"),
                                                       std::string("6. 0-0-0??").size(), "6. Re1");
    const PgnReadResult read = ReadPgn(good);
    ASSERT_TRUE(read.game) << read.error;
    // Nothing from the nested variations (2. f4 and its replies) may appear, and Black's second
    // move must still attach to 2. Nf3.
    EXPECT_EQ(read.game->moves, Coordinates({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4",
                                             "g8f6", "e1g1", "f8e7", "f1e1"}));
    EXPECT_EQ(read.game->result, "1-0");
    EXPECT_EQ(read.game->Tag("White"), "Mo");
    EXPECT_EQ(read.game->Tag("Black"), "Lu");
    // Comments stay with their moves, the variation's and the rest-of-line ones do not.
    ASSERT_EQ(read.game->comments.size(), read.game->moves.size());
    EXPECT_EQ(read.game->comments[0], "best by test");
    EXPECT_EQ(read.game->comments[1], "");
    // Index 5 is a6, Black's third move. The rest-of-line comment after it is dropped, and the
    // parenthesis inside that comment must not open a variation.
    EXPECT_EQ(read.game->comments[5], "");
}

TEST(Pgn, ReadsCommonSpellings) {
    const PgnReadResult read =
        ReadPgn("1. e4 d5 2. e5 f5 3. exf6e.p. Nc6 4. fxg7 Nf6 5. gxh8Q Bd7 6. Qxh7 e6 *");
    ASSERT_TRUE(read.game) << read.error;
    EXPECT_EQ(read.game->moves.size(), 12u);
    // White's move n is stored at index 2(n - 1), so exf6e.p. on move 3 is at 4 and gxh8Q on move
    // 5 is at 8. The second shows that the = before the promotion letter may be left out.
    EXPECT_EQ(Move::GetFlag(read.game->moves[4]), Move::epCapture);
    EXPECT_EQ(Move::GetFlag(read.game->moves[8]), Move::queenPromotionCapture);
    EXPECT_EQ(read.game->result, "*");
    // Without a termination marker the Result tag gives the result; the next game is not read.
    const PgnReadResult first = ReadPgn("[Result \"0-1\"]\n1. d4 d5\n\n[Event \"2\"]\n1. Nf9 *");
    // The second game holds the impossible Nf9, so reading on past its tag would have turned this
    // success into an error.
    ASSERT_TRUE(first.game) << first.error;
    EXPECT_EQ(first.game->moves.size(), 2u);
    EXPECT_EQ(first.game->result, "0-1");
}

struct BadPgn {
    const char* text;
    const char* error;
};

// The repetition row shows how play is followed. The position after 1. e4 returns after 3. Ng1 and
// again after 5. Ng1, which makes three, so Black's fifth move is already too late. In the < row
// the quoted token has that character replaced, as PgnTextToShow does.
TEST(Pgn, BadInputNamesTheFirstBadToken) {
    for (const BadPgn c : {
             BadPgn{"", "No PGN game was found in the text."},
             BadPgn{"[Event \"x\"]\n*", "The PGN game has no moves."},
             BadPgn{"1. e4 e5 2. Nf9 Nc6",
                    "Cannot import the PGN: \"Nf9\" (move 2, White) is not "
                    "a move in standard notation."},
             BadPgn{"1. e4 e5 2. Ke2 Ke7 3. Kd3 Qd5",
                    "Cannot import the PGN: \"Qd5\" (move 3, Black) is not a legal move."},
             BadPgn{"1. e4 hello",
                    "Cannot import the PGN: \"hello\" (move 1, Black) is not a "
                    "move in standard notation."},
             BadPgn{"1. Nf3 e5 2. d3 d5 3. Nd2",
                    "Cannot import the PGN: \"Nd2\" (move 3, White) could be more than one "
                    "move."},
             BadPgn{"1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. KO-O",
                    "Cannot import the PGN: \"KO-O\" (move 4, White) is not a move in "
                    "standard notation."},
             BadPgn{"1. e8=K",
                    "Cannot import the PGN: \"e8=K\" (move 1, White) promotes to "
                    "no piece a pawn can become."},
             BadPgn{"1. f3 e5 2. g4 Qh4# 3. a3",
                    "Cannot import the PGN: \"a3\" (move 3, White) comes after the game ended "
                    "by checkmate."},
             BadPgn{"1. e4 Nf6 2. Nf3 Ng8 3. Ng1 Nf6 4. Nf3 Ng8 5. Ng1 Nf6 1/2-1/2",
                    "Cannot import the PGN: \"Nf6\" (move 5, Black) comes after the game ended "
                    "by threefold repetition."},
             BadPgn{"1. e4 <color=#ff0000>e5",
                    "Cannot import the PGN: \"\u2039color=#ff0000>e5\" (move 1, Black) "
                    "is not a move in standard notation."},
             BadPgn{"1. e4 {never closed",
                    "Cannot import the PGN: \"{never closed\" opens a "
                    "comment that is never closed."},
             BadPgn{"1. e4 (1. d4 d5",
                    "Cannot import the PGN: \"(1. d4 d5\" opens a variation "
                    "that is never closed."},
             BadPgn{"1. e4 ) e5", "Cannot import the PGN: \")\" closes nothing."},
             BadPgn{"[White Ann]\n1. e4",
                    "Cannot import the PGN: \"[White Ann]\" is not a tag "
                    "pair."},
             BadPgn{"[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1. Kb1",
                    "The game starts from a set-up position ([FEN \"8/8/8/8/8/8/8/K6k w - - 0 "
                    "1\"]); only games from the initial position can be imported."},
         }) {
        const PgnReadResult read = ReadPgn(c.text);
        EXPECT_FALSE(read.game) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
    }
    // A FEN tag is not refused as such: one that spells out the initial position is accepted.
    const PgnReadResult start =
        ReadPgn("[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]\n1. e4 *");
    EXPECT_TRUE(start.game) << start.error;
}

TEST(Pgn, LongInputIsQuotedShortAndEndsAtTheRulesEnd) {
    // A megabyte token is quoted by its first 40 characters.
    const PgnReadResult token = ReadPgn("1. e4 " + std::string(1 << 20, 'N'));
    EXPECT_EQ(token.error, "Cannot import the PGN: \"" + std::string(40, 'N') +
                               "...\" (move 1, Black) is not a move in standard notation.");
    // Shuffling knights for a quarter of a million half-moves stops at the repetition.
    std::string shuffle = "1. e4 e5";
    for (int i = 0; i < 62500; ++i) shuffle += " Nf3 Nf6 Ng1 Ng8";
    const PgnReadResult endless = ReadPgn(shuffle);
    EXPECT_FALSE(endless.game);
    // The text numbers just the first move, so "move 6" is counted from the moves played. The
    // position after 1... e5 returns after moves 3 and 5, and the next token is the one refused.
    EXPECT_EQ(endless.error,
              "Cannot import the PGN: \"Nf3\" (move 6, White) comes after the game "
              "ended by threefold repetition.");
}

// The limit counts characters and not bytes, and the three dots come on top of it. Replacing <
// keeps rich-text tags from forming, while > may stay.
TEST(Pgn, TextToShowIsPlainAndCapped) {
    EXPECT_EQ(PgnTextToShow("Ann", 10), "Ann");
    EXPECT_EQ(PgnTextToShow("<color=#ff0000>Bo</color>", 100),
              "\u2039color=#ff0000>Bo\u2039/color>");
    EXPECT_EQ(PgnTextToShow("a\nb\tc", 10), "a b c");
    // Cut between characters: the two-byte letters stay whole.
    EXPECT_EQ(PgnTextToShow("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");
}

TEST(Pgn, ClockAndEvalComments) {
    EXPECT_EQ(PgnClockComment(0), "[%clk 0:00:00]");
    // Milliseconds are cut to whole seconds and not rounded: 599999 gives 599 seconds, which is
    // 9:59.
    EXPECT_EQ(PgnClockComment(599999), "[%clk 0:09:59]");
    EXPECT_EQ(PgnClockComment(3723000), "[%clk 1:02:03]");
    // A clock that has run below zero is written as zero.
    EXPECT_EQ(PgnClockComment(-5), "[%clk 0:00:00]");
    // The score is given in hundredths of a pawn and written with two decimals, so 35 becomes
    // 0.35.
    EXPECT_EQ(PgnEvalComment(35), "[%eval 0.35]");
    EXPECT_EQ(PgnEvalComment(-250), "[%eval -2.50]");
    EXPECT_EQ(PgnMateComment(-3), "[%eval #-3]");
    EXPECT_EQ(ReadPgnClock("[%eval 0.2] [%clk 1:02:03]"), 3723000);
    // The fraction is dropped on reading, so 9.7 seconds gives 9000 and not 9700.
    EXPECT_EQ(ReadPgnClock("[%clk 0:00:09.7]"), 9000);
    // Any whitespace may stand inside the command, as other writers break lines there.
    for (const char* comment : {"[%clk\n0:04:58]", "[%clk\t \t0:04:58 ]",
                                "note\r\n[%clk\r\n0:04:58]", "[%clkx 1:00:00] [%clk 0:04:58]"})
        EXPECT_EQ(ReadPgnClock(comment), 298000) << comment;
    // The refused forms lack the space after clk, break off before the time, have 61 minutes, or
    // have no colons.
    EXPECT_FALSE(ReadPgnClock("[%clk0:04:58]"));
    EXPECT_FALSE(ReadPgnClock("[%clk"));
    EXPECT_FALSE(ReadPgnClock("[%clk 0:61:00]"));
    EXPECT_FALSE(ReadPgnClock("[%clk 5]"));
    EXPECT_FALSE(ReadPgnClock("no clock"));
}

}  // namespace
}  // namespace chess
