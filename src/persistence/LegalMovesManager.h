#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"

namespace chess {

// Whether the board shows the legal moves of a picked piece. One instance for the run; on until
// switched off.
class LegalMovesManager : public PreferenceHolder {
public:
    static LegalMovesManager& Instance() {
        static LegalMovesManager holder;
        return holder;
    }

    bool IsLegalMovesOn() const { return Flag(0); }
    void SetLegalMovesTypeOnOff(bool isOn) { SetFlag(0, isOn); }

private:
    LegalMovesManager()
        : PreferenceHolder(StoredKeys::LEGAL_MOVES_MANAGER, {"is_legal_moves_on"}) {}
};

}  // namespace chess
