#pragma once

namespace chess {

// Kept by the app from start-up on: creating it starts loading the opening book, on a worker
// thread unless loadAsync is false. The screens that need the book wait for it (loaded or
// failed).
class LoadOpeningDB {
public:
    explicit LoadOpeningDB(bool loadAsync = true);

    bool loadAsync;
};

}  // namespace chess
