/*
 * Reads the opening book from its CSV file into a map from position key to moves with counts,
 * writes it back, and turns a game collection into a file with one game per line. A load first
 * claims loading_, then RunLoad counts the records and passes each line to AddRecord. A malformed
 * line comes back as a BookFormatError, whose reason goes to FailLoad, so a load ends with the
 * whole book or an empty one. The atomics carry progress and outcome between threads; the map has
 * no lock, so other threads must leave it alone until hasLoaded is true.
 */
#include "opponent/OpeningBook.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>

#include "opponent/OpeningBookText.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {

namespace {

// Thrown by the parsing helpers and AddRecord, and caught in RunLoad, which adds the path and line
// number.
struct BookFormatError {
    std::string reason;
};

// The whole text must be digits: from_chars stops at the first other character, so "12x" is caught
// by comparing end, and a value beyond 64 bits by ec.
std::uint64_t ParseKey(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        throw BookFormatError{"the key \"" + std::string(text) + "\" is not a number"};
    }
    return value;
}

// Parses into a wider type first, so 65536 is rejected instead of wrapping to 0; what names the
// field in the error.
std::uint16_t ParseU16(std::string_view text, const char* what) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF) {
        throw BookFormatError{std::string(what) + " \"" + std::string(text) +
                              "\" is not a 16-bit number"};
    }
    return static_cast<std::uint16_t>(value);
}

// Calls onToken for each part of text between single spaces.
template <typename OnToken>
void ForEachToken(std::string_view text, OnToken&& onToken) {
    // Neighbouring spaces yield an empty token, so n spaces always give n + 1 calls, the same
    // number AddRecord gets by counting spaces.
    std::size_t start = 0;
    while (true) {
        std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) {
            onToken(text.substr(start));
            return;
        }
        onToken(text.substr(start, space - start));
        start = space + 1;
    }
}

}  // namespace

// Parses "key|moves|counts" into the book.
void OpeningBook::AddRecord(std::string_view line) {
    std::size_t bar1 = line.find('|');
    std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : line.find('|', bar1 + 1);
    if (bar2 == std::string_view::npos) {
        throw BookFormatError{"the line does not hold key|moves|counts"};
    }
    const std::uint64_t key = ParseKey(line.substr(0, bar1));
    const std::string_view moves = line.substr(bar1 + 1, bar2 - bar1 - 1);
    std::string_view counts = line.substr(bar2 + 1);
    // Anything after a third bar is ignored.
    counts = counts.substr(0, counts.find('|'));
    std::size_t moveCount = 1;
    for (char c : moves) moveCount += c == ' ';
    std::size_t countCount = 1;
    for (char c : counts) countCount += c == ' ';
    if (countCount < moveCount) throw BookFormatError{"the line has fewer counts than moves"};

    // A key that occurs on several lines collects the entries of all of them in one list.
    std::vector<Entry>& list = book[key];
    list.reserve(list.size() + moveCount);
    ForEachToken(moves, [&](std::string_view move) {
        list.emplace_back(key, ParseU16(move, "the move"), std::uint16_t{0});
    });
    // Start of the entries just appended, all with count 0 so far. For "5|10 20|3 4" on a new key,
    // j runs from 0 to 1 and gives move 10 the count 3 and move 20 the count 4. Surplus counts are
    // dropped unparsed.
    std::size_t j = list.size() - moveCount;
    ForEachToken(counts, [&](std::string_view count) {
        if (j < list.size()) list[j++].count = ParseU16(count, "the count");
    });
}

// The partly filled map is emptied before the release store, so a thread that sees loadFailed with
// acquire also sees the empty book.
void OpeningBook::FailLoad(const std::string& reason) {
    book.clear();
    readEntries.store(0, std::memory_order_relaxed);
    loadFailed.store(true, std::memory_order_release);
    DevLog("The opening book could not be loaded: " + reason);
}

void OpeningBook::RunLoad() {
    const std::filesystem::path path = openingBookDirectory();
    loadFailed.store(false, std::memory_order_relaxed);
    readEntries.store(0, std::memory_order_relaxed);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        FailLoad("cannot read " + path.string());
        return;
    }
    // First pass: the number of records, for the progress display and to size the map.
    std::int32_t records = 0;
    // Both passes must skip the header and empty lines alike, or the progress would not end at the
    // total.
    bool header = true;
    ForEachLine(in, [&](std::string_view line) {
        if (header) {
            header = false;  // the header is ignored whatever it holds
        } else if (!line.empty()) {
            ++records;
        }
        return true;
    });
    if (in.bad()) {
        FailLoad("cannot read " + path.string());
        return;
    }
    totalEntries.store(records, std::memory_order_relaxed);
    book.reserve(static_cast<std::size_t>(records));

    // Reading to the end leaves the stream in a failed state, in which seekg would do nothing.
    in.clear();
    in.seekg(0);
    std::int32_t read = 0;
    std::int64_t lineNumber = 0;
    header = true;
    std::string failure;
    ForEachLine(in, [&](std::string_view line) {
        ++lineNumber;
        if (header) {
            header = false;
            return true;
        }
        if (line.empty()) return true;
        // A stop takes the same way out as a bad line: the map is cleared and loadFailed is set.
        if (stopLoad_.load(std::memory_order_relaxed)) {
            failure = "the load was stopped";
            return false;
        }
        try {
            AddRecord(line);
        } catch (const BookFormatError& error) {
            failure =
                error.reason + " (" + path.string() + ", line " + std::to_string(lineNumber) + ")";
            return false;
        }
        ++read;
        // Published once per 1024 records to keep the loop cheap: with 1500 records the display
        // stays at 1024 until the store after the loop sets 1500.
        if ((read & 1023) == 0) readEntries.store(read, std::memory_order_relaxed);
        return true;
    });
    if (failure.empty() && in.bad()) failure = "cannot read " + path.string();
    if (!failure.empty()) {
        FailLoad(failure);
        return;
    }
    readEntries.store(read, std::memory_order_relaxed);
    // Must stay the last write of the load: the release store is what makes the filled map visible
    // to a thread that reads the flag with acquire.
    hasLoaded.store(true, std::memory_order_release);
    DevLog("The opening book has loaded");
}

OpeningBook::~OpeningBook() {
    // Set before waiting; the other way round the destructor would sit through the full load.
    stopLoad_ = true;
    WaitForLoad();
}

std::filesystem::path OpeningBook::openingGamesDirectory() const {
    return GetAppFolders().readOnlyData / "Opening" / "OpeningGames.csv";
}

std::filesystem::path OpeningBook::openingBookDirectory() const {
    return GetAppFolders().readOnlyData / "Opening" / "OpeningBook.csv";
}

void OpeningBook::LoadBookFromCSV() {
    if (hasLoaded.load(std::memory_order_acquire)) return;
    bool expected = false;
    // Only one caller can turn loading_ from false to true. Another returns at once without
    // waiting, so a return does not mean that the book is there. After a failed load hasLoaded is
    // still false, and a later call tries again.
    if (!loading_.compare_exchange_strong(expected, true)) return;
    RunLoad();
    loading_ = false;
}

void OpeningBook::LoadBookFromCSV(bool onMainThread) {
    if (onMainThread) {
        LoadBookFromCSV();
        return;
    }
    std::lock_guard lock(workerMutex_);
    if (hasLoaded.load(std::memory_order_acquire)) return;
    bool expected = false;
    if (!loading_.compare_exchange_strong(expected, true)) return;
    // A thread that has ended stays joinable, and assigning to a joinable std::thread terminates
    // the program.
    if (worker_.joinable()) worker_.join();  // an earlier load that has ended
    worker_ = std::thread([this] {
        RunLoad();
        loading_ = false;
    });
}

void OpeningBook::WaitForLoad() {
    // Held during the join, which cannot deadlock because the worker never takes this mutex. A
    // second waiter blocks here, then finds nothing left to join.
    std::lock_guard lock(workerMutex_);
    if (worker_.joinable()) worker_.join();
}

bool OpeningBook::BookToCSV() const {
    const std::filesystem::path path = openingBookDirectory();
    // Ascending keys, so the same book always gives the same file.
    std::vector<std::uint64_t> keys;
    keys.reserve(book.size());
    for (const auto& [key, entries] : book) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    const bool written = ReplaceFile(path, [this, &keys](std::ostream& out) {
        out << "Key|Moves|Counts";
        std::string line;
        for (std::uint64_t key : keys) {
            const std::vector<Entry>& entries = book.at(key);
            // Each record brings its own leading line break, as the header is written without one;
            // the break after the loop closes the last line. Moves and counts are written in the
            // same entry order, which is how AddRecord pairs them again.
            line.assign(1, '\n');
            line += std::to_string(key);
            line += '|';
            for (std::size_t j = 0; j < entries.size(); ++j) {
                if (j > 0) line += ' ';
                line += std::to_string(entries[j].move);
            }
            line += '|';
            for (std::size_t j = 0; j < entries.size(); ++j) {
                if (j > 0) line += ' ';
                line += std::to_string(entries[j].count);
            }
            out << line;
        }
        out << '\n';
        return true;
    });
    if (!written) {
        DevLog("The opening book could not be saved: cannot write " + path.string());
        return false;
    }
    DevLog("The opening book has been saved to csv file");
    return true;
}

bool OpeningBook::FormatLiChessEliteGames(const std::string& from, const std::string& to) const {
    const std::filesystem::path source =
        GetAppFolders().readOnlyData / "Opening" / "LichessElite" / from;
    const std::filesystem::path target = GetAppFolders().readOnlyData / "Opening" / to;
    std::ifstream in;
    if (!OpenForReading(source, in)) {
        DevLog("The game collection could not be read: " + source.string());
        return false;
    }
    bool readFailed = false;
    const bool written = ReplaceFile(target, [&](std::ostream& out) {
        std::string text;
        bool inGame = false;
        // Writes the collected game if it is long enough, then resets for the next one. The tokens
        // are views into text, so text may be cleared only after the line is built.
        auto finishGame = [&] {
            std::vector<std::string_view> tokens = SplitAtSingleSpaces(text);
            // Move numbers and the result count too: 40 full moves make 40 * 3 + 1 = 121 tokens
            // and are kept, while a game without Black's 40th move has 120 and is dropped.
            if (tokens.size() > 120) {
                std::string line;
                for (std::string_view token : tokens) {
                    if (!token.empty() && token.back() == '.') continue;  // move numbers
                    if (!line.empty()) line += ' ';
                    line += token;
                }
                while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                    line.pop_back();
                out << line << '\n';
            }
            text.clear();
            inGame = false;
        };
        ForEachLine(in, [&](std::string_view line) {
            if (!inGame) {
                // Between games, blank lines and tag lines such as [Event ...] are passed over;
                // the first other line opens a game.
                if (line.empty() || line.front() == '[') return true;
                text.assign(line);
                inGame = true;
            } else {
                // A game may be wrapped over several lines; the space keeps the last token of one
                // apart from the first of the next.
                text += ' ';
                text += line;
            }
            if (LineEndsGame(line)) finishGame();
            return true;
        });
        if (inGame) finishGame();  // a collection that stops in the middle of a game
        readFailed = in.bad();
        // False makes ReplaceFile discard its temporary file, so a broken read leaves the earlier
        // target in place. readFailed then tells the two log messages apart.
        return !readFailed;
    });
    if (readFailed) {
        DevLog("The game collection could not be read: " + source.string());
        return false;
    }
    if (!written) {
        DevLog("The games file could not be written: " + target.string());
        return false;
    }
    return true;
}

}  // namespace chess
