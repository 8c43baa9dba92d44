#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "opponent/ChessAiPlugin.h"
#include "opponent/ChessAiService.h"
#include "opponent/ChessEngine.h"
#include "opponent/StrengthTable.h"
#include "platform/Random.h"
#include "rules/Position.h"

namespace chess {

// One strength of the game as a UCI engine: it answers every "go" with the move the game's
// computer would play at that strength in that position (the own engine with the level's timed
// search, shallower iteration and random moves, or the native engine with the level's skill,
// depth and MultiPV, set up as the game sets it up). Time controls in "go" are ignored, as the
// game ignores the clock when it chooses. Option "Seed" seeds the random choices.
class LevelEngine {
public:
    // Every output line (without its line break) goes to output.
    LevelEngine(const StrengthLevel& level, std::function<void(const std::string&)> output);
    ~LevelEngine();
    LevelEngine(const LevelEngine&) = delete;
    LevelEngine& operator=(const LevelEngine&) = delete;

    // Handles one command line; false after quit.
    bool Handle(std::string_view line);
    // The move for the current position (0 when there is none or the native engine is missing).
    std::uint16_t ChooseMove();

    Position position;

private:
    std::uint16_t OwnEngineMove();
    std::uint16_t NativeEngineMove();
    void NewNativeGame();

    const StrengthLevel& level_;
    std::function<void(const std::string&)> output_;
    platform::Random random_{0};
    std::unique_ptr<ChessEngine> engine_;
    ChessAiService service_;
    bool nativeReady_ = false;
    ResultEventSource::Token resultToken_ = 0;
    std::mutex resultMutex_;
    std::condition_variable resultArrived_;
    std::optional<std::string> result_;
};

}  // namespace chess
