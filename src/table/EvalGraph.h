#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/Node.h"
#include "rules/GameAnalysis.h"

namespace chess {

// The evaluation graph of an analysed game: one column per position, White's winning chance
// above the middle line in light grey and Black's below in dark grey, a marker at the position
// shown and a coloured dot after each inaccuracy, mistake and blunder. Tapping it asks for the
// position under the finger.
class EvalGraph : public platform::Quad {
public:
    EvalGraph(std::string nodeName, platform::Vec2 graphSize);

    // Redraws the columns (White's winning chance, 0..100, in each position evaluated) and the
    // dots; `positions` is the number of positions of the whole game, so that a graph still
    // filling in keeps its scale.
    void SetEvaluations(std::span<const double> whiteChances,
                        std::span<const MoveAssessment> assessments, int positions);
    // The position shown (0 = the initial one).
    void SetShown(int positionIndex);
    // The position under a point in the graph's local units (x from its left edge).
    int PositionAt(float localX) const;

    // Called with the tapped position's index.
    std::function<void(int positionIndex)> onPositionTapped;

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int DotCount() const { return static_cast<int>(dots_.size()); }
    int Shown() const { return shown_; }

    std::string_view TypeName() const override { return "EvalGraph"; }
    void OnPress(platform::Vec2 canvasPoint) override { pressedAt_ = ToLocal(canvasPoint); }
    void OnClick() override;

    static platform::Color ClassColor(MoveClass moveClass);

private:
    float ColumnWidth() const;

    int positions_ = 1;
    int shown_ = 0;
    platform::Vec2 pressedAt_;
    platform::Quad* marker_;
    std::vector<platform::Quad*> columns_;
    std::vector<platform::Quad*> dots_;
};

}  // namespace chess
