#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

// Whether the board shows the legal moves of a picked piece. One instance for the run; on until
// switched off.
class LegalMovesManager : public PreferenceHolder {
public:
    LegalMovesManager()
        : PreferenceHolder(StoredKeys::LEGAL_MOVES_MANAGER, {"is_legal_moves_on"}) {}

    // The app's holder, read from the store on first use.
    static LegalMovesManager& Instance() { return platform::Kept<LegalMovesManager>(); }

    bool IsLegalMovesOn() const { return Flag(0); }
    void SetLegalMovesTypeOnOff(bool isOn) { SetFlag(0, isOn); }
};

}  // namespace chess
