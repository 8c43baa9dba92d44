#pragma once

#include <cstddef>
#include <string>

#include "platform/Widgets.h"

namespace chess {

// One row of the vertical move log: the turn number, both moves and the time each took, with a
// bar whose length shows that time against the game's initial time. The log alternates dark and
// light rows, starting dark.
class TurnReportDisplay {
public:
    static constexpr float MaxImageSize = 312.0f;
    // Low enough that the log shows five whole rows above the button row.
    static constexpr float ROW_HEIGHT = 38.0f;
    static constexpr int VISIBLE_ROWS = 5;

    // Makes the row's nodes under parent; totalTime is the game's initial time in seconds,
    // rowIndex the row's place in its log (0 for the first).
    TurnReportDisplay(platform::Node& parent, const std::string& name, float width, float totalTime,
                      std::size_t rowIndex);

    void SetTrunNumber(int turnNumber);
    void SetMove(bool white, const std::string& move);
    void SetTime(bool white, float time);
    static std::string FormatTime(float time);
    void Destroy();

    platform::Quad* imageBackground;
    platform::Text* turnNumberText;
    platform::Text* moveWhiteText;
    platform::Text* moveBalckText;
    platform::Text* timeWhiteText;
    platform::Text* timeBlackText;
    platform::Quad* whiteTimeImageRectTransform;
    platform::Quad* blackTimeImageRectTransform;
    platform::Color lightColor = platform::Color::Hex("#2e2b27");
    platform::Color darkColor = platform::Color::Hex("#221f1c");
    float totalTime;
};

}  // namespace chess
