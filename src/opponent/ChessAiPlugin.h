#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace chess {

// The native engine library could not be loaded, or lacks one of its entry points.
class ChessAiPluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The engine output collected for the running search; each text absent until received.
struct AiResults {
    std::optional<std::string> aiSearchResultMovesStr;
    std::optional<std::string> aiSearchResultScoresStr;
    std::optional<std::string> aiBestMoveStr;
    // The last search report of the first line of play ("info depth ... pv ...").
    std::optional<std::string> aiLastInfoStr;
};

using ResultDelegate = std::function<void(const std::string& strResult)>;

// A multicast event that may be subscribed to and left while the engine's thread raises it (the
// list is locked; a raise calls the handlers of a copy, outside that lock). Once Unsubscribe
// returns on another thread the handler is not running and will not run again; a handler may
// unsubscribe itself.
class ResultEventSource {
public:
    using Token = std::uint64_t;
    Token Subscribe(ResultDelegate handler);
    void Unsubscribe(Token token);
    bool HasSubscribers() const;
    void Raise(const std::string& strResult) const;
    void Clear();

private:
    struct Entry {
        Token token;
        ResultDelegate handler;
        mutable std::recursive_mutex running;  // held while the handler runs
        bool removed = false;                  // guarded by running
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    List Subscribers() const;

    mutable std::mutex mutex_;
    List subscribers_;     // guarded by mutex_
    Token nextToken_ = 1;  // guarded by mutex_
};

// The bridge to the native UCI engine "android-ai": loads it by name, sends the command texts,
// collects its output and raises ResultEvent when a search result is complete. All state is
// static: one engine per process, shared by every object.
class ChessAiPlugin {
public:
    static constexpr const char* PLUGIN_NAME = "android-ai";

    static std::atomic<bool> isInitialized;
    static ResultEventSource ResultEvent;
    // A copy of the texts collected for the running search.
    static AiResults GetResults();

    // Each of these throws ChessAiPluginError when the library or an entry point is missing.
    // The new-game commands, ending with the skill level.
    void NewGame(const std::string& multiPV, const std::string& skill);
    void SetSkillLevel(const std::string& skill);
    // The skill level last sent to the engine ("" before any).
    static std::string SkillLevelSent();
    void SetPosition(const std::string& FEN);
    void GoDepth(const std::string& depth);
    // The same with a node budget ("go nodes N"), for searches that must take a steady time.
    void GoNodes(const std::string& nodes);
    void Stop();
    void SetContempt(const std::string& contempt);
    void SetPonder(const std::string& ponder);
    void SetMultiPV(const std::string& multiPV);
    void SetSlowMover(const std::string& slowMoverAmt);
    void SetHash(const std::string& hash);
    void SetThreads(const std::string& threads);
    void Shutdown();

    // The engine's output callback: one text per call, on the engine's thread.
    static void HostOutCallback(const char* str);

    // The Skill Level Maximum Error and Probability values derived from a skill text.
    static int SkillMaxError(const std::string& skill);
    static int SkillProbability(const std::string& skill);

    // Where the library is looked for first; by default the folder of the running executable,
    // then the system's library path. Tests point it at a stand-in library.
    static void SetLibraryPath(const std::string& path);
    // Tests only: shuts the engine down, forgets the loaded library, results and subscribers.
    static void ResetForTesting();

private:
    static void Send(const std::string& command);
    // Clears the collected texts and starts a search with the given limit.
    static void Go(const std::string& limit);
    // Marks every search still waiting for its answer as unwanted.
    static void DiscardPendingSearches();
};

}  // namespace chess
