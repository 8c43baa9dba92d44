#pragma once

#include <string>

#include "menus/ListWithPreview.h"

namespace chess {

// What the saved-game screens preview of a stored game: the final position (replayed up to
// the first move that is not legal), the orientation, the computer's name and both clocks.
struct StoredGame {
    std::string moves;
    std::string timeUsage;
    std::string timeControll;
    std::string isHumanWhite;
    std::string AIStrength;
};

void PreviewStoredGame(ListWithPreview& layout, const StoredGame& game);
// No selection: the start position, "AI" and 10:00 on both clocks.
void ResetStoredGamePreview(ListWithPreview& layout);

// Both clocks of a stored game in milliseconds (White, Black): each starts at the initial
// time and loses, entry by entry and side by side from White, the entry minus the increment.
struct PreviewClocks {
    float white;
    float black;
};
PreviewClocks ClocksOfStoredGame(const std::string& timeUsage, const std::string& timeControll);

}  // namespace chess
