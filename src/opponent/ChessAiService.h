#pragma once

#include <cstdint>
#include <string>

#include "opponent/ChessAiConfig.h"
#include "opponent/ChessAiPlugin.h"

namespace chess {

// The native engine service of one game screen: what the turn controller calls. A library that
// cannot be loaded is logged here and the request is dropped; the requests say whether they were
// sent, so that the screen can tell the player.
class ChessAiService {
public:
    // The bridge of the app, which outlives the service.
    explicit ChessAiService(ChessAiPlugin& bridge) : plugin(bridge) {}

    // When a screen holding the service opens.
    void Start();
    void NewGame(const std::string& multiPV);
    // Records the skill level (it reaches the engine with the next NewGame), the depth and the
    // delay, then sends the position and the move request.
    bool NotifyTurnToMove(const std::string& fen, std::int32_t skillLevel, std::int32_t searchDeep,
                          std::int32_t delay);
    // Stops any search, sends the hint's skill level, then asks for a hint at the hint depth.
    bool GetHint(const std::string& fen, std::int32_t skillLevel, std::int32_t delay);
    // Sends a skill level now; the level stored for the next game is left as it is.
    void SendSkillLevel(const std::string& skill);
    // The engine has been started (false when its library could not be loaded).
    bool Available() const { return plugin.isInitialized.load(); }

    ChessAiPlugin& plugin;
    // What this service recorded: the skill level its next NewGame sends, the depth of the last
    // move request and the delay argument of the last call (recorded only).
    std::string skillLevel = ChessAiConfig::SF_SKILL_LEVEL;
    std::int32_t searchDepth = ChessAiConfig::SF_SEARCH_DEPTH;
    std::int32_t delay = ChessAiConfig::SF_DELAY;
};

}  // namespace chess
