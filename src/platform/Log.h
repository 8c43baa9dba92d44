#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace chess::platform {

// The platform's developer log: plain lines without levels, to standard error and, once a file
// is opened, to that file too (with a time stamp). Safe to call from any thread.
void Log(std::string_view line);

// Appends to this file from now on (its folder is created); an empty path closes it.
bool OpenLogFile(const std::filesystem::path& path);
std::filesystem::path LogFilePath();

// Tests listen to the log; lines still go to the file. Standard error is skipped while a
// listener is set, so test output stays readable.
void SetLogListener(std::function<void(std::string_view)> listener);

}  // namespace chess::platform
