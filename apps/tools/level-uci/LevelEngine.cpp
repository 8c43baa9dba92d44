/*
 * Runs one playing strength behind UCI text commands. Handle takes a command line on the caller's
 * thread; "go" starts a search thread, which calls ChooseMove and writes the bestmove line. The
 * position, the random source and the native-ready flag have no lock, so the commands that change
 * them call StopSearch first, which joins that thread. The stop, hold and result fields are shared
 * between threads under mutex_, and changed_ wakes whoever waits on them.
 */
#include "LevelEngine.h"

#include <chrono>
#include <sstream>
#include <vector>

#include "opponent/OwnEngineTurn.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/UciPosition.h"

namespace chess {

namespace {

// The longest wait for the native engine's answer; the game's deepest level answers in seconds.
constexpr auto NATIVE_ANSWER_LIMIT = std::chrono::minutes(2);

std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// "bestmove e2e4 ponder e7e5" gives "e2e4"; a text of one word or none gives an empty string.
std::string SecondWord(const std::string& text) {
    const std::vector<std::string> words = Words(text);
    return words.size() > 1 ? words[1] : std::string();
}

// 0 means there is no legal move, and Go writes it as "0000".
std::uint16_t FirstLegalMove(const Position& position) {
    MoveGenerator generator;
    const MoveList legal = generator.GenerateLegalMoves(position, position.ColorToMove());
    return legal.empty() ? 0 : legal[0];
}

}  // namespace

std::optional<int> ParseLevelArgument(std::string_view text) {
    // The length test runs first, so text[0] is not read from an empty text. "3" gives 3, while
    // "10" fails on its length.
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + STRENGTH_COUNT) return std::nullopt;
    return text[0] - '0';
}

// The level is kept by reference and must outlive this object. An own-engine level leaves
// resultToken_ at 0, a native level leaves engine_ null, and the destructor and StopSearch test
// for exactly that.
LevelEngine::LevelEngine(const StrengthLevel& level, std::function<void(const std::string&)> output)
    : level_(level), output_(std::move(output)) {
    if (level_.engine == StrengthLevel::Engine::Own) {
        engine_ = std::make_unique<ChessEngine>();
        return;
    }
    resultToken_ = plugin_.ResultEvent.Subscribe([this](const std::string& result) {
        std::lock_guard lock(mutex_);
        result_ = result;
        changed_.notify_all();
    });
}

// The search must be joined first, because destroying a std::thread that is still joinable ends
// the program. The subscription goes next, since its callback uses this object.
LevelEngine::~LevelEngine() {
    StopSearch();
    if (resultToken_ != 0) plugin_.ResultEvent.Unsubscribe(resultToken_);
}

// output_ runs under outputMutex_, and after a native time-out under mutex_ as well, so it must
// not call back into this object.
void LevelEngine::Write(const std::string& line) {
    std::lock_guard lock(outputMutex_);
    output_(line);
}

bool LevelEngine::Handle(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return true;
    const std::string& command = words[0];
    if (command == "uci") {
        Write("id name Chess " + std::string(level_.name));
        Write("id author the chess game's developers");
        Write("option name Seed type spin default 0 min 0 max 2147483647");
        Write("uciok");
    } else if (command == "isready") {
        Write("readyok");
    } else if (command == "setoption") {
        StopSearch();
        // setoption name Seed value N
        if (words.size() >= 5 && words[1] == "name" && words[2] == "Seed" && words[3] == "value") {
            try {
                random_.Seed(std::stoull(words[4]));
            } catch (const std::exception&) {
                Write("info string Seed needs a whole number");
            }
        } else {
            Write("info string unknown option");
        }
    } else if (command == "ucinewgame") {
        StopSearch();
        // Makes the next native search go through NewNativeGame again.
        nativeReady_ = false;
    } else if (command == "position") {
        StopSearch();
        std::string error;
        // The 8 is the length of "position", so "position startpos moves e2e4" passes on "
        // startpos moves e2e4".
        ReadUciPosition(line.substr(line.find("position") + 8), position, error);
        if (!error.empty()) Write("info string " + PrintableUciText(error, 200));
    } else if (command == "go") {
        StopSearch();
        bool hold = false;
        for (const std::string& word : words) hold = hold || word == "infinite" || word == "ponder";
        Go(hold);
    } else if (command == "stop") {
        StopSearch();
    } else if (command == "ponderhit") {
        std::lock_guard lock(mutex_);
        // Only the hold is lifted, with no stop request, so a choice still in progress runs to its
        // normal end.
        hold_ = false;
        changed_.notify_all();
    } else if (command == "quit") {
        StopSearch();
        return false;
    } else {
        Write("info string unknown command " + PrintableUciText(command));
    }
    return true;
}

// No earlier thread may still be joinable here, as assigning over one ends the program; Handle
// calls StopSearch before this.
void LevelEngine::Go(bool hold) {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = false;
        hold_ = hold;
    }
    search_ = std::thread([this] {
        const std::uint16_t move = ChooseMove();
        {
            std::unique_lock lock(mutex_);
            // A plain "go" has hold_ false and passes straight through; a held one sleeps here
            // with its move already chosen.
            changed_.wait(lock, [this] { return stopRequested_ || !hold_; });
        }
        Write("bestmove " + (move == 0 ? std::string("0000") : Move::ToCoordinateText(move)));
    });
}

void LevelEngine::StopSearch() {
    // A thread that has finished but was not joined still counts as joinable, so it is cleaned up
    // below too.
    if (!search_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    changed_.notify_all();
    // At once from here: the watch thread may wake late on a busy machine.
    if (engine_) engine_->CancelSearch();
    search_.join();
    std::lock_guard lock(mutex_);
    // ChooseMove can also be called directly, without Go resetting the flags, and would take a
    // leftover request as a stop.
    stopRequested_ = false;
}

void LevelEngine::WaitForSearch() {
    if (search_.joinable()) search_.join();
}

std::uint16_t LevelEngine::ChooseMove() {
    return level_.engine == StrengthLevel::Engine::Own ? OwnEngineMove() : NativeEngineMove();
}

std::uint16_t LevelEngine::OwnEngineMove() {
    engine_->centralPosition = position;
    // The time is drawn before the move choice draws from the same random source, so changing this
    // order changes the games a given seed produces.
    const float seconds = OwnSearchSeconds(
        level_, [this](float low, float high) { return random_.Range(low, high); });
    MoveGenerator generator;
    const MoveList legal = generator.GenerateLegalMoves(position, position.ColorToMove());
    const RandomRange range = [this](int low, int high) { return random_.Range(low, high); };
    {
        // Stopped before it began: no search, the level's rule on no result.
        std::lock_guard lock(mutex_);
        // The chess:: prefix picks the free function, which the member of the same name would
        // otherwise hide.
        if (stopRequested_) return chess::OwnEngineMove(level_, 0, {}, legal, range).move;
    }
    // The level's time limit, or a stop before it. The search clears its cancel flag when it
    // starts, so the watch cancels only once the search runs (a stop that came between the
    // check above and that start is caught here).
    bool searched = false;
    std::thread watch([this, seconds, &searched] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        std::unique_lock lock(mutex_);
        changed_.wait_until(lock, end, [&] { return stopRequested_ || searched; });
        // Nothing signals changed_ when the search sets its searching flag, so it is polled in
        // short waits. Each wait releases mutex_, which lets the code below set searched.
        while (!searched && !engine_->searching.load())
            changed_.wait_for(lock, std::chrono::microseconds(20), [&] { return searched; });
        if (!searched) engine_->CancelSearch();
    });
    const std::uint16_t best = engine_->SearchToDepth(ChessEngine::MAX_SEARCH_DEPTH);
    {
        std::lock_guard lock(mutex_);
        searched = true;
    }
    changed_.notify_all();
    // The watch thread refers to the local variable searched, so it must end before this function
    // returns.
    watch.join();
    return chess::OwnEngineMove(level_, best, engine_->generatedMoves, legal, range).move;
}

void LevelEngine::NewNativeGame() {
    // As the game screen does when it opens: the level's skill first, then the new game.
    service_.skillLevel = std::to_string(level_.nativeSkill);
    service_.Start();
    nativeReady_ = plugin_.isInitialized.load();
}

std::uint16_t LevelEngine::NativeEngineMove() {
    if (!nativeReady_) NewNativeGame();
    if (!nativeReady_) {
        Write("info string the native engine library could not be loaded");
        return 0;
    }
    {
        std::lock_guard lock(mutex_);
        // Cleared before the request goes out; otherwise an answer left from an earlier search
        // would satisfy the wait at once.
        result_.reset();
    }
    service_.NotifyTurnToMove(position.GetFEN(), level_.nativeSkill, level_.nativeDepth, 200);
    std::unique_lock lock(mutex_);
    // False only after the full limit with neither answer nor stop. If both have come, the answer
    // is used.
    if (!changed_.wait_for(lock, NATIVE_ANSWER_LIMIT,
                           [this] { return result_.has_value() || stopRequested_; })) {
        Write("info string the native engine did not answer");
        return 0;
    }
    if (result_) return FindCoordinateMove(position, SecondWord(*result_));
    // The result callback needs mutex_, so holding it through the plugin calls would keep that
    // callback waiting.
    lock.unlock();
    return NativeMoveSoFar();
}

std::uint16_t LevelEngine::NativeMoveSoFar() {
    const std::optional<std::string> info = plugin_.GetResults().aiLastInfoStr;
    try {
        service_.plugin.Stop();  // its late answer is dropped by the bridge
    } catch (const ChessAiPluginError& error) {
        Write("info string " + PrintableUciText(error.what(), 200));
    }
    if (info) {
        const std::vector<std::string> words = Words(*info);
        // Whole words are compared, so in "multipv 1 score cp 30 pv e2e4 e7e5" only the lone "pv"
        // matches and e2e4 is tried. The bound i + 1 keeps the following word in range.
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (words[i] != "pv") continue;
            if (const std::uint16_t move = FindCoordinateMove(position, words[i + 1])) return move;
        }
    }
    return FirstLegalMove(position);
}

}  // namespace chess
