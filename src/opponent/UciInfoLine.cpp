/*
 * Turns one line of engine output into a UciInfoLine. The line is cut into words, the first two
 * must be "info" and "depth", and the rest is walked as key and value pairs until "pv", which
 * takes all the words that remain. A single known figure that does not read rejects the whole
 * line, so the caller gets no half-filled report.
 */
#include "opponent/UciInfoLine.h"

#include <charconv>
#include <vector>

namespace chess {

namespace {

// The views point into the caller's text and hold only as long as it does. Runs of blanks and tabs
// give no empty words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > i) words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// The number must fill the whole word and fit the type: "12" reads, while "12x", "+12" and an
// empty word fail.
template <typename Number>
bool ReadNumber(std::string_view word, Number& out) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), out);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

}  // namespace

std::optional<UciInfoLine> ReadUciInfoLine(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() < 3 || words[0] != "info" || words[1] != "depth") return std::nullopt;
    UciInfoLine info;
    // Starts at 1, so that "depth" itself is read like the other keys.
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string_view key = words[i];
        if (key == "pv") {
            for (size_t j = i + 1; j < words.size(); ++j) {
                if (!info.pv.empty()) info.pv += ' ';
                info.pv += words[j];
            }
            break;
        }
        if (i + 1 >= words.size()) return std::nullopt;
        const std::string_view value = words[++i];
        bool ok = true;
        if (key == "depth") {
            ok = ReadNumber(value, info.depth);
        } else if (key == "seldepth") {
            ok = ReadNumber(value, info.selDepth);
        } else if (key == "multipv") {
            ok = ReadNumber(value, info.multiPv);
        } else if (key == "score") {
            // "score cp N" or "score mate N", maybe followed by "lowerbound" / "upperbound".
            if (i + 1 >= words.size() || (value != "cp" && value != "mate")) return std::nullopt;
            info.mate = value == "mate";
            ok = ReadNumber(words[++i], info.score);
            // The bound word has no value of its own. Left in place, it would be taken as a key
            // and swallow the next key, shifting the pairs after it.
            if (i + 1 < words.size() &&
                (words[i + 1] == "lowerbound" || words[i + 1] == "upperbound"))
                ++i;
        } else if (key == "nodes") {
            ok = ReadNumber(value, info.nodes);
        } else if (key == "nps") {
            ok = ReadNumber(value, info.nps);
        } else if (key == "hashfull") {
            ok = ReadNumber(value, info.hashFull);
        } else if (key == "time") {
            ok = ReadNumber(value, info.timeMs);
        }
        // Other fields (tbhits, currmove, ...) are skipped with their value.
        if (!ok) return std::nullopt;
    }
    return info;
}

}  // namespace chess
