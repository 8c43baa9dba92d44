// The analysis part of the review screen on a watched table: the native engine at a tiny budget
// over a short game with a known blunder, the store, a damaged store, and cancelling.
#include "TableTestSupport.h"
#include "persistence/GameAnalysisStore.h"
#include "persistence/SqlConnection.h"
#include "persistence/SqlHelper.h"
#include "table/Board.h"
#include "table/GameAnalysisPanel.h"
#include "table/GameReviewScene.h"
#include "table/GameTable.h"
#include "table/GameUI.h"

namespace chess::testing {
namespace {

// The budget of the next scene opened.
std::uint64_t gNodesPerPosition = 4000;

// The table as a replay shows it, with the analysis panel over the move log.
class AnalysedTableScene : public platform::Scene {
public:
    void Start(platform::App& app) override {
        table = std::make_unique<GameTable>(app, Root(),
                                            GameTable::Watched(SceneNames::GAME_REVIEW_SCENE));
        table->Start();
        // The move log as the review screen writes it.
        Position position;
        const auto moves = ReadMoves(table->data.chessGameData.moves);
        for (std::size_t n = 0; n < moves.size(); ++n) {
            const std::string text = Move::ConvertUshortToPNG(moves[n], position);
            table->gameUI->LogMove(static_cast<int>(n / 2 + 1), text, 0.0f);
            position.MakeMove(moves[n]);
        }
        GameAnalysisPanel::Hooks hooks;
        hooks.showPosition = [this](int index) { requested.push_back(index); };
        hooks.moveText = [this](int move) -> platform::Text* {
            const auto& rows = table->gameUI->items;
            const std::size_t row = static_cast<std::size_t>(move / 2);
            if (row >= rows.size()) return nullptr;
            return move % 2 == 0 ? rows[row]->moveWhiteText : rows[row]->moveBalckText;
        };
        hooks.board = table->board.get();
        GameAnalysisPanel::Layout layout;
        layout.graphTopLeft = {60.0f, 1290.0f};
        layout.graphSize = {960.0f, 86.0f};
        layout.statusTopLeft = {60.0f, 252.0f};
        layout.statusSize = {960.0f, 56.0f};
        panel = std::make_unique<GameAnalysisPanel>(app, Root(), layout, table->data.chessGameData,
                                                    hooks, gNodesPerPosition);
        panel->Start();
    }
    void Update(platform::App&, float, float) override { table->Update(); }

    std::unique_ptr<GameTable> table;
    std::unique_ptr<GameAnalysisPanel> panel;
    std::vector<int> requested;
};

// 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7#
const std::vector<std::string> BLUNDER_GAME = {"e2e4", "e7e5", "d1h5", "b8c6",
                                               "f1c4", "g8f6", "h5f7"};

class GameAnalysisPanelTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        app->RegisterScene("Analysed", [] { return std::make_unique<AnalysedTableScene>(); });
        std::vector<std::uint16_t> played;
        Position position;
        for (const std::string& text : BLUNDER_GAME) {
            played.push_back(Find(position, text));
            position.MakeMove(played.back());
        }
        PlayerDb::GameRecord record;
        record.playerID = 1;
        record.moves = WriteMoves(played);
        record.AIStrength = "2";
        record.isHumanWhite = "True";
        record.startDate = "2026-01-01 10:00:00";
        record.gameTitle = "Guest-1";
        record.timeControll = "0+0";
        record.gameResult = "1-0:Checkmate";
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToGamesRecords(record);
        writer.CloseDB();

        ChessGameData& data = Data();
        // As the archive list carries a game to the review screen.
        data.loadGame = false;
        data.saved = true;
        data.AiStrength = "2";
        data.isHumanWhite = true;
        data.moves = record.moves;
        data.startDate = record.startDate;
        data.gameTitle = record.gameTitle;
        data.gameResult = "1-0";
        data.gameResultCode = "Checkmate";
        gNodesPerPosition = 4000;
    }

    AnalysedTableScene& Open() {
        EXPECT_TRUE(app->LoadScene("Analysed"));
        app->Step();
        return *static_cast<AnalysedTableScene*>(app->CurrentScene());
    }
    static bool Finished(const GameAnalysisPanel& panel) {
        return !panel.progress->ActiveInHierarchy();
    }
};

TEST_F(GameAnalysisPanelTest, AnalysisMarksTheBlunderDrawsTheBetterMoveAndIsStored) {
    AnalysedTableScene& scene = Open();
    GameAnalysisPanel& panel = *scene.panel;
    EXPECT_TRUE(bot->IsVisible("btnAnalyse"));
    EXPECT_EQ(panel.graph->ColumnCount(), 0);
    Tap("btnAnalyse");
    EXPECT_TRUE(bot->IsVisible("btnCancelAnalysis"));
    EXPECT_FALSE(bot->IsVisible("btnAnalyse"));
    ASSERT_TRUE(RunUntil([&] { return panel.graph->ColumnCount() >= 3 || Finished(panel); }));
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("review-analysis-running.png")));
    ASSERT_TRUE(RunUntil([&] { return Finished(panel); })) << Log();
    ASSERT_TRUE(panel.Complete()) << Log();

    EXPECT_EQ(panel.graph->ColumnCount(), 8);  // one per position
    EXPECT_EQ(Read("LogRow3 Black"), "Ng8f6??");
    EXPECT_EQ(Read("LogRow4 White"), "Qh5xf7+");  // the engine's own move: no mark
    EXPECT_NE(bot->Find("EvalGraph Dot6"), nullptr);
    EXPECT_TRUE(bot->IsVisible("AnalysisAccuracy White"));
    EXPECT_EQ(Read("AnalysisAccuracy White").rfind("White ", 0), 0u);
    EXPECT_NE(Read("AnalysisAccuracy Black").find(" % \u00b7 1 ?? \u00b7 "), std::string::npos)
        << Read("AnalysisAccuracy Black");

    // On the position after the blunder the better move is drawn; elsewhere nothing.
    panel.OnShownPositionChanged(6);
    bot->Frames(1);
    EXPECT_TRUE(scene.table->board->ArrowShown());
    panel.OnShownPositionChanged(3);
    bot->Frames(1);
    EXPECT_FALSE(scene.table->board->ArrowShown());
    // A tap on the graph asks for the position under it (the middle of eight is the fifth).
    Tap("EvalGraph");
    ASSERT_EQ(scene.requested.size(), 1u);
    EXPECT_EQ(scene.requested[0], 4);
    EXPECT_EQ(panel.graph->Shown(), 4);

    panel.OnShownPositionChanged(6);
    bot->Advance(0.5f);
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("review-analysis.png")));

    // Opened again, the stored analysis is there at once.
    AnalysedTableScene& again = Open();
    EXPECT_TRUE(again.panel->Complete()) << Log();
    EXPECT_EQ(again.panel->graph->ColumnCount(), 8);
    EXPECT_FALSE(bot->IsVisible("btnAnalyse"));
    EXPECT_EQ(Read("LogRow3 Black"), "Ng8f6??");
}

TEST_F(GameAnalysisPanelTest, ADamagedStoredAnalysisIsComputedAgain) {
    SqlConnection& db = SqlHelper::Instance().Manager();
    const std::vector<PositionEvaluation> wrong(8, PositionEvaluation{0, 0});
    GameAnalysisStore::Write(db, 1, Data().moves, wrong);
    db.Execute("UPDATE GameAnalysis SET evaluations = '0,0;0';");
    AnalysedTableScene& scene = Open();
    EXPECT_EQ(scene.panel->graph->ColumnCount(), 0);  // nothing shown from the damaged row
    EXPECT_TRUE(bot->IsVisible("btnCancelAnalysis"));
    ASSERT_TRUE(RunUntil([&] { return Finished(*scene.panel); })) << Log();
    EXPECT_TRUE(scene.panel->Complete());
    EXPECT_TRUE(GameAnalysisStore::Read(db, 1, Data().moves).evaluations);
}

TEST_F(GameAnalysisPanelTest, CancelStopsTheAnalysisAndLeavesNothingHalfDrawn) {
    // The test cancels once the first score is drawn; at this budget the others take far longer.
    gNodesPerPosition = 3000000;
    AnalysedTableScene& scene = Open();
    Tap("btnAnalyse");
    ASSERT_TRUE(RunUntil([&] { return scene.panel->graph->ColumnCount() >= 1; }, 20.0)) << Log();
    Tap("btnCancelAnalysis");
    ASSERT_TRUE(RunUntil([&] { return Finished(*scene.panel); }, 10.0)) << Log();
    EXPECT_FALSE(scene.panel->Complete());
    EXPECT_EQ(scene.panel->graph->ColumnCount(), 0);
    EXPECT_EQ(scene.panel->graph->DotCount(), 0);
    EXPECT_FALSE(bot->IsVisible("AnalysisAccuracy"));
    EXPECT_TRUE(bot->IsVisible("btnAnalyse"));
    EXPECT_FALSE(
        GameAnalysisStore::Read(SqlHelper::Instance().Manager(), 1, Data().moves).evaluations);
}

// On the review screen itself, at the real budget: the graph steps the replay, the better move
// shows on the board after the blunder, the export carries the evaluations, and the second
// opening shows the stored analysis at once.
TEST_F(GameAnalysisPanelTest, TheReviewScreenAnalysesStepsByTheGraphAndExportsTheEvaluations) {
    RegisterGameReviewScene(*app);
    ASSERT_TRUE(app->LoadScene("GameReviewScene"));
    app->Step();
    auto& review = static_cast<GameReviewScene*>(app->CurrentScene())->UI();
    Tap("btnAnalyse");
    // Stepping goes on while the engine works.
    Tap("btnNext");
    bot->Advance(0.5f);
    EXPECT_EQ(Read("movePointerText"), "Move 1 of 7");
    EXPECT_TRUE(bot->IsVisible("btnCancelAnalysis"));
    ASSERT_TRUE(RunUntil([&] { return review.analysis->Complete(); }, 60.0)) << Log();
    bot->AdvanceInRealTime(0.2f);
    EXPECT_EQ(review.analysis->graph->ColumnCount(), 8);
    EXPECT_EQ(Read("LogRow3 Black"), "Ng8f6??");

    // The sixth column of eight is the position after Nf6: the replay steps there.
    platform::Node* graph = bot->Find("EvalGraph");
    const platform::Rect area = graph->CanvasRect();
    bot->Tap({area.x + area.w * 6.5f / 8.0f, area.y + area.h * 0.5f});
    bot->Advance(0.5f);
    EXPECT_EQ(Read("movePointerText"), "Move 6 of 7");
    EXPECT_TRUE(review.table->board->ArrowShown());
    Tap("btnNext");
    bot->Advance(0.5f);
    EXPECT_FALSE(review.table->board->ArrowShown());
    EXPECT_EQ(review.analysis->graph->Shown(), 7);
    Tap("btnPrev");
    bot->Advance(0.8f);
    EXPECT_TRUE(review.table->board->ArrowShown());
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("review-analysed.png")));
    // The shown move is highlighted; stepping on gives it back its class colour.
    Tap("btnFirst");
    bot->Advance(0.5f);
    EXPECT_EQ(bot->Find("LogRow3 Black")->color, EvalGraph::ClassColor(MoveClass::Blunder));

    Tap("btnExportPgn");
    const std::string pgn = app->device.ClipboardText();
    EXPECT_NE(pgn.find("3... Nf6 { [%eval #1] }\n4. Qxf7# 1-0"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[Black \"Medium\"]"), std::string::npos) << pgn;

    ASSERT_TRUE(app->LoadScene("GameReviewScene"));
    app->Step();
    auto& again = static_cast<GameReviewScene*>(app->CurrentScene())->UI();
    EXPECT_TRUE(again.analysis->Complete());
    EXPECT_FALSE(bot->IsVisible("btnAnalyse"));
}

}  // namespace
}  // namespace chess::testing
