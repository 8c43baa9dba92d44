#pragma once

namespace chess {

class OpeningBook;

// Placed at start-up: creating it starts loading the app's opening book, on a worker thread
// unless loadAsync is false. The screens that need the book wait for it (loaded or failed).
class LoadOpeningDB {
public:
    explicit LoadOpeningDB(OpeningBook& book, bool loadAsync = true);

    bool loadAsync;
};

}  // namespace chess
