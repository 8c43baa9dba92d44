/*
 * Hands loadAsync to the book inverted, as its overload expects onMainThread.
 */
#include "opponent/LoadOpeningDB.h"

#include "opponent/OpeningBook.h"

namespace chess {

LoadOpeningDB::LoadOpeningDB(OpeningBook& book, bool loadAsync) : loadAsync(loadAsync) {
    book.LoadBookFromCSV(!loadAsync);
}

}  // namespace chess
