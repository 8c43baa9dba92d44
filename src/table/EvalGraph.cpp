/*
 * Draws the evaluation graph out of child quads. The middle line and the marker are made once in
 * the constructor, while columns and dots are destroyed and rebuilt by SetEvaluations. Columns,
 * marker and taps share one scale, ColumnWidth, which follows positions_. A press stores its local
 * point; the click turns that point into an index, moves the marker and calls the hook.
 */
#include "table/EvalGraph.h"

#include <algorithm>

namespace chess {

using namespace platform;

namespace {

const Color LIGHT = Color::Hex("#d8d6d2");
const Color DARK = Color::Hex("#121110");
const Color MIDDLE_LINE = Color::Hex("#5a5650");
constexpr float DOT_SIZE = 16.0f;

}  // namespace

EvalGraph::EvalGraph(std::string nodeName, Vec2 graphSize)
    : Quad(std::move(nodeName), graphSize, Color::Hex("#3a3733")) {
    pivot = {0.0f, 0.0f};
    hitTarget = true;
    clipChildren = true;
    auto* line = Add<Quad>("EvalGraph Middle", Vec2{size.x, 2.0f}, MIDDLE_LINE);
    line->pivot = {0.0f, 0.5f};
    line->position = {0.0f, size.y * 0.5f};
    line->drawOrder = 1;
    marker_ = Add<Quad>("EvalGraph Marker", Vec2{3.0f, size.y}, palette::ACCENT);
    marker_->pivot = {0.5f, 0.0f};
    marker_->drawOrder = 2;
    SetShown(0);
}

float EvalGraph::ColumnWidth() const {
    return size.x / static_cast<float>(std::max(1, positions_));
}

int EvalGraph::PositionAt(float localX) const {
    // With columns 5 wide, x = 12 gives 2.4 and so index 2. The clamp catches points beyond either
    // edge; positions_ is at least 1, so its range is valid.
    const int index = static_cast<int>(localX / ColumnWidth());
    return std::clamp(index, 0, positions_ - 1);
}

void EvalGraph::SetShown(int positionIndex) {
    // The index is cut to the current positions_, so a caller with a larger one must set it again
    // once the graph has grown.
    shown_ = std::clamp(positionIndex, 0, std::max(0, positions_ - 1));
    marker_->position = {(static_cast<float>(shown_) + 0.5f) * ColumnWidth(), 0.0f};
}

void EvalGraph::SetEvaluations(std::span<const double> whiteChances,
                               std::span<const MoveAssessment> assessments, int positions) {
    for (Quad* q : columns_) q->Destroy();
    for (Quad* q : dots_) q->Destroy();
    columns_.clear();
    dots_.clear();
    positions_ = std::max(1, positions);
    const float width = ColumnWidth();
    const float middle = size.y * 0.5f;
    // The top of each column: White's chance above 50 rises, below 50 falls.
    std::vector<float> tops;
    for (std::size_t i = 0; i < whiteChances.size(); ++i) {
        // In a graph 100 high, a chance of 75 gives share 0.5, height 0.5 * 46 = 23 and a top at y
        // = 27; 25 mirrors it to 73. The 4 units keep extreme columns off the edges.
        const double share = (whiteChances[i] - 50.0) / 50.0;  // -1..1
        const float height = static_cast<float>(share) * (middle - 4.0f);
        auto* column = Add<Quad>("EvalGraph Column" + std::to_string(i),
                                 Vec2{width + 0.5f, std::max(1.0f, std::abs(height))},
                                 height >= 0.0f ? LIGHT : DARK);
        column->pivot = {0.0f, height >= 0.0f ? 1.0f : 0.0f};
        column->position = {static_cast<float>(i) * width, middle};
        columns_.push_back(column);
        tops.push_back(middle - height);
    }
    // A move's dot sits on the column of the position it led to.
    for (std::size_t i = 0; i < assessments.size() && i + 1 < tops.size(); ++i) {
        const MoveClass c = assessments[i].moveClass;
        if (c != MoveClass::Inaccuracy && c != MoveClass::Mistake && c != MoveClass::Blunder)
            continue;
        auto* dot = Add<Quad>("EvalGraph Dot" + std::to_string(i + 1), Vec2{DOT_SIZE, DOT_SIZE},
                              ClassColor(c));
        dot->cornerRadius = DOT_SIZE * 0.5f;
        dot->position = {(static_cast<float>(i + 1) + 0.5f) * width,
                         std::clamp(tops[i + 1], DOT_SIZE * 0.5f, size.y - DOT_SIZE * 0.5f)};
        dot->drawOrder = 3;
        dots_.push_back(dot);
    }
    // The column width may have changed, so the marker is placed anew.
    SetShown(shown_);
}

void EvalGraph::OnClick() {
    const int index = PositionAt(pressedAt_.x);
    SetShown(index);
    if (onPositionTapped) onPositionTapped(index);
}

Color EvalGraph::ClassColor(MoveClass moveClass) {
    switch (moveClass) {
        case MoveClass::Inaccuracy:
            return Color::Hex("#e8a33d");
        case MoveClass::Mistake:
            return Color::Hex("#e07b39");
        case MoveClass::Blunder:
            return palette::WARNING;
        default:
            return palette::TEXT;
    }
}

}  // namespace chess
