/*
 * Copies the opening book into the database store, one record for each key of the book. Clearing
 * the old rows and writing the new ones share one transaction, which is committed before the
 * writer closes.
 */
#include "FillOpeningDb.h"

#include <algorithm>
#include <string>
#include <vector>

#include "opponent/OpeningBook.h"
#include "opponent/OpeningDb.h"

namespace chess {

std::optional<std::size_t> FillOpeningDb(OpeningBook& book, OpeningDbStore& store) {
    if (book.book.empty()) {
        book.LoadBookFromCSV(true);
        if (!book.hasLoaded) return std::nullopt;
    }
    std::vector<std::uint64_t> keys;
    keys.reserve(book.book.size());
    for (const auto& [key, entries] : book.book) keys.push_back(key);
    // Sorted keys make the order of the records independent of the order in which the book is
    // walked.
    std::sort(keys.begin(), keys.end());
    OpeningDbWriter writer(store);
    writer.OpenDB();
    writer.BeginTransaction();
    writer.ClearDB();
    for (std::uint64_t key : keys) {
        std::string moves;
        std::string counts;
        // The two texts run in parallel: entries with move 12, count 5 and move 7, count 3 give
        // "12 7" and "5 3".
        for (const OpeningBook::Entry& entry : book.book.at(key)) {
            if (!moves.empty()) {
                moves += ' ';
                counts += ' ';
            }
            moves += std::to_string(entry.move);
            counts += std::to_string(entry.count);
        }
        writer.WriteNewRecord(key, moves, counts);
    }
    writer.CommitTransaction();
    writer.CloseDB();
    return keys.size();
}

}  // namespace chess
