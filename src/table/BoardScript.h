#pragma once

#include <string>

namespace chess {

// The board's words of the automation script language. `tap-square SQUARE` (such as
// `tap-square e2`) taps a square of the board on screen; it is written out as the platform's
// `tap-node` of that square's quad, line for line, so line numbers stay as written.
class BoardScript {
public:
    // The script with its board commands expanded; false (with the line and reason in error) for
    // a square that is not a1..h8.
    static bool Expand(const std::string& script, std::string& expanded,
                       std::string* error = nullptr);
    // The name of a square's quad on the board ("Quad File:4 Rank:1 ID:12" for e2), or "".
    static std::string SquareNodeName(const std::string& square);
};

}  // namespace chess
