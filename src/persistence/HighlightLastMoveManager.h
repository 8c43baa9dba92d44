#pragma once

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"

namespace chess {

// Whether the board marks the last move. One instance for the run; on until switched off.
class HighlightLastMoveManager : public PreferenceHolder {
public:
    static HighlightLastMoveManager& Instance() {
        static HighlightLastMoveManager holder;
        return holder;
    }

    bool IsHighlightLastMoveOn() const { return Flag(0); }
    void SetHighlighLastMoveTypeOnOff(bool isOn) { SetFlag(0, isOn); }

private:
    HighlightLastMoveManager()
        : PreferenceHolder(StoredKeys::HIGHLIGHT_LAST_MOVE_MANAGER, {"is_highlight_last_move_on"}) {
    }
};

}  // namespace chess
