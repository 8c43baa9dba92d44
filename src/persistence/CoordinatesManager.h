#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"

namespace chess {

// Whether the board shows its coordinates. One instance for the run; on until switched off.
class CoordinatesManager : public PreferenceHolder {
public:
    static CoordinatesManager& Instance() {
        static CoordinatesManager holder;
        return holder;
    }

    bool IsCoordinatesOn() const { return Flag(0); }
    void SetCoordinatesTypeOnOff(bool isOn) { SetFlag(0, isOn); }

private:
    CoordinatesManager()
        : PreferenceHolder(StoredKeys::COORDINATES_MANAGER, {"is_coordinates_on"}) {}
};

}  // namespace chess
