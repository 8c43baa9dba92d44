/*
 * Builds a settings menu that slides in from the right edge over a dimmed background, and passes
 * its full screen and quit choices to the app. The constructor creates the panel off screen and
 * inactive, then wires the controls to the handlers. The settings button opens or closes the menu
 * according to isMenuOn, while the Back button and a click on the background both close it through
 * ReturnBtn. Show and Hide only switch and move the nodes, so the flag has to be kept by their
 * callers.
 */
#include "menus/BasicMenu.h"

namespace chess {

using namespace platform;

namespace {

constexpr float PANEL_WIDTH = 720.0f;
constexpr float SHOWN_X = CANVAS_WIDTH - PANEL_WIDTH * 0.5f;
// Positions are those of the panel's centre: 360 + 20 puts it 380 past the canvas edge, so the
// panel's left side clears the edge by 20.
constexpr float HIDDEN_X = CANVAS_WIDTH + PANEL_WIDTH * 0.5f + 20.0f;

}  // namespace

BasicMenu::BasicMenu(App& app, std::string nodeName) : Node(std::move(nodeName)), app_(app) {
    pivot = {0.0f, 0.0f};
    size = {CANVAS_WIDTH, CANVAS_HEIGHT};
    sortGroup = true;
    drawOrder = 1000;

    btnSettings = Add<Button>("btnSettings", Vec2{110.0f, 100.0f}, "\u2261", palette::PANEL);
    btnSettings->label->fontSize = 60.0f;
    btnSettings->position = {CANVAS_WIDTH - 80.0f, 80.0f};
    btnSettings->onClick = [this] { SettingsBtn(); };

    btnBackground = Add<ClickArea>("btnBackground", size, Color(0, 0, 0, 0.5f));
    btnBackground->pivot = {0.0f, 0.0f};
    btnBackground->active = false;
    btnBackground->onClick = [this] { ReturnBtn(); };

    menuPanel = Add<Quad>("MenuPanel", Vec2{PANEL_WIDTH, CANVAS_HEIGHT}, palette::PANEL);
    menuPanel->borderColor = palette::BORDER;
    menuPanel->borderWidth = 3.0f;
    menuPanel->hitTarget = true;
    menuPanel->position = {HIDDEN_X, CANVAS_HEIGHT * 0.5f};
    menuPanel->active = false;
    auto* title = menuPanel->Add<Text>("MenuTitle", "Menu", 56.0f, palette::TEXT);
    title->style = FontStyle::Bold;
    title->position = {0.0f, -CANVAS_HEIGHT * 0.5f + 110.0f};

    togFullscreen = menuPanel->Add<Toggle>("togFullscreen", Vec2{560.0f, 100.0f}, "Full screen");
    togFullscreen->position = {0.0f, -200.0f};
    // The toggle shows the display as it is, without switching anything.
    togFullscreen->SetIsOn(app_.IsFullscreen(), false);
    togFullscreen->onValueChanged = [this](bool value) { FullscreenTog(value); };

    btnReturn = AddPanelButton("btnReturn", "Back", -50.0f);
    btnReturn->onClick = [this] { ReturnBtn(); };
    btnQuit = AddPanelButton("btnQuit", "Quit", 100.0f);
    btnQuit->onClick = [this] { QuitBtn(); };
}

// y is measured from the panel's centre and grows downwards. Back at -50 and Quit at 100 are 150
// apart, which leaves a gap of 40 between buttons 110 high.
Button* BasicMenu::AddPanelButton(const std::string& buttonName, const std::string& caption,
                                  float y) {
    auto* button =
        menuPanel->Add<Button>(buttonName, Vec2{560.0f, 110.0f}, caption, palette::BORDER);
    button->SetStyle(Button::Style::Outline);
    button->position = {0.0f, y};
    return button;
}

void BasicMenu::SettingsBtn() {
    if (isMenuOn) {
        ReturnBtn();
        return;
    }
    Show();
    isMenuOn = true;
}

void BasicMenu::ReturnBtn() {
    isMenuOn = false;
    Hide();
}

void BasicMenu::FullscreenTog(bool value) { app_.SetFullscreen(value); }

void BasicMenu::QuitBtn() { app_.Quit(); }

void BasicMenu::Show() {
    // Reopening during the slide out has to cancel that tween first, or its end callback would
    // deactivate the panel that has just been shown.
    app_.tweens.KillAll(*menuPanel);
    btnBackground->active = true;
    menuPanel->active = true;
    menuPanel->MoveToFront();
    btnSettings->MoveToFront();  // stays reachable to close the menu
    app_.tweens.Move(*menuPanel, {SHOWN_X, CANVAS_HEIGHT * 0.5f}, SLIDE_SECONDS,
                     {Ease::OutQuad, TimeKind::Real, 0.0f, {}});
}

void BasicMenu::Hide() {
    app_.tweens.KillAll(*menuPanel);
    // The background goes at once, but the panel stays active until the slide ends, or the
    // movement would not be seen.
    btnBackground->active = false;
    Quad* panel = menuPanel;
    app_.tweens.Move(*menuPanel, {HIDDEN_X, CANVAS_HEIGHT * 0.5f}, SLIDE_SECONDS,
                     {Ease::InQuad, TimeKind::Real, 0.0f, [panel] { panel->active = false; }});
}

}  // namespace chess
