/*
 * Splits text into views, which stay valid only as long as the caller's text, and recognises a
 * game's last line.
 */
#include "opponent/OpeningBookText.h"

namespace chess {

std::vector<std::string_view> SplitAtSingleSpaces(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, space - start));
        start = space + 1;
    }
}

bool LineEndsGame(std::string_view line) {
    const std::size_t n = line.size();
    // Castling "O-O" also has a dash second from the end, like "1-0", so it is ruled out first.
    if (n == 0 || line.back() == 'O') return false;
    return line.back() == '*' || (n >= 2 && line[n - 2] == '-') || (n >= 4 && line[n - 4] == '-');
}

}  // namespace chess
