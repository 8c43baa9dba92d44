// "Export PGN" with the platform's clipboard, share sheet and toast.
#include <fstream>
#include <sstream>

#include "TableTestSupport.h"
#include "rules/Pgn.h"
#include "table/PgnActions.h"

namespace chess::testing {
namespace {

class PgnActionsTest : public TableTest {
protected:
    std::string Toast() { return app->popups().ToastText(); }
};

TEST_F(PgnActionsTest, ExportCopiesAndSharesTheGameWithThePlayersNames) {
    ChessGameData game;
    Position position;
    std::vector<std::uint16_t> moves;
    // Each move is looked up in the position it is played from, so the position must advance
    // before the next lookup: g1f3 is found only after e2e4 and c7c5 are made.
    for (const char* text : {"e2e4", "c7c5", "g1f3"}) {
        moves.push_back(Find(position, text));
        position.MakeMove(moves.back());
    }
    game.moves = WriteMoves(moves);
    game.AiStrength = "3";
    // The human has Black, so the computer's name goes into the White tag: strength "3" gives
    // "Hard" and the player becomes "Guest".
    game.isHumanWhite = false;
    game.gameResult = "1-0";
    game.gameResultCode = "Surrender";
    ExportPgn(*app, game, {});
    app->Step();
    const std::string text = app->device.ClipboardText();
    EXPECT_NE(text.find("[White \"Hard\"]\n[Black \"Guest\"]\n[Result \"1-0\"]"), std::string::npos)
        << text;
    // The move text closes with the same result as the Result tag.
    EXPECT_NE(text.find("1. e4 c5 2. Nf3 1-0"), std::string::npos) << text;
    ASSERT_EQ(app->device.SharedFiles().size(), 1u);
    std::ifstream file(app->device.SharedFiles()[0]);
    std::stringstream shared;
    shared << file.rdbuf();
    // The shared file must equal the clipboard text exactly, so the tag and move checks above hold
    // for both.
    EXPECT_EQ(shared.str(), text);
    EXPECT_EQ(app->device.SharedFiles()[0].extension(), ".pgn");
    EXPECT_NE(Toast().find("game.pgn"), std::string::npos) << Toast();
}

}  // namespace
}  // namespace chess::testing
