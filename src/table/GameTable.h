#pragma once

#include <memory>
#include <string>

#include "opponent/ChessAiService.h"
#include "platform/App.h"
#include "table/GameView.h"
#include "table/SceneNames.h"

namespace chess {

class Board;
class BoardInputManager;
class ChessEngineManager;
class ChessGameDataManager;
class CheckAdsAndShowPopup;
class GameDataDisplay;
class GameResultInfoDisplayManager;
class GameUI;
class MovesViewer;

// The game table: the board, its input, the turn controller, the clocks and names, the move
// strip and log, the tabs, the button row and the game's popups, wired together. The game,
// puzzle and review screens are this table set up with different options, plus their own
// nodes on top.
class GameTable {
public:
    // Which buttons of the row the screen shows.
    struct Buttons {
        bool undo = true;
        bool hint = true;
        bool surrender = true;
        bool save = true;
        bool copyFen = true;
        bool copyPgn = true;
        bool rewardVideo = true;
        bool review = true;
        bool nextPuzzle = false;
        bool share = false;
    };
    struct Options {
        // The screen the board is set up for.
        std::string sceneName = SceneNames::GAME_SCENE;
        // The position the game starts from; empty: the start of a game.
        std::string startFen;
        // The player plays the side that does not move first in the start position.
        bool playerMovesSecond = false;
        // Off: the screen answers the player's moves (a scripted line) through the input's
        // onPlayerMove, and the computer is never asked for a move.
        bool computerAnswers = true;
        // Off: a game that ends on the board gets no result (no result texts, reward, archive
        // or popup); the screen decides what the end of its line does.
        bool resultOnGameEnd = true;
        // A clock runs only when this is on and the carried game has a time control.
        bool useClock = true;
        // Off: the board is only watched (review), taps do nothing.
        bool takesInput = true;
        // Off: the table sets the position up but never asks the computer for a move and
        // starts no polling loop (review, which steps through stored moves).
        bool playsTurns = true;
        // The back button asks whether to save before leaving; off leaves it to the screen.
        bool asksToSaveOnBack = true;
        Buttons buttons;
    };

    // A board that is only watched (a replay): no clock, no input, no turns, the back button
    // left to the screen, and of the row only the copy buttons.
    static Options Watched(std::string sceneName);

    GameTable(platform::App& app, platform::Node& root, Options options);
    ~GameTable();
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;

    // Sets up the position from the carried game data and starts the turns, displays and view.
    void Start();
    // Per frame: the board input and the board.
    void Update();
    // The app went to the background (true) or came back: a game going on is saved to its slot,
    // and the clock pauses with the app.
    void OnApplicationPause(bool paused);

    platform::App& app;
    ChessGameDataManager& data;
    const Options options;
    GameView::Nodes nodes;
    ChessAiService service;
    std::unique_ptr<ChessEngineManager> engineManager;
    std::unique_ptr<BoardInputManager> input;
    std::unique_ptr<Board> board;
    std::unique_ptr<GameUI> gameUI;
    std::unique_ptr<GameDataDisplay> display;
    std::unique_ptr<MovesViewer> movesViewer;
    std::unique_ptr<CheckAdsAndShowPopup> presenter;
    std::unique_ptr<GameResultInfoDisplayManager> result;

private:
    void Wire();
    void ShowButtons();
    void RegisterPopups();
    // The clock stands still while the app is paused, or an advertisement or a question (leave,
    // resign) covers the board.
    void ApplyClockPause();
    // The computer is working out its move (a game against it, its turn, the game going on).
    bool ComputerToMove() const;

    bool appPaused_ = false;
    bool boardBlocked_ = false;
};

}  // namespace chess
