/*
 * Keeps three things in step for one preference: the picture of the switch, the stored flag and,
 * for sound and vibration, the running app. Construction and taps both go through OnSwitch, which
 * draws the state first and then stores it. The difference is the duration: zero places the knob
 * at once, anything above zero slides it.
 */
#include "menus/SwitchHandler.h"

#include "persistence/CoordinatesManager.h"
#include "persistence/HighlightLastMoveManager.h"
#include "persistence/LegalMovesManager.h"
#include "persistence/NotationManager.h"
#include "persistence/SoundSettingsManager.h"
#include "persistence/VibrationManager.h"

namespace chess {

using namespace platform;

SwitchHandler::SwitchHandler(App& app, std::string nodeName, SETTINGS_TYPE switchType)
    : Node(std::move(nodeName)), type(switchType), app_(app) {
    size = {130.0f, 70.0f};
    hitTarget = true;
    // Uses the node's own name, since the nodeName parameter has been moved from by now.
    auto* track = Add<Quad>(name + " Track", size, palette::BORDER);
    track->cornerRadius = 35.0f;
    onBackground = Add<Quad>("onBackground", size, palette::ACCENT);
    onBackground->cornerRadius = 35.0f;
    // A circle of radius 28 at 30 from the centre reaches 58 of the 65 half width, leaving a
    // margin of 7, the same as above and below it: (70 - 56) / 2.
    switchBtn = Add<Quad>("switchBtn", Vec2{56.0f, 56.0f}, palette::TEXT);
    switchBtn->cornerRadius = 28.0f;
    OnSwitch(CurrentFlag(type), 0.0f, type);
}

bool SwitchHandler::CurrentFlag(SETTINGS_TYPE switchType) {
    switch (switchType) {
        case SETTINGS_TYPE::SOUND:
            return SoundSettingsManager::Instance().IsSoundEffectsOn();
        case SETTINGS_TYPE::VIBRATION:
            return VibrationManager::Instance().IsVibrationOn();
        case SETTINGS_TYPE::LEGAL_MOVES:
            return LegalMovesManager::Instance().IsLegalMovesOn();
        case SETTINGS_TYPE::COORDINATES:
            return CoordinatesManager::Instance().IsCoordinatesOn();
        case SETTINGS_TYPE::LAST_MOVE:
            return HighlightLastMoveManager::Instance().IsHighlightLastMoveOn();
        case SETTINGS_TYPE::SHORT_NOTATION:
            return NotationManager::Instance().IsShortNotationOn();
    }
    // Reached only by a value outside the enum, which counts as on.
    return true;
}

// Negates the stored flag, not the shown one, so a preference changed elsewhere is still toggled
// from its real value.
void SwitchHandler::OnSwitchButtonClicked() { OnSwitch(!CurrentFlag(type), 0.25f, type); }

void SwitchHandler::OnSwitch(bool isOn, float timer, SETTINGS_TYPE switchType) {
    // Set before the slide starts, so ReadText gives the new state while the knob is still moving.
    shownOn_ = isOn;
    const Vec2 knob{isOn ? offset : -offset, 0.0f};
    const float opacity = isOn ? 1.0f : 0.0f;
    // A second tap within the quarter second would otherwise leave two tweens pulling the knob and
    // background in opposite directions.
    app_.tweens.KillAll(*switchBtn);
    app_.tweens.KillAll(*onBackground);
    if (timer > 0.0f) {
        // Runs on real time, so the slide does not depend on the game's time scale.
        app_.tweens.Move(*switchBtn, knob, timer, {Ease::OutQuad, TimeKind::Real, 0.0f, {}});
        app_.tweens.Fade(*onBackground, opacity, timer, {Ease::OutQuad, TimeKind::Real, 0.0f, {}});
    } else {
        switchBtn->position = knob;
        onBackground->opacity = opacity;
    }
    switch (switchType) {
        case SETTINGS_TYPE::SOUND:
            // Storing the flag and switching the live sound are separate steps, and both are
            // needed for the change to be kept and heard at once. Vibration below works the same
            // way.
            SoundSettingsManager::Instance().SetSoundTypeOnOff(
                SoundSettingsManager::SoundType::SoundEffects, isOn);
            app_.sound.SetEffectsOn(isOn);
            break;
        case SETTINGS_TYPE::VIBRATION:
            VibrationManager::Instance().SetVibrationTypeOnOff(isOn);
            app_.device.SetVibrationOn(isOn);
            break;
        case SETTINGS_TYPE::LEGAL_MOVES:
            LegalMovesManager::Instance().SetLegalMovesTypeOnOff(isOn);
            break;
        case SETTINGS_TYPE::COORDINATES:
            CoordinatesManager::Instance().SetCoordinatesTypeOnOff(isOn);
            break;
        case SETTINGS_TYPE::LAST_MOVE:
            HighlightLastMoveManager::Instance().SetHighlighLastMoveTypeOnOff(isOn);
            break;
        case SETTINGS_TYPE::SHORT_NOTATION:
            NotationManager::Instance().SetShortNotationOnOff(isOn);
            break;
    }
}

}  // namespace chess
