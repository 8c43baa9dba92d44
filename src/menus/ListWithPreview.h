#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

class Board;

// One tappable row of a list. "GreenOn" tints it with the accent, "GreenOff" takes that back.
class ListItem : public platform::ClickArea {
public:
    static constexpr float HEIGHT = 112.0f;
    static constexpr float HIGHLIGHT_SECONDS = 0.15f;

    ListItem(platform::App& app, std::string nodeName, float width);

    void GreenOn();
    void GreenOff();
    // A label of the row, placed from its left edge (x) with the given width.
    platform::Text* AddLabel(const std::string& labelName, const std::string& content, float x,
                             float width, float fontSize = 32.0f,
                             platform::Color color = platform::palette::TEXT);

    std::int32_t gameID = 0;
    bool highlighted = false;

protected:
    platform::App& app_;
};

// The list screens' common frame: a title bar with back, an optional preview board with its
// info lines, a scrolling list of items with single selection (a second tap on the selected
// item clears it), an empty-list marker and the primary action at the bottom.
class ListWithPreview {
public:
    // The primary action's centre: clear of the banner a game screen may have left on screen.
    static constexpr float ACTION_Y =
        platform::CANVAS_HEIGHT - platform::Ads::BANNER_HEIGHT - 80.0f;
    // The lowest point of a list without an action.
    static constexpr float BOTTOM_Y =
        platform::CANVAS_HEIGHT - platform::Ads::BANNER_HEIGHT - 20.0f;
    struct Options {
        std::string title;
        std::string emptyText = "Nothing here yet.";
        bool preview = true;
        // Number of info lines beside the preview board.
        int infoLines = 0;
        std::string actionCaption;
        // Room left below the list, above the action, for a screen's own controls.
        float listBottomRoom = 0.0f;
        // The strength and the two clocks of the previewed game under the preview board.
        bool previewClocks = false;
    };

    ListWithPreview(platform::App& app, platform::Node& root, Options options);
    ~ListWithPreview();

    // Adds an item of type T (a ListItem) to the end of the list.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        T* item = list->content->Add<T>(std::forward<Args>(args)...);
        Adopt(*item);
        return item;
    }
    // Removes an item; when it was selected the selection is cleared first.
    void Remove(ListItem& item);
    // Removes every item (the selection first).
    void Clear();
    // As if the selected item were tapped again.
    void ClearSelection();
    float ItemWidth() const;

    // The list could not be read: the marker says so instead of showing an empty list.
    void ShowReadFailure();

    // The preview board: a placement (FEN's first field) drawn in the given orientation, the
    // pieces shown or hidden.
    void ShowPreview(const std::string& placement, bool whiteBottom, bool showPieces);

    platform::App& app;
    platform::Node& root;
    platform::Button* btnBack = nullptr;
    platform::Text* title = nullptr;
    platform::ScrollView* list = nullptr;
    // The canvas y of the list's lower edge.
    float listBottom = 0.0f;
    platform::Text* emptyMarker = nullptr;
    platform::Node* previewArea = nullptr;
    std::unique_ptr<Board> previewBoard;
    std::vector<platform::Text*> info;
    platform::Text* previewAiName = nullptr;
    platform::Text* previewWhiteClock = nullptr;
    platform::Text* previewBlackClock = nullptr;
    platform::Button* btnAction = nullptr;
    std::vector<ListItem*> items;
    ListItem* selected = nullptr;
    std::function<void(ListItem&)> onSelect;
    std::function<void()> onDeselect;

private:
    void Adopt(ListItem& item);
    void Tapped(ListItem& item);
};

// Enables or disables a button with the refused look.
void SetUsable(platform::Button& button, bool usable);

// The background and the title bar (back on the left) of the list and form screens.
struct TitleBar {
    platform::Button* btnBack;
    platform::Text* title;
};
TitleBar AddTitleBar(platform::App& app, platform::Node& root, const std::string& title);

}  // namespace chess
