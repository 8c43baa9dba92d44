/*
 * Rewrites a script line by line: a square tap becomes a tap on that quad's node name, and lines
 * with other commands pass through unread. One line in gives one line out, and the first bad
 * square ends the work.
 */
#include "table/BoardScript.h"

#include <sstream>

#include "rules/FEN.h"

namespace chess {

std::string BoardScript::SquareNodeName(const std::string& square) {
    // e2 has index 12, so the file is 12 % 8 = 4 and the rank 12 / 8 = 1, both counted from 0.
    const auto index = SquareFromName(square);
    if (!index) return {};
    return "Quad File:" + std::to_string(*index % 8) + " Rank:" + std::to_string(*index / 8) +
           " ID:" + std::to_string(*index);
}

bool BoardScript::Expand(const std::string& script, std::string& expanded, std::string* error) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string command;
        std::string square;
        std::string rest;
        words >> command;
        if (command == "tap-square") {
            words >> square >> rest;
            const std::string node = SquareNodeName(square);
            if (node.empty() || !rest.empty()) {
                if (error != nullptr) {
                    *error =
                        "line " + std::to_string(number) + ": usage: tap-square SQUARE (a1 to h8)";
                }
                return false;
            }
            out << "tap-node \"" << node << "\"\n";
        } else {
            out << line << "\n";
        }
    }
    // The result is assigned only on success, so a failed call leaves the caller's string as it
    // was.
    expanded = out.str();
    return true;
}

}  // namespace chess
