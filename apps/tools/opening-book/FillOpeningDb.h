#pragma once

#include <cstddef>
#include <optional>

namespace chess {

class OpeningBook;
struct OpeningDbStore;

// Writes the opening book into the SQLite store Opening/OpeningDB.db, replacing its rows: the
// book in memory when one was calculated, else the book file loaded from Opening/OpeningBook.csv.
// Returns the number of records written, or nothing when there is no book to write. Throws
// OpeningDbError when the store cannot be written.
std::optional<std::size_t> FillOpeningDb(OpeningBook& book, OpeningDbStore& store);

}  // namespace chess
