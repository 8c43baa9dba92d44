// The own engine as a UCI program: reads commands from standard input, answers on standard
// output.
#include <iostream>
#include <mutex>
#include <string>

#include "UciFrontEnd.h"
#include "rules/DevLog.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::mutex outputMutex;
    auto write = [&outputMutex](const std::string& line) {
        std::lock_guard lock(outputMutex);
        std::cout << line << std::endl;
    };
    // Developer log lines reach the GUI as UCI information.
    chess::SetDevLogSink(
        [&write](std::string_view line) { write("info string " + std::string(line)); });
    chess::UciFrontEnd frontEnd(write);
    frontEnd.Run(std::cin);
    chess::SetDevLogSink({});
    return 0;
}
