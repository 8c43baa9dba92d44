/*
 * Starts a program with its input and output on two pipes and talks to it in lines. Send writes to
 * one pipe; ReadLine polls the other and gathers bytes in a buffer until a newline arrives. The
 * end of output is noticed only while reading, so Exited turns true after a ReadLine has met it.
 * Kill closes both pipes and reaps the child.
 */
#include "EngineProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace match {

EngineProcess::~EngineProcess() { Kill(); }

bool EngineProcess::Start(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    int in[2], out[2];
    if (pipe(in) != 0) return false;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer; the others point into argv's strings, which
    // outlive the call.
    args.push_back(nullptr);
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // While this copy of the write end stayed open, reading would not reach the end of output when
    // the child exits.
    close(out[1]);
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        pid = -1;
        return false;
    }
    toChild = in[1];
    fromChild = out[0];
    fcntl(toChild, F_SETFD, FD_CLOEXEC);
    fcntl(fromChild, F_SETFD, FD_CLOEXEC);
    return true;
}

bool EngineProcess::Send(const std::string& line) {
    if (toChild < 0) return false;
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, hence the loop. Writing to a closed pipe raises
        // SIGPIPE, so Send can return false for it only if the program ignores that signal.
        const ssize_t n = write(toChild, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::optional<std::string> EngineProcess::ReadLine(Clock::time_point deadline) {
    for (;;) {
        // Buffered lines are served before the deadline is checked, so they are returned even when
        // it has passed.
        const size_t nl = buffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (eof || fromChild < 0) return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fromChild, POLLIN, 0};
        const int r = poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(fromChild, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            eof = true;
            continue;
        }
        buffer.append(chunk, size_t(n));
    }
}

// Resetting the descriptors and pid makes a second call harmless.
void EngineProcess::Kill() {
    if (toChild >= 0) close(toChild);
    if (fromChild >= 0) close(fromChild);
    toChild = fromChild = -1;
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

}  // namespace match
