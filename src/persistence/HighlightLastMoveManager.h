#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

// Whether the board marks the last move. One instance for the run; on until switched off.
class HighlightLastMoveManager : public PreferenceHolder {
public:
    HighlightLastMoveManager()
        : PreferenceHolder(StoredKeys::HIGHLIGHT_LAST_MOVE_MANAGER, {"is_highlight_last_move_on"}) {
    }

    // The app's holder, read from the store on first use.
    static HighlightLastMoveManager& Instance() {
        return platform::Kept<HighlightLastMoveManager>();
    }

    bool IsHighlightLastMoveOn() const { return Flag(0); }
    void SetHighlighLastMoveTypeOnOff(bool isOn) { SetFlag(0, isOn); }
};

}  // namespace chess
