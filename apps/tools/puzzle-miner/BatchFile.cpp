/*
 * Loads and saves batches of puzzles as JSON. Reading validates every entry before returning the
 * array, so one bad entry rejects the file, while an empty array is still a valid batch. Writing
 * goes through a temporary file beside the target.
 */
#include "BatchFile.h"

#include <filesystem>
#include <fstream>

#include "rules/FEN.h"

namespace miner {

namespace {

// Each type is tested before the value is used, since get would throw on the wrong one. A rating
// of 1500.0 is refused as not an integer. Moves are only checked to be strings, not to be legal.
bool IsPuzzleEntry(const nlohmann::json& p) {
    if (!p.is_object()) return false;
    const auto fen = p.find("fen");
    const auto moves = p.find("moves");
    const auto rating = p.find("rating");
    if (fen == p.end() || !fen->is_string() || !chess::FEN::TryParse(fen->get<std::string>()))
        return false;
    if (rating == p.end() || !rating->is_number_integer()) return false;
    if (moves == p.end() || !moves->is_array() || moves->size() < 2) return false;
    for (const auto& m : *moves)
        if (!m.is_string()) return false;
    return true;
}

}  // namespace

nlohmann::json ReadPuzzles(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nullptr;
    // With exceptions turned off, malformed text gives a discarded value, tested next.
    const nlohmann::json batch = nlohmann::json::parse(in, nullptr, false);
    if (batch.is_discarded() || !batch.is_object()) return nullptr;
    const auto puzzles = batch.find("puzzles");
    if (puzzles == batch.end() || !puzzles->is_array()) return nullptr;
    for (const auto& p : *puzzles)
        if (!IsPuzzleEntry(p)) return nullptr;
    return *puzzles;
}

bool WriteBatch(const std::string& path, const nlohmann::json& puzzles, std::string& error) {
    // A folder that went away (a checkout) is made again rather than losing the run.
    const std::filesystem::path file(path);
    // A failure to create the folder needs no report here, because opening the temporary file then
    // fails.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::trunc);
        if (f) f << nlohmann::json{{"puzzles", puzzles}}.dump(1) << "\n";
        // Closing flushes the buffer, so a full disk shows up in the test below and not after the
        // rename.
        f.close();
        if (!f) {
            std::filesystem::remove(tmp, ignored);
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(tmp, path, renamed);
    if (renamed) {
        std::filesystem::remove(tmp, ignored);
        error = "cannot write " + path + ": " + renamed.message();
        return false;
    }
    return true;
}

}  // namespace miner
