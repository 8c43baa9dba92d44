#pragma once

#include <memory>
#include <string>

#include "persistence/PlayerDb.h"
#include "platform/App.h"
#include "platform/Widgets.h"
#include "rules/GameOutcome.h"

namespace chess {

class Board;
class GamePlayBack;

// A random archived game playing itself, one move a second, on a board of its own: a quiet
// picture behind a screen's buttons. The players' names stand above the board and the result
// below it once the last move is shown. Does nothing when there is no archived game.
class GameAutoPlayBack {
public:
    static constexpr float STEP_SECONDS = 1.0f;

    // Builds the board under parent (centred at its origin, `square` canvas units a square).
    // With useUserIDConstraint the game is one of the profile stored under "username", else of
    // any profile.
    GameAutoPlayBack(platform::App& app, platform::Node& parent, float square,
                     bool useUserIDConstraint);
    ~GameAutoPlayBack();

    // Starts the playback (the screen's start).
    void Start();
    bool HasGame() const { return gameRecord.isValid; }

    bool useUserIDConstraint;
    PlayerDb::GameRecord gameRecord;
    std::string playersName;
    std::unique_ptr<Board> board;
    std::unique_ptr<GamePlayBack> playBack;
    platform::Text* namesText = nullptr;
    platform::Text* resultText = nullptr;

private:
    void ReadGame();
    bool Step();
    void ShowResult();

    platform::App& app_;
    GameOutcome outcome_;
};

}  // namespace chess
