#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <string_view>
#include <vector>

namespace chess {

// Text helpers of the opening-book files.

// Splits at every single space; two spaces in a row give an empty part.
std::vector<std::string_view> SplitAtSingleSpaces(std::string_view text);

// Calls onLine(line) for every line of the stream (without the line break and a trailing
// carriage return) until it returns false. Reads in large blocks.
template <typename OnLine>
void ForEachLine(std::istream& in, OnLine&& onLine);

// Opens a file for reading; false for a missing or unreadable file and for a folder (which
// opens as a stream that reads nothing).
bool OpenForReading(const std::filesystem::path& file, std::ifstream& in);

// Writes a file through write(out) into a temporary file next to it that then replaces it, so a
// failed write leaves the file as it was. write returns false to give up; the file stays as it
// was then too. False when anything failed.
bool ReplaceFile(const std::filesystem::path& file,
                 const std::function<bool(std::ostream&)>& write);

// A line of a game collection that ends a game's move text: it ends with "*", or a result such
// as "1-0", "0-1" or "1/2-1/2"; a line ending in castling never does.
bool LineEndsGame(std::string_view line);

template <typename OnLine>
void ForEachLine(std::istream& in, OnLine&& onLine) {
    std::vector<char> block(1 << 20);
    std::vector<char> pending;
    auto emit = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return onLine(line);
    };
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        std::string_view chunk(block.data(), got);
        std::size_t start = 0;
        while (true) {
            std::size_t newline = chunk.find('\n', start);
            if (newline == std::string_view::npos) break;
            std::string_view piece = chunk.substr(start, newline - start);
            bool go;
            if (!pending.empty()) {
                pending.insert(pending.end(), piece.begin(), piece.end());
                go = emit(std::string_view(pending.data(), pending.size()));
                pending.clear();
            } else {
                go = emit(piece);
            }
            if (!go) return;
            start = newline + 1;
        }
        pending.insert(pending.end(), chunk.begin() + static_cast<std::ptrdiff_t>(start),
                       chunk.end());
    }
    if (!pending.empty()) emit(std::string_view(pending.data(), pending.size()));
}

}  // namespace chess
