#pragma once

#include <functional>
#include <string>

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

class Board;
class Clock;

// The two player panels: names, the two clocks and the thinking indicator. The lower panel is
// the near side of the board; the clocks go by colour.
class GameDataDisplay {
public:
    // Below this a clock reads in the danger colour.
    static constexpr float LOW_TIME_MS = 10000.0f;

    explicit GameDataDisplay(platform::App& app) : app(app) {}

    // After the board has set itself up. The clock is the central position's (null without one),
    // asked for each time, since the turn controller may replace its engine.
    void Start(Board& board, std::function<Clock*()> clockSource);
    void SetTime(float whitesTime, float blackTime);
    void SetTime(bool white, float time);
    // The hint being worked out: the mark in the player's panel.
    void SetThingking(bool isThinking);
    // The computer working out its move: the same mark in the opponent's panel.
    void SetComputerThinking(bool isThinking);
    void SetAiName(const std::string& code);
    void SetHumanName(const std::string& name);
    static std::string FormatTime(float time);
    // The running-clock routine's step.
    bool UpdateTimeDisplay();
    bool ThinkingShown() const;

    platform::App& app;
    bool autoUpdateTimeDisplay = true;
    bool uatoSetNames = true;
    platform::Color whiteTimeDisplayColor = platform::Color::Hex("#e8e6e3");
    platform::Color blackTimeDisplayColor = platform::Color::Hex("#1e1c1a");
    platform::Color whiteTimeDisplayFontColor = platform::Color::Hex("#1e1c1a");
    platform::Color blackTimeDisplayFontColor = platform::Color::Hex("#e8e6e3");
    platform::Color lowTimeColor = platform::Color::Hex("#c33f3f");
    platform::Quad* upperTimeDisplayImage = nullptr;
    platform::Quad* lowerTimeDisplayImage = nullptr;
    platform::Text* upperTimeDisplay = nullptr;
    platform::Text* lowerTimeDisplay = nullptr;
    platform::Text* upperUsername = nullptr;
    platform::Text* lowerUsername = nullptr;
    platform::Node* thinking = nullptr;
    Board* board = nullptr;
    Clock* clock = nullptr;
    std::function<Clock*()> clockSource;

private:
    platform::Text* PlayerName() const;
    platform::Text* OpponentName() const;
    // The clock box and text of a colour.
    platform::Quad* Box(bool white) const;
    platform::Text* TimeText(bool white) const;
    void Brighten();
    void ShowThinking();

    bool hintThinking_ = false;
    bool computerThinking_ = false;
};

}  // namespace chess
