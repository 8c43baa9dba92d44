/*
 * Lays out a plain hub screen under a given root node. The constructor places the background and
 * titles, and each AddButton call then puts one more button below the last, so the order of calls
 * is the order on screen. The nodes belong to the root, which has to outlive the layout object
 * because it is held by reference.
 */
#include "menus/ProfileScreenLayout.h"

namespace chess {

using namespace platform;

ProfileScreenLayout::ProfileScreenLayout(Node& root, const std::string& title,
                                         const std::string& subtitle)
    : root_(root) {
    auto* background =
        root.Add<Quad>("Background", Vec2{CANVAS_WIDTH, CANVAS_HEIGHT}, palette::BACKGROUND);
    background->pivot = {0.0f, 0.0f};
    // Keeps the background behind the nodes added with a higher draw order.
    background->drawOrder = -100;
    auto* heading = root.Add<Text>("Title", title, 72.0f, palette::TEXT);
    heading->style = FontStyle::Bold;
    heading->position = {CANVAS_WIDTH * 0.5f, 330.0f};
    auto* sub = root.Add<Text>("Subtitle", subtitle, 34.0f, palette::TEXT_SECONDARY);
    sub->position = {CANVAS_WIDTH * 0.5f, 430.0f};
}

Button* ProfileScreenLayout::AddButton(const std::string& buttonName, const std::string& caption,
                                       std::function<void()> onClick, bool primary) {
    auto* button = root_.Add<Button>(buttonName, Vec2{760.0f, 130.0f}, caption,
                                     primary ? palette::ACCENT : palette::BORDER);
    if (!primary) button->SetStyle(Button::Style::Outline);
    button->position = {CANVAS_WIDTH * 0.5f, nextY_};
    button->onClick = std::move(onClick);
    // With buttons 130 high, a step of 170 leaves a gap of 40: the centres run 620, 790, 960.
    nextY_ += 170.0f;
    return button;
}

// Has a fixed place in the corner and leaves nextY_ alone, so it can be added at any point.
Button* ProfileScreenLayout::AddBackButton(App& app, std::function<void()> onClick) {
    auto* button = root_.Add<Button>("btnBack", Vec2{110.0f, 100.0f}, "", palette::PANEL);
    button->SetIcon(app.Shape("chevron-left"), 56.0f);
    button->position = {80.0f, 80.0f};
    button->onClick = std::move(onClick);
    return button;
}

}  // namespace chess
