/*
 * Returns the app's one OpeningBook, creating it on first request.
 */
#include "table/AppOpeningBook.h"

#include <memory>

namespace chess {

OpeningBook& AppOpeningBook(platform::App& app) {
    if (OpeningBook* kept = app.Find<OpeningBook>()) return *kept;
    return app.Keep(std::make_unique<OpeningBook>());
}

}  // namespace chess
