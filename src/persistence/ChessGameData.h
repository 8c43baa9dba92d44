#pragma once

#include <cstdint>
#include <string>

namespace chess {

// The description of a game carried from the screen that sets it up to the game, puzzle or
// review screen that plays it. Texts use the encodings of GameRecordEncoding.h.
struct ChessGameData {
    bool loadGame = false;  // the game screen sets up a game from this record
    bool newGame = false;   // start from the initial position; else replay moves and timeUsage
    bool saved = false;     // the current state of the game is stored
    std::int32_t gameID = 0;
    // The profile the game belongs to; 0: the first profile (the tabbed menu's games).
    std::int32_t playerID = 0;
    // The finished-games row of this game once it has been archived (0 before).
    std::int32_t archivedGameID = 0;
    std::string AiStrength;
    std::string moves;
    bool isHumanWhite = false;
    bool isHumanVsHuman = false;
    std::string timeUsage;
    // Milliseconds the side to move had already used on its turn when the game was put away.
    float runningTurnUsed = 0.0f;
    float timeLeft = 0.0f;           // seconds
    std::int32_t initialTime = 0;    // seconds per side
    std::int32_t timeIncrement = 0;  // seconds per move
    std::int32_t unmakesLimit = 0;
    std::int32_t unmakesMade = 0;
    std::string startDate;
    std::string endDate;
    std::string gameTitle;
    std::string gameResult;      // "1-0", "0-1", "1/2-1/2" once the game has ended
    std::string gameResultCode;  // the name of the game-ending state
};

}  // namespace chess
