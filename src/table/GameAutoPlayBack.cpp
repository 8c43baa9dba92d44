/*
 * Plays a random archived game on a small board of its own. The constructor reads the game and
 * builds the board and texts; Start creates the playback and a timer, whose Step plays one move at
 * a time and finally brings up the result. Each stage depends on gameRecord.isValid: without a
 * game the parent node is hidden and no timer is started.
 */
#include "table/GameAutoPlayBack.h"

#include "opponent/StrengthTable.h"
#include "persistence/DatabaseWork.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "table/Board.h"
#include "table/DatabaseNotice.h"
#include "table/GamePlayBack.h"

namespace chess {

using namespace platform;

GameAutoPlayBack::GameAutoPlayBack(App& app, Node& parent, float square, bool constrained)
    : useUserIDConstraint(constrained), app_(app) {
    // Must come first: the record decides below which side is at the bottom and whether the parent
    // is shown.
    ReadGame();
    auto* boardNode = parent.Add<Node>("AutoPlayBoard");
    // The negative y scale turns the board upright, as canvas y grows downwards while the ranks
    // count upwards.
    boardNode->scale = {square, -square};
    Board::Settings settings;
    settings.useClock = false;
    settings.playsTurns = false;
    settings.autoPremutateBoard = false;
    board = std::make_unique<Board>(app, *boardNode, settings);
    board->coordinatesOn = false;
    // The side the human played is put at the bottom; without a record White is.
    const bool humanWhite = !gameRecord.isValid || ReadFlag(gameRecord.isHumanWhite);
    board->whiteBottom = humanWhite;
    board->whiteHumman = humanWhite;
    namesText = parent.Add<Text>("AutoPlayNames", "", 34.0f, palette::TEXT_SECONDARY);
    // With squares of 50 the board reaches from -200 to 200, the names sit at -240 and the result
    // at 244.
    namesText->position = {0.0f, -4.0f * square - 40.0f};
    resultText = parent.Add<Text>("AutoPlayResult", "", 40.0f, palette::TEXT);
    resultText->style = FontStyle::Bold;
    resultText->position = {0.0f, 4.0f * square + 44.0f};
    // Hides everything under parent, not just the nodes added here.
    parent.active = gameRecord.isValid;
}

GameAutoPlayBack::~GameAutoPlayBack() { app_.routines.StopAll(this); }

void GameAutoPlayBack::ReadGame() {
    const bool read = TryReading("reading a game to play back", [this](PlayerDbReader& reader) {
        if (useUserIDConstraint) {
            // An unknown user name leaves gameRecord as it was, with no fallback to another
            // profile's game.
            const PlayerDb::PlayerRecord player =
                reader.TryGetPlayersRecord(GetSettingsStore().GetString(StoredKeys::USERNAME));
            if (player.isValid) {
                playersName = player.userName;
                gameRecord = reader.ReadRandomGameRecord(player.playerID);
            }
        } else {
            gameRecord = reader.ReadRandomGameRecord();
            if (gameRecord.isValid)
                playersName = reader.TryGetPlayersRecord(gameRecord.playerID).userName;
        }
    });
    if (!read) {
        // The reading may have failed after the record was filled but before the name was found,
        // so a half-read game is dropped.
        gameRecord = {};
        SayDatabaseUnread(app_);
    }
}

void GameAutoPlayBack::Start() {
    board->SetUp(nullptr, "");
    board->InitBoard();
    if (!gameRecord.isValid) return;
    const TimeControl control = ReadTimeControl(gameRecord.timeControll);
    playBack = std::make_unique<GamePlayBack>(
        gameRecord.moves, gameRecord.timeUsage, control.initialTime, control.timeIncrement,
        gameRecord.AIStrength, *board, nullptr, nullptr, false);
    // Decoded now and kept for Step, which needs the reason, and for ShowResult.
    outcome_ = ReadOutcome(ReadGameResult(gameRecord.gameResult));
    const std::string opponent = ReadFlag(gameRecord.isHumanVsHuman)
                                     ? std::string("Opponent")
                                     : StrengthNameForGame(gameRecord.AIStrength);
    namesText->text = playersName + "  vs  " + opponent;
    app_.routines.Every(this, STEP_SECONDS, TimeKind::Real, [this] { return Step(); });
}

bool GameAutoPlayBack::Step() {
    // The first test covers a game without moves. The second lets the last move and its result
    // share a step: of three moves, the third falls through.
    if (playBack->moveLeft() > 0) {
        playBack->Next();
        if (playBack->moveLeft() > 0) return true;
    }
    // A game lost on time gets one more second before its result, as the flag falls.
    if (outcome_.reason == GameOutcome::Reason::OutOfTime) {
        // Registered under the same owner, so the destructor stops this pending call as well.
        app_.routines.After(this, STEP_SECONDS, TimeKind::Real, [this] { ShowResult(); });
    } else {
        ShowResult();
    }
    return false;
}

void GameAutoPlayBack::ShowResult() {
    // A row whose result cannot be read shows as a draw.
    const std::string winner = outcome_.IsOver() ? std::string(outcome_.WinnerText()) : "Draw";
    const std::string_view code = outcome_.IsOver() ? outcome_.ReasonCode() : "";
    resultText->text = code.empty() ? winner : winner + "  " + std::string(code);
}

}  // namespace chess
