// One of the game's five strengths as a UCI engine:  level-uci --level N  (N = 0..4).
#include <iostream>
#include <string>

#include "LevelEngine.h"

int main(int argc, char** argv) {
    int level = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--level") {
            try {
                level = std::stoi(argv[i + 1]);
            } catch (const std::exception&) {
                level = -1;
            }
        }
    }
    const chess::StrengthLevel* strength = chess::StrengthAt(level);
    if (strength == nullptr) {
        std::cerr << "usage: level-uci --level N   (N = 0 Beginner .. 4 Master)\n";
        return 2;
    }
    chess::LevelEngine engine(*strength,
                              [](const std::string& line) { std::cout << line << std::endl; });
    for (std::string line; std::getline(std::cin, line);) {
        if (!engine.Handle(line)) break;
    }
    return 0;
}
