#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "persistence/AppConfig.h"
#include "platform/App.h"

namespace chess {

// Downloads puzzle batches from the puzzle service for the main menu and stores them by the
// feed's rules. One download at a time; a failed one (no answer, an error status, a body that
// is not a usable batch) is retried once per menu visit. A download that completes after the
// feed is gone stores nothing and calls nobody.
//
// The service key goes into the request header and nowhere else: not into the log, the screen
// or any file.
class PuzzleFeed {
public:
    PuzzleFeed(platform::App& app, const AppConfig& config);
    ~PuzzleFeed();
    PuzzleFeed(const PuzzleFeed&) = delete;
    PuzzleFeed& operator=(const PuzzleFeed&) = delete;

    // Starts a download unless one is running (or no key is configured).
    void GetPuzzles();
    void ProcessResult(const platform::HttpResponse& http);
    // True when the text parses as JSON of any shape; the parse error goes to the log.
    static bool ValidateJSON(std::string_view s);
    bool Busy() const { return busy_; }

    // 0 when the menu starts, 1 after its first failed download.
    int tryToGetPuzzleCounter = 0;
    // The busy indicator: shown while a download runs.
    std::function<void(bool busy)> onBusyChanged;
    // A batch was stored.
    std::function<void()> onStored;

private:
    void SetBusy(bool busy);
    // A failed download: one more try on this visit, else give up until the next.
    void Failed();

    platform::App& app_;
    const AppConfig config_;
    bool busy_ = false;
};

// The configuration the puzzle feed uses: the one kept by the app (tests keep their own), else
// the run's configuration.
const AppConfig& PuzzleServiceConfig(platform::App& app);

}  // namespace chess
