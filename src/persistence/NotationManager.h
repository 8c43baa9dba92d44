#pragma once

#include <cstdint>
#include <string>

#include "persistence/PreferenceHolder.h"
#include "persistence/StoredKeys.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

class Position;

// Whether the move strip and the move logs show standard algebraic notation (e4, Nxe5, e8=Q#)
// instead of the display notation that names every origin (e2e4, Ng1f3). One instance for the
// run; off until switched on.
class NotationManager : public PreferenceHolder {
public:
    NotationManager()
        : PreferenceHolder(StoredKeys::NOTATION_MANAGER, {"is_short_notation_on"}, false) {}

    // The app's holder, read from the store on first use.
    static NotationManager& Instance() { return platform::Kept<NotationManager>(); }

    bool IsShortNotationOn() const { return Flag(0); }
    void SetShortNotationOnOff(bool isOn) { SetFlag(0, isOn); }

    // The text of a move legal in the position (the position before it) in the chosen notation.
    std::string MoveText(std::uint16_t move, Position& position) const;
};

}  // namespace chess
