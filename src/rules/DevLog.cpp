/*
 * Sends log lines to a replaceable sink, with one mutex guarding both the sink and the writing.
 */
#include "rules/DevLog.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace chess {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

}  // namespace

void DevLog(std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        // The lock is held during this call, so a sink must not itself call DevLog or
        // SetDevLogSink.
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void SetDevLogSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

}  // namespace chess
