#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

// The sound player's two switches, music and sound effects. One instance for the run; both on
// until switched off.
class SoundSettingsManager : public PreferenceHolder {
public:
    SoundSettingsManager()
        : PreferenceHolder(StoredKeys::SOUND_MANAGER, {"is_music_on", "is_sound_effects_on"}) {}

    enum class SoundType { Music = 0, SoundEffects = 1 };

    // The app's holder, read from the store on first use.
    static SoundSettingsManager& Instance() { return platform::Kept<SoundSettingsManager>(); }

    bool IsMusicOn() const { return Flag(0); }
    bool IsSoundEffectsOn() const { return Flag(1); }
    void SetSoundTypeOnOff(SoundType type, bool isOn) {
        SetFlag(type == SoundType::Music ? 0 : 1, isOn);
    }
};

}  // namespace chess
