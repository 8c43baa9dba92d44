#include "opponent/ChessAiPlugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "opponent/ChessAiConfig.h"
#include "rules/DevLog.h"

namespace chess {

namespace {

using HostOutDelegate = void (*)(const char*);

// The loaded library and its five entry points. Loading is retried on each call until it works.
struct NativeLibrary {
    std::mutex mutex;
    bool loaded = false;
    std::string pathOverride;
    void (*setHostOutFuncPtr)(HostOutDelegate) = nullptr;
    void (*init)() = nullptr;
    void (*cmd)(const char*) = nullptr;
    void (*echo)(const char*) = nullptr;
    void (*shutdown)() = nullptr;
};

NativeLibrary& Library() {
    static NativeLibrary library;
    return library;
}

std::string LibraryFileName() { return std::string("lib") + ChessAiPlugin::PLUGIN_NAME + ".so"; }

NativeLibrary& RequireLibrary() {
    NativeLibrary& lib = Library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    if (lib.loaded) return lib;
    std::vector<std::string> candidates;
    if (!lib.pathOverride.empty()) {
        candidates.push_back(lib.pathOverride);
    } else {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) candidates.push_back((exe.parent_path() / LibraryFileName()).string());
        candidates.push_back(LibraryFileName());  // the system's library path
    }
    void* handle = nullptr;
    std::string errors;
    for (const std::string& path : candidates) {
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
        const char* e = dlerror();
        errors += (errors.empty() ? "" : "; ") + std::string(e ? e : path);
    }
    if (!handle) {
        const std::string message = "native engine library \"" +
                                    std::string(ChessAiPlugin::PLUGIN_NAME) +
                                    "\" could not be loaded: " + errors;
        DevLog(message);
        throw ChessAiPluginError(message);
    }
    auto resolve = [&](const char* name) {
        void* symbol = dlsym(handle, name);
        if (!symbol) {
            dlclose(handle);
            const std::string message = "native engine library \"" +
                                        std::string(ChessAiPlugin::PLUGIN_NAME) +
                                        "\" has no entry point " + name;
            DevLog(message);
            throw ChessAiPluginError(message);
        }
        return symbol;
    };
    void* setHost = resolve("tl_setHostOutFuncPtr");
    void* init = resolve("tl_init");
    void* cmd = resolve("tl_cmd");
    void* echo = resolve("tl_echo");
    void* shutdown = resolve("tl_shutdown");
    lib.setHostOutFuncPtr = reinterpret_cast<void (*)(HostOutDelegate)>(setHost);
    lib.init = reinterpret_cast<void (*)()>(init);
    lib.cmd = reinterpret_cast<void (*)(const char*)>(cmd);
    lib.echo = reinterpret_cast<void (*)(const char*)>(echo);
    lib.shutdown = reinterpret_cast<void (*)()>(shutdown);
    lib.loaded = true;
    return lib;
}

// The collected output. The callback writes it on the engine's thread, GoDepth clears it on the
// screen thread, so it is guarded.
std::mutex gResultsMutex;
AiResults gResults;
// Searches sent whose "bestmove" has not arrived yet: a "bestmove" that arrives while a later
// search is pending belongs to a search that was superseded, and is not a result.
int gPendingSearches = 0;
// Searches that a "stop" ended: their answer is not wanted by anyone either.
int gDiscarded = 0;
// The skill level the engine plays at, as last sent (screen thread only).
std::string gSkillSent;

int SkillValue(const std::string& skill) {
    long long value = 0;
    const char* begin = skill.data();
    const char* end = begin + skill.size();
    while (begin < end && *begin == ' ') ++begin;
    if (begin < end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range) return (begin < end && *begin == '-') ? 0 : 20;
    if (ec != std::errc() || ptr == begin) {
        DevLog("skill level \"" + skill + "\" is not a number; errors derived as for level 0");
        return 0;
    }
    return static_cast<int>(value < 0 ? 0 : (value > 20 ? 20 : value));
}

}  // namespace

std::atomic<bool> ChessAiPlugin::isInitialized{false};
ResultEventSource ChessAiPlugin::ResultEvent;

ResultEventSource::Token ResultEventSource::Subscribe(ResultDelegate handler) {
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    std::lock_guard lock(mutex_);
    entry->token = nextToken_++;
    subscribers_.push_back(entry);
    return entry->token;
}

void ResultEventSource::Unsubscribe(Token token) {
    std::shared_ptr<Entry> removed;
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                                     [token](const auto& e) { return e->token == token; });
        if (it == subscribers_.end()) return;
        removed = *it;
        subscribers_.erase(it);
    }
    // Wait for a call in flight on another thread; on the handler's own thread this re-enters.
    std::lock_guard<std::recursive_mutex> lock(removed->running);
    removed->removed = true;
}

bool ResultEventSource::HasSubscribers() const {
    std::lock_guard lock(mutex_);
    return !subscribers_.empty();
}

ResultEventSource::List ResultEventSource::Subscribers() const {
    std::lock_guard lock(mutex_);
    return subscribers_;
}

void ResultEventSource::Raise(const std::string& strResult) const {
    // Handlers run outside the list's lock, so they may subscribe and leave.
    for (const auto& e : Subscribers()) {
        std::lock_guard<std::recursive_mutex> lock(e->running);
        if (!e->removed) e->handler(strResult);
    }
}

void ResultEventSource::Clear() {
    List old;
    {
        std::lock_guard lock(mutex_);
        old.swap(subscribers_);
    }
    for (const auto& e : old) {
        std::lock_guard<std::recursive_mutex> lock(e->running);
        e->removed = true;
    }
}

AiResults ChessAiPlugin::GetResults() {
    std::lock_guard<std::mutex> lock(gResultsMutex);
    return gResults;
}

void ChessAiPlugin::Send(const std::string& command) {
    NativeLibrary& lib = RequireLibrary();
    lib.cmd(command.c_str());
}

void ChessAiPlugin::NewGame(const std::string& multiPV, const std::string& skill) {
    if (!isInitialized.load()) {
        NativeLibrary& lib = RequireLibrary();
        lib.setHostOutFuncPtr(&ChessAiPlugin::HostOutCallback);
        lib.init();
        isInitialized = true;
    }
    // The engine ends a running search when a new game or position arrives and still answers
    // it; that answer belongs to the old request.
    DiscardPendingSearches();
    {
        // The last search report belongs to the game before.
        std::lock_guard<std::mutex> lock(gResultsMutex);
        gResults.aiLastInfoStr.reset();
    }
    Send("ucinewgame");
    SetContempt(ChessAiConfig::SF_CONTEMPT);
    SetPonder(ChessAiConfig::SF_PONDER);
    SetMultiPV(multiPV);
    SetSkillLevel(skill);
}

int ChessAiPlugin::SkillMaxError(const std::string& skill) {
    const int a = SkillValue(skill);
    return static_cast<int>(std::nearbyint(10.0 - 0.5 * a));  // ties to even in the default mode
}

int ChessAiPlugin::SkillProbability(const std::string& skill) {
    const int a = SkillValue(skill);
    return static_cast<int>(std::nearbyint(a * 6.35 + 1.0));
}

void ChessAiPlugin::SetSkillLevel(const std::string& skill) {
    Send("setoption name Skill Level value " + skill);
    Send("setoption name Skill Level Maximum Error value " + std::to_string(SkillMaxError(skill)));
    Send("setoption name Skill Level Probability value " + std::to_string(SkillProbability(skill)));
    gSkillSent = skill;
}

std::string ChessAiPlugin::SkillLevelSent() { return gSkillSent; }

void ChessAiPlugin::SetPosition(const std::string& FEN) {
    DiscardPendingSearches();
    Send("position fen " + FEN);
}

void ChessAiPlugin::GoDepth(const std::string& depth) { Go("depth " + depth); }

void ChessAiPlugin::GoNodes(const std::string& nodes) { Go("nodes " + nodes); }

void ChessAiPlugin::Go(const std::string& limit) {
    RequireLibrary();
    {
        std::lock_guard<std::mutex> lock(gResultsMutex);
        gResults = AiResults{};
        ++gPendingSearches;
    }
    Send("go " + limit);
}

void ChessAiPlugin::Stop() {
    RequireLibrary();
    DiscardPendingSearches();
    Send("stop");
}

void ChessAiPlugin::DiscardPendingSearches() {
    std::lock_guard<std::mutex> lock(gResultsMutex);
    gDiscarded = gPendingSearches;
}
void ChessAiPlugin::SetContempt(const std::string& contempt) {
    Send("setoption name Contempt value " + contempt);
}
void ChessAiPlugin::SetPonder(const std::string& ponder) {
    Send("setoption name Ponder value " + ponder);
}
void ChessAiPlugin::SetMultiPV(const std::string& multiPV) {
    Send("setoption name MultiPV value " + multiPV);
}
void ChessAiPlugin::SetSlowMover(const std::string& slowMoverAmt) {
    Send("setoption name Slow Mover value " + slowMoverAmt);
}
void ChessAiPlugin::SetHash(const std::string& hash) { Send("setoption name Hash value " + hash); }
void ChessAiPlugin::SetThreads(const std::string&) {}

void ChessAiPlugin::Shutdown() {
    if (!isInitialized.exchange(false)) return;
    RequireLibrary().shutdown();
    std::lock_guard<std::mutex> lock(gResultsMutex);
    gPendingSearches = 0;
    gDiscarded = 0;
}

void ChessAiPlugin::HostOutCallback(const char* str) {
    if (!str) return;
    const std::string text(str);
    std::optional<std::string> raise;
    {
        std::lock_guard<std::mutex> lock(gResultsMutex);
        if (text.rfind("info depth ", 0) == 0) {
            // With several lines of play only the best one's report is kept.
            if (text.find(" multipv ") == std::string::npos ||
                text.find(" multipv 1 ") != std::string::npos)
                gResults.aiLastInfoStr = text;
        } else if (text.find("moveOptions") != std::string::npos) {
            gResults.aiSearchResultMovesStr = text;
        } else if (text.find("moveScores") != std::string::npos) {
            gResults.aiSearchResultScoresStr = text;
        } else if (text.find("bestmove") != std::string::npos) {
            if (gDiscarded > 0 || gPendingSearches > 1) {
                // The answer of a search that was stopped or that a later one replaced: drop it
                // with its texts.
                if (gDiscarded > 0) --gDiscarded;
                if (gPendingSearches > 0) --gPendingSearches;
                gResults = AiResults{};
                return;
            }
            if (gPendingSearches > 0) --gPendingSearches;
            gResults.aiBestMoveStr = text;
        }
        if (gResults.aiSearchResultMovesStr && gResults.aiSearchResultScoresStr &&
            gResults.aiBestMoveStr && ResultEvent.HasSubscribers())
            raise = *gResults.aiBestMoveStr;
    }
    if (raise) ResultEvent.Raise(*raise);
}

void ChessAiPlugin::SetLibraryPath(const std::string& path) {
    NativeLibrary& lib = Library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.pathOverride = path;
}

void ChessAiPlugin::ResetForTesting() {
    if (isInitialized.exchange(false)) {
        NativeLibrary& lib = Library();
        if (lib.loaded) lib.shutdown();
    }
    {
        NativeLibrary& lib = Library();
        std::lock_guard<std::mutex> lock(lib.mutex);
        lib.loaded = false;  // the handle stays open: a loaded library is never unloaded
    }
    std::lock_guard<std::mutex> lock(gResultsMutex);
    gResults = AiResults{};
    gPendingSearches = 0;
    gDiscarded = 0;
    gSkillSent.clear();
    ResultEvent.Clear();
}

}  // namespace chess
