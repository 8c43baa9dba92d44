#pragma once

#include <array>

#include "platform/App.h"
#include "platform/Node.h"
#include "platform/Widgets.h"
#include "puzzles/PuzzleFeed.h"

namespace chess {

// The puzzles tab of the main menu: the daily puzzles card with the number of stored puzzles
// left to play offline and the busy dots of a running download, then puzzle race and custom
// puzzle. It owns the menu's puzzle feed, so a download ends with the menu.
class PuzzlesTab : public platform::Node {
public:
    PuzzlesTab(platform::App& app, platform::Vec2 panelSize);
    ~PuzzlesTab() override;

    // At every start of the menu: the shipped batch when nothing can be downloaded, then a
    // download when one is due.
    void StartFeed();
    void OnPlayDailyPuzzles();
    void OnPlayPuzzleRace();
    void OnPlayCustomPuzzle();
    void OnLoadPuzzleGame();
    void RefreshCount();

    PuzzleFeed feed;
    platform::Button* btnDailyPuzzles;
    platform::Button* btnPuzzleRace;
    platform::Button* btnCustomPuzzle;
    platform::Text* puzzlesReady;
    // The best race score, on the puzzle race card.
    platform::Text* raceBest;
    // The player's puzzle rating, on the custom puzzle card.
    platform::Text* puzzleRating;
    platform::Node* thinking;

private:
    void SetThinking(bool busy);

    platform::App& app_;
    std::array<platform::Quad*, 3> dots_{};
};

}  // namespace chess
