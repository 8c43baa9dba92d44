/*
 * Forwards a game screen's requests to the native engine plugin. Each request runs as a lambda
 * inside one wrapper that turns a ChessAiPluginError into a log line and a false result. Fields
 * written by a move or hint request outlast it, and the next new game sends the stored skill
 * level.
 */
#include "opponent/ChessAiService.h"

#include "opponent/ChessAiConfig.h"
#include "rules/DevLog.h"

namespace chess {

namespace {

// True when sent.
template <typename F>
bool Guarded(const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const ChessAiPluginError& e) {
        DevLog(std::string("native engine ") + what + " not sent: " + e.what());
        return false;
    }
}

}  // namespace

void ChessAiService::Start() { NewGame(ChessAiConfig::SF_MULTIPV); }

void ChessAiService::NewGame(const std::string& multiPV) {
    Guarded("new game", [&] { plugin.NewGame(multiPV, skillLevel); });
}

bool ChessAiService::NotifyTurnToMove(const std::string& fen, std::int32_t skillLevel,
                                      std::int32_t searchDeep, std::int32_t delay) {
    this->skillLevel = std::to_string(skillLevel);
    searchDepth = searchDeep;
    this->delay = delay;
    return Guarded("move request", [&] {
        // The position goes first because the depth request carries none. If this call throws, the
        // search is skipped, but the fields set above keep their new values.
        plugin.SetPosition(fen);
        plugin.GoDepth(std::to_string(searchDepth));
    });
}

bool ChessAiService::GetHint(const std::string& fen, std::int32_t skillLevel, std::int32_t delay) {
    this->skillLevel = std::to_string(skillLevel);
    this->delay = delay;
    return Guarded("hint request", [&] {
        plugin.Stop();
        // Stored only, the hint's level would reach the engine with the next game, not this hint.
        plugin.SetSkillLevel(this->skillLevel);
        plugin.SetPosition(fen);
        plugin.GoDepth(std::to_string(ChessAiConfig::SF_SEARCH_HINT));
    });
}

void ChessAiService::SendSkillLevel(const std::string& skill) {
    Guarded("skill level", [&] { plugin.SetSkillLevel(skill); });
}

}  // namespace chess
