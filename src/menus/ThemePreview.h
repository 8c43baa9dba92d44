#pragma once

#include "platform/App.h"

namespace chess {

class ThemeItem;

// Sets pieces of the theme on a shop card's corner of the board: Black's rook, knight, bishop and
// queen with their pawns, and a white knight.
void AddPreviewPieces(platform::App& app, ThemeItem& item);

}  // namespace chess
