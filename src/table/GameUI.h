#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/PlayerDb.h"
#include "platform/App.h"
#include "platform/Widgets.h"
#include "table/TurnReportDisplay.h"

namespace chess {

class Board;
class ChessEngineManager;
class ChessGameDataManager;
class GameDataDisplay;
class MovesViewer;

// The controller of the game screen around the board: the buttons (undo, hint, surrender, save,
// copy, new game, review), the title, the move log, the two tabs, and writing the game to the
// players database when it is saved or when it ends.
class GameUI {
public:
    static constexpr std::int32_t UNDO_PRICE = 10;
    static constexpr std::int32_t HINT_PRICE = 20;

    explicit GameUI(platform::App& app);
    ~GameUI();

    // Screen start, after the board is built.
    void Start();

    void OnUndo();
    void OnHint();
    void OnSurrender();
    void OnPlayAgain();
    void OnStartNewGame();
    void OnExit();
    void OnReviewGame();
    void OnSaveGame(bool isSavedGames);
    void OnCopyFen();
    void OnCopyPgn();
    void OnRewardVideo();
    void OnSharePuzzle();
    void OnNextPuzzle();
    void GameBtn();
    void EngineDetailsBtn();
    void SetShowHideDataDisplay(bool isShow);

    void SetGameTitle(const std::string& title);
    void LogMove(int turnNumber, const std::string& move, float time);
    // While one lives, the log and the strip are laid out once, when the last one ends: a whole
    // game logged at once costs its length, not its length squared.
    class LogBatch {
    public:
        explicit LogBatch(GameUI& ui);
        ~LogBatch();
        LogBatch(const LogBatch&) = delete;
        LogBatch& operator=(const LogBatch&) = delete;

    private:
        GameUI& ui_;
    };
    // The result on a line of its own after the moves, in the log and the strip.
    void LogResult(const std::string& result);
    // The log's text of the move at plyIndex (0 the first move shown), null when not logged.
    platform::Text* LoggedMoveText(std::size_t plyIndex) const;
    void UnLogTurn(bool isTwoStep);
    void LogTurnPuzzle(const std::string& turn, const std::string& quest);
    void SetEndGame();
    void SetHintInteractable(bool interactable);
    void SetUndoInteractable();
    void SetUndoInteractable(bool interactable);
    void SetSurrenderInteractable(bool interactable);
    void SetNextPuzzleInteractable(bool interactable);
    // Both true once the game is in the profile's history.
    bool DeleteSaveGame();
    bool ArchiveGame();
    // A game that has its result goes into the history, and out of its resume slot, once.
    void ArchiveFinishedGame();
    // Writes the game as the profile's saved game of its title (a new row or that row
    // rewritten); true once it is stored. With `keepRunningTurn` the time already used on the
    // running turn is kept beside it, so a resume charges it again; without, a resume starts the
    // turn afresh.
    bool WriteSavedGame(bool keepRunningTurn = false);
    // Whether the profile has a saved game of that title; nothing when it could not be read.
    std::optional<bool> IsSavedGameNameTaken(const std::string& gameName);

    // The resume slot of the mode being played: the profile's name with "-1" or "-2".
    std::string ResumeSlotName() const;
    bool EngineDetailsShown() const { return !gameDisplayActive; }
    // The game has a result (on the board, on time or by surrender).
    bool IsGameOver() const;

    platform::App& app;
    platform::Node* canvasDataDisplay = nullptr;
    platform::Button* gameButtonImage = nullptr;
    platform::Button* engineDetailsButtonImage = nullptr;
    platform::Color selected = platform::palette::ACCENT;
    platform::Color deselected = platform::palette::PANEL;
    platform::Node* gameDisplayCG = nullptr;
    platform::Node* engineDetailsDisplayCG = nullptr;
    bool gameDisplayActive = true;
    // Off on a table that plays no turns (a replay): its stored result is not a game ending.
    bool watchesGameEnd = true;
    // A line that starts with Black's move (a puzzle): its first row has "..." in White's place,
    // so every move stands in its own colour's column.
    bool blackMovesFirst = false;
    // Set by a screen that knows the right move (a scripted line): the hint shows that move, as
    // a coordinate move text; empty when there is none to show (and nothing is paid).
    std::function<std::string()> scriptedHint;
    platform::ScrollView* scrollRect = nullptr;
    TurnReportDisplay* currentItem = nullptr;
    std::vector<TurnReportDisplay*> items;
    platform::Button* takeBackButton = nullptr;
    platform::Button* startNewGame = nullptr;
    platform::Button* reviewButton = nullptr;
    platform::Button* surrenerButton = nullptr;
    platform::Button* saveButton = nullptr;
    platform::Button* btnUndo = nullptr;
    platform::Button* btnHint = nullptr;
    platform::Button* btnSurrender = nullptr;
    platform::Button* btnNext = nullptr;
    platform::Text* gameTitle = nullptr;
    platform::Text* puzzleTurn = nullptr;
    platform::Text* puzzleQuest = nullptr;
    ChessGameDataManager* chessGameDataManager = nullptr;
    Board* board = nullptr;
    ChessEngineManager* engineManager = nullptr;
    MovesViewer* movesViewer = nullptr;
    GameDataDisplay* gameDataDisplay = nullptr;
    PlayerDb::PlayerRecord currentPlayerRecord;

private:
    // The game panel and its tab (true) or the engine details and theirs.
    void ShowGameTab(bool game);
    bool WatchGameState();
    void Toast(const std::string& text);
    void RefreshLog();
    void Leave(const std::string& scene, float speed);
    bool HasGems(std::int32_t price);
    void DeleteResumeSlot();
    TurnReportDisplay* NewRow();

    std::vector<std::unique_ptr<TurnReportDisplay>> rows_;
    bool leaving_ = false;
    int logBatches_ = 0;
    bool finishedArchived_ = false;
};

}  // namespace chess
