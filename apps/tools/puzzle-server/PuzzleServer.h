#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace puzzleserver {

// How the server answers the next requests.
enum class Failure {
    None,         // the batch, cut to the request's count
    ErrorStatus,  // 500
    NotJson,      // an HTML error page with status 200
    NoPuzzles,    // JSON without a "puzzles" array
    Slow,         // the batch after slowSeconds
    ShortBatch,   // only shortCount puzzles whatever the count asked
};

// Failure names as the command line writes them ("none", "error", "not-json", "no-puzzles",
// "slow", "short"); false for anything else.
bool ParseFailure(const std::string& name, Failure& failure);

// The puzzle service stand-in: GET / with the query "count" answers {"puzzles": [...]} from the
// batch it was given, and 401 unless the request carries the configured "x-rapidapi-host" and
// "x-rapidapi-key" headers. Runs on its own thread on 127.0.0.1.
class PuzzleServer {
public:
    PuzzleServer(std::string host, std::string key, std::string batchJson);
    ~PuzzleServer();
    PuzzleServer(const PuzzleServer&) = delete;
    PuzzleServer& operator=(const PuzzleServer&) = delete;

    // Listens on the port (0: a free one) and gives the port, or 0 when it cannot.
    int Start(int port = 0);
    void Stop();

    // The next `times` answers (negative: all) fail this way, the rest are normal.
    void SetFailure(Failure failure, int times = -1);
    void SetShortCount(int count) { shortCount_ = count; }
    void SetSlowSeconds(double seconds) { slowSeconds_ = seconds; }
    // Requests received, and those refused for their headers.
    int Requests() const { return requests_; }
    int Refused() const { return refused_; }
    std::string Url() const;

private:
    Failure NextFailure();
    std::string Batch(int count) const;

    std::string host_;
    std::string key_;
    std::string batchJson_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    Failure failure_ = Failure::None;
    int failuresLeft_ = 0;
    std::atomic<int> shortCount_{10};
    std::atomic<double> slowSeconds_{2.0};
    std::atomic<int> requests_{0};
    std::atomic<int> refused_{0};
    std::atomic<bool> stopping_{false};
};

}  // namespace puzzleserver
