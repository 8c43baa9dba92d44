#pragma once

#include "opponent/OpeningBook.h"
#include "platform/App.h"

namespace chess {

// The opening book the app keeps: loaded once at its start-up, read by its turn controllers and
// waited for by its screens; a new app starts with a new, empty one.
OpeningBook& AppOpeningBook(platform::App& app);

}  // namespace chess
