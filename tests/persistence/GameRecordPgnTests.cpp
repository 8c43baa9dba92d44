/*
 * Turns stored games into PGN text and PGN text into history rows, checking both directions.
 * Clocks are written as the time left after a move and read back as the time used, so a round trip
 * is exact to the whole second. A damaged row is exported as far as it can be played, whereas an
 * illegal move in an import refuses the whole game with an error text. On import, an ending found
 * in the final position takes precedence over the result tag.
 */
#include <gtest/gtest.h>

#include "persistence/GameRecordEncoding.h"
#include "persistence/GameRecordPgn.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Pgn.h"
#include "rules/Position.h"

namespace chess {
namespace {

// Plays the coordinates from the start position and returns the move codes in played order.
// Looking each text up among the legal moves gives codes with whatever the generator stores beyond
// the two squares. Each text must be legal for the side to move, because MakeMove takes the last
// code found.
std::vector<std::uint16_t> Moves(std::initializer_list<const char*> coordinates) {
    Position position;
    MoveGenerator generator;
    std::vector<std::uint16_t> out;
    for (const char* text : coordinates) {
        for (const std::uint16_t m : generator.GenerateLegalMoves(position, position.ColorToMove()))
            if (Move::ToCoordinateText(m) == text) out.push_back(m);
        position.MakeMove(out.back());
    }
    return out;
}

TEST(GameRecordPgn, ExportCarriesNamesClocksEvaluationsAndResult) {
    ChessGameData game;
    const auto moves = Moves({"f2f3", "e7e5", "g2g4", "d8h4"});
    game.moves = WriteMoves(moves);
    // White's clock runs 300 - 2 + 2 = 300 s (0:05:00), then 300 - 9 + 2 = 293 s (0:04:53).
    // Black's runs 300 - 1 + 2 = 301 s (0:05:01), then 301 - 0.5 + 2 = 302.5 s, shown as 0:05:02.
    game.timeUsage = "2000:1000:9000:500";  // ms per move, oldest first
    game.initialTime = 300;
    game.timeIncrement = 2;
    game.startDate = "2026-12-30 10:00:00";
    game.gameResult = "0-1";
    game.gameResultCode = "Checkmate";
    // One entry per position, so four moves need five. The first belongs to the start position and
    // is not exported; f3 gets the second, -110, written as -1.10. One step from the mate score
    // becomes #-1, and the mated position itself gets no evaluation.
    const std::vector<PositionEvaluation> evaluations = {{20, 0},
                                                         {-110, 0},
                                                         {-90, 0},
                                                         {-PositionEvaluation::MATE_SCORE + 1, 0},
                                                         {-PositionEvaluation::MATE_SCORE, 0}};
    const std::string pgn = GameDataToPgn(game, "Ann", "Master", evaluations);
    EXPECT_EQ(pgn,
              "[Event \"Casual game\"]\n[Site \"?\"]\n[Date \"2026.12.30\"]\n[Round \"-\"]\n"
              "[White \"Ann\"]\n[Black \"Master\"]\n[Result \"0-1\"]\n"
              "[TimeControl \"300+2\"]\n[Termination \"normal\"]\n\n"
              "1. f3 { [%clk 0:05:00] [%eval -1.10] } 1... e5 { [%clk 0:05:01] [%eval -0.90] }\n"
              "2. g4 { [%clk 0:04:53] [%eval #-1] } 2... Qh4# { [%clk 0:05:02] } 0-1\n");
    const PgnReadResult back = ReadPgn(pgn);
    ASSERT_TRUE(back.game) << back.error;
    EXPECT_EQ(back.game->moves, moves);

    // Read back, the clocks give the time usage again (to the whole second).
    const PgnImport imported = GameRecordFromPgn(pgn, 1);
    ASSERT_TRUE(imported.record) << imported.error;
    // Black's clock reads 301 s and then 302 s, so with the 2 s increment the last move took 301 +
    // 2 - 302 = 1 s.
    EXPECT_EQ(imported.record->timeUsage, "2000:1000:9000:1000");  // 500 ms showed as a second
    EXPECT_EQ(imported.record->timeControll, "300+2");

    // Without a clock and an analysis there are no comments at all.
    game.timeUsage = "";
    game.initialTime = 0;
    // The increment is still 2 here, so a zero initial time is enough to turn the time control tag
    // into "-".
    const std::string plain = GameDataToPgn(game, "Ann", "Master", {});
    EXPECT_EQ(plain.find('{'), std::string::npos);
    EXPECT_NE(plain.find("[TimeControl \"-\"]"), std::string::npos);
}

// A damaged row is exported up to its first impossible move, with its end unknown.
TEST(GameRecordPgn, ADamagedRowIsExportedUpToItsFirstImpossibleMove) {
    ChessGameData game;
    const auto moves = Moves({"f2f3", "e7e5", "g2g4", "d8h4"});
    // White to move after f3 e5, but the row goes on with Black's Qh4.
    game.moves = WriteMoves(std::vector<std::uint16_t>{moves[0], moves[1], moves[3], moves[2]});
    game.gameResult = "0-1";
    game.gameResultCode = "Checkmate";
    const std::string pgn = GameDataToPgn(game, "Ann", "Master", {});
    // The stored 0-1 by checkmate is not repeated, since the moves that could be played do not
    // reach it.
    EXPECT_NE(pgn.find("[Result \"*\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("\n1. f3 e5 *\n"), std::string::npos) << pgn;
    const PgnReadResult back = ReadPgn(pgn);
    ASSERT_TRUE(back.game) << back.error;
    EXPECT_EQ(back.game->moves, std::vector<std::uint16_t>(moves.begin(), moves.begin() + 2));
}

TEST(GameRecordPgn, ImportMakesAHistoryRowOfTheMainLine) {
    const PgnImport imported = GameRecordFromPgn(
        "[Event \"Club\"]\n[Date \"2024.03.09\"]\n[White \"Mo\"]\n[Black \"Lu\"]\n"
        "[TimeControl \"600+5\"]\n[Result \"1-0\"]\n\n"
        "1. e4 {[%clk 0:09:58]} e5 2. Qh5 $2 (2. Nf3 Nc6) Nc6 3. Bc4 Nf6?? 4. Qxf7# 1-0\n",
        4);
    ASSERT_TRUE(imported.record) << imported.error;
    const PlayerDb::GameRecord& r = *imported.record;
    EXPECT_EQ(r.playerID, 4);
    EXPECT_EQ(ReadMoves(r.moves), Moves({"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"}));
    EXPECT_EQ(r.gameTitle, "Mo - Lu");
    EXPECT_EQ(r.startDate, "2024-03-09 00:00:00");
    EXPECT_EQ(r.timeControll, "600+5");
    EXPECT_EQ(r.timeUsage, "");  // only the first move had its clock
    // The PGN has no Termination tag, so the code comes from the mate on the board.
    EXPECT_EQ(r.gameResult, "1-0:Checkmate");
    EXPECT_EQ(r.AIStrength, "Imported");
    EXPECT_EQ(r.isHumanVsHuman, "True");

    const PgnImport resigned =
        GameRecordFromPgn("[Date \"2024.??.??\"]\n[Termination \"time forfeit\"]\n1. d4 d5 0-1", 1);
    ASSERT_TRUE(resigned.record) << resigned.error;
    EXPECT_EQ(resigned.record->gameResult, "0-1:OutOfTime");
    EXPECT_EQ(resigned.record->timeControll, "0+0");
    EXPECT_FALSE(resigned.record->startDate.starts_with("2024"));  // not a date: now
    // A decisive result with no mate and no Termination tag counts as a resignation. The draw
    // below has no such default, so nothing follows its colon.
    EXPECT_EQ(GameRecordFromPgn("1. d4 d5 1-0", 1).record->gameResult, "1-0:Surrender");
    EXPECT_EQ(GameRecordFromPgn("1. d4 d5 1/2-1/2", 1).record->gameResult, "1/2-1/2:");

    // Names are titled as plain text of a length a list row can hold.
    const PgnImport marked = GameRecordFromPgn("[White \"<color=#ff0000>Mo</color>\"]\n[Black \"" +
                                                   std::string(5000, 'L') + "\"]\n1. d4 *",
                                               1);
    ASSERT_TRUE(marked.record) << marked.error;
    EXPECT_EQ(marked.record->gameTitle,
              "\u2039color=#ff0000>Mo\u2039/color> - " + std::string(60, 'L') + "...");

    // After 1. e4 the king stands on e1, two squares from e3.
    const PgnImport bad = GameRecordFromPgn("1. e4 e5 2. Ke3", 1);
    EXPECT_FALSE(bad.record);
    EXPECT_EQ(bad.error, "Cannot import the PGN: \"Ke3\" (move 2, White) is not a legal move.");
}

// Exported and imported again, a game that ended by mate keeps every move's time, however the
// export breaks its lines.
TEST(GameRecordPgn, ExportThenImportKeepsEveryMovesTime) {
    const PgnReadResult opera = ReadPgn(
        "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6 "
        "9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6 "
        "15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0");
    ASSERT_TRUE(opera.game) << opera.error;
    ChessGameData game;
    game.moves = WriteMoves(opera.game->moves);
    std::vector<float> used;
    // Whole seconds, so nothing is lost in the clocks. The values run from 1000 to 23000 ms and
    // repeat after 23 moves (1000, 8000, 15000, 22000, 6000 and so on), so a time shifted to a
    // neighbouring move would show. White's 17 moves use at most 17 * 23 = 391 s, which keeps the
    // clock of 600 s above zero.
    for (std::size_t i = 0; i < opera.game->moves.size(); ++i)
        used.push_back(static_cast<float>(1000 * (1 + (i * 7) % 23)));
    game.timeUsage = WriteTimeUsage(used);
    game.initialTime = 600;
    game.timeIncrement = 5;
    game.gameResult = "1-0";
    game.gameResultCode = "Checkmate";
    const std::string pgn = GameDataToPgn(game, "Paul Morphy", "Duke Karl and Count Isouard", {});
    const PgnImport imported = GameRecordFromPgn(pgn, 1);
    ASSERT_TRUE(imported.record) << imported.error;
    EXPECT_EQ(imported.record->timeUsage, game.timeUsage) << pgn;
    EXPECT_EQ(imported.record->gameResult, "1-0:Checkmate");
    EXPECT_EQ(imported.record->moves, game.moves);
}

// The final position decides when the rules ended the game there; the tag only when they did not.
TEST(GameRecordPgn, TheFinalPositionOverrulesTheResultTag) {
    struct Case {
        const char* name;
        const char* pgn;
        const char* stored;
    };
    // In the last game the position after 1. e4, with Black to move, returns after 3. Ng1 and 5.
    // Ng1. The first of the three has to count although a pawn has just moved two squares, because
    // no black pawn could take it en passant. Each entry spells out Case so that the loop can
    // deduce the list's type.
    for (const Case& c : {
             Case{"White mated, tagged as a White win", "1. f3 e5 2. g4 Qh4# 1-0", "0-1:Checkmate"},
             Case{"a mate left unfinished", "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# *",
                  "1-0:Checkmate"},
             Case{"stalemate tagged as a win",
                  "1. e3 a5 2. Qh5 Ra6 3. Qxa5 h5 4. h4 Rah6 5. Qxc7 f6 6. Qxd7+ Kf7 7. Qxb7 Qd3 "
                  "8. Qxb8 Qh7 9. Qxc8 Kg6 10. Qe6 1-0",
                  "1/2-1/2:Stalemate"},
             Case{"threefold repetition tagged as a win",
                  "1. e4 Nf6 2. Nf3 Ng8 3. Ng1 Nf6 4. Nf3 Ng8 5. Ng1 0-1", "1/2-1/2:Repetition"},
         }) {
        const PgnImport imported = GameRecordFromPgn(c.pgn, 1);
        ASSERT_TRUE(imported.record) << c.name << ": " << imported.error;
        EXPECT_EQ(imported.record->gameResult, c.stored) << c.name;
    }
}

}  // namespace
}  // namespace chess
