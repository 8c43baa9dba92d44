/*
 * Builds one row of the move log as a background quad with its texts and bars as child nodes, then
 * fills it in through setters. The constructor creates the nodes and fixes the layout, with the
 * texts and bars left empty. Setters overwrite the node for the side given, so they may be called
 * in any order and repeated. Times arrive in milliseconds, while the initial time is in seconds.
 */
#include "table/TurnReportDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chess {

namespace {

using platform::Color;
using platform::Text;
using platform::TextAnchor;
using platform::Vec2;

constexpr float ROW_TEXT_HEIGHT = TurnReportDisplay::ROW_HEIGHT;

// Leaves the pivot alone; the constructor sets it to the left edge after each call, so that x is
// where the column starts.
Text* Column(platform::Node& row, const std::string& name, float x, float width, TextAnchor anchor,
             Color color) {
    auto* text = row.Add<Text>(name, "", 26.0f, color);
    text->position = {x, 0.0f};
    text->size = {width, ROW_TEXT_HEIGHT};
    text->anchor = anchor;
    return text;
}

}  // namespace

TurnReportDisplay::TurnReportDisplay(platform::Node& parent, const std::string& name, float width,
                                     float initialTime, std::size_t rowIndex)
    : totalTime(initialTime) {
    imageBackground = parent.Add<platform::Quad>(name, Vec2{width, ROW_HEIGHT}, lightColor);
    // The column boxes need a width of at least 800 to stay apart: White's move spans 80 to 300,
    // and its time starts at half - 100, which is 300 at that width.
    imageBackground->pivot = {0.0f, 0.5f};
    // Half of the row per side: the move, then its time with the bar behind it.
    const float half = width / 2.0f;
    const float left = 0.0f;
    turnNumberText = Column(*imageBackground, name + " Turn", left + 8.0f, 70.0f,
                            TextAnchor::MiddleLeft, platform::palette::TEXT_SECONDARY);
    turnNumberText->pivot = {0.0f, 0.5f};
    whiteTimeImageRectTransform = imageBackground->Add<platform::Quad>(
        name + " WhiteBar", Vec2{0.0f, 6.0f}, Color::Hex("#629924").WithAlpha(0.7f));
    whiteTimeImageRectTransform->pivot = {0.0f, 0.5f};
    whiteTimeImageRectTransform->position = {left + 80.0f, 15.0f};
    blackTimeImageRectTransform = imageBackground->Add<platform::Quad>(
        name + " BlackBar", Vec2{0.0f, 6.0f}, Color::Hex("#629924").WithAlpha(0.7f));
    blackTimeImageRectTransform->pivot = {0.0f, 0.5f};
    blackTimeImageRectTransform->position = {half + 40.0f, 15.0f};
    moveWhiteText = Column(*imageBackground, name + " White", left + 80.0f, 220.0f,
                           TextAnchor::MiddleLeft, platform::palette::TEXT);
    moveWhiteText->pivot = {0.0f, 0.5f};
    timeWhiteText = Column(*imageBackground, name + " WhiteTime", half - 100.0f, 120.0f,
                           TextAnchor::MiddleRight, platform::palette::TEXT_SECONDARY);
    timeWhiteText->pivot = {0.0f, 0.5f};
    moveBalckText = Column(*imageBackground, name + " Black", half + 40.0f, 220.0f,
                           TextAnchor::MiddleLeft, platform::palette::TEXT);
    moveBalckText->pivot = {0.0f, 0.5f};
    timeBlackText = Column(*imageBackground, name + " BlackTime", width - 140.0f, 120.0f,
                           TextAnchor::MiddleRight, platform::palette::TEXT_SECONDARY);
    timeBlackText->pivot = {0.0f, 0.5f};

    imageBackground->color = rowIndex % 2 == 0 ? darkColor : lightColor;
}

void TurnReportDisplay::SetTrunNumber(int turnNumber) {
    turnNumberText->text = std::to_string(turnNumber) + ".";
}

void TurnReportDisplay::SetMove(bool white, const std::string& move) {
    (white ? moveWhiteText : moveBalckText)->text = move;
}

void TurnReportDisplay::SetTime(bool white, float time) {
    (white ? timeWhiteText : timeBlackText)->text = FormatTime(time);
    float length = 0.0f;
    // The bar is full at a quarter of the initial time. With 600 s, a move of 15000 ms gives 15 /
    // 600 * 312 * 4 = 31.2, and 150 s or more gives 312. A total of zero skips the division and
    // leaves no bar; a negative time is raised to zero below.
    if (totalTime > 0.0f)
        length = std::min(time / 1000.0f / totalTime * MaxImageSize * 4.0f, MaxImageSize);
    (white ? whiteTimeImageRectTransform : blackTimeImageRectTransform)->size.x =
        std::max(0.0f, length);
}

std::string TurnReportDisplay::FormatTime(float time) {
    // One decimal, halves away from zero.
    const double tenths = std::round(static_cast<double>(time) / 100.0);
    char buffer[32];
    // The value is already whole tenths, so printing does no rounding of its own: 1250 ms becomes
    // 12.5, then 13, then "1.3".
    std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0);
    return buffer;
}

// The other nodes were added under the background, and the member pointers are not cleared, so
// treat the row as finished after this.
void TurnReportDisplay::Destroy() { imageBackground->Destroy(); }

}  // namespace chess
