#include "UciFrontEnd.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <istream>
#include <optional>
#include <sstream>
#include <vector>

#include "opponent/TimeManagement.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/UciPosition.h"

namespace chess {

namespace {

// Splits on any run of whitespace, so double blanks and a trailing carriage return leave no empty
// words.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The number after the word name, when the command has both.
std::optional<std::int64_t> NumberAfter(const std::vector<std::string>& words,
                                        const std::string& name) {
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == name) {
            std::int64_t value = 0;
            const std::string& text = words[i + 1];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && end == text.data() + text.size()) return value;
        }
    }
    return std::nullopt;
}

// Outside text echoed in an info line: printable characters only, and not too long.
bool Has(const std::vector<std::string>& words, const std::string& name) {
    for (const std::string& word : words) {
        if (word == name) return true;
    }
    return false;
}

// "score cp N" or "score mate N" from the engine's side. A mated side's score lies within a
// thousand points of the bound.
std::string ScoreText(std::int32_t score) {
    constexpr std::int32_t kMateLimit = 49999000;
    if (score > kMateLimit) {
        // Worked example: 49999997 gives 49999999 - 49999997 + 1 = 3 half-moves, and (3 + 1) / 2 =
        // 2, so "score mate 2". UCI counts mates in full moves, hence the rounding up.
        std::int32_t plies = 49999999 - score + 1;  // half-moves from the root to the mate
        return "score mate " + std::to_string((plies + 1) / 2);
    }
    if (score < -kMateLimit) {
        std::int32_t plies = 49999999 + score + 1;
        return "score mate -" + std::to_string((plies + 1) / 2);
    }
    return "score cp " + std::to_string(score);
}

}  // namespace

// The callback captures this, which is one reason the class cannot be copied: the engine would go
// on reporting to the old object.
UciFrontEnd::UciFrontEnd(std::function<void(const std::string&)> output)
    : output_(std::move(output)), engine_(std::make_unique<ChessEngine>()) {
    engine_->onIterationCompleted = [this](const ChessEngine& engine) { ReportIteration(engine); };
}

// Both threads use members of this object, and destroying a std::thread that is still joinable
// ends the program, so they are joined here first.
UciFrontEnd::~UciFrontEnd() { StopSearch(); }

// Info lines can come from the search thread while a command is being answered; the lock keeps the
// calls to output_ from overlapping.
void UciFrontEnd::Write(const std::string& line) {
    std::lock_guard lock(outputMutex_);
    output_(line);
}

bool UciFrontEnd::Handle(std::string_view line) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) return true;
    const std::string& command = words[0];
    if (command == "uci") {
        Write("id name Chess own engine");
        Write("id author the chess game's developers");
        Write("uciok");
    } else if (command == "isready") {
        Write("readyok");
    } else if (command == "ucinewgame") {
        StopSearch();
        engine_->centralPosition = Position();
        firstClockTime_ = 0;
    } else if (command == "position") {
        StopSearch();
        SetPosition(line.substr(line.find("position") + 8));
    } else if (command == "go") {
        StopSearch();
        Go(line.substr(line.find("go") + 2));
    } else if (command == "stop") {
        StopSearch();
    } else if (command == "quit") {
        StopSearch();
        return false;
    } else {
        Write("info string unknown command: " + PrintableUciText(command));
    }
    return true;
}

void UciFrontEnd::SetPosition(std::string_view arguments) {
    Position position;
    std::string error;
    const bool read = ReadUciPosition(arguments, position, error);
    if (!error.empty()) Write("info string " + PrintableUciText(error, 200));
    if (read) engine_->centralPosition = std::move(position);
}

void UciFrontEnd::Go(std::string_view arguments) {
    std::vector<std::string> words = Words(arguments);
    const bool whiteToMove = engine_->centralPosition.WhiteToMove();
    // A depth, time or node limit of 0 or below asks for the smallest search there is.
    const std::optional<std::int64_t> depthLimit = NumberAfter(words, "depth");
    const std::optional<std::int64_t> timeLimit = NumberAfter(words, "movetime");
    const std::optional<std::int64_t> nodeLimit = NumberAfter(words, "nodes");
    std::int64_t depth = depthLimit ? std::max<std::int64_t>(1, *depthLimit) : 0;
    std::int64_t movetime = timeLimit ? std::max<std::int64_t>(1, *timeLimit) : 0;
    const std::int64_t nodes = nodeLimit ? std::max<std::int64_t>(1, *nodeLimit) : 0;
    const std::optional<std::int64_t> clockField =
        NumberAfter(words, whiteToMove ? "wtime" : "btime");
    const std::int64_t clock = clockField.value_or(0);
    // A clock at 0 or below has no time left to plan with: move at once.
    if (movetime <= 0 && depth <= 0 && clockField && clock <= 0) movetime = 1;
    if (movetime <= 0 && depth <= 0 && clock > 0) {
        if (firstClockTime_ < clock) firstClockTime_ = clock;
        const std::int64_t increment =
            NumberAfter(words, whiteToMove ? "winc" : "binc").value_or(0);
        const int moveNumber = static_cast<int>(engine_->centralPosition.moves.size() / 2 + 1);
        float seconds = TimeManagement::GetRecomendedTime(
            static_cast<float>(clock) / 1000.0f, static_cast<float>(increment) / 1000.0f,
            static_cast<float>(firstClockTime_) / 1000.0f, moveNumber);
        // Never plan beyond what is left on the clock.
        seconds = std::min(seconds, static_cast<float>(clock) / 1000.0f * 0.5f);
        movetime = std::max<std::int64_t>(1, static_cast<std::int64_t>(seconds * 1000.0f));
    }
    const bool infinite = Has(words, "infinite") || (depth <= 0 && movetime <= 0 && nodes <= 0);
    if (depth > ChessEngine::MAX_SEARCH_DEPTH) depth = ChessEngine::MAX_SEARCH_DEPTH;

    {
        std::lock_guard lock(deadlineMutex_);
        searchDone_ = false;
    }
    searchFinished_ = false;
    search_ = std::thread([this, depth, infinite] {
        std::uint16_t move = depth > 0 && !infinite
                                 ? engine_->SearchToDepth(static_cast<std::uint8_t>(depth))
                                 : engine_->Evaluate();
        {
            std::lock_guard lock(deadlineMutex_);
            searchDone_ = true;
        }
        deadlineChanged_.notify_all();
        move = LegalOr(move);
        Write("bestmove " + (move == 0 ? std::string("0000") : Move::ToCoordinateText(move)));
        searchFinished_ = true;
    });
    // A stop right after this go must reach the search: wait until it has started (it clears
    // the cancel flags when it does) or already ended.
    while (!engine_->searching.load() && !searchFinished_.load()) std::this_thread::yield();
    const bool timed = movetime > 0 && !(depth > 0);
    if (timed || nodes > 0) {
        // A watch of our own that is withdrawn when the search ends: a leftover engine timer
        // would cut the next search short. The node count is read every fraction of a
        // millisecond, so a node limit may be passed by that many nodes.
        deadline_ = std::thread([this, timed, movetime, nodes] {
            using namespace std::chrono;
            const auto end = steady_clock::now() + milliseconds(timed ? movetime : 0);
            std::unique_lock lock(deadlineMutex_);
            while (!searchDone_) {
                if ((nodes > 0 && engine_->nodes.load() >= nodes) ||
                    (timed && steady_clock::now() >= end)) {
                    engine_->CancelSearch();
                    return;
                }
                if (nodes > 0)
                    deadlineChanged_.wait_for(lock, microseconds(100));
                else
                    deadlineChanged_.wait_until(lock, end);
            }
        });
    }
}

void UciFrontEnd::Run(std::istream& input) {
    std::string line;
    while (std::getline(input, line)) {
        if (!Handle(line)) return;
    }
    // End of input: nobody is left to send stop, so a search without an end of its own would run
    // for ever. Finish as after quit, like the native engine; the search still reports its move.
    StopSearch();
}

std::uint16_t UciFrontEnd::LegalOr(std::uint16_t move) {
    // Before the first iteration completes the engine still holds an older result.
    MoveList legal =
        engine_->GenerateLegalMoves(engine_->centralPosition.ColorToMove(), true, true);
    if (legal.Contains(move)) return move;
    return legal.empty() ? 0 : legal[0];
}

// A search that has already ended is still joinable and has to be joined here too, because
// assigning to a joinable std::thread in Go() would end the program.
void UciFrontEnd::StopSearch() {
    if (search_.joinable()) {
        engine_->CancelSearch();
        search_.join();
    }
    if (deadline_.joinable()) {
        {
            std::lock_guard lock(deadlineMutex_);
            searchDone_ = true;
        }
        deadlineChanged_.notify_all();
        deadline_.join();
    }
}

// Unlike StopSearch() this cancels nothing, so a timed or depth-limited search runs to its normal
// end and prints its bestmove.
void UciFrontEnd::WaitForSearch() {
    if (search_.joinable()) search_.join();
    if (deadline_.joinable()) deadline_.join();
}

void UciFrontEnd::ReportIteration(const ChessEngine& engine) {
    const std::int64_t milliseconds = engine.stopwatch.ElapsedMilliseconds();
    const std::int64_t nodes = engine.nodes.load();
    // Under one millisecond the time is taken as 1 ms, which avoids a division by zero: 5000 nodes
    // in 0 ms print as 5000000.
    const std::int64_t nps = milliseconds > 0 ? nodes * 1000 / milliseconds : nodes * 1000;
    const std::uint16_t move = engine.bestMove.load();
    // ScoreText() expects the engine's side while eval has the opposite sign, so an eval of -35
    // prints as "score cp 35".
    std::string line = "info depth " + std::to_string(engine.currentBaseDepht.load()) +
                       " seldepth " + std::to_string(engine.maxDepth.load()) + " " +
                       ScoreText(-engine.eval.load()) + " nodes " + std::to_string(nodes) +
                       " nps " + std::to_string(nps) + " time " + std::to_string(milliseconds);
    if (move != 0) line += " pv " + Move::ToCoordinateText(move);
    Write(line);
}

}  // namespace chess
