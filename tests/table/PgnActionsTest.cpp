// "Export PGN" and "Import PGN" with the platform's clipboard, share sheet and toast.
#include <fstream>
#include <sstream>

#include "TableTestSupport.h"
#include "rules/Pgn.h"
#include "table/PgnActions.h"

namespace chess::testing {
namespace {

class PgnActionsTest : public TableTest {
protected:
    std::vector<PlayerDb::GameRecord> Archive() {
        PlayerDbReader reader;
        reader.OpenDB();
        auto rows = reader.ReadGameRecords(1);
        reader.CloseDB();
        return rows;
    }
    std::string Toast() { return app->popups().ToastText(); }
};

TEST_F(PgnActionsTest, ExportCopiesAndSharesTheGameWithThePlayersNames) {
    ChessGameData game;
    Position position;
    std::vector<std::uint16_t> moves;
    for (const char* text : {"e2e4", "c7c5", "g1f3"}) {
        moves.push_back(Find(position, text));
        position.MakeMove(moves.back());
    }
    game.moves = WriteMoves(moves);
    game.AiStrength = "3";
    game.isHumanWhite = false;
    game.gameResult = "1-0";
    game.gameResultCode = "Surrender";
    ExportPgn(*app, game, {});
    app->Step();
    const std::string text = app->device.ClipboardText();
    EXPECT_NE(text.find("[White \"Hard\"]\n[Black \"Guest\"]\n[Result \"1-0\"]"), std::string::npos)
        << text;
    EXPECT_NE(text.find("1. e4 c5 2. Nf3 1-0"), std::string::npos) << text;
    ASSERT_EQ(app->device.SharedFiles().size(), 1u);
    std::ifstream file(app->device.SharedFiles()[0]);
    std::stringstream shared;
    shared << file.rdbuf();
    EXPECT_EQ(shared.str(), text);
    EXPECT_EQ(app->device.SharedFiles()[0].extension(), ".pgn");
    EXPECT_NE(Toast().find("game.pgn"), std::string::npos) << Toast();
}

TEST_F(PgnActionsTest, ImportAddsTheClipboardGameOrSaysWhatIsWrong) {
    app->device.CopyToClipboard("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxf7 *");
    EXPECT_FALSE(ImportPgnFromClipboard(*app));
    app->Step();
    EXPECT_EQ(Toast(), "Cannot import the PGN: \"Bxf7\" (move 4, White) is not a legal move.");
    EXPECT_TRUE(Archive().empty());

    app->device.CopyToClipboard(
        "[White \"Mo\"]\n[Black \"Lu\"]\n1. e4 e5 {a comment} 2. Nf3 (2. f4) Nc6 $1 3. Bb5 1/2-1/2");
    EXPECT_TRUE(ImportPgnFromClipboard(*app));
    app->Step();
    EXPECT_EQ(Toast(), "Game imported: Mo - Lu");
    const auto archive = Archive();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(ReadMoves(archive[0].moves).size(), 5u);
    EXPECT_EQ(archive[0].gameResult, "1/2-1/2:");

    app->device.CopyToClipboard("");
    EXPECT_FALSE(ImportPgnFromClipboard(*app));
    app->Step();
    EXPECT_EQ(Toast(), "The clipboard is empty.");
    EXPECT_EQ(Archive().size(), 1u);
}

}  // namespace
}  // namespace chess::testing
