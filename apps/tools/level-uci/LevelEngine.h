#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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
// The move is chosen on a thread of its own, so "isready" is answered at once and "stop" ends
// the choice at once with a legal move; "go infinite" and "go ponder" hold their bestmove until
// "stop" (or "ponderhit").
class LevelEngine {
public:
    // Every output line (without its line break) goes to output, possibly from the search
    // thread, one line at a time.
    LevelEngine(const StrengthLevel& level, std::function<void(const std::string&)> output);
    ~LevelEngine();
    LevelEngine(const LevelEngine&) = delete;
    LevelEngine& operator=(const LevelEngine&) = delete;

    // Handles one command line; false after quit.
    bool Handle(std::string_view line);
    // Waits until a search that ends by itself has answered.
    void WaitForSearch();
    // The move for the current position, chosen on the caller's thread (0 when there is none or
    // the native engine is missing).
    std::uint16_t ChooseMove();

    Position position;

private:
    void Write(const std::string& line);
    void Go(bool hold);
    // Ends a running search, which answers before this returns.
    void StopSearch();
    std::uint16_t OwnEngineMove();
    std::uint16_t NativeEngineMove();
    // What a native search cut short plays: its best line so far, else the first legal move.
    std::uint16_t NativeMoveSoFar();
    void NewNativeGame();

    const StrengthLevel& level_;
    std::function<void(const std::string&)> output_;
    std::mutex outputMutex_;
    platform::Random random_{0};
    std::unique_ptr<ChessEngine> engine_;
    ChessAiPlugin plugin_;
    ChessAiService service_{plugin_};
    bool nativeReady_ = false;
    ResultEventSource::Token resultToken_ = 0;
    std::thread search_;
    // Guards the three below; changed_ is signalled when any of them changes.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> result_;  // the native engine's answer
    bool stopRequested_ = false;
    bool hold_ = false;  // an infinite or pondering search keeps its answer until released
};

// The level of the command line's "--level N": exactly one digit 0..4, else nothing.
std::optional<int> ParseLevelArgument(std::string_view text);

}  // namespace chess
