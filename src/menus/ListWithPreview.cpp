/*
 * Builds a screen with a title bar, a scrolling list and, on request, a small board with info
 * lines, clocks and an action button. The constructor stacks these from top to bottom and gives
 * the list the height that remains. Rows are handed over through Adopt; from then on a tap goes to
 * Tapped, which keeps at most one row selected and tells the owner through onSelect and
 * onDeselect. The owner answers by calling ShowPreview. Rows should leave through Remove or Clear,
 * which drop the selection before a row is destroyed.
 */
#include "menus/ListWithPreview.h"

#include <algorithm>

#include "menus/DialogTexts.h"
#include "table/Board.h"

namespace chess {

using namespace platform;

namespace {

constexpr float PREVIEW_SQUARE = 60.0f;
constexpr float TOP_BAR = 140.0f;
constexpr float PREVIEW_TOP = 170.0f;
constexpr float PREVIEW_SIZE = 8.0f * PREVIEW_SQUARE;

}  // namespace

// Changes the look together with the behaviour, so a button that cannot be tapped is also slightly
// faded.
void SetUsable(Button& button, bool usable) {
    button.SetInteractable(usable);
    button.opacity = usable ? 1.0f : 0.8f;
}

ListItem::ListItem(App& app, std::string nodeName, float width)
    : ClickArea(std::move(nodeName), Vec2{width, HEIGHT}, palette::PANEL), app_(app) {
    cornerRadius = 14.0f;
}

// The flag changes at once while the colour fades over HIGHLIGHT_SECONDS, so code should ask the
// flag and not the colour.
void ListItem::GreenOn() {
    highlighted = true;
    app_.tweens.Colour(*this, Color::Hex("#3b5a1a"), HIGHLIGHT_SECONDS);
}

void ListItem::GreenOff() {
    highlighted = false;
    app_.tweens.Colour(*this, palette::PANEL, HIGHLIGHT_SECONDS);
}

Text* ListItem::AddLabel(const std::string& labelName, const std::string& content, float x,
                         float width, float fontSize, Color color) {
    auto* label = Add<Text>(labelName, content, fontSize, color);
    label->anchor = TextAnchor::MiddleLeft;
    label->pivot = {0.0f, 0.5f};
    label->size = {width, HEIGHT};
    // Callers give x from the row's left edge, but children are placed from its centre. In a row
    // 1000 wide, x = 30 becomes -470, and the left pivot makes the text start there.
    label->position = {x - size.x / 2, 0.0f};
    return label;
}

TitleBar AddTitleBar(App& app, Node& root, const std::string& title) {
    auto* background =
        root.Add<Quad>("Background", Vec2{CANVAS_WIDTH, CANVAS_HEIGHT}, palette::BACKGROUND);
    background->pivot = {0.0f, 0.0f};
    // Keeps the background behind the rest of the screen, whatever is added later.
    background->drawOrder = -100;
    auto* top = root.Add<Quad>("topBar", Vec2{CANVAS_WIDTH, TOP_BAR}, palette::PANEL);
    top->position = {CANVAS_WIDTH / 2, TOP_BAR / 2};
    TitleBar bar;
    bar.btnBack = top->Add<Button>("btnBack", Vec2{110.0f, 100.0f}, "", palette::PANEL);
    bar.btnBack->position = {-470.0f, 0.0f};
    bar.btnBack->SetIcon(app.Shape("chevron-left"), 56.0f);
    bar.title = top->Add<Text>("Title", title, 52.0f, palette::TEXT);
    bar.title->style = FontStyle::Bold;
    return bar;
}

ListWithPreview::ListWithPreview(App& application, Node& screenRoot, Options options)
    : app(application), root(screenRoot) {
    const TitleBar bar = AddTitleBar(app, root, options.title);
    btnBack = bar.btnBack;
    title = bar.title;

    // The running top edge of the list: 170 without a preview, 690 with one (170 + 480 + 40) and
    // 760 with the clocks line as well.
    float listTop = TOP_BAR + 30.0f;
    if (options.preview) {
        previewArea = root.Add<Node>("Preview");
        auto* frame = previewArea->Add<Quad>(
            "PreviewFrame", Vec2{PREVIEW_SIZE + 16.0f, PREVIEW_SIZE + 16.0f}, palette::BORDER);
        frame->cornerRadius = 8.0f;
        frame->position = {40.0f + PREVIEW_SIZE / 2, PREVIEW_TOP + PREVIEW_SIZE / 2};
        auto* boardNode = previewArea->Add<Node>("PreviewBoard");
        boardNode->position = frame->position;
        // One board unit becomes one square of 60. The negative y turns the board's upward axis
        // into the canvas's downward one; without it the board would be upside down.
        boardNode->scale = {PREVIEW_SQUARE, -PREVIEW_SQUARE};
        // The preview board only shows positions, so the clock, the turns and the automatic
        // turning of the board are switched off.
        Board::Settings settings;
        settings.useClock = false;
        settings.playsTurns = false;
        settings.autoPremutateBoard = false;
        previewBoard = std::make_unique<Board>(app, *boardNode, settings);
        previewBoard->SetUp(nullptr, "");
        previewBoard->InitBoard();
        for (int i = 0; i < options.infoLines; ++i) {
            auto* line = previewArea->Add<Text>("Info" + std::to_string(i + 1), "", 30.0f,
                                                palette::TEXT_SECONDARY);
            line->anchor = TextAnchor::MiddleLeft;
            line->pivot = {0.0f, 0.5f};
            line->size = {480.0f, 60.0f};
            // The lines stand right of the board, whose frame ends at 528, at heights 210, 282,
            // 354 and so on. Line i of the info vector is the node named "Info" with i + 1.
            line->position = {570.0f, PREVIEW_TOP + 40.0f + 72.0f * static_cast<float>(i)};
            info.push_back(line);
        }
        listTop = PREVIEW_TOP + PREVIEW_SIZE + 40.0f;
        if (options.previewClocks) {
            const float y = listTop + 10.0f;
            auto label = [&](const std::string& labelName, float x) {
                auto* text = previewArea->Add<Text>(labelName, "", 32.0f, palette::TEXT);
                text->anchor = TextAnchor::MiddleLeft;
                text->pivot = {0.0f, 0.5f};
                text->size = {320.0f, 50.0f};
                text->position = {x, y};
                return text;
            };
            previewAiName = label("PreviewAiName", 50.0f);
            previewAiName->style = FontStyle::Bold;
            previewWhiteClock = label("PreviewWhiteClock", 400.0f);
            previewBlackClock = label("PreviewBlackClock", 730.0f);
            listTop += 70.0f;
        }
    }

    // With an action button the list ends 80 above the button's centre. The button is 120 high, so
    // 20 remain free between them.
    listBottom =
        (options.actionCaption.empty() ? BOTTOM_Y : ACTION_Y - 80.0f) - options.listBottomRoom;
    list = root.Add<ScrollView>("List", Vec2{1000.0f, listBottom - listTop});
    list->position = {CANVAS_WIDTH / 2, (listTop + listBottom) / 2};
    list->color = Color(0, 0, 0, 0);
    list->content->layout->spacing = 12.0f;
    emptyMarker = root.Add<Text>("EmptyMarker", options.emptyText, 34.0f, palette::TEXT_SECONDARY);
    emptyMarker->position = {CANVAS_WIDTH / 2, listTop + 120.0f};

    if (!options.actionCaption.empty()) {
        btnAction = root.Add<Button>("btnAction", Vec2{760.0f, 120.0f}, options.actionCaption,
                                     palette::ACCENT);
        btnAction->position = {CANVAS_WIDTH / 2, ACTION_Y};
    }
}

ListWithPreview::~ListWithPreview() = default;

float ListWithPreview::ItemWidth() const { return list->size.x; }

// Registers a row that already exists; it does not give the row a parent. The layout is updated at
// once so that the new row has its place.
void ListWithPreview::Adopt(ListItem& item) {
    items.push_back(&item);
    emptyMarker->active = false;
    ListItem* raw = &item;
    // Captures the pointer by value, so the handler stays valid until the row is destroyed.
    item.onClick = [this, raw] { Tapped(*raw); };
    Node::UpdateLayout(*list->content);
}

// A second tap on the selected row clears the selection. Moving to another row calls onSelect
// only, without onDeselect in between, so the owner's onSelect has to replace everything shown for
// the previous row.
void ListWithPreview::Tapped(ListItem& item) {
    if (selected == &item) {
        ClearSelection();
        return;
    }
    if (selected != nullptr) selected->GreenOff();
    selected = &item;
    item.GreenOn();
    if (onSelect) onSelect(item);
}

void ListWithPreview::ClearSelection() {
    if (selected == nullptr) return;
    selected->GreenOff();
    // Reset before the callback, so that the owner already finds no selection when onDeselect
    // runs.
    selected = nullptr;
    if (onDeselect) onDeselect();
}

void ListWithPreview::Remove(ListItem& item) {
    // Comes first because ClearSelection still uses the row, and selected would otherwise point to
    // a destroyed one.
    if (selected == &item) ClearSelection();
    items.erase(std::remove(items.begin(), items.end(), &item), items.end());
    item.Destroy();
    emptyMarker->active = items.empty();
    Node::UpdateLayout(*list->content);
}

void ListWithPreview::Clear() {
    // Done while the rows still exist, for the same reason as in Remove; the owner gets onDeselect
    // if a row was selected.
    ClearSelection();
    for (ListItem* item : items) item->Destroy();
    items.clear();
    emptyMarker->active = true;
    Node::UpdateLayout(*list->content);
}

// Uses the marker of the empty list for the error, with a larger wrapped area for the longer text.
void ListWithPreview::ShowReadFailure() {
    emptyMarker->text = DialogTexts::databaseReadError;
    emptyMarker->size = {960.0f, 120.0f};
    emptyMarker->wrap = true;
    emptyMarker->active = true;
}

void ListWithPreview::ShowPreview(const std::string& placement, bool whiteBottom, bool showPieces) {
    // A list built without the preview option has no board, so the call does nothing there.
    if (!previewBoard) return;
    // The side is set before the position is loaded, so that the pieces are placed for the right
    // view.
    previewBoard->whiteBottom = whiteBottom;
    previewBoard->whiteHumman = whiteBottom;
    previewBoard->LoadFEN(placement, true);
    previewBoard->SetShowPiece(showPieces);
}

}  // namespace chess
