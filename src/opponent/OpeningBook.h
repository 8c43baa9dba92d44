#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace chess {

class Position;

// The opening book: for the Zobrist key of a position, the moves played there and in how many
// games. Loaded once per process from Opening/OpeningBook.csv of the read-only data folder, on
// a worker thread while the screens poll the progress; read-only afterwards. The developer
// operations that build the file from a game collection live here too.
class OpeningBook {
public:
    struct Entry {
        std::uint64_t key;
        std::uint16_t move;
        std::uint16_t count;
        Entry(std::uint64_t key, std::uint16_t move) : key(key), move(move), count(1) {}
        Entry(std::uint64_t key, std::uint16_t move, std::uint16_t count)
            : key(key), move(move), count(count) {}
    };

    // Read only after hasLoaded is seen true; filled by the loader or by CalculateBook.
    static std::unordered_map<std::uint64_t, std::vector<Entry>> book;

    static std::filesystem::path openingGamesDirectory();  // data/Opening/OpeningGames.csv
    static std::filesystem::path openingBookDirectory();   // data/Opening/OpeningBook.csv

    // Records of the book file being loaded (the denominator of the progress display). It
    // starts at the size of the large book and is set to the file's own count when the load
    // begins.
    static std::atomic<std::int32_t> totalEntries;
    static std::atomic<std::int32_t> readEntries;
    // Set with release semantics once the last record is in; read with acquire semantics.
    static std::atomic<bool> hasLoaded;
    // Set instead of hasLoaded when the book file is missing or malformed, so waiting screens
    // can go on without the book.
    static std::atomic<bool> loadFailed;

    // Loads the book file on the calling thread (true) or on a worker thread (false, returns
    // at once). A load while the book is loaded or being loaded is skipped.
    static void LoadBookFromCSV(bool onMainThread);
    static void LoadBookFromCSV();

    // A book move for the position drawn with weights by count, or 0 (no move, with the extra
    // weight 5, or the key is not in the book, or the book is not loaded).
    static std::uint16_t GetMove(Position& position);
    // The same with the draw supplied: random(total) must return a number in [0, total).
    static std::uint16_t GetMove(Position& position,
                                 const std::function<std::int32_t(std::int32_t)>& random);

    // Developer operations (the app never calls them). Each returns false, after a log line,
    // when it could not read or write its files; a file it writes is replaced only once the
    // new one is complete.
    static bool FormatLiChessEliteGames(const std::string& from, const std::string& to);
    static bool CalculateBook(std::int32_t gameLimit);
    static bool BookToCSV();

    // Waits for a load running on the worker thread, then forgets the book so that it can be
    // loaded again. For tools and tests; the app loads once.
    static void Unload();
    // Waits until a load started on the worker thread has finished (loaded or failed).
    static void WaitForLoad();
};

}  // namespace chess
