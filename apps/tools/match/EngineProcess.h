#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace match {

// A child process with its standard input and output on pipes, read line by line with a deadline.
// The child is killed when the object goes.
class EngineProcess {
public:
    using Clock = std::chrono::steady_clock;
    EngineProcess() = default;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;
    ~EngineProcess();

    // argv[0] is looked up on PATH. Returns false when the program cannot be started.
    bool Start(const std::vector<std::string>& argv);
    bool Send(const std::string& line);
    // The next line, or nothing when the deadline passes or the child closed its output.
    std::optional<std::string> ReadLine(Clock::time_point deadline);
    bool Exited() const { return eof; }
    void Kill();

private:
    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
    std::string buffer;
    bool eof = false;
};

}  // namespace match
