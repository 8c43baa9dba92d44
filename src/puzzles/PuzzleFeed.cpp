/*
 * Fetches a puzzle batch over HTTP, checks it and hands it to PuzzleProgress for storage.
 * GetPuzzles sends the request, ProcessResult judges the answer, and Failed either calls
 * GetPuzzles once more or ends the busy state. The busy flag blocks overlapping downloads, so each
 * way out of ProcessResult must lead to its being cleared or to a second try.
 */
#include "puzzles/PuzzleFeed.h"

#include <nlohmann/json.hpp>

#include "puzzles/PuzzleBatch.h"
#include "puzzles/PuzzleProgress.h"
#include "rules/DevLog.h"

namespace chess {

PuzzleFeed::PuzzleFeed(platform::App& app, const AppConfig& config) : app_(app), config_(config) {}

// The response callback captures this, so requests still running must be stopped before the object
// goes.
PuzzleFeed::~PuzzleFeed() { app_.http.StopAll(this); }

void PuzzleFeed::SetBusy(bool busy) {
    busy_ = busy;
    if (onBusyChanged) onBusyChanged(busy);
}

void PuzzleFeed::GetPuzzles() {
    if (busy_) return;
    if (config_.puzzleKey.Empty()) {
        DevLog("No puzzle service key configured; no puzzles are downloaded");
        return;
    }
    SetBusy(true);
    platform::HttpRequest request;
    request.url = config_.puzzleEndpoint;
    request.headers = {{"x-rapidapi-host", config_.puzzleHost},
                       {"x-rapidapi-key", std::string(config_.puzzleKey.Reveal())}};
    app_.http.Get(this, std::move(request),
                  [this](const platform::HttpResponse& response) { ProcessResult(response); });
}

bool PuzzleFeed::ValidateJSON(std::string_view s) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(s);
        return !parsed.is_discarded();
    } catch (const nlohmann::json::parse_error& error) {
        // The reader's own message quotes the text; the offset is enough to find the fault.
        DevLog("Puzzle download is not JSON (syntax error near byte " + std::to_string(error.byte) +
               ")");
        return false;
    }
}

void PuzzleFeed::Failed() {
    if (tryToGetPuzzleCounter == 0) {
        tryToGetPuzzleCounter = 1;
        // The flag has to be cleared first, or GetPuzzles would return at once and the second try
        // would not start. It is set directly, not through SetBusy, so that onBusyChanged does not
        // report false.
        busy_ = false;  // the indicator stays while the second try runs
        GetPuzzles();
        return;
    }
    SetBusy(false);
}

void PuzzleFeed::ProcessResult(const platform::HttpResponse& http) {
    if (!http.success) {
        DevLog("error: " + http.error);
        Failed();
        return;
    }
    DevLog("Puzzle download: " + std::to_string(http.body.size()) + " bytes");
    // A body too large to store is not even parsed.
    std::string why = PuzzleProgress::WhyTooLarge(http.body.size(), 0);
    // An empty reason means no objection so far. The size was tested with a count of 0 because the
    // number of puzzles is known only after reading; the limits are then tested again with the
    // real count.
    if (why.empty()) {
        if (!ValidateJSON(http.body)) {
            Failed();
            return;
        }
        const auto batch = ReadPuzzleBatch(http.body, &why);
        if (batch) why = PuzzleProgress::WhyTooLarge(http.body.size(), batch->size());
    }
    if (!why.empty()) {
        DevLog("Puzzle download is not a usable batch: " + why);
        Failed();
        return;
    }
    // A batch that is not stored here is not downloaded again: the busy state ends and onStored
    // stays silent.
    const bool stored = PuzzleProgress::StoreDownloaded(http.body);
    SetBusy(false);
    if (stored && onStored) onStored();
}

const AppConfig& PuzzleServiceConfig(platform::App& app) {
    if (const AppConfig* kept = app.Find<AppConfig>()) return *kept;
    return GetAppConfig();
}

}  // namespace chess
