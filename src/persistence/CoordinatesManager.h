#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

// Whether the board shows its coordinates. One instance for the run; on until switched off.
class CoordinatesManager : public PreferenceHolder {
public:
    CoordinatesManager()
        : PreferenceHolder(StoredKeys::COORDINATES_MANAGER, {"is_coordinates_on"}) {}

    // The app's holder, read from the store on first use.
    static CoordinatesManager& Instance() { return platform::Kept<CoordinatesManager>(); }

    bool IsCoordinatesOn() const { return Flag(0); }
    void SetCoordinatesTypeOnOff(bool isOn) { SetFlag(0, isOn); }
};

}  // namespace chess
