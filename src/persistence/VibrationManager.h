#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

// Whether the device vibrates on events. One instance for the run; on until switched off.
class VibrationManager : public PreferenceHolder {
public:
    VibrationManager() : PreferenceHolder(StoredKeys::VIBRATION_MANAGER, {"is_vibration_on"}) {}

    // The app's holder, read from the store on first use.
    static VibrationManager& Instance() { return platform::Kept<VibrationManager>(); }

    bool IsVibrationOn() const { return Flag(0); }
    void SetVibrationTypeOnOff(bool isOn) { SetFlag(0, isOn); }
};

}  // namespace chess
