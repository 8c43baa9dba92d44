// The analysis part of the review screen on a watched table: the native engine at a tiny budget
// over a short game with a known blunder, the store, a damaged store, and cancelling.
#include <condition_variable>
#include <mutex>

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
        // The status line takes the move strip's place, as on the review screen.
        table->nodes.movesStrip->active = false;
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
            if (onMoveText) onMoveText();
            const auto& rows = table->gameUI->items;
            const std::size_t row = static_cast<std::size_t>(move / 2);
            if (row >= rows.size()) return nullptr;
            return move % 2 == 0 ? rows[row]->moveWhiteText : rows[row]->moveBalckText;
        };
        hooks.board = table->board.get();
        GameAnalysisPanel::Layout layout;
        layout.graphTopLeft = {60.0f, 1290.0f};
        layout.graphSize = {960.0f, 86.0f};
        layout.statusTopLeft = {60.0f, 250.0f};
        layout.statusSize = {960.0f, 48.0f};
        panel = std::make_unique<GameAnalysisPanel>(app, Root(), layout, table->data.chessGameData,
                                                    hooks, gNodesPerPosition);
        panel->Start();
    }
    void Update(platform::App&, float, float) override { table->Update(); }

    std::unique_ptr<GameTable> table;
    std::unique_ptr<GameAnalysisPanel> panel;
    std::vector<int> requested;
    // Called as the panel asks for a move's log text (while it marks the moves).
    std::function<void()> onMoveText;
};

// 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7#
const std::vector<std::string> BLUNDER_GAME = {"e2e4", "e7e5", "d1h5", "b8c6",
                                               "f1c4", "g8f6", "h5f7"};

class GameAnalysisPanelTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        app->RegisterScene("Analysed", [] { return std::make_unique<AnalysedTableScene>(); });
        const PlayerDb::GameRecord record =
            ArchiveGame(BLUNDER_GAME, "2026-01-01 10:00:00", "1-0:Checkmate");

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

    // Archives the moves, played from the start, as Guest-1's game against Medium.
    static PlayerDb::GameRecord ArchiveGame(const std::vector<std::string>& moves,
                                            const std::string& startDate,
                                            const std::string& result) {
        std::vector<std::uint16_t> played;
        Position position;
        for (const std::string& text : moves) {
            played.push_back(Find(position, text));
            position.MakeMove(played.back());
        }
        PlayerDb::GameRecord record;
        record.playerID = 1;
        record.moves = WriteMoves(played);
        record.AIStrength = "2";
        record.isHumanWhite = "True";
        record.startDate = startDate;
        record.gameTitle = "Guest-1";
        record.timeControll = "0+0";
        record.gameResult = result;
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToGamesRecords(record);
        writer.CloseDB();
        return record;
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
    EXPECT_EQ(Read("LogRow4 White"), "Qh5xf7#");  // the engine's own move: no mark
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

// The run ends while the panel is still drawing what it last saw (as on a loaded machine): the
// end is shown at the next look. The engine's third answer is held until the panel marks the first
// move; it then lets the run go and waits for it to end before the panel goes on.
TEST_F(GameAnalysisPanelTest, ARunEndingWhileThePanelDrawsItsProgressIsShownAsEnded) {
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        int answers = 0;
        bool holding = false;
        bool released = false;
    } gate;
    constexpr auto PATIENCE = std::chrono::seconds(10);
    ChessAiPlugin& engine = AppChessAiPlugin(*app);
    // Subscribed before the runner, so the runner hears an answer only once this handler returns.
    const ResultEventSource::Token token =
        engine.ResultEvent.Subscribe([&gate, PATIENCE](const std::string&) {
            std::unique_lock<std::mutex> lock(gate.mutex);
            if (++gate.answers != 3) return;
            gate.holding = true;
            gate.changed.notify_all();
            gate.changed.wait_for(lock, PATIENCE, [&gate] { return gate.released; });
        });
    AnalysedTableScene& scene = Open();
    scene.onMoveText = [&gate, &engine, token, PATIENCE] {
        {
            std::unique_lock<std::mutex> lock(gate.mutex);
            if (gate.released) return;
            gate.changed.wait_for(lock, PATIENCE, [&gate] { return gate.holding; });
            gate.released = true;
            gate.changed.notify_all();
        }
        engine.ResultEvent.Unsubscribe(token);
        // The runner lets go of the engine just before it reports the end.
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (engine.ResultEvent.HasSubscribers() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    Tap("btnAnalyse");
    ASSERT_TRUE(RunUntil([&] { return Finished(*scene.panel); })) << Log();
    EXPECT_TRUE(gate.released);
    EXPECT_TRUE(scene.panel->Complete());
    EXPECT_EQ(scene.panel->graph->ColumnCount(), 8);
    EXPECT_TRUE(bot->IsVisible("AnalysisAccuracy White"));
}

TEST_F(GameAnalysisPanelTest, CancelStopsTheAnalysisAndLeavesNothingHalfDrawn) {
    // The test cancels once the first score is drawn; the seven left at the same budget take
    // many times the panel's 0.1 s look, however slow the machine (a sanitizer, two cores).
    gNodesPerPosition = 300000;
    AnalysedTableScene& scene = Open();
    Tap("btnAnalyse");
    ASSERT_TRUE(RunUntil([&] { return scene.panel->graph->ColumnCount() >= 1; }, 120.0)) << Log();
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

// A stored analysis of the fixture game with a blunder in its first third (2. Qh5 from +30 to
// -150) and one where the graph is at its top (3... Nf6, White mates next).
std::vector<PositionEvaluation> StoredFixtureAnalysis() {
    constexpr std::int32_t MATE = PositionEvaluation::MATE_SCORE;
    return {{20, 0}, {30, 0}, {30, 0}, {-150, 0}, {-160, 0}, {-140, 0}, {MATE - 1, 0}, {MATE, 0}};
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    const platform::Rect both = a.Intersect(b);
    return both.w > 0.0f && both.h > 0.0f;
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The strip as a player sees it on both window sizes: the graph between the board's frame and
// the tabs, every dot inside it, the two accuracy lines with their counts clear of the graph,
// the board and each other, and the recommended move clear of them all.
TEST_F(GameAnalysisPanelTest, TheStripShowsGraphMarksAndAccuracyApartAtBothSizes) {
    GameAnalysisStore::Write(SqlHelper::Instance().Manager(), 1, Data().moves,
                             StoredFixtureAnalysis());
    for (const int width : {1080, 540}) {
        if (width == 540) {
            // The same players database, drawn into a picture of half the size.
            const auto privateData = app->folders.privateData;
            const auto cache = app->folders.cache;
            const ChessGameData carried = Data();  // the app keeps it
            bot.reset();
            app.reset();
            platform::AppConfig config;
            config.headless = true;
            config.audio = false;
            config.seed = 11;
            config.logFileName.clear();
            config.headlessWidth = 540;
            config.headlessHeight = 960;
            config.folders.privateData = privateData;
            config.folders.cache = cache;
            app = std::make_unique<platform::App>(config);
            ASSERT_TRUE(app->Ok()) << app->Error();
            bot = std::make_unique<platform::Automation>(*app);
            Data() = carried;
        }
        RegisterGameReviewScene(*app);
        ASSERT_TRUE(app->LoadScene("GameReviewScene"));
        app->Step();
        auto& review = static_cast<GameReviewScene*>(app->CurrentScene())->UI();
        ASSERT_TRUE(review.analysis->Complete());
        Tap("btnLast");
        bot->Advance(0.8f);
        const std::string name = "review-strip-" + std::to_string(width) + ".png";
        ASSERT_TRUE(bot->Screenshot(ArtifactPath(name)));  // draws, so the texts have sizes

        EXPECT_EQ(Read("AnalysisAccuracy White"), "White 69 % \u00b7 1 ?? \u00b7 0 ? \u00b7 0 ?!");
        EXPECT_EQ(Read("AnalysisAccuracy Black"), "Black 14 % \u00b7 1 ?? \u00b7 0 ? \u00b7 0 ?!");
        const platform::Rect graph = bot->Find("EvalGraph")->CanvasRect();
        const platform::Rect frame = bot->Find("boardFront")->CanvasRect();
        EXPECT_GE(graph.y, frame.y + frame.h) << name;
        EXPECT_LE(graph.y + graph.h, bot->Find("btnGame")->CanvasRect().y) << name;
        ASSERT_EQ(review.analysis->graph->DotCount(), 2);
        for (const char* dot : {"EvalGraph Dot3", "EvalGraph Dot6"}) {
            ASSERT_TRUE(bot->IsVisible(dot)) << dot;
            EXPECT_TRUE(Inside(bot->Find(dot)->CanvasRect(), graph)) << dot << " " << name;
        }
        std::vector<platform::Rect> texts;
        for (const char* label :
             {"AnalysisAccuracy White", "AnalysisAccuracy Black", "bestMoveText"}) {
            auto* text = dynamic_cast<platform::Text*>(bot->Find(label));
            ASSERT_NE(text, nullptr) << label;
            const platform::Rect area = text->CanvasRect();
            // All of the text fits its node: nothing drawn beyond it.
            EXPECT_LE(text->DrawnSize().x, area.w) << label << " " << name;
            EXPECT_FALSE(Overlap(area, graph)) << label << " " << name;
            EXPECT_FALSE(Overlap(area, frame)) << label << " " << name;
            for (const platform::Rect& other : texts)
                EXPECT_FALSE(Overlap(area, other)) << label << " " << name;
            texts.push_back(area);
        }
    }
}

// An analysis stored before rule-drawn ends were scored even: the engine's +6 for the repeated
// position is neither judged nor exported, and nothing is searched again.
TEST_F(GameAnalysisPanelTest, AStoredEngineScoreForARuleDrawnEndIsShownAsEven) {
    // The second archived game.
    const PlayerDb::GameRecord record =
        ArchiveGame({"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
                    "2026-01-02 10:00:00", "1/2-1/2:Repetition");
    Data().moves = record.moves;
    Data().startDate = record.startDate;
    Data().gameResult = "1/2-1/2";
    Data().gameResultCode = "Repetition";
    std::vector<PositionEvaluation> stored(8, PositionEvaluation{20, 0});
    stored.push_back({600, 0});
    SqlConnection& db = SqlHelper::Instance().Manager();
    GameAnalysisStore::Write(db, 2, Data().moves, stored);

    RegisterGameReviewScene(*app);
    ASSERT_TRUE(app->LoadScene("GameReviewScene"));
    app->Step();
    auto& review = static_cast<GameReviewScene*>(app->CurrentScene())->UI();
    ASSERT_TRUE(review.analysis->Complete());
    EXPECT_FALSE(bot->IsVisible("btnCancelAnalysis"));
    // From -0.2 to -6 for Black by the stored score, a blunder; even by the rules.
    EXPECT_EQ(Read("LogRow4 Black").find('?'), std::string::npos) << Read("LogRow4 Black");
    Tap("btnExportPgn");
    const std::string pgn = app->device.ClipboardText();
    EXPECT_NE(pgn.find("4... Ng8 { [%eval 0.00] }"), std::string::npos) << pgn;
    EXPECT_EQ(GameAnalysisStore::Read(db, 2, Data().moves).evaluations, stored);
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
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("review-analysing.png")));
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
