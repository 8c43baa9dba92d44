// One of the game's five strengths as a UCI engine:  level-uci --level N  (N = 0..4).
#include <iostream>
#include <optional>
#include <string>

#include "LevelEngine.h"

int main(int argc, char** argv) {
    std::optional<int> level;
    if (argc == 3 && std::string(argv[1]) == "--level") level = chess::ParseLevelArgument(argv[2]);
    if (!level) {
        std::cerr << "usage: level-uci --level N   (N = 0 Beginner .. 4 Master)\n";
        return 2;
    }
    chess::LevelEngine engine(*chess::StrengthAt(*level),
                              [](const std::string& line) { std::cout << line << std::endl; });
    bool quit = false;
    for (std::string line; !quit && std::getline(std::cin, line);) quit = !engine.Handle(line);
    // End of input: a running search answers before the program ends.
    if (!quit) engine.Handle("quit");
    return 0;  // the engine's bridge shuts the native engine down before the program's statics go
}
