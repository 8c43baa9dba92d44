#pragma once

namespace chess {

// Placed in the screen shown at start-up: creating it starts loading the opening book, on a
// worker thread unless loadAsync is false.
class LoadOpeningDB {
public:
    explicit LoadOpeningDB(bool loadAsync = true);

    bool loadAsync;
};

}  // namespace chess
