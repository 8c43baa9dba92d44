#include "opponent/ChessAiPlugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "opponent/ChessAiConfig.h"
#include "rules/DevLog.h"

namespace chess {

namespace {

std::string LibraryFileName() { return std::string("lib") + ChessAiPlugin::PLUGIN_NAME + ".so"; }

[[noreturn]] void Fail(const std::string& message) {
    DevLog(message);
    throw ChessAiPluginError(message);
}

// The native library is one per process and its output callback carries no context, so its
// lines go to the one bridge that holds the engine. Taking and letting go of the engine is
// serialised by `claims`, which the callback never takes: a shutdown waiting for the engine's
// thread never waits for a callback that waits for it.
struct EngineHolder {
    std::mutex claims;
    std::mutex mutex;  // guards the three below, held only for a look
    ChessAiPlugin* plugin = nullptr;
    std::shared_ptr<ChessAiPlugin::Output> output;
    void (*shutdown)() = nullptr;
};

EngineHolder& Holder() {
    static EngineHolder* holder = new EngineHolder;  // an engine thread may outlive static exit
    return *holder;
}

// Reads a skill text as a level from 0 to 20: "25" gives 20, "-3" gives 0 and "12x" gives 12. A
// plus sign is skipped by hand because from_chars does not accept one.
int SkillValue(const std::string& skill) {
    long long value = 0;
    const char* begin = skill.data();
    const char* end = begin + skill.size();
    while (begin < end && *begin == ' ') ++begin;
    if (begin < end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars leaves value untouched on overflow, so the sign alone picks the end of the range.
    if (ec == std::errc::result_out_of_range) return (begin < end && *begin == '-') ? 0 : 20;
    if (ec != std::errc() || ptr == begin) {
        DevLog("skill level \"" + skill + "\" is not a number; errors derived as for level 0");
        return 0;
    }
    return static_cast<int>(value < 0 ? 0 : (value > 20 ? 20 : value));
}

}  // namespace

struct ChessAiPlugin::Output {
    // The callback writes on the engine's thread, a new search clears on the caller's.
    std::mutex mutex;
    AiResults results;
    // Searches sent whose "bestmove" has not arrived yet: a "bestmove" that arrives while a later
    // search is pending belongs to a search that was superseded, and is not a result.
    int pendingSearches = 0;
    // Searches that a "stop" ended: their answer is not wanted by anyone either.
    int discarded = 0;
    ResultEventSource event;

    void Receive(const std::string& text);
};

ChessAiPlugin::ChessAiPlugin(std::string libraryPath)
    : output_(std::make_shared<Output>()),
      ResultEvent(output_->event),
      libraryPath_(std::move(libraryPath)) {}

ChessAiPlugin::~ChessAiPlugin() { Shutdown(); }

ChessAiPlugin::Library ChessAiPlugin::RequireLibrary() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (library_) return *library_;
    std::vector<std::string> candidates;
    if (!libraryPath_.empty()) {
        candidates.push_back(libraryPath_);
    } else {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) candidates.push_back((exe.parent_path() / LibraryFileName()).string());
        candidates.push_back(LibraryFileName());  // the system's library path
    }
    void* handle = nullptr;
    std::string errors;
    for (const std::string& path : candidates) {
        // Opening a library already open gives its one handle; it is never closed again.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
        const char* e = dlerror();
        errors += (errors.empty() ? "" : "; ") + std::string(e ? e : path);
    }
    const std::string name = "native engine library \"" + std::string(PLUGIN_NAME) + "\"";
    if (!handle) Fail(name + " could not be loaded: " + errors);
    auto resolve = [&](const char* entry) {
        void* symbol = dlsym(handle, entry);
        if (!symbol) {
            dlclose(handle);
            Fail(name + " has no entry point " + entry);
        }
        return symbol;
    };
    Library lib;
    lib.setHostOutFuncPtr =
        reinterpret_cast<void (*)(HostOutDelegate)>(resolve("tl_setHostOutFuncPtr"));
    lib.init = reinterpret_cast<void (*)()>(resolve("tl_init"));
    lib.cmd = reinterpret_cast<void (*)(const char*)>(resolve("tl_cmd"));
    lib.echo = reinterpret_cast<void (*)(const char*)>(resolve("tl_echo"));
    lib.shutdown = reinterpret_cast<void (*)()>(resolve("tl_shutdown"));
    library_ = lib;
    return lib;
}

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

AiResults ChessAiPlugin::GetResults() const {
    std::lock_guard<std::mutex> lock(output_->mutex);
    return output_->results;
}

void ChessAiPlugin::Send(const std::string& command) { RequireLibrary().cmd(command.c_str()); }

void ChessAiPlugin::NewGame(const std::string& multiPV, const std::string& skill) {
    if (!isInitialized.load()) {
        const Library lib = RequireLibrary();
        EngineHolder& holder = Holder();
        std::lock_guard<std::mutex> claim(holder.claims);
        // The bridge holding the engine before (another app's) lets go: its engine is shut
        // down, so that no late line of its searches reaches this bridge.
        void (*previousShutdown)() = nullptr;
        {
            std::lock_guard<std::mutex> lock(holder.mutex);
            if (holder.plugin != nullptr) holder.plugin->isInitialized = false;
            previousShutdown = std::exchange(holder.shutdown, nullptr);
            holder.plugin = nullptr;
            holder.output.reset();
        }
        if (previousShutdown != nullptr) previousShutdown();
        {
            std::lock_guard<std::mutex> lock(holder.mutex);
            holder.plugin = this;
            holder.output = output_;
            holder.shutdown = lib.shutdown;
        }
        lib.setHostOutFuncPtr(&ChessAiPlugin::HostOutCallback);
        lib.init();
        isInitialized = true;
    }
    // The engine ends a running search when a new game or position arrives and still answers
    // it; that answer belongs to the old request.
    DiscardPendingSearches();
    {
        // The last search report belongs to the game before.
        std::lock_guard<std::mutex> lock(output_->mutex);
        output_->results.aiLastInfoStr.reset();
    }
    Send("ucinewgame");
    SetContempt(ChessAiConfig::SF_CONTEMPT);
    SetPonder(ChessAiConfig::SF_PONDER);
    SetMultiPV(multiPV);
    SetSkillLevel(skill);
}

int ChessAiPlugin::SkillMaxError(const std::string& skill) {
    const int a = SkillValue(skill);
    // Level 0 gives 10 and level 20 gives 0; level 19 gives 0.5, which rounds to the even 0, and
    // level 17 gives 1.5, which rounds to 2.
    return static_cast<int>(std::nearbyint(10.0 - 0.5 * a));  // ties to even in the default mode
}

int ChessAiPlugin::SkillProbability(const std::string& skill) {
    const int a = SkillValue(skill);
    // Runs from 1 at level 0 to 128 at level 20; level 19 gives 121.65, rounded to 122.
    return static_cast<int>(std::nearbyint(a * 6.35 + 1.0));
}

void ChessAiPlugin::SetSkillLevel(const std::string& skill) {
    Send("setoption name Skill Level value " + skill);
    Send("setoption name Skill Level Maximum Error value " + std::to_string(SkillMaxError(skill)));
    Send("setoption name Skill Level Probability value " + std::to_string(SkillProbability(skill)));
    std::lock_guard<std::mutex> lock(mutex_);
    skillSent_ = skill;
}

std::string ChessAiPlugin::SkillLevelSent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return skillSent_;
}

void ChessAiPlugin::SetPosition(const std::string& FEN) {
    DiscardPendingSearches();
    Send("position fen " + FEN);
}

void ChessAiPlugin::GoDepth(const std::string& depth) { Go("depth " + depth); }

void ChessAiPlugin::GoNodes(const std::string& nodes) { Go("nodes " + nodes); }

void ChessAiPlugin::Go(const std::string& limit) {
    RequireLibrary();
    {
        std::lock_guard<std::mutex> lock(output_->mutex);
        output_->results = AiResults{};
        ++output_->pendingSearches;
    }
    Send("go " + limit);
}

void ChessAiPlugin::Stop() {
    RequireLibrary();
    // Marked before "stop" is sent; otherwise a quick "bestmove" could still pass as a wanted
    // result.
    DiscardPendingSearches();
    Send("stop");
}

void ChessAiPlugin::DiscardPendingSearches() {
    std::lock_guard<std::mutex> lock(output_->mutex);
    output_->discarded = output_->pendingSearches;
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
    EngineHolder& holder = Holder();
    std::lock_guard<std::mutex> claim(holder.claims);
    void (*shutdown)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(holder.mutex);
        if (!isInitialized.exchange(false)) return;
        shutdown = std::exchange(holder.shutdown, nullptr);
        holder.plugin = nullptr;
        holder.output.reset();
    }
    shutdown();
    std::lock_guard<std::mutex> lock(output_->mutex);
    output_->pendingSearches = 0;
    output_->discarded = 0;
}

void ChessAiPlugin::HostOutCallback(const char* str) {
    if (!str) return;
    std::shared_ptr<Output> output;
    {
        EngineHolder& holder = Holder();
        std::lock_guard<std::mutex> lock(holder.mutex);
        output = holder.output;
    }
    if (output) output->Receive(str);
}

void ChessAiPlugin::Output::Receive(const std::string& text) {
    std::optional<std::string> raise;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (text.rfind("info depth ", 0) == 0) {
            // With several lines of play only the best one's report is kept.
            if (text.find(" multipv ") == std::string::npos ||
                text.find(" multipv 1 ") != std::string::npos)
                results.aiLastInfoStr = text;
        } else if (text.find("moveOptions") != std::string::npos) {
            results.aiSearchResultMovesStr = text;
        } else if (text.find("moveScores") != std::string::npos) {
            results.aiSearchResultScoresStr = text;
        } else if (text.find("bestmove") != std::string::npos) {
            if (discarded > 0 || pendingSearches > 1) {
                // The answer of a search that was stopped or that a later one replaced: drop it
                // with its texts.
                if (discarded > 0) --discarded;
                if (pendingSearches > 0) --pendingSearches;
                results = AiResults{};
                return;
            }
            if (pendingSearches > 0) --pendingSearches;
            results.aiBestMoveStr = text;
        }
        if (results.aiSearchResultMovesStr && results.aiSearchResultScoresStr &&
            results.aiBestMoveStr && event.HasSubscribers())
            raise = *results.aiBestMoveStr;
    }
    if (raise) event.Raise(*raise);
}

void ChessAiPlugin::SetLibraryPath(const std::string& path) {
    Shutdown();
    std::lock_guard<std::mutex> lock(mutex_);
    libraryPath_ = path;
    library_.reset();
}

}  // namespace chess
