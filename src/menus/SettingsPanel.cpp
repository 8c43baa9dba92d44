/*
 * Builds the settings tab as one column: a row for each switch, then link rows that open the store
 * page, the privacy policy and the profile screens. Everything is laid out once in the
 * constructor, with a running y that places each row below the one before. The switches handle
 * their own taps and storage, while the link rows call back into this panel through lambdas that
 * hold its pointer. The profile name stays blank until ShowProfileName is called.
 */
#include "menus/SettingsPanel.h"

#include "persistence/AppConfig.h"
#include "rules/DevLog.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

constexpr float ROW_WIDTH = 960.0f;
constexpr float ROW_HEIGHT = 112.0f;
constexpr float ROW_STEP = 128.0f;

}  // namespace

SettingsPanel::SettingsPanel(App& app, Vec2 panelSize) : Node("SettingsPanel"), app_(app) {
    pivot = {0.0f, 0.0f};
    size = panelSize;
    const float centre = panelSize.x * 0.5f;

    struct SwitchRow {
        const char* name;
        const char* caption;
        SwitchHandler::SETTINGS_TYPE type;
    };
    const SwitchRow rows[] = {
        {"switchSound", "Sound", SwitchHandler::SETTINGS_TYPE::SOUND},
        {"switchVibration", "Vibration", SwitchHandler::SETTINGS_TYPE::VIBRATION},
        {"switchLegalMoves", "Legal moves", SwitchHandler::SETTINGS_TYPE::LEGAL_MOVES},
        {"switchCoordinates", "Coordinates", SwitchHandler::SETTINGS_TYPE::COORDINATES},
        {"switchLastMove", "Last move", SwitchHandler::SETTINGS_TYPE::LAST_MOVE},
        {"switchShortNotation", "Short notation", SwitchHandler::SETTINGS_TYPE::SHORT_NOTATION},
    };
    // With six rows of step 128, y runs from 80 to 720 for the switches and leaves the loop at
    // 848. The extra 40 below then puts the link rows at 888, 1016, 1144 and 1272.
    float y = 80.0f;
    for (const SwitchRow& row : rows) {
        auto* panel =
            Add<Quad>(std::string(row.name) + " Row", Vec2{ROW_WIDTH, ROW_HEIGHT}, palette::PANEL);
        panel->cornerRadius = palette::CORNER_RADIUS;
        panel->position = {centre, y};
        auto* label =
            panel->Add<Text>(std::string(row.name) + " Label", row.caption, 40.0f, palette::TEXT);
        label->anchor = TextAnchor::MiddleLeft;
        label->size = {ROW_WIDTH - 80.0f, ROW_HEIGHT};
        // Creating the handler already reads the stored preference and applies it, so building
        // this panel also passes the sound and vibration settings on to the app.
        auto* handler = panel->Add<SwitchHandler>(app, row.name, row.type);
        // Half the row is 480, so the switch is centred at 370. At 130 wide it ends at 435, inside
        // the row's edge.
        handler->position = {ROW_WIDTH * 0.5f - 110.0f, 0.0f};
        switches.push_back(handler);
        y += ROW_STEP;
    }

    y += 40.0f;
    btnRate = AddLinkRow("btnRate", "Rate us", y);
    btnRate->onClick = [this] { OnClickRate(); };
    btnPrivacy = AddLinkRow("btnPrivacy", "Privacy policy", y + ROW_STEP);
    btnPrivacy->onClick = [this] { OnClickPrivacy(); };
    btnLanguage = AddLinkRow("btnLanguage", "Language", y + 2 * ROW_STEP);
    btnLanguage->onClick = [this] { OnClickLanguage(); };
    auto* language =
        btnLanguage->Add<Text>("txtLanguage", "English", 34.0f, palette::TEXT_SECONDARY);
    language->anchor = TextAnchor::MiddleRight;
    language->size = {ROW_WIDTH - 80.0f, ROW_HEIGHT};
    btnProfile = AddLinkRow("btnProfile", "Profile", y + 3 * ROW_STEP);
    btnProfile->onClick = [this] { OnClickProfile(); };
    txtProfileName = btnProfile->Add<Text>("txtProfileName", "", 34.0f, palette::TEXT_SECONDARY);
    txtProfileName->anchor = TextAnchor::MiddleRight;
    // Right of the caption, so a long name never runs into it.
    txtProfileName->size = {620.0f, ROW_HEIGHT};
    // The text area's centre is 440 - 310 = 130, so it spans -180 to 440 and its right edge
    // matches the language text above. Changing the width of 620 means changing the 310, which is
    // half of it.
    txtProfileName->position = {(ROW_WIDTH - 80.0f) * 0.5f - 310.0f, 0.0f};
}

Button* SettingsPanel::AddLinkRow(const std::string& buttonName, const std::string& caption,
                                  float y) {
    auto* button = Add<Button>(buttonName, Vec2{ROW_WIDTH, ROW_HEIGHT}, "", palette::PANEL);
    button->position = {size.x * 0.5f, y};
    button->SetCaption(caption);
    button->label->anchor = TextAnchor::MiddleLeft;
    button->label->size = {ROW_WIDTH - 80.0f, ROW_HEIGHT};
    return button;
}

void SettingsPanel::OnClickProfile() { GoToScreen(app_, SceneNames::START_SCENE); }

void SettingsPanel::ShowProfileName(const std::string& name) { txtProfileName->text = name; }

void SettingsPanel::OnClickRate() { app_.device.OpenUrl(GetAppConfig().StoreAddress()); }

void SettingsPanel::OnClickPrivacy() {
    const std::string& address = GetAppConfig().privacyPolicyUrl;
    // Without an address the tap still gets an answer, a toast, and returns before the device is
    // asked to open an empty link.
    if (address.empty()) {
        DevLog("No privacy policy address is configured");
        app_.popups().ShowToast("The privacy policy is not available.");
        return;
    }
    app_.device.OpenUrl(address);
}

}  // namespace chess
