#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"

namespace chess {

// Whether the device vibrates on events. One instance for the run; on until switched off.
class VibrationManager : public PreferenceHolder {
public:
    static VibrationManager& Instance() {
        static VibrationManager holder;
        return holder;
    }

    bool IsVibrationOn() const { return Flag(0); }
    void SetVibrationTypeOnOff(bool isOn) { SetFlag(0, isOn); }

private:
    VibrationManager() : PreferenceHolder(StoredKeys::VIBRATION_MANAGER, {"is_vibration_on"}) {}
};

}  // namespace chess
