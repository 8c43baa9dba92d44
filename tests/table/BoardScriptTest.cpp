// The board's script command, run by the platform's automation against the game screen.
#include <sstream>

#include "TableTestSupport.h"
#include "table/BoardScript.h"

namespace chess::testing {
namespace {

using BoardScriptTest = TableTest;

// The script is first expanded into the commands the bot knows and then run from a stream. The
// expectations inside the script cover e4 and the strip, and the last line checks the knight from
// outside.
TEST_F(BoardScriptTest, TapSquarePlaysMovesOnTheBoard) {
    StartGame("", true, /*friendGame=*/true);
    const std::string script =
        "# a friend game\n"
        "tap-square e2\n"
        "tap-square e4\n"
        "wait 0.3\n"
        "expect-text \"Piece File:4 Rank:3\" Pawn W\n"
        "tap-square g8\n"
        "tap-square f6\n"
        "wait 0.3\n"
        "expect-text \"StripEntry1 Black Text\" Ng8f6\n";
    std::string expanded;
    std::string error;
    ASSERT_TRUE(BoardScript::Expand(script, expanded, &error)) << error;
    std::istringstream in(expanded);
    std::ostringstream out;
    const auto result = bot->RunScript(in, out);
    EXPECT_TRUE(result.ok) << out.str();
    EXPECT_EQ(PieceOn("f6"), "Knight B");
}

TEST(BoardScriptExpand, RefusesWhatIsNotASquare) {
    std::string expanded;
    std::string error;
    for (const char* line : {"tap-square", "tap-square i9", "tap-square e22", "tap-square e2 e4"}) {
        EXPECT_FALSE(BoardScript::Expand(std::string("wait 1\n") + line + "\n", expanded, &error))
            << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
    ASSERT_TRUE(BoardScript::Expand("tap-square h8\ntap 1 2\n", expanded, &error));
    // h8 has file 7 and rank 7, so its ID is 7 * 8 + 7 = 63. Commands other than tap-square pass
    // through unchanged.
    EXPECT_EQ(expanded, "tap-node \"Quad File:7 Rank:7 ID:63\"\ntap 1 2\n");
}

}  // namespace
}  // namespace chess::testing
