// Games against each strength on the game screen: the computer answers after its pause, with a
// legal move, through the engine its strength names.
#include <mutex>

#include "TableTestSupport.h"
#include "opponent/StrengthTable.h"

namespace chess::testing {
namespace {

// The position of a FEN text.
Position PositionOf(const std::string& fen) {
    Position position;
    position.LoadFEN(FEN(fen));
    return position;
}

// The legal move that leads from one position to the other, or 0.
std::uint16_t MoveBetween(const std::string& before, const std::string& after) {
    Position position = PositionOf(before);
    MoveGenerator generator;
    const std::string target = FEN(after).piecePlacment;
    for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
        Position next = position;
        next.MakeMove(move);
        if (FEN(next.GetFEN()).piecePlacment == target) return move;
    }
    return 0;
}

struct ResultWatch {
    explicit ResultWatch(ChessAiPlugin& bridge) : plugin(bridge) {}
    ChessAiPlugin& plugin;
    std::mutex mutex;
    std::vector<std::string> results;
    ResultEventSource::Token token = plugin.ResultEvent.Subscribe([this](const std::string& r) {
        std::lock_guard lock(mutex);
        results.push_back(r);
    });
    ~ResultWatch() { plugin.ResultEvent.Unsubscribe(token); }
    size_t Count() {
        std::lock_guard lock(mutex);
        return results.size();
    }
};

class ComputerOpponentTest : public TableTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ComputerOpponentTest, AnswersWithLegalMovesAfterItsPause) {
    const std::string code = GetParam();
    const bool ownEngine = code == "0" || code == "1";
    ResultWatch watch(AppChessAiPlugin(*app));
    StartGame(code, /*humanWhite=*/true);
    EXPECT_EQ(Read("upperUsername"), StrengthNameForGame(code));
    EXPECT_EQ(Read("lowerUsername"), "You");

    for (int turn = 0; turn < 2; ++turn) {
        // The human plays the first legal move of the position shown.
        const std::string before = turn == 0 ? std::string(Position::START_FEN) : CentralFen();
        const Position position = PositionOf(before);
        MoveGenerator generator;
        const std::uint16_t human =
            generator.GenerateLegalMoves(position, position.ColorToMove())[0];
        const std::string text = Move::ToCoordinateText(human);
        const size_t plies = CentralMoves().size();
        TapSquare(text.substr(0, 2));
        TapSquare(text.substr(2, 2));
        ASSERT_EQ(CentralMoves().size(), plies + 1)
            << "the human move " << text << " was not played";
        const std::string afterHuman = CentralFen();
        const double movedAt = app->GameTime();

        ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == plies + 2; }, 60.0))
            << "strength " << code << " did not answer\n"
            << Log();
        const double answeredAt = app->GameTime();
        EXPECT_GE(answeredAt - movedAt, 0.5) << "the answer came without its pause";
        const std::string afterComputer = CentralFen();
        EXPECT_NE(MoveBetween(afterHuman, afterComputer), 0)
            << "not a legal move: " << afterHuman << " -> " << afterComputer;
        bot->Advance(0.3f);
        // The board shows what the central position holds.
        EXPECT_EQ(BoardDifference(afterComputer), "");
    }

    const std::string nodes = Read("nodesText");
    if (ownEngine) {
        EXPECT_NE(nodes, "Nodes: 0") << "the own engine did not search";
        EXPECT_EQ(watch.Count(), 0u) << "the native engine was asked";
    } else {
        // The panel shows the native engine's own report (nodes and nodes per second).
        EXPECT_NE(nodes.find("/s)"), std::string::npos) << nodes;
        EXPECT_GE(watch.Count(), 2u) << "the native engine gave no result";
    }
}

INSTANTIATE_TEST_SUITE_P(EachStrength, ComputerOpponentTest,
                         ::testing::Values("0", "1", "2", "3", "4"),
                         [](const auto& info) { return std::string("Strength") + info.param; });

}  // namespace
}  // namespace chess::testing

namespace chess::testing {
namespace {

using ComputerOpensTest = TableTest;

TEST_F(ComputerOpensTest, PlayingBlackTurnsTheBoardAndTheComputerOpens) {
    StartGame("4", /*humanWhite=*/false);
    // Black at the bottom: a1 is drawn at the top right, the lower clock is black's.
    const platform::Rect a1 = bot->Find(QuadName("a1"))->CanvasRect();
    EXPECT_GT(a1.Center().x, 900.0f);
    EXPECT_LT(a1.Center().y, 450.0f);
    EXPECT_EQ(bot->Find("lowerTimeDisplayImage")->color, platform::Color::Hex("#1e1c1a"));
    EXPECT_EQ(Read("lowerUsername"), "You");
    EXPECT_EQ(Read("upperUsername"), "Master");
    // File labels sit on rank 8 along the bottom, rank labels down file h on the left.
    EXPECT_NE(bot->Find("Annotation File:7 Rank:7 ID:63 Content:h"), nullptr);
    EXPECT_NE(bot->Find("Annotation File:7 Rank:0 ID:7 Content:1"), nullptr);
    EXPECT_EQ(bot->Find("Annotation File:0 Rank:0 ID:0 Content:a"), nullptr);

    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 1; }, 60.0)) << Log();
    bot->Advance(0.3f);
    EXPECT_EQ(BoardDifference(CentralFen()), "");
    // Now the player's turn: a tap on a black piece shows its targets.
    TapSquare("e7");
    EXPECT_TRUE(bot->IsVisible("Legal Non-Capture Sprite File:4 Rank:4 ID:36"));
}

}  // namespace
}  // namespace chess::testing
