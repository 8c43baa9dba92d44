#pragma once

namespace chess {

// "New game" on a finished game's result: the kind of game whose setup popup the main menu
// opens when it starts (0 against the computer, 1 against a friend, -1 none). Taken once.
struct NewGameRequest {
    static NewGameRequest& Instance() {
        static NewGameRequest request;
        return request;
    }
    int Take() {
        const int type = playType;
        playType = -1;
        return type;
    }
    int playType = -1;
};

}  // namespace chess
