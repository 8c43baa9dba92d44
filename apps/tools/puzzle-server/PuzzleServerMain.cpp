// puzzle-server: serves a puzzle batch like the puzzle service, on 127.0.0.1.
//
//   export CHESS_PUZZLE_HOST=puzzles.local CHESS_PUZZLE_KEY=<50 letters and digits>
//   puzzle-server --batch data/Puzzles/Batch1.json [--port 8765] [--fail MODE [--times N]]
//                 [--short N] [--slow SECONDS]
//
// The host and key are read from the same environment variables the game reads, so the key is
// never on a command line. MODE: none, error, not-json, no-puzzles, slow, short. --port 0 takes
// a free port. SIGINT or SIGTERM ends it.
#include <signal.h>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "PuzzleServer.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The whole text as a decimal integer within [low, high].
std::optional<long> Integer(const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<double> Seconds(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0 || value > 3600)
        return std::nullopt;
    return value;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: CHESS_PUZZLE_HOST=... CHESS_PUZZLE_KEY=... puzzle-server --batch FILE "
                 "[--port N] [--fail MODE [--times N]] [--short N] [--slow S]\n");
    return 2;
}

int Refuse(const std::string& flag, const std::string& value, const char* wanted) {
    std::fprintf(stderr, "%s %s: %s\n", flag.c_str(), value.c_str(), wanted);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string batchFile;
    int port = 8765, times = -1, shortCount = 10;
    double slow = 5.0;
    puzzleserver::Failure failure = puzzleserver::Failure::None;
    if (argc % 2 == 0) return Usage();  // a flag without its value
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--batch") {
            batchFile = value;
        } else if (flag == "--port") {
            const auto number = Integer(value, 0, 65535);
            if (!number) return Refuse(flag, value, "a port is a number from 0 to 65535");
            port = static_cast<int>(*number);
        } else if (flag == "--fail") {
            if (!puzzleserver::ParseFailure(value, failure))
                return Refuse(flag, value,
                              "the failures are none, error, not-json, no-puzzles, slow, short");
        } else if (flag == "--times") {
            const auto number = Integer(value, -1, 1000000000);
            if (!number) return Refuse(flag, value, "a whole number, -1 for every answer");
            times = static_cast<int>(*number);
        } else if (flag == "--short") {
            const auto number = Integer(value, 0, 1000000);
            if (!number) return Refuse(flag, value, "a whole number of puzzles");
            shortCount = static_cast<int>(*number);
        } else if (flag == "--slow") {
            const auto seconds = Seconds(value);
            if (!seconds) return Refuse(flag, value, "seconds from 0 to 3600");
            slow = *seconds;
        } else {
            std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    const std::string host = Env("CHESS_PUZZLE_HOST"), key = Env("CHESS_PUZZLE_KEY");
    if (batchFile.empty() || host.empty() || key.empty()) return Usage();
    std::error_code error;
    if (!std::filesystem::is_regular_file(batchFile, error)) {
        std::fprintf(stderr, "%s is not a file\n", batchFile.c_str());
        return 1;
    }
    std::ifstream in(batchFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", batchFile.c_str());
        return 1;
    }
    // The signals are taken by this thread alone (sigwait below): blocked before the server's
    // threads start, so they inherit the mask, and never handled asynchronously.
    // A shell starts background jobs with SIGINT ignored; this server ends on it all the same.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    puzzleserver::PuzzleServer server(host, key, text.str());
    server.SetFailure(failure, times);
    server.SetShortCount(shortCount);
    server.SetSlowSeconds(slow);
    if (server.Start(port) == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("serving %s on %s\n", batchFile.c_str(), server.Url().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&endSignals, &received);
    server.Stop();
    std::printf("stopped by signal %d\n", received);
    return 0;
}
