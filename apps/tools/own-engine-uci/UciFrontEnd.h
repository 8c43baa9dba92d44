#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "opponent/ChessEngine.h"

namespace chess {

// Turns UCI text into calls on the own engine and its results into UCI text: uci, isready,
// ucinewgame, position (startpos or fen, then moves), go (movetime, depth, nodes, infinite, or
// the clock fields), stop, quit. A search runs on a thread of its own and prints one info line per
// completed iteration, then bestmove.
class UciFrontEnd {
public:
    // Every output line (without its line break) goes to output, one call per line, possibly
    // from the search thread.
    explicit UciFrontEnd(std::function<void(const std::string&)> output);
    ~UciFrontEnd();
    UciFrontEnd(const UciFrontEnd&) = delete;
    UciFrontEnd& operator=(const UciFrontEnd&) = delete;

    // Handles one command line; false after quit.
    bool Handle(std::string_view line);
    // Waits for a running search to finish.
    void WaitForSearch();
    // Handles the lines of input until quit or its end; at the end a running search stops and
    // reports its move, as after quit.
    void Run(std::istream& input);

private:
    void Write(const std::string& line);
    void SetPosition(std::string_view arguments);
    void Go(std::string_view arguments);
    void StopSearch();
    void ReportIteration(const ChessEngine& engine);
    std::uint16_t LegalOr(std::uint16_t move);

    std::function<void(const std::string&)> output_;
    std::mutex outputMutex_;
    std::unique_ptr<ChessEngine> engine_;
    std::thread search_;
    // The deadline of a timed search, withdrawn when the search ends early.
    std::mutex deadlineMutex_;
    std::condition_variable deadlineChanged_;
    bool searchDone_ = true;
    std::atomic<bool> searchFinished_{true};
    std::thread deadline_;
    std::int64_t firstClockTime_ = 0;  // milliseconds; the game's initial time as first seen
};

}  // namespace chess
