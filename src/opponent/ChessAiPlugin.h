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

// The bridge to the native UCI engine "android-ai" of one app: loads it by name, sends the command
// texts, collects its output and raises ResultEvent when a search result is complete. The app
// keeps one and hands it to the services and runners that drive the engine, so a second app (or
// a test) starts with nothing collected, pending or subscribed. The library itself is one per
// process: the bridge that last started a game receives its output, and a bridge that goes shuts
// the engine down if it still holds it.
class ChessAiPlugin {
public:
    // What the output callback writes and the bridge reads (ChessAiPlugin.cpp).
    struct Output;

private:
    // Shared with the output callback, which may still be running while this bridge goes.
    std::shared_ptr<Output> output_;

public:
    static constexpr const char* PLUGIN_NAME = "android-ai";

    // libraryPath: where the library is looked for first (empty: the folder of the running
    // executable, then the system's library path). Tests point it at a stand-in library.
    explicit ChessAiPlugin(std::string libraryPath = {});
    ~ChessAiPlugin();
    ChessAiPlugin(const ChessAiPlugin&) = delete;
    ChessAiPlugin& operator=(const ChessAiPlugin&) = delete;

    // This bridge has started the engine and still holds it.
    std::atomic<bool> isInitialized{false};
    ResultEventSource& ResultEvent;
    // A copy of the texts collected for the running search.
    AiResults GetResults() const;

    // Each of these throws ChessAiPluginError when the library or an entry point is missing.
    // The new-game commands, ending with the skill level; the first one (or the first after
    // another bridge took the engine) initialises the engine for this bridge.
    void NewGame(const std::string& multiPV, const std::string& skill);
    void SetSkillLevel(const std::string& skill);
    // The skill level last sent to the engine ("" before any).
    std::string SkillLevelSent() const;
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

    // The engine's output callback: one text per call, on the engine's thread; it goes to the
    // bridge that holds the engine.
    static void HostOutCallback(const char* str);

    // The Skill Level Maximum Error and Probability values derived from a skill text.
    static int SkillMaxError(const std::string& skill);
    static int SkillProbability(const std::string& skill);

    // A new place to look for the library; an engine this bridge holds is shut down first.
    void SetLibraryPath(const std::string& path);

private:
    using HostOutDelegate = void (*)(const char*);
    // The loaded library's five entry points.
    struct Library {
        void (*setHostOutFuncPtr)(HostOutDelegate) = nullptr;
        void (*init)() = nullptr;
        void (*cmd)(const char*) = nullptr;
        void (*echo)(const char*) = nullptr;
        void (*shutdown)() = nullptr;
    };

    void Send(const std::string& command);
    // Clears the collected texts and starts a search with the given limit.
    void Go(const std::string& limit);
    // Marks every search still waiting for its answer as unwanted.
    void DiscardPendingSearches();
    // Loads the library on first use; a load that failed is tried again on the next call.
    Library RequireLibrary();

    // Guards the three below: a runner's worker drives the bridge too.
    mutable std::mutex mutex_;
    std::string libraryPath_;
    std::optional<Library> library_;
    std::string skillSent_;
};

}  // namespace chess
