// puzzle-server: serves a puzzle batch like the puzzle service, on 127.0.0.1.
//
//   export CHESS_PUZZLE_HOST=puzzles.local CHESS_PUZZLE_KEY=<50 letters and digits>
//   puzzle-server --batch data/Puzzles/Batch1.json [--port 8765] [--fail MODE [--times N]]
//                 [--short N] [--slow SECONDS]
//
// The host and key are read from the same environment variables the game reads, so the key is
// never on a command line. MODE: none, error, not-json, no-puzzles, slow, short.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "PuzzleServer.h"

namespace {

puzzleserver::PuzzleServer* running = nullptr;

void OnSignal(int) {
    if (running != nullptr) running->Stop();
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    std::string batchFile;
    int port = 8765, times = -1, shortCount = 10;
    double slow = 5.0;
    puzzleserver::Failure failure = puzzleserver::Failure::None;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--batch") {
            batchFile = value;
        } else if (flag == "--port") {
            port = std::atoi(value.c_str());
        } else if (flag == "--fail") {
            if (!puzzleserver::ParseFailure(value, failure)) {
                std::fprintf(stderr, "unknown failure %s\n", value.c_str());
                return 2;
            }
        } else if (flag == "--times") {
            times = std::atoi(value.c_str());
        } else if (flag == "--short") {
            shortCount = std::atoi(value.c_str());
        } else if (flag == "--slow") {
            slow = std::atof(value.c_str());
        } else {
            std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    const std::string host = Env("CHESS_PUZZLE_HOST"), key = Env("CHESS_PUZZLE_KEY");
    if (batchFile.empty() || host.empty() || key.empty()) {
        std::fprintf(stderr,
                     "usage: CHESS_PUZZLE_HOST=... CHESS_PUZZLE_KEY=... puzzle-server --batch "
                     "FILE [--port N] [--fail MODE [--times N]] [--short N] [--slow S]\n");
        return 2;
    }
    std::ifstream in(batchFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", batchFile.c_str());
        return 1;
    }
    puzzleserver::PuzzleServer server(host, key, text.str());
    server.SetFailure(failure, times);
    server.SetShortCount(shortCount);
    server.SetSlowSeconds(slow);
    if (server.Start(port) == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    running = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("serving %s on %s\n", batchFile.c_str(), server.Url().c_str());
    std::fflush(stdout);
    server.Wait();
    return 0;
}
