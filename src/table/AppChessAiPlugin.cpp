/*
 * Returns the app's one ChessAiPlugin, creating it on the first request.
 */
#include "table/AppChessAiPlugin.h"

#include <memory>

namespace chess {

ChessAiPlugin& AppChessAiPlugin(platform::App& app) {
    if (ChessAiPlugin* kept = app.Find<ChessAiPlugin>()) return *kept;
    return app.Keep(std::make_unique<ChessAiPlugin>());
}

}  // namespace chess
