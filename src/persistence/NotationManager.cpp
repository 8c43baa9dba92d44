/*
 * Reads the notation switch on each call, so a change applies from the next text made.
 */
#include "persistence/NotationManager.h"

#include "rules/Move.h"

namespace chess {

std::string NotationManager::MoveText(std::uint16_t move, Position& position) const {
    return IsShortNotationOn() ? Move::ConvertUshortToSAN(move, position)
                               : Move::ConvertUshortToPNG(move, position);
}

}  // namespace chess
