#pragma once

#include <string>
#include <vector>

#include "platform/Widgets.h"

namespace chess {

// One entry of the move strip: the turn number and both moves, each with its highlight.
struct ItemMove {
    struct Element {
        platform::Quad* highlight = nullptr;
        platform::Text* text = nullptr;
    };
    platform::Node* root = nullptr;
    platform::Text* number = nullptr;
    Element moveWhite;
    Element moveBlack;
};

// The horizontal move strip by the board. Exactly the last move shown is highlighted; the strip
// scrolls to its right end as it grows.
class MovesViewer {
public:
    // canvas is the strip's scroll view; entries go into its content.
    explicit MovesViewer(platform::ScrollView& canvas) : canvas(&canvas), root(canvas.content) {}

    void UpdateMove(int number, const std::string& move, bool isHumanWhite);
    void UpdateMoveList(int number, bool white, const std::string& move, bool isHumanWhite);
    void RemoveMove(bool isTwoStep);
    void UpdateHighlight(ItemMove* entry, bool isUndo);
    // The result after the last entry, in a place of its own (no move's).
    void ShowResult(const std::string& result);
    // The entries shown, oldest first (for reading the strip).
    std::vector<const ItemMove*> Entries() const;
    // Lays the strip out and scrolls to its end, unless the layout is held.
    void Refresh();

    // Held while many moves are added at once; the holder refreshes once at the end.
    bool holdLayout = false;

    platform::ScrollView* canvas;
    platform::Node* root;
    ItemMove* currentMove = nullptr;
    std::vector<ItemMove*> items;

private:
    ItemMove* MakeEntry();
    void DestroyEntry(ItemMove* entry);
    std::vector<std::unique_ptr<ItemMove>> owned_;
    // The one entry whose highlights may be on: switching it off is switching off them all.
    ItemMove* lit_ = nullptr;
};

}  // namespace chess
