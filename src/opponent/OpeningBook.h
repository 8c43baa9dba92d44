#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace chess {

class Position;

// The opening book: for the Zobrist key of a position, the moves played there and in how many
// games. Loaded from Opening/OpeningBook.csv of the read-only data folder, on a worker thread
// while the screens poll the progress; read-only afterwards. The app keeps one; a tool or a
// test makes its own. The developer operations that build the file from a game collection live
// here too.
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

    OpeningBook() = default;
    // Stops a load still running on the worker thread and waits for it: the worker never
    // outlives the book it fills.
    ~OpeningBook();
    OpeningBook(const OpeningBook&) = delete;
    OpeningBook& operator=(const OpeningBook&) = delete;

    // Read only after hasLoaded is seen true; filled by the loader or by CalculateBook.
    std::unordered_map<std::uint64_t, std::vector<Entry>> book;

    std::filesystem::path openingGamesDirectory() const;  // data/Opening/OpeningGames.csv
    std::filesystem::path openingBookDirectory() const;   // data/Opening/OpeningBook.csv

    // Records of the book file being loaded (the denominator of the progress display). It
    // starts at the size of the large book and is set to the file's own count when the load
    // begins.
    std::atomic<std::int32_t> totalEntries{1500263};
    std::atomic<std::int32_t> readEntries{0};
    // Set with release semantics once the last record is in; read with acquire semantics.
    std::atomic<bool> hasLoaded{false};
    // Set instead of hasLoaded when the book file is missing or malformed, so waiting screens
    // can go on without the book.
    std::atomic<bool> loadFailed{false};

    // Loads the book file on the calling thread (true) or on a worker thread (false, returns
    // at once). A load while the book is loaded or being loaded is skipped.
    void LoadBookFromCSV(bool onMainThread);
    void LoadBookFromCSV();
    // Waits until a load started on the worker thread has finished (loaded or failed).
    void WaitForLoad();

    // A book move for the position drawn with weights by count, or 0 (no move, with the extra
    // weight 5, or the key is not in the book, or the book is not loaded).
    std::uint16_t GetMove(Position& position) const;
    // The same with the draw supplied: random(total) must return a number in [0, total).
    std::uint16_t GetMove(Position& position,
                          const std::function<std::int32_t(std::int32_t)>& random) const;

    // Developer operations (the app never calls them). Each returns false, after a log line,
    // when it could not read or write its files; a file it writes is replaced only once the
    // new one is complete.
    bool FormatLiChessEliteGames(const std::string& from, const std::string& to) const;
    bool CalculateBook(std::int32_t gameLimit);
    bool BookToCSV() const;

private:
    void RunLoad();
    void AddRecord(std::string_view line);
    void FailLoad(const std::string& reason);

    std::mutex workerMutex_;  // guards worker_
    std::thread worker_;
    std::atomic<bool> loading_{false};
    std::atomic<bool> stopLoad_{false};
};

}  // namespace chess
