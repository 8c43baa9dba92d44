/*
 * Turns one engine info record into the texts of the engine-details labels, skipping null labels
 * and leaving those it has no value for unchanged.
 */
#include "table/NativeSearchLabels.h"

#include <cstdio>
#include <string>

#include "opponent/UciInfoLine.h"
#include "platform/Text.h"
#include "table/ChessEngineManager.h"

namespace chess {

namespace {

std::string Decimal(double value, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

void Write(platform::Text* label, const std::string& text) {
    if (label != nullptr) label->text = text;
}

}  // namespace

void WriteNativeSearchLabels(ChessEngineManager& manager, const UciInfoLine& info) {
    // The score is the engine's, from the side it moves for.
    std::string score;
    // The sign goes before the M, so the number is made positive: a mate score of -3 reads "-M3".
    // Other scores are hundredths of a pawn, so 35 reads "0.35".
    if (info.mate)
        score = (info.score < 0 ? "-M" : "M") +
                std::to_string(info.score < 0 ? -info.score : info.score);
    else
        score = Decimal(info.score / 100.0, 2);
    Write(manager.evlaText, "Eval: " + score);
    Write(manager.nodesText, "Nodes: " + ChessEngineManager::FormatNodeCount(info.nodes) + " (" +
                                 ChessEngineManager::FormatNodeCount(info.nps) + "/s)");
    Write(manager.timeText,
          "Time: " + Decimal(static_cast<double>(info.timeMs) / 1000.0, 2) + " sec");
    Write(manager.baseDepthText, "Base Depth: " + std::to_string(info.depth));
    Write(manager.maxDepthText, "Max Depth: " + std::to_string(info.selDepth));
    Write(manager.moveText, "PV: " + info.pv);
    // UCI reports hash use in thousandths, so dividing by 10.0 gives a percentage: 457 reads "45.7
    // %".
    Write(manager.transpositiontableHitsText,
          "Hash full: " + Decimal(info.hashFull / 10.0, 1) + " %");
}

}  // namespace chess
