/*
 * Serves a stored puzzle batch over HTTP on the local machine and can be told to answer wrongly,
 * slowly or with too little. Start binds the port and runs the listener on its own thread. A
 * request is counted, checked for its two headers, read for the wanted count, and only then given
 * the failure that is due. Handlers run on other threads than the caller, so the failure and its
 * counter are kept under a mutex. Stop ends the listener and joins its thread.
 */
#include "PuzzleServer.h"

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>

namespace puzzleserver {

// An unknown name returns false and leaves `failure` as it was.
bool ParseFailure(const std::string& name, Failure& failure) {
    static const std::pair<const char*, Failure> names[] = {
        {"none", Failure::None},        {"error", Failure::ErrorStatus},
        {"not-json", Failure::NotJson}, {"no-puzzles", Failure::NoPuzzles},
        {"slow", Failure::Slow},        {"short", Failure::ShortBatch}};
    for (const auto& [text, value] : names) {
        if (name == text) {
            failure = value;
            return true;
        }
    }
    return false;
}

PuzzleServer::PuzzleServer(std::string host, std::string key, std::string batchJson)
    : host_(std::move(host)), key_(std::move(key)), batchJson_(std::move(batchJson)) {}

// The thread must be joined before the members go, since destroying a joinable std::thread ends
// the program.
PuzzleServer::~PuzzleServer() { Stop(); }

// Useful only after Start has succeeded, because `port_` is set there.
std::string PuzzleServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/?count=500";
}

// A positive `times` fails that many requests, 0 turns failing off, and a negative number fails
// until the next call.
void PuzzleServer::SetFailure(Failure failure, int times) {
    std::lock_guard lock(mutex_);
    failure_ = failure;
    failuresLeft_ = times;
}

// Uses up one failure per call: set to 2, two calls return it and the third returns None. Test and
// countdown share one lock, so two requests at once cannot both take the last one.
Failure PuzzleServer::NextFailure() {
    std::lock_guard lock(mutex_);
    if (failuresLeft_ == 0) return Failure::None;
    if (failuresLeft_ > 0) --failuresLeft_;
    return failure_;
}

std::string PuzzleServer::Batch(int count) const {
    // With exceptions off, bad text gives a discarded value, and the stored text is then sent
    // unchanged.
    const nlohmann::json all = nlohmann::json::parse(batchJson_, nullptr, false);
    if (all.is_discarded() || !all.contains("puzzles")) return batchJson_;
    nlohmann::json cut = nlohmann::json::array();
    for (const auto& puzzle : all["puzzles"]) {
        // A count of 0 or less gives an empty list, and one above the stock gives all puzzles.
        if (static_cast<int>(cut.size()) >= count) break;
        cut.push_back(puzzle);
    }
    // Only the puzzles go into the answer; other top-level fields of the batch are left out.
    return nlohmann::json{{"puzzles", cut}}.dump();
}

int PuzzleServer::Start(int port) {
    server_ = std::make_unique<httplib::Server>();
    server_->Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        // A missing header reads as an empty string, which would match an empty `key_`; the last
        // test turns that case away.
        if (request.get_header_value("x-rapidapi-host") != host_ ||
            request.get_header_value("x-rapidapi-key") != key_ || key_.empty()) {
            ++refused_;
            response.status = 401;
            response.set_content(R"({"message":"Invalid API key."})", "application/json");
            return;
        }
        int count = 500;
        if (request.has_param("count")) {
            try {
                // Text that is no number or is too large for an int throws, and the count falls
                // back to 500.
                count = std::stoi(request.get_param_value("count"));
            } catch (const std::exception&) {
                count = 500;
            }
        }
        // Reached only by requests with the right headers, so a refused one uses up no failure.
        switch (NextFailure()) {
            case Failure::ErrorStatus:
                response.status = 500;
                response.set_content("internal error", "text/plain");
                return;
            case Failure::NotJson:
                response.set_content("<html><body>Service unavailable</body></html>", "text/html");
                return;
            case Failure::NoPuzzles:
                // Valid JSON without a puzzles field, sent with no error status.
                response.set_content(R"({"message":"quota exceeded"})", "application/json");
                return;
            case Failure::Slow: {
                const auto until = std::chrono::steady_clock::now() +
                                   std::chrono::duration<double>(slowSeconds_.load());
                // Sleeps in 10 ms steps so that Stop can cut the delay short; the normal batch
                // follows.
                while (!stopping_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                break;
            }
            case Failure::ShortBatch:
                // Can only lower the count: a request for fewer puzzles keeps its own number.
                count = std::min(count, shortCount_.load());
                break;
            case Failure::None:
                break;
        }
        response.set_content(Batch(count), "application/json");
    });
    // Port 0 lets the system choose. Binding happens before the thread starts, so the port is
    // known and a failed bind returns 0.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        port_ = 0;
        return 0;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits in 1 ms steps, 5000 at most, so that a caller can normally connect as soon as Start
    // returns.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void PuzzleServer::Stop() {
    // Set before the join, or a handler in its slow wait would hold up the shutdown for the full
    // delay.
    stopping_ = true;
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace puzzleserver
