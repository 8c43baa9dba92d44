/*
 * Handles the game's buttons, tabs and move log, and stores the game as a saved game or in the
 * history. It owns the log rows; the board, the engine manager, the displays and the buttons are
 * pointers that must be set before Start. Undo and hint check the gems and the turn first, act
 * through the board or the engine manager, and then take the price. The end of a game is found by
 * polling the result code in the shared game data, which also decides what may still be saved or
 * resigned. Leave is the one way from here to another screen.
 */
#include "table/GameUI.h"

#include <SDL.h>

#include "persistence/ChessGameDataManager.h"
#include "persistence/DatabaseWork.h"
#include "persistence/GameSetups.h"
#include "persistence/PausedTurn.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "persistence/SqlError.h"
#include "platform/Graphics.h"
#include "rewards/AdsManager.h"
#include "rewards/GemsManager.h"
#include "rewards/MoreGemsPopup.h"
#include "rewards/ToastPopup.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"
#include "table/Board.h"
#include "table/ChessEngineManager.h"
#include "table/DatabaseNotice.h"
#include "table/GameDataDisplay.h"
#include "table/MovesViewer.h"
#include "table/NewGameRequest.h"
#include "table/PgnActions.h"
#include "table/SceneNames.h"

namespace chess {

namespace {

// A screen may leave out some of the buttons, so null is passed over here and the callers need no
// test of their own.
void SetUsable(platform::Button* button, bool usable) {
    if (button == nullptr) return;
    button->SetInteractable(usable);
}

}  // namespace

GameUI::GameUI(platform::App& application) : app(application) {}

// The polling and the delayed share run with this object as their owner and call into it, so they
// have to end with it.
GameUI::~GameUI() { app.routines.StopAll(this); }

void GameUI::Start() {
    ShowGameTab(true);
    if (watchesGameEnd) {
        // Looks ten times a second in real time until WatchGameState returns false.
        app.routines.Every(this, 0.1f, platform::TimeKind::Real,
                           [this] { return WatchGameState(); });
    }
    if (gameDataDisplay != nullptr && chessGameDataManager != nullptr) {
        gameDataDisplay->SetAiName(chessGameDataManager->chessGameData.AiStrength);
    }
    // The game's own profile when it carries one (the profile screens' games), else the first.
    const std::int32_t owner =
        chessGameDataManager != nullptr ? chessGameDataManager->chessGameData.playerID : 0;
    // If the read fails, the player is told and the record stays as it was; a record that is not
    // valid is ignored in the same way.
    if (!TryReading("reading the profile", [this, owner](PlayerDbReader& reader) {
            const PlayerDb::PlayerRecord record =
                owner != 0 ? reader.TryGetPlayersRecord(owner) : reader.ReadFirstPlayer();
            if (record.isValid) currentPlayerRecord = record;
        }))
        SayDatabaseUnread(app);
    // Saved and archived games are written under this ID, so without a profile they go to player 1
    // instead of 0.
    if (currentPlayerRecord.playerID == 0) currentPlayerRecord.playerID = 1;
    SetUndoInteractable();
    // Next puzzle becomes usable through SetEndGame and review through WatchGameState, both once
    // the game has a result.
    SetNextPuzzleInteractable(false);
    if (reviewButton != nullptr) SetUsable(reviewButton, false);
}

void GameUI::Toast(const std::string& text) { app.popups().Show(ToastPopup::ID, {text}); }

// Checks only and takes nothing: the caller pays with GiveGems(-price) once its action has worked.
// Having exactly the price is enough; with less, the popup for more gems opens with the price and
// the caller must stop.
bool GameUI::HasGems(std::int32_t price) {
    if (GemsManager::Instance().Gems >= price) return true;
    app.popups().Show(MoreGemsPopup::ID, {static_cast<std::int64_t>(price)});
    return false;
}

// The flag and both panels change together, so one of them is shown and takes taps while the other
// is hidden. Start calls this directly to bring them to a known state; the tab buttons skip it
// when their tab is already open.
void GameUI::ShowGameTab(bool game) {
    gameDisplayActive = game;
    if (gameDisplayCG != nullptr) {
        gameDisplayCG->active = game;
        gameDisplayCG->interactable = game;
    }
    if (engineDetailsDisplayCG != nullptr) {
        engineDetailsDisplayCG->active = !game;
        engineDetailsDisplayCG->interactable = !game;
    }
    if (gameButtonImage != nullptr)
        gameButtonImage->normalColor = gameButtonImage->color = game ? selected : deselected;
    if (engineDetailsButtonImage != nullptr) {
        engineDetailsButtonImage->normalColor = engineDetailsButtonImage->color =
            game ? deselected : selected;
    }
}

void GameUI::GameBtn() {
    if (!gameDisplayActive) ShowGameTab(true);
}

void GameUI::EngineDetailsBtn() {
    if (gameDisplayActive) ShowGameTab(false);
}

void GameUI::SetShowHideDataDisplay(bool isShow) {
    if (canvasDataDisplay != nullptr) canvasDataDisplay->active = isShow;
}

void GameUI::SetGameTitle(const std::string& title) {
    if (gameTitle != nullptr) gameTitle->text = title;
}

// Needs scrollRect, which the callers test. The row is owned by rows_ and the returned pointer
// stays good while rows_ grows, since only the unique_ptr moves. Names count from 1 and the index
// from 0: the first row is LogRow1 with index 0.
TurnReportDisplay* GameUI::NewRow() {
    const float initial = chessGameDataManager != nullptr
                              ? static_cast<float>(chessGameDataManager->chessGameData.initialTime)
                              : 0.0f;
    auto row = std::make_unique<TurnReportDisplay>(
        *scrollRect->content, std::string("LogRow") + std::to_string(rows_.size() + 1),
        scrollRect->size.x - 20.0f, initial, rows_.size());
    TurnReportDisplay* raw = row.get();
    rows_.push_back(std::move(row));
    return raw;
}

// Batches can be nested, and only the outermost one holds the layout. With two of them the count
// goes from 0 to 1, which sets the hold, and then to 2, which does nothing more.
GameUI::LogBatch::LogBatch(GameUI& ui) : ui_(ui) {
    if (ui_.logBatches_++ == 0 && ui_.movesViewer != nullptr) ui_.movesViewer->holdLayout = true;
}

GameUI::LogBatch::~LogBatch() {
    // The count goes down before the refresh because RefreshLog does nothing while it is above 0.
    // An inner batch returns here, so a long list of moves is laid out once, at the end of the
    // outermost.
    if (--ui_.logBatches_ > 0) return;
    if (ui_.movesViewer != nullptr) {
        ui_.movesViewer->holdLayout = false;
        ui_.movesViewer->Refresh();
    }
    ui_.RefreshLog();
}

void GameUI::RefreshLog() {
    if (scrollRect == nullptr || logBatches_ > 0) return;
    // The layout is brought up to date first, so that scrolling to the end takes in the row just
    // added.
    platform::Node::UpdateLayout(*scrollRect);
    scrollRect->ScrollToEnd();
}

// A row takes White's move and then Black's, and currentItem tells which half is next. Null means
// the move opens a new row; otherwise it fills the second half, the row moves to items as
// complete, and currentItem is null again. So rows_ holds all the rows, while items holds the full
// ones.
void GameUI::LogMove(int turnNumber, const std::string& move, float time) {
    if (blackMovesFirst) {
        // When Black begins, the first row gets "..." for White so that Black's move lands in the
        // second half. If Black's first move comes as turn 1, it completes row 1; White's reply,
        // also given as turn 1, finds no open row and is raised to 2; Black's next move, given as
        // turn 2, fills that row unchanged.
        if (rows_.empty() && (movesViewer == nullptr || movesViewer->Entries().empty())) {
            if (scrollRect != nullptr) {
                currentItem = NewRow();
                currentItem->SetTrunNumber(turnNumber);
                currentItem->SetMove(true, "...");
            }
            if (movesViewer != nullptr) movesViewer->UpdateMove(turnNumber, "...", true);
        } else if (scrollRect != nullptr && currentItem == nullptr) {
            // The rows count from Black's move, so a White move opens the next one.
            ++turnNumber;
        }
    }
    if (scrollRect != nullptr) {
        if (currentItem == nullptr) {
            currentItem = NewRow();
            currentItem->SetTrunNumber(turnNumber);
            currentItem->SetMove(true, move);
            currentItem->SetTime(true, time);
        } else {
            currentItem->SetTrunNumber(turnNumber);
            currentItem->SetMove(false, move);
            currentItem->SetTime(false, time);
            items.push_back(currentItem);
            currentItem = nullptr;
        }
    }
    if (movesViewer != nullptr)
        movesViewer->UpdateMove(turnNumber, move, board == nullptr || board->whiteHumman);
    // A result already in the game data means that this move ended the game, so the buttons are
    // turned off. Otherwise hint and undo come back, which a paid hint had turned off.
    if (chessGameDataManager != nullptr &&
        !chessGameDataManager->chessGameData.gameResultCode.empty()) {
        SetEndGame();
    } else {
        SetHintInteractable(true);
        SetUndoInteractable();
    }
    RefreshLog();
}

void GameUI::LogResult(const std::string& result) {
    if (scrollRect != nullptr) {
        // The result line is added to the scroll content but not to rows_, so it does not shift
        // LoggedMoveText and UnLogTurn does not count it as a row.
        auto* line = scrollRect->content->Add<platform::Text>("LogResult", result, 26.0f);
        line->size = {scrollRect->size.x - 20.0f, TurnReportDisplay::ROW_HEIGHT};
        line->pivot = {0.0f, 0.5f};
        line->style = platform::FontStyle::Bold;
    }
    if (movesViewer != nullptr) movesViewer->ShowResult(result);
    RefreshLog();
}

platform::Text* GameUI::LoggedMoveText(std::size_t plyIndex) const {
    // When Black begins, the "..." takes the first half, so the plies move on by one. Ply 0 is
    // then slot 1, the Black half of row 0, and ply 1 is slot 2, the White half of row 1. When
    // White begins, ply 3 is slot 3, the Black half of row 1. A ply past the last row gives null.
    const std::size_t slot = plyIndex + (blackMovesFirst ? 1 : 0);
    if (slot / 2 >= rows_.size()) return nullptr;
    const TurnReportDisplay& row = *rows_[slot / 2];
    return slot % 2 == 0 ? row.moveWhiteText : row.moveBalckText;
}

// Call it after the board has taken the moves back, because the undo button is set from the number
// of moves still in the position.
void GameUI::UnLogTurn(bool isTwoStep) {
    SetUndoInteractable();
    if (movesViewer != nullptr) movesViewer->RemoveMove(isTwoStep);
    // Each round removes one half-move. With rows 1 to 5 full, a two-step undo first clears
    // Black's half of row 5, which opens the row again, and then removes the row with White's
    // move. If row 5 holds only White's move, that row goes and row 4 loses Black's. An empty log
    // is left alone. When Black began, undoing the first move leaves the "..." row open for the
    // next one.
    int remove = isTwoStep ? 2 : 1;
    while (remove-- > 0) {
        if (currentItem != nullptr) {
            // The open row held only white's move: it goes.
            currentItem->Destroy();
            // The open row is the newest, so the last entry of rows_ is the one currentItem points
            // to. Removing it frees the row, and the pointer has to be cleared with it.
            rows_.pop_back();
            currentItem = nullptr;
        } else if (!items.empty()) {
            // A full row loses black's move and is open again.
            currentItem = items.back();
            items.pop_back();
            currentItem->moveBalckText->text.clear();
            currentItem->timeBlackText->text.clear();
            currentItem->blackTimeImageRectTransform->size.x = 0.0f;
        }
    }
    RefreshLog();
}

void GameUI::SetEndGame() {
    SetNextPuzzleInteractable(true);
    SetUndoInteractable(false);
    SetHintInteractable(false);
    SetSurrenderInteractable(false);
}

void GameUI::SetHintInteractable(bool interactable) { SetUsable(btnHint, interactable); }

void GameUI::SetUndoInteractable(bool interactable) { SetUsable(btnUndo, interactable); }

void GameUI::SetSurrenderInteractable(bool interactable) { SetUsable(btnSurrender, interactable); }

void GameUI::SetNextPuzzleInteractable(bool interactable) { SetUsable(btnNext, interactable); }

// Against the computer an undo takes back two moves, so a single move, such as the computer's
// opening one, is not enough. Between two players one move will do.
void GameUI::SetUndoInteractable() {
    if (engineManager == nullptr || board == nullptr) return;
    const size_t moves = engineManager->chessEngine->centralPosition.moves.size();
    SetUndoInteractable(board->hvh ? moves >= 1 : moves > 1);
}

// Gems are taken only when a move was really taken back. Against the computer it has to be the
// player's turn: the last two moves are then the player's and the computer's answer, and both go.
void GameUI::OnUndo() {
    if (!HasGems(UNDO_PRICE)) return;
    ChessGameData& data = chessGameDataManager->chessGameData;
    const size_t moves = engineManager->chessEngine->centralPosition.moves.size();
    if (!board->hvh) {
        if (board->whiteHumman != board->whiteToMove) {
            Toast("You can only use the undo action on your own turn.");
            return;
        }
        if (moves > 1) {
            ++data.unmakesMade;
            // The board goes first, since UnLogTurn reads the shortened move list to set the undo
            // button.
            board->TakeBack(true);
            UnLogTurn(true);
            GemsManager::Instance().GiveGems(-UNDO_PRICE);
            SetHintInteractable(true);
        }
        return;
    }
    if (moves >= 1) {
        ++data.unmakesMade;
        board->TakeBack(false);
        UnLogTurn(false);
        GemsManager::Instance().GiveGems(-UNDO_PRICE);
    }
}

void GameUI::OnHint() {
    if (!HasGems(HINT_PRICE)) return;
    if (!board->hvh && board->whiteHumman != board->whiteToMove) {
        Toast("You can only use the hint action on your own turn.");
        return;
    }
    if (scriptedHint) {
        // Paid only when there is a move to show.
        const std::string move = scriptedHint();
        if (move.empty()) return;
        GemsManager::Instance().GiveGems(-HINT_PRICE);
        SetHintInteractable(false);
        // The scripted move is passed on in the form of an engine's answer: e2e4 becomes "bestmove
        // e2e4".
        engineManager->GetHint("bestmove " + move);
        return;
    }
    // Paid only when the hint can come.
    if (!engineManager->GetHint()) {
        Toast("Hints need the chess engine, which could not be started on this device.");
        return;
    }
    GemsManager::Instance().GiveGems(-HINT_PRICE);
    // Both stay off until the next logged move turns them on again, so the same position is not
    // paid for twice.
    SetHintInteractable(false);
    SetUndoInteractable(false);
}

void GameUI::OnNextPuzzle() {
    SetNextPuzzleInteractable(false);
    if (chessGameDataManager != nullptr) chessGameDataManager->ClearDataForNewGame();
    // The screen again, which shows the next one.
    Leave(app.CurrentSceneName(), FADE_SPEED_FAST);
}

void GameUI::OnSurrender() {
    // A game that is over cannot be given up again (nor archived twice).
    if (IsGameOver()) return;
    engineManager->SurrenderHuman();
}

// The return value steers the polling: true looks again, and false ends it. The steps below
// therefore run once, in the first look that finds a result code.
bool GameUI::WatchGameState() {
    if (chessGameDataManager == nullptr) return false;
    ChessGameData& data = chessGameDataManager->chessGameData;
    if (data.gameResultCode.empty()) return true;
    LogResult(data.gameResult);
    if (takeBackButton != nullptr) takeBackButton->active = false;
    if (startNewGame != nullptr) startNewGame->active = true;
    SetUsable(reviewButton, true);
    SetUsable(surrenerButton, false);
    SetUsable(saveButton, false);
    data.saved = false;
    return false;
}

// Either sign is enough, the result code in the game data or the state of the position, so the
// game counts as over even while just one of them is set.
bool GameUI::IsGameOver() const {
    if (chessGameDataManager != nullptr &&
        !chessGameDataManager->chessGameData.gameResultCode.empty()) {
        return true;
    }
    return engineManager != nullptr &&
           engineManager->chessEngine->centralPosition.gameState != Position::GameState::OnGoing;
}

// leaving_ is set at the first accepted call, so a second tap during the fade cannot start another
// change of screen. A screen that is not available returns before the flag is set, and the player
// can still leave another way.
void GameUI::Leave(const std::string& scene, float speed) {
    if (leaving_ || !ScreenAvailable(app, scene)) return;
    leaving_ = true;
    app.routines.StopSceneRoutines();
    GoToScreen(app, scene, speed);
}

// A profile has one slot for games against the computer and one for two players: the user name
// "player" gives "player-1" and "player-2". The name is compared with gameTitle elsewhere, so
// changing its form would cut off games already saved under it.
std::string GameUI::ResumeSlotName() const {
    const bool twoPlayers = board != nullptr && board->hvh;
    return currentPlayerRecord.userName + (twoPlayers ? "-2" : "-1");
}

void GameUI::DeleteResumeSlot() {
    const std::string slot = ResumeSlotName();
    // Only the game's own slot: a game of another title leaves the profile's slot alone.
    if (chessGameDataManager == nullptr || chessGameDataManager->chessGameData.gameTitle != slot)
        return;
    const std::int32_t id = currentPlayerRecord.playerID;
    TryWriting("deleting the resume slot",
               [&](PlayerDbWriter& writer) { writer.DeleteFromSavedGames(slot, id); });
    // The time of the interrupted turn is stored apart from the saved row, by StorePausedTurn in
    // WriteSavedGame, so it has to be cleared separately.
    ClearPausedTurn(id, slot);
}

void GameUI::OnPlayAgain() {
    // Must come before the data is cleared, because it compares the title in the game data with
    // the slot's name.
    DeleteResumeSlot();
    chessGameDataManager->ClearDataForNewGame();
    Leave(SceneNames::GAME_SCENE, FADE_SPEED_FAST);
}

void GameUI::OnStartNewGame() {
    // A game of the menu's two kinds goes on with that kind's setup popup.
    if (board != nullptr && chessGameDataManager->chessGameData.gameTitle == ResumeSlotName())
        NewGameRequest::Instance().playType = board->hvh ? 1 : 0;
    // Cleared only after the title has been compared above; the request for the setup popup is
    // kept outside the game data.
    chessGameDataManager->ClearData();
    Leave(SceneNames::MENU, FADE_SPEED);
}

// Stores and deletes nothing, so a saved game in the database stays as it is.
void GameUI::OnExit() { Leave(SceneNames::MENU, FADE_SPEED); }

void GameUI::OnReviewGame() {
    // The moves and the result are put into the shared game data before leaving, while the
    // position they come from still exists.
    PrepareReviewOfPlayedGame(chessGameDataManager->chessGameData,
                              engineManager->chessEngine->centralPosition);
    Leave(SceneNames::GAME_REVIEW_SCENE, FADE_SPEED);
}

void GameUI::OnSaveGame(bool isSavedGames) {
    // A finished game is already in the history; saving it would make it resumable again.
    if (IsGameOver()) {
        Toast("The game is over. It is kept in the game history.");
        return;
    }
    // Both sides are the player's in a two-player game.
    if (!board->hvh && board->whiteHumman != board->whiteToMove) {
        Toast("You can only use the save action on your own turn.");
        return;
    }
    // The flag is kept for callers; a save always goes to the saved games (a finished game of
    // the same title is not a saved row to update).
    static_cast<void>(isSavedGames);
    if (!WriteSavedGame()) {
        // Nothing was stored: stay in the game so nothing is lost.
        Toast("The game could not be saved.");
        return;
    }
    Leave(SceneNames::MENU, FADE_SPEED);
}

// Returns true only when both the name check and the write worked; on failure data.saved and the
// stored turn time are left alone. The answer in taken has three cases: empty means the check
// failed and nothing is written, true updates the row of that title, and false adds a new one.
bool GameUI::WriteSavedGame(bool keepRunningTurn) {
    ChessGameData& data = chessGameDataManager->chessGameData;
    const Position& central = engineManager->chessEngine->centralPosition;
    const PlayerDb::SavedGameRecord record =
        BuildSavedGameRecord(data, central, currentPlayerRecord.playerID, board->whiteHumman);
    // Which row to write is read first: a name check that fails is a save that fails.
    const std::optional<bool> taken = IsSavedGameNameTaken(data.gameTitle);
    const bool ok = taken && TryWriting("saving the game", [&](PlayerDbWriter& writer) {
                        if (*taken)
                            writer.UpdateSavedGames(record, data.gameTitle, record.playerID);
                        else
                            writer.WriteToSavedGames(record);
                    });
    if (!ok) return false;
    data.saved = true;
    // The time already used in the running turn is kept only on request, as when the app is
    // paused. Without the request, or in a game without a clock, 0 is stored.
    const float used = keepRunningTurn && central.clock ? central.clock->RunningTurnTime() : 0.0f;
    StorePausedTurn(record, used);
    return true;
}

// Moves a game from the saved games to the history. The first call finds archivedGameID at 0, adds
// a row and remembers its ID in the game data; a later call for the same game finds the ID and
// rewrites that row.
bool GameUI::ArchiveGame() {
    ChessGameData& data = chessGameDataManager->chessGameData;
    const PlayerDb::GameRecord record =
        BuildGameRecord(data, engineManager->chessEngine->centralPosition,
                        currentPlayerRecord.playerID, board->whiteHumman);
    const bool ok = TryWriting("archiving the game", [&](PlayerDbWriter& writer) {
        // A game is archived once; saving it again rewrites that row only.
        if (data.archivedGameID != 0)
            writer.UpdateGameRecord(data.archivedGameID, record);
        else
            data.archivedGameID = writer.WriteToGamesRecords(record);
        // The saved row is deleted after the history row has been written, under the same title
        // and player it was saved with.
        writer.DeleteFromSavedGames(data.gameTitle, record.playerID);
    });
    if (ok) {
        data.saved = true;
        ClearPausedTurn(record.playerID, data.gameTitle);
    }
    return ok;
}

bool GameUI::DeleteSaveGame() {
    const bool archived = ArchiveGame();
    DeleteResumeSlot();
    return archived;
}

void GameUI::ArchiveFinishedGame() {
    // A call that comes before there is a result leaves the flag unset, so a later one can still
    // archive the game. After that, further calls do nothing.
    if (finishedArchived_ || chessGameDataManager == nullptr ||
        chessGameDataManager->chessGameData.gameResultCode.empty()) {
        return;
    }
    finishedArchived_ = true;
    if (!DeleteSaveGame()) app.popups().ShowToast("The game could not be added to the history.");
}

// An empty answer means that the titles could not be read, which is not the same as a free name:
// WriteSavedGame then writes nothing, where false would make it add a row.
std::optional<bool> GameUI::IsSavedGameNameTaken(const std::string& gameName) {
    bool taken = false;
    if (!TryReading("reading saved game titles", [&](PlayerDbReader& reader) {
            taken = reader.IsSavedGameNameTaken(gameName, currentPlayerRecord.playerID);
        }))
        return std::nullopt;
    return taken;
}

void GameUI::OnCopyFen() {
    app.device.CopyToClipboard(engineManager->chessEngine->centralPosition.GetFEN());
    app.popups().ShowToast("Copied FEN to clipboard");
}

void GameUI::OnCopyPgn() {
    // Works on a copy, because the game may still be going on and the shared data should not be
    // filled in for a review. OnReviewGame passes the shared data itself.
    ChessGameData soFar =
        chessGameDataManager != nullptr ? chessGameDataManager->chessGameData : ChessGameData{};
    PrepareReviewOfPlayedGame(soFar, engineManager->chessEngine->centralPosition);
    CopyPgn(app, soFar);
}

void GameUI::OnRewardVideo() { AdsManager::Of(app).ShowRewardVideoAds(); }

void GameUI::LogTurnPuzzle(const std::string& turn, const std::string& quest) {
    if (puzzleTurn != nullptr) puzzleTurn->text = turn;
    if (puzzleQuest != nullptr) puzzleQuest->text = quest;
}

void GameUI::OnSharePuzzle() {
    // A moment first, so the tap's own feedback is not in the picture.
    app.routines.After(this, 0.5f, platform::TimeKind::Real, [this] {
        const std::filesystem::path file = GetAppFolders().cache / "shared img.png";
        std::error_code error;
        // The error code keeps this call from throwing. A folder that could not be made shows up
        // as a failed write of the picture below.
        std::filesystem::create_directories(file.parent_path(), error);
        SDL_Surface* picture = app.CaptureScreen();
        const bool ok = picture != nullptr && platform::SaveSurfacePng(picture, file);
        // The captured surface belongs to this routine and is freed whether or not the file was
        // written.
        if (picture != nullptr) SDL_FreeSurface(picture);
        if (!ok) {
            DevLog("Share: the screen picture could not be written to " + file.string());
            return;
        }
        app.device.Share(file, "Chess", "Help me solve this puzzle",
                         [](const std::string& result) { DevLog("Share result: " + result); });
    });
}

}  // namespace chess
