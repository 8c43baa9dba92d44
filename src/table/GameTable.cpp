/*
 * Builds the parts of the game table, connects them and drives them while the screen is open. The
 * constructor makes the parts and hands them raw pointers to each other; Start then sets the
 * position up and starts the engine side, the view and the displays; Update runs the input and the
 * board once a frame. GameTable owns the parts, so button handlers and popups that point to them
 * depend on its lifetime. The options given at construction decide whether the same code plays a
 * game or shows a watched board. Two flags, app paused and board blocked, together decide whether
 * the clock runs.
 */
#include "table/GameTable.h"

#include "opponent/StrengthTable.h"
#include "persistence/ChessGameDataManager.h"
#include "rewards/MoreGemsPopup.h"
#include "rewards/ToastPopup.h"
#include "rules/Clock.h"
#include "table/AppChessAiPlugin.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/CheckAdsAndShowPopup.h"
#include "table/ChessEngineManager.h"
#include "table/EngineMissingPopup.h"
#include "table/GameDataDisplay.h"
#include "table/GameResultInfoDisplayManager.h"
#include "table/GameSounds.h"
#include "table/GameUI.h"
#include "table/MovesViewer.h"
#include "table/PromotionPopup.h"
#include "table/ResignPopup.h"
#include "table/ResultPopup.h"
#include "table/SaveExitPopup.h"

namespace chess {

namespace {

// The skill level the native engine is set up with when the screen opens, so that the first
// request of a game already plays at the chosen strength.
void ConfigureNativeSkill(ChessAiService& service, const std::string& strength) {
    // An unknown strength name gives null. Then, and for a level of another engine,
    // service.skillLevel keeps the value it had.
    const StrengthLevel* level = FindStrength(strength);
    if (level != nullptr && level->engine == StrengthLevel::Engine::Native)
        service.skillLevel = std::to_string(level->nativeSkill);
}

}  // namespace

GameTable::Options GameTable::Watched(std::string sceneName) {
    Options options;
    options.sceneName = std::move(sceneName);
    options.useClock = false;
    options.takesInput = false;
    options.playsTurns = false;
    options.asksToSaveOnBack = false;
    // The values follow the field order of Buttons: the two that are true are copyFen and copyPgn.
    // The last two fields, nextPuzzle and share, are not listed and keep their default of false. A
    // field inserted further up would shift these values.
    options.buttons = {false, false, false, false, true, true, false, false};
    return options;
}

// The order matters: the nodes come first because the board, the move strip and the presenter are
// built on them, and Wire comes after the last part is made because it hands out their addresses.
// Nothing plays yet when the constructor returns; that waits for Start.
GameTable::GameTable(platform::App& application, platform::Node& root, Options tableOptions)
    : app(application),
      data(ChessGameDataManager::Instance()),
      options(std::move(tableOptions)),
      service(AppChessAiPlugin(app)) {
    MoreGemsPopup::Register(app);
    DefineGameSounds(app.sound);

    nodes = GameView::Build(app, root);
    engineManager = std::make_unique<ChessEngineManager>(app);
    input = std::make_unique<BoardInputManager>(app);
    Board::Settings settings;
    // A game without a time control has no clock to run out.
    settings.useClock = options.useClock && data.chessGameData.initialTime > 0;
    settings.playsTurns = options.playsTurns;
    settings.computerAnswers = options.computerAnswers;
    settings.playerMovesSecond = options.playerMovesSecond;
    settings.startFen = options.startFen;
    board = std::make_unique<Board>(app, *nodes.boardNode, settings);
    board->boardFront = nodes.boardFront;
    gameUI = std::make_unique<GameUI>(app);
    // With this off, GameUI::Start begins no polling for the end of the game, so a watched game
    // that carries a result is not treated as one that has just ended.
    gameUI->watchesGameEnd = options.playsTurns;
    display = std::make_unique<GameDataDisplay>(app);
    movesViewer = std::make_unique<MovesViewer>(*nodes.movesStrip);
    presenter = std::make_unique<CheckAdsAndShowPopup>(app, nodes.progressIndicator);
    result = std::make_unique<GameResultInfoDisplayManager>();
    Wire();
    ShowButtons();
    RegisterPopups();
}

GameTable::~GameTable() {
    // The app's routines are stopped by owner before the owners go, since a routine that stayed
    // behind would call into a destroyed object. GameUI does the same for its own in its
    // destructor.
    app.routines.StopAll(engineManager.get());
    app.routines.StopAll(input.get());
    if (board) app.routines.StopAll(board->AnimationOwner());
    // Members are destroyed in reverse order of declaration, which would leave the engine manager
    // until after the board, the input and the displays it points to. Resetting it here makes it
    // go while they still exist.
    engineManager.reset();
}

// The board is set up first because the steps after it read it: the engine manager is told whether
// there is a clock, and the view and the display are given the board.
void GameTable::Start() {
    board->SetUp(&data, options.sceneName);
    if (options.playsTurns) {
        ConfigureNativeSkill(service, data.chessGameData.AiStrength);
        service.Start();
        engineManager->Start(board->useClock);
    } else {
        engineManager->StartEngineDetails();
    }
    GameView::Start(app, *board, input.get());
    if (!options.takesInput) input->interactable = false;
    ChessEngineManager* engine = engineManager.get();
    // The display gets a function, not a pointer, so the clock is looked up at each call and one
    // that appears or goes away later is noticed. Null stands for a game without a clock.
    display->Start(*board, [engine]() -> Clock* {
        auto& clock = engine->chessEngine->centralPosition.clock;
        return clock ? &*clock : nullptr;
    });
    // Comes after the others because it sets the computer's name on the started display and reads
    // the number of moves in the position to decide whether undo can be used.
    gameUI->Start();
}

void GameTable::Update() {
    if (input && options.takesInput) input->Update();
    if (board) board->Update();
    // An advertisement over the screen takes none of the player's time.
    // Nor does a popup that stands between the player and the board while it asks something.
    const bool blocked = app.ads().OverlayShown() || app.popups().IsShown(SaveExitPopup::ID) ||
                         app.popups().IsShown(ResignPopup::ID);
    // Acts on a change only, so an open popup pauses the clock once and not again in each frame.
    if (blocked != boardBlocked_) {
        boardBlocked_ = blocked;
        ApplyClockPause();
    }
    if (display && options.playsTurns) display->SetComputerThinking(ComputerToMove());
}

void GameTable::OnApplicationPause(bool paused) {
    // A phone may kill a paused app without another word: the game goes to its resume slot
    // first, while everything is still there.
    if (paused && options.playsTurns && options.buttons.save && gameUI && !gameUI->IsGameOver())
        gameUI->WriteSavedGame(/*keepRunningTurn=*/true);
    appPaused_ = paused;
    ApplyClockPause();
}

// The clock goes on only when neither reason to stop it is left. If the app comes back while the
// resign popup is open, appPaused_ is false but boardBlocked_ is still true, so the clock stays
// paused until Update sees the popup gone.
void GameTable::ApplyClockPause() {
    if (!engineManager) return;
    auto& clock = engineManager->chessEngine->centralPosition.clock;
    if (!clock) return;
    if (appPaused_ || boardBlocked_)
        clock->Pause();
    else
        clock->Resume();
}

// It is the computer's turn when the side to move is not the player's: with the player as White,
// whiteHumman is true and whiteToMove is false after White's move. Two-player games, scripted
// lines, locked input, a finished game and the offer to play the table's own engine all give
// false.
bool GameTable::ComputerToMove() const {
    if (!board || board->hvh || !board->computerAnswers || !input || !input->interactable)
        return false;
    const Position& central = engineManager->chessEngine->centralPosition;
    return central.gameState == Position::GameState::OnGoing &&
           board->whiteToMove != board->whiteHumman && !engineManager->OffersOwnEngine();
}

// Nothing here passes ownership: the parts get bare pointers to one another while the table's
// unique_ptrs keep them alive. A new part has to be made in the constructor before this runs.
void GameTable::Wire() {
    ChessEngineManager& engine = *engineManager;
    engine.inputManager = input.get();
    engine.board = board.get();
    engine.chessGameDataManager = &data;
    engine.stockfishAIServices = &service;
    engine.gameDataDisplay = display.get();
    engine.resultDisplay = result.get();
    engine.resultOnGameEnd = options.resultOnGameEnd;
    engine.gameUI = gameUI.get();
    // The order must match nodes.debugLabels, because label i goes to entry i: debugLabels[9], for
    // example, becomes FENText. The array size and the loop bound have to change together.
    platform::Text** labels[11] = {&engine.evlaText,        &engine.nodesText,
                                   &engine.timeText,        &engine.baseDepthText,
                                   &engine.maxDepthText,    &engine.moveText,
                                   &engine.gameStateText,   &engine.transpositiontableHitsText,
                                   &engine.zobristHashText, &engine.FENText,
                                   &engine.PGNText};
    for (int i = 0; i < 11; ++i) *labels[i] = nodes.debugLabels[i];

    board->engineManager = &engine;
    board->inputManager = input.get();
    board->gameUI = gameUI.get();
    board->movesViewer = movesViewer.get();

    input->parrentBoard = board.get();
    input->engineManager = &engine;
    input->gameUI = gameUI.get();
    input->chessGameDataManager = &data;

    GameUI& ui = *gameUI;
    ui.chessGameDataManager = &data;
    ui.board = board.get();
    ui.engineManager = &engine;
    ui.movesViewer = movesViewer.get();
    ui.gameDataDisplay = display.get();
    ui.gameTitle = nodes.gameTitle;
    ui.gameButtonImage = nodes.btnGame;
    ui.engineDetailsButtonImage = nodes.btnEngineDetails;
    ui.gameDisplayCG = nodes.gameDisplay;
    ui.engineDetailsDisplayCG = nodes.engineDetailsDisplay;
    ui.scrollRect = nodes.moveLog;
    // The undo button goes in under two names with two uses: btnUndo is enabled and disabled
    // during play, while takeBackButton is hidden by WatchGameState at the end of the game. The
    // surrender button has two names as well.
    ui.takeBackButton = nodes.btnUndo;
    ui.btnUndo = nodes.btnUndo;
    ui.btnHint = nodes.btnHint;
    ui.btnSurrender = nodes.btnSurrender;
    ui.surrenerButton = nodes.btnSurrender;
    ui.saveButton = nodes.btnSave;
    ui.startNewGame = nodes.btnNewGame;
    ui.reviewButton = nodes.btnReview;
    // Without this option the button is not handed over, and GameUI's SetUsable passes over a null
    // button.
    if (options.buttons.nextPuzzle) ui.btnNext = nodes.btnNextPuzzle;

    GameDataDisplay& shown = *display;
    shown.upperTimeDisplayImage = nodes.upperTimeDisplayImage;
    shown.lowerTimeDisplayImage = nodes.lowerTimeDisplayImage;
    shown.upperTimeDisplay = nodes.upperTimeDisplay;
    shown.lowerTimeDisplay = nodes.lowerTimeDisplay;
    shown.upperUsername = nodes.upperUsername;
    shown.lowerUsername = nodes.lowerUsername;
    shown.thinking = nodes.thinking;

    result->chessGameDataManager = &data;
    result->gameUI = gameUI.get();
    result->presenter = presenter.get();

    // Capturing ui by reference binds to the GameUI object, not to the local name, so the handlers
    // stay valid after Wire returns, for as long as gameUI lives.
    nodes.btnUndo->onClick = [&ui] { ui.OnUndo(); };
    nodes.btnHint->onClick = [&ui] { ui.OnHint(); };
    platform::App* shownApp = &app;
    // Only opens the question; the game is given up when the popup calls onResign, set in
    // RegisterPopups.
    nodes.btnSurrender->onClick = [shownApp] { shownApp->popups().Show(ResignPopup::ID); };
    nodes.btnSave->onClick = [&ui] { ui.OnSaveGame(true); };
    nodes.btnCopyFen->onClick = [&ui] { ui.OnCopyFen(); };
    nodes.btnCopyPgn->onClick = [&ui] { ui.OnCopyPgn(); };
    nodes.btnRewardVideo->onClick = [&ui] { ui.OnRewardVideo(); };
    nodes.btnNewGame->onClick = [&ui] { ui.OnStartNewGame(); };
    nodes.btnReview->onClick = [&ui] { ui.OnReviewGame(); };
    nodes.btnNextPuzzle->onClick = [&ui] { ui.OnNextPuzzle(); };
    nodes.btnShare->onClick = [&ui] { ui.OnSharePuzzle(); };
    nodes.btnGame->onClick = [&ui] { ui.GameBtn(); };
    nodes.btnEngineDetails->onClick = [&ui] { ui.EngineDetailsBtn(); };
    if (options.asksToSaveOnBack) {
        platform::App* appPtr = &app;
        // A finished game is already in the history: nothing left to save.
        nodes.btnBack->onClick = [appPtr, &ui] {
            if (ui.IsGameOver())
                ui.OnExit();
            else
                appPtr->popups().Show(SaveExitPopup::ID);
        };
    }
}

// This decides which buttons are there at all; whether a visible one can be pressed is up to
// GameUI. The new game button is not among the options, as GameUI shows it once the game has a
// result.
void GameTable::ShowButtons() {
    const Buttons& shown = options.buttons;
    nodes.btnUndo->active = shown.undo;
    nodes.btnHint->active = shown.hint;
    nodes.btnSurrender->active = shown.surrender;
    nodes.btnSave->active = shown.save;
    nodes.btnCopyFen->active = shown.copyFen;
    nodes.btnCopyPgn->active = shown.copyPgn;
    nodes.btnRewardVideo->active = shown.rewardVideo;
    nodes.btnReview->active = shown.review;
    nodes.btnNextPuzzle->active = shown.nextPuzzle;
    nodes.btnShare->active = shown.share;
}

// Each factory builds a new popup when called and captures bare pointers to this table's parts, so
// these popups may be built and used only while the table lives.
void GameTable::RegisterPopups() {
    BoardInputManager* boardInput = input.get();
    Board* shownBoard = board.get();
    app.popups().Register(PromotionPopup::ID, [boardInput, shownBoard] {
        // The side to move comes as a function, so it is read from the board when the popup asks
        // and not when it is built.
        return std::make_unique<PromotionPopup>(*boardInput,
                                                [shownBoard] { return shownBoard->whiteToMove; });
    });
    GameUI* ui = gameUI.get();
    GameResultInfoDisplayManager* shownResult = result.get();
    app.popups().Register(ResultPopup::ID, [ui, shownResult] {
        return std::make_unique<ResultPopup>(*ui, *shownResult);
    });
    ChessEngineManager* engine = engineManager.get();
    app.popups().Register(SaveExitPopup::ID, [ui, engine] {
        auto popup = std::make_unique<SaveExitPopup>();
        popup->gameState = [engine] { return engine->chessEngine->centralPosition.gameState; };
        // OnSaveGame leaves for the menu itself, but only after the save has worked; if it fails,
        // the player stays in the game.
        popup->onSaveAndExit = [ui] { ui->OnSaveGame(true); };
        popup->onExit = [ui] { ui->OnExit(); };
        return popup;
    });
    app.popups().Register(EngineMissingPopup::ID, [ui, engine] {
        auto popup = std::make_unique<EngineMissingPopup>();
        popup->onPlayOffered = [engine] { engine->PlayOwnEngineInstead(); };
        popup->onLeave = [ui] { ui->OnExit(); };
        return popup;
    });
    app.popups().Register(ResignPopup::ID, [ui] {
        auto popup = std::make_unique<ResignPopup>();
        popup->onResign = [ui] { ui->OnSurrender(); };
        return popup;
    });
    ToastPopup::Register(app);
}

}  // namespace chess
