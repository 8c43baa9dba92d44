#include "table/GameScene.h"

#include <memory>

#include "opponent/ChessAiConfig.h"
#include "opponent/ChessAiService.h"
#include "opponent/StrengthTable.h"
#include "persistence/ChessGameDataManager.h"
#include "rewards/MoreGemsPopup.h"
#include "rules/Clock.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/CheckAdsAndShowPopup.h"
#include "table/ChessEngineManager.h"
#include "table/GameDataDisplay.h"
#include "table/GameResultInfoDisplayManager.h"
#include "table/GameUI.h"
#include "table/GameView.h"
#include "table/MovesViewer.h"
#include "table/PromotionPopup.h"
#include "table/ResultPopup.h"
#include "table/SaveExitPopup.h"
#include "table/SceneNames.h"

namespace chess {

namespace {

// The skill level the native engine is set up with when the screen opens, so that the first
// request of a game already plays at the chosen strength.
void ConfigureNativeSkill(const std::string& strength) {
    const StrengthLevel* level = FindStrength(strength);
    if (level != nullptr && level->engine == StrengthLevel::Engine::Native)
        ChessAiConfig::SF_SKILL_LEVEL = std::to_string(level->nativeSkill);
}

class GameScene : public platform::Scene {
public:
    ~GameScene() override {
        if (app_ != nullptr) {
            app_->routines.StopAll(engineManager_.get());
            app_->routines.StopAll(input_.get());
            if (board_) app_->routines.StopAll(board_->AnimationOwner());
        }
        engineManager_.reset();
        if (headlessClock_) Stopwatch::SetTimeSource({});
    }

    void Start(platform::App& app) override {
        app_ = &app;
        ChessGameDataManager& data = ChessGameDataManager::Instance();
        // A headless run has a virtual clock: the chess clock counts on it too.
        if (app.IsHeadless()) {
            headlessClock_ = true;
            Stopwatch::SetTimeSource(
                [&app] { return static_cast<std::int64_t>(app.RealTime() * 1000.0); });
        }
        MoreGemsPopup::Register(app);

        nodes_ = GameView::Build(app, Root());
        engineManager_ = std::make_unique<ChessEngineManager>(app);
        input_ = std::make_unique<BoardInputManager>(app);
        Board::Settings settings;
        // A game without a time control has no clock to run out.
        settings.useClock = data.chessGameData.initialTime > 0;
        board_ = std::make_unique<Board>(app, *nodes_.boardNode, settings);
        board_->boardFront = nodes_.boardFront;
        gameUI_ = std::make_unique<GameUI>(app);
        display_ = std::make_unique<GameDataDisplay>(app);
        movesViewer_ = std::make_unique<MovesViewer>(*nodes_.movesStrip);
        presenter_ = std::make_unique<CheckAdsAndShowPopup>(app, nodes_.progressIndicator);
        result_ = std::make_unique<GameResultInfoDisplayManager>();
        Wire(data);

        RegisterPopups(app);

        board_->SetUp(&data, SceneNames::GAME_SCENE);
        ConfigureNativeSkill(data.chessGameData.AiStrength);
        service_.Start();
        engineManager_->Start(board_->useClock);
        GameView::Start(app, *board_, input_.get());
        ChessEngineManager* engine = engineManager_.get();
        display_->Start(*board_, [engine]() -> Clock* {
            auto& clock = engine->chessEngine->centralPosition.clock;
            return clock ? &*clock : nullptr;
        });
        gameUI_->Start();
    }

    void Update(platform::App&, float, float) override {
        if (input_) input_->Update();
        if (board_) board_->Update();
    }

    void OnApplicationPause(platform::App&, bool paused) override {
        if (!engineManager_) return;
        auto& clock = engineManager_->chessEngine->centralPosition.clock;
        if (!clock) return;
        if (paused)
            clock->Pause();
        else
            clock->Resume();
    }

private:
    void Wire(ChessGameDataManager& data) {
        ChessEngineManager& engine = *engineManager_;
        engine.inputManager = input_.get();
        engine.board = board_.get();
        engine.chessGameDataManager = &data;
        engine.stockfishAIServices = &service_;
        engine.gameDataDisplay = display_.get();
        engine.resultDisplay = result_.get();
        engine.gameUI = gameUI_.get();
        platform::Text** labels[11] = {&engine.evlaText,        &engine.nodesText,
                                       &engine.timeText,        &engine.baseDepthText,
                                       &engine.maxDepthText,    &engine.moveText,
                                       &engine.gameStateText,   &engine.transpositiontableHitsText,
                                       &engine.zobristHashText, &engine.FENText,
                                       &engine.PGNText};
        for (int i = 0; i < 11; ++i) *labels[i] = nodes_.debugLabels[i];

        board_->engineManager = &engine;
        board_->inputManager = input_.get();
        board_->gameUI = gameUI_.get();
        board_->movesViewer = movesViewer_.get();

        input_->parrentBoard = board_.get();
        input_->engineManager = &engine;
        input_->gameUI = gameUI_.get();
        input_->chessGameDataManager = &data;

        GameUI& ui = *gameUI_;
        ui.chessGameDataManager = &data;
        ui.board = board_.get();
        ui.engineManager = &engine;
        ui.movesViewer = movesViewer_.get();
        ui.gameDataDisplay = display_.get();
        ui.gameTitle = nodes_.gameTitle;
        ui.gameButtonImage = nodes_.btnGame;
        ui.engineDetailsButtonImage = nodes_.btnEngineDetails;
        ui.gameDisplayCG = nodes_.gameDisplay;
        ui.engineDetailsDisplayCG = nodes_.engineDetailsDisplay;
        ui.scrollRect = nodes_.moveLog;
        ui.takeBackButton = nodes_.btnUndo;
        ui.btnUndo = nodes_.btnUndo;
        ui.btnHint = nodes_.btnHint;
        ui.btnSurrender = nodes_.btnSurrender;
        ui.surrenerButton = nodes_.btnSurrender;
        ui.saveButton = nodes_.btnSave;
        ui.startNewGame = nodes_.btnNewGame;
        ui.reviewButton = nodes_.btnReview;

        GameDataDisplay& display = *display_;
        display.upperTimeDisplayImage = nodes_.upperTimeDisplayImage;
        display.lowerTimeDisplayImage = nodes_.lowerTimeDisplayImage;
        display.upperTimeDisplay = nodes_.upperTimeDisplay;
        display.lowerTimeDisplay = nodes_.lowerTimeDisplay;
        display.upperUsername = nodes_.upperUsername;
        display.lowerUsername = nodes_.lowerUsername;
        display.thinking = nodes_.thinking;

        result_->chessGameDataManager = &data;
        result_->gameUI = gameUI_.get();
        result_->presenter = presenter_.get();

        nodes_.btnUndo->onClick = [&ui] { ui.OnUndo(); };
        nodes_.btnHint->onClick = [&ui] { ui.OnHint(); };
        nodes_.btnSurrender->onClick = [&ui] { ui.OnSurrender(); };
        nodes_.btnSave->onClick = [&ui] { ui.OnSaveGame(true); };
        nodes_.btnCopyFen->onClick = [&ui] { ui.OnCopyFen(); };
        nodes_.btnCopyPgn->onClick = [&ui] { ui.OnCopyPgn(); };
        nodes_.btnRewardVideo->onClick = [&ui] { ui.OnRewardVideo(); };
        nodes_.btnNewGame->onClick = [&ui] { ui.OnStartNewGame(); };
        nodes_.btnReview->onClick = [&ui] { ui.OnReviewGame(); };
        nodes_.btnGame->onClick = [&ui] { ui.GameBtn(); };
        nodes_.btnEngineDetails->onClick = [&ui] { ui.EngineDetailsBtn(); };
        platform::App* app = app_;
        nodes_.btnBack->onClick = [app] { app->popups().Show(SaveExitPopup::ID); };
    }

    void RegisterPopups(platform::App& app) {
        BoardInputManager* input = input_.get();
        Board* board = board_.get();
        app.popups().Register(PromotionPopup::ID, [input, board] {
            return std::make_unique<PromotionPopup>(*input, [board] { return board->whiteToMove; });
        });
        GameUI* ui = gameUI_.get();
        GameResultInfoDisplayManager* result = result_.get();
        app.popups().Register(ResultPopup::ID,
                              [ui, result] { return std::make_unique<ResultPopup>(*ui, *result); });
        ChessEngineManager* engine = engineManager_.get();
        app.popups().Register(SaveExitPopup::ID, [ui, engine] {
            auto popup = std::make_unique<SaveExitPopup>();
            popup->gameState = [engine] { return engine->chessEngine->centralPosition.gameState; };
            popup->onSaveAndExit = [ui] { ui->OnSaveGame(true); };
            popup->onExit = [ui] { ui->OnExit(); };
            return popup;
        });
        if (!app.popups().IsRegistered(PopupIds::TOAST)) {
            app.popups().Register(PopupIds::TOAST,
                                  [] { return std::make_unique<platform::MessagePopup>(); });
        }
    }

    platform::App* app_ = nullptr;
    bool headlessClock_ = false;
    GameView::Nodes nodes_;
    ChessAiService service_;
    std::unique_ptr<ChessEngineManager> engineManager_;
    std::unique_ptr<BoardInputManager> input_;
    std::unique_ptr<Board> board_;
    std::unique_ptr<GameUI> gameUI_;
    std::unique_ptr<GameDataDisplay> display_;
    std::unique_ptr<MovesViewer> movesViewer_;
    std::unique_ptr<CheckAdsAndShowPopup> presenter_;
    std::unique_ptr<GameResultInfoDisplayManager> result_;
};

}  // namespace

void RegisterGameScene(platform::App& app) {
    app.RegisterScene(SceneNames::GAME_SCENE, [] { return std::make_unique<GameScene>(); });
}

}  // namespace chess
