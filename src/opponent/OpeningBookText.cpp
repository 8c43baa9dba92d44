/*
 * File and text helpers for the opening book: opening a source, replacing a file by way of a
 * temporary one, and splitting and delimiting game text.
 */
#include "opponent/OpeningBookText.h"

#include <system_error>

namespace chess {

bool OpenForReading(const std::filesystem::path& file, std::ifstream& in) {
    std::error_code error;
    // On some platforms a directory opens as a stream and fails only when read.
    if (std::filesystem::is_directory(file, error)) return false;
    in.open(file, std::ios::binary);
    return in.is_open();
}

bool ReplaceFile(const std::filesystem::path& file,
                 const std::function<bool(std::ostream&)>& write) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Beside the target, so the rename stays within one file system.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const bool complete = write(out);
        // Closing flushes the buffer, so a full disk may show only in the check below.
        out.close();
        if (!complete || !out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

std::vector<std::string_view> SplitAtSingleSpaces(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) {
            // Empty text gives one empty part, never an empty list.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, space - start));
        start = space + 1;
    }
}

bool LineEndsGame(std::string_view line) {
    const std::size_t n = line.size();
    // A final 'O' is castling at a line break: "O-O" would otherwise match the dash test for
    // "1-0". The test four from the end finds "1/2-1/2".
    if (n == 0 || line.back() == 'O') return false;
    return line.back() == '*' || (n >= 2 && line[n - 2] == '-') || (n >= 4 && line[n - 4] == '-');
}

}  // namespace chess
