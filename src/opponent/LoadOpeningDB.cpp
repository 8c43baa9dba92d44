/*
 * Starts the opening book load, passing false when loadAsync is true.
 */
#include "opponent/LoadOpeningDB.h"

#include "opponent/OpeningBook.h"

namespace chess {

LoadOpeningDB::LoadOpeningDB(bool loadAsync) : loadAsync(loadAsync) {
    OpeningBook::LoadBookFromCSV(!loadAsync);
}

}  // namespace chess
