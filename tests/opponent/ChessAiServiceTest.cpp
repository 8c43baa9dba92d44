// The bridge against the real native engine library from the bin folder: the turn controller's
// command sequences end in a result event whose second word is a legal move.
#include <gtest/gtest.h>

#include "ChessAiTestSupport.h"
#include "opponent/ChessAiPlugin.h"
#include "opponent/ChessAiService.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

using testing::ResultCollector;

bool IsLegalCoordinateMove(const std::string& fen, const std::string& text) {
    Position position;
    position.LoadFEN(FEN(fen));
    MoveGenerator generator;
    for (std::uint16_t m : generator.GenerateLegalMoves(position, position.ColorToMove()))
        if (Move::ToCoordinateText(m) == text) return true;
    return false;
}

// Cuts out the text between the first and second space: "bestmove d1d8 ponder g8h7" has them at 8
// and 13, so 4 characters from 9 give "d1d8". With no second space the rest of the text is taken;
// with no space at all the result is empty.
std::string SecondWord(const std::string& s) {
    const size_t a = s.find(' ');
    if (a == std::string::npos) return "";
    const size_t b = s.find(' ', a + 1);
    return s.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

class ChessAiWithRealEngine : public ::testing::Test {
protected:
    ChessAiPlugin plugin{testing::BinFolderFile("libandroid-ai.so")};
};

TEST_F(ChessAiWithRealEngine, MoveRequestsOfEveryNativeStrengthAnswerWithALegalMove) {
    ChessAiService service{plugin};
    service.Start();
    ResultCollector collector;
    collector.Subscribe(plugin);
    const std::string fens[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
        "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    };
    size_t expected = 0;
    for (const auto& [skill, depth] : {std::pair{0, 0}, std::pair{19, 8}, std::pair{19, 12}}) {
        for (const std::string& fen : fens) {
            const size_t before = collector.Results().size();
            service.NotifyTurnToMove(fen, skill, depth, 200);
            ASSERT_TRUE(collector.WaitForCount(before + 1)) << fen;
            const std::string result = collector.Results()[before];
            EXPECT_EQ(result.rfind("bestmove ", 0), 0u) << result;
            EXPECT_TRUE(IsLegalCoordinateMove(fen, SecondWord(result))) << fen << " " << result;
            const AiResults r = plugin.GetResults();
            EXPECT_TRUE(r.aiSearchResultMovesStr && r.aiSearchResultScoresStr);
            ++expected;
        }
    }
    EXPECT_GE(collector.Results().size(), expected);
    // The back-rank mate is found at the depths of Hard and Master.
    service.NotifyTurnToMove(fens[2], 19, 8, 200);
    ASSERT_TRUE(collector.WaitForCount(collector.Results().size() + 1));
    EXPECT_EQ(SecondWord(collector.Results().back()), "d1d8");
}

TEST_F(ChessAiWithRealEngine, HintWhileAMoveSearchRunsYieldsTheHintsAnswer) {
    ChessAiService service{plugin};
    service.Start();
    ChessAiService second{
        plugin};  // a second screen drives the same engine and does not initialise it again
    second.Start();
    ResultCollector collector;
    collector.Subscribe(plugin);
    const std::string busy = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    const std::string hint = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
    plugin.SetPosition(busy);
    plugin.GoDepth("60");  // long: still running when the hint arrives
    service.GetHint(hint, 19, 100);
    ASSERT_TRUE(collector.WaitForCount(1));
    EXPECT_EQ(SecondWord(collector.Results()[0]), "d1d8");
}

}  // namespace
}  // namespace chess
