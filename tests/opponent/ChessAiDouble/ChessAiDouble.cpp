// Test double of the native engine library: the five entry points plus a few control functions
// for the tests (recorded commands, a reply script, output on demand).
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using HostOut = void (*)(const char*);

std::mutex gMutex;
HostOut gCallback = nullptr;
std::vector<std::string> gCommands;
std::vector<std::string> gScript = {"info depth 1 score cp 20 pv e2e4", "moveOptions e2e4 d2d4",
                                    "moveScores 20 15", "bestmove e2e4 ponder e7e5"};
int gInits = 0;
int gShutdowns = 0;
std::string gJoined;

void Emit(const std::string& line) {
    HostOut cb;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        cb = gCallback;
    }
    if (cb) cb(line.c_str());
}

}  // namespace

#define DOUBLE_API extern "C" __attribute__((visibility("default")))

DOUBLE_API void tl_setHostOutFuncPtr(HostOut callback) {
    std::lock_guard<std::mutex> lock(gMutex);
    gCallback = callback;
}

DOUBLE_API void tl_init() {
    std::lock_guard<std::mutex> lock(gMutex);
    ++gInits;
}

// "go" is answered from a thread of the double, as a real engine answers from its own thread.
DOUBLE_API void tl_cmd(const char* command) {
    std::vector<std::string> reply;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gCommands.emplace_back(command ? command : "(null)");
        if (gCommands.back().rfind("go", 0) == 0) reply = gScript;
    }
    if (!reply.empty()) {
        std::thread t([reply] {
            for (const auto& l : reply) Emit(l);
        });
        t.join();
    }
}

#ifndef CHESS_AI_DOUBLE_WITHOUT_ECHO
DOUBLE_API void tl_echo(const char* text) { Emit(text ? text : ""); }
#endif

DOUBLE_API void tl_shutdown() {
    std::lock_guard<std::mutex> lock(gMutex);
    ++gShutdowns;
}

// Control functions for the tests.
DOUBLE_API const char* double_commands() {
    std::lock_guard<std::mutex> lock(gMutex);
    gJoined.clear();
    for (const auto& c : gCommands) gJoined += c + "\n";
    return gJoined.c_str();
}

DOUBLE_API void double_reset() {
    std::lock_guard<std::mutex> lock(gMutex);
    gCommands.clear();
    gInits = gShutdowns = 0;
    gScript = {"info depth 1 score cp 20 pv e2e4", "moveOptions e2e4 d2d4", "moveScores 20 15",
               "bestmove e2e4 ponder e7e5"};
}

// Lines separated by '\n'; an empty text means "go" gets no answer.
DOUBLE_API void double_setScript(const char* text) {
    std::lock_guard<std::mutex> lock(gMutex);
    gScript.clear();
    std::string s = text ? text : "", line;
    for (char c : s) {
        if (c == '\n') {
            gScript.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) gScript.push_back(line);
}

DOUBLE_API void double_emit(const char* text) { Emit(text ? text : ""); }
DOUBLE_API int double_inits() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gInits;
}
DOUBLE_API int double_shutdowns() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gShutdowns;
}
