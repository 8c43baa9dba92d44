// The turn controller's engine-details panel: the debug texts of the position and of the search
// that runs on it (the own engine's published fields, or the native engine's last report).
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "opponent/ChessAiPlugin.h"
#include "opponent/StrengthTable.h"
#include "opponent/UciInfoLine.h"
#include "rules/GameOutcome.h"
#include "table/ChessEngineManager.h"
#include "table/NativeSearchLabels.h"

namespace chess {

namespace {

// The shortest text that reads back as the same number (of its own type).
template <typename Number>
std::string Shortest(Number value) {
    // std::to_chars writes no terminating zero, so the string is built from the start of the
    // buffer and the end pointer it returns.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Leading zeros are dropped, so 5 gives "101". Zero has no '1' to find, and substr would throw on
// the failed search, hence the early return.
std::string Binary(std::uint64_t key) {
    if (key == 0) return "0";
    std::string bits = std::bitset<64>(key).to_string();
    return bits.substr(bits.find('1'));
}

// value / divisor with at most `decimals` decimals, halves away from zero, trailing zeros dropped.
std::string Scaled(std::int64_t value, double divisor, int decimals) {
    // Scaling up, rounding and scaling down again settles the digits before printing: 1250 with
    // divisor 1e3 and one decimal goes 1.25, 12.5, 13, 1.3.
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(static_cast<double>(value) / divisor * factor) / factor;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    // Zeros are stripped only from a text with a decimal point; a whole number such as "100" would
    // otherwise lose digits that count. "2.0" becomes "2." and then "2".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

// The position texts are written once here because the per-frame refresh leaves them alone;
// whoever changes the central position later has to call RefreshPositionLabels.
void ChessEngineManager::StartEngineDetails() {
    if (!updateLables) return;
    app.routines.EveryFrame(this, [this](float, float) {
        RefreshDebugPanel();
        return true;
    });
    RefreshPositionLabels();
}

void ChessEngineManager::RefreshPositionLabels() {
    const Position& central = chessEngine->centralPosition;
    if (zobristHashText != nullptr)
        zobristHashText->text = std::string("Zobrist Hash: ") + Binary(central.zobristKey);
    if (FENText != nullptr) FENText->text = std::string("FEN: ") + central.GetFEN();
    if (gameStateText != nullptr) {
        gameStateText->text =
            std::string("Game State: ") + std::string(GameStateName(central.gameState));
    }
    if (PGNText != nullptr) PGNText->text = std::string("PGN: ") + central.GetPGN();
}

void ChessEngineManager::RefreshDebugPanel() {
    // A native strength shows the native engine's own report once it has sent one.
    const StrengthLevel* level = FindStrength(Strength());
    // An unknown strength code, a missing report or a line that does not parse falls through to
    // the own engine's fields below.
    if (level != nullptr && level->engine == StrengthLevel::Engine::Native) {
        const AiResults results = nativeEngine.GetResults();
        if (results.aiLastInfoStr) {
            if (const auto info = ReadUciInfoLine(*results.aiLastInfoStr)) {
                WriteNativeSearchLabels(*this, *info);
                return;
            }
        }
    }
    const ChessEngine& engine = *chessEngine;
    // The search may be writing on its worker thread meanwhile, so eval is loaded once and both
    // the range test and the text use that one value. Figures loaded separately below can stem
    // from slightly different moments of the search.
    const std::int32_t eval = engine.eval.load(std::memory_order_relaxed);
    if (evlaText != nullptr) {
        // Scores beyond 49999000 either way are mates, counted by their distance from 50000000:
        // 49999995 gives "M5" and -49999995 gives "-M5". Others are hundredths, so 135 gives
        // "1.35"; dividing as float keeps the shortest text that short.
        if (eval < -49999000)
            evlaText->text = std::string("Eval: -M") +
                             std::to_string(std::abs(static_cast<std::int64_t>(eval) + 50000000));
        else if (eval > 49999000)
            evlaText->text =
                std::string("Eval: M") + std::to_string(50000000 - static_cast<std::int64_t>(eval));
        else
            evlaText->text = std::string("Eval: ") + Shortest(static_cast<float>(eval) / 100.0f);
    }
    if (nodesText != nullptr)
        nodesText->text =
            std::string("Nodes: ") + FormatNodeCount(engine.nodes.load(std::memory_order_relaxed));
    if (timeText != nullptr) {
        timeText->text =
            std::string("Time: ") +
            Shortest(static_cast<double>(engine.stopwatch.ElapsedMilliseconds()) / 1000.0) + " sec";
    }
    if (baseDepthText != nullptr)
        baseDepthText->text =
            std::string("Base Depth: ") + std::to_string(engine.currentBaseDepht.load() - 1);
    if (maxDepthText != nullptr)
        maxDepthText->text = std::string("Max Depth: ") + std::to_string(engine.maxDepth.load());
    if (moveText != nullptr) moveText->text = std::string("Move: ") + engine.moveString.Get();
    if (transpositiontableHitsText != nullptr) {
        transpositiontableHitsText->text =
            std::string("TT Hits: ") + FormatNodeCount(engine.transpositiontableHits.load());
    }
}

// Larger units keep more decimals, so that a growing count still visibly moves: 1234 gives "1.2K",
// 1234567 gives "1.23M" and 1234567890 gives "1.235B". Counts below 1000 are printed whole.
std::string ChessEngineManager::FormatNodeCount(std::int64_t n) {
    if (n < 1000) return std::to_string(n);
    if (n < 1000000) return Scaled(n, 1e3, 1) + "K";
    if (n < 1000000000) return Scaled(n, 1e6, 2) + "M";
    return Scaled(n, 1e9, 3) + "B";
}

}  // namespace chess
