/*
 * Builds the game screen's node tree from fixed coordinates and returns plain pointers to the
 * parts that other classes fill, press or hide. Build goes roughly from the top down, with small
 * helpers for labels, row buttons and the two player panels. A child's position is relative to its
 * parent and y grows downwards. The returned pointers hold only while the tree under root lives.
 * Start is a separate step that needs a board to exist already.
 */
#include "table/GameView.h"

#include "rewards/GemsUI.h"
#include "rewards/RewardArt.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/TurnReportDisplay.h"

namespace chess {

namespace {

using platform::Button;
using platform::Color;
using platform::Node;
using platform::Quad;
using platform::Text;
using platform::TextAnchor;
using platform::Vec2;
namespace palette = platform::palette;

Text* Label(Node& parent, const std::string& name, const std::string& content, float size, Vec2 at,
            TextAnchor anchor = TextAnchor::MiddleCenter, Color color = palette::TEXT) {
    auto* text = parent.Add<Text>(name, content, size, color);
    text->position = at;
    text->anchor = anchor;
    return text;
}

// A small button of the game row: caption, and the gem price below it when it has one.
Button* RowButton(Node& parent, const std::string& name, const std::string& caption, float x,
                  int price = 0, Color fill = palette::PANEL) {
    auto* button = parent.Add<Button>(name, Vec2{120.0f, 112.0f}, caption, fill);
    button->position = {x, 0.0f};
    button->label->fontSize = 28.0f;
    // A price needs a second line in the button: the caption moves up to -16, and the gem and
    // number stand side by side at 26. With price 0 the caption stays where Button put it.
    if (price > 0) {
        button->label->position = {0.0f, -16.0f};
        auto* cost = button->Add<Text>(name + " Price", std::to_string(price), 24.0f, GEMS_COLOR);
        cost->position = {10.0f, 26.0f};
        auto* gem = button->Add<platform::Sprite>(name + " Gem", GemSprite(), Vec2{24.0f, 24.0f});
        gem->position = {-22.0f, 26.0f};
    }
    return button;
}

// `upper` picks the avatar colour and which fields of nodes are filled. Both sides need a call, as
// only the lower one makes the thinking sign.
void PlayerPanel(Node& root, const std::string& side, float y, GameView::Nodes& nodes, bool upper) {
    auto* panel = root.Add<Quad>(side + "Panel", Vec2{1080.0f, 110.0f}, palette::BACKGROUND);
    panel->position = {540.0f, y};
    auto* avatar = panel->Add<platform::Sprite>(
        side + "Avatar", platform::App::Current()->Shape("circle"), Vec2{76.0f, 76.0f});
    avatar->position = {-460.0f, 0.0f};
    avatar->color = upper ? Color::Hex("#5d636b") : palette::ACCENT;
    auto* name =
        Label(*panel, side + "Username", "", 38.0f, {-400.0f, 0.0f}, TextAnchor::MiddleLeft);
    // With its pivot on the left edge the name starts at canvas x 140, beside the avatar, whatever
    // its width. Its box ends at 640, short of the clock box, which starts at 810.
    name->pivot = {0.0f, 0.5f};
    name->size = {500.0f, 60.0f};
    name->style = platform::FontStyle::Bold;
    auto* box = panel->Add<Quad>(side + "TimeDisplayImage", Vec2{230.0f, 84.0f}, palette::TEXT);
    box->cornerRadius = 12.0f;
    box->position = {385.0f, 0.0f};
    auto* time = Label(*box, side + "TimeDisplay", "", 48.0f, {0.0f, 0.0f});
    time->style = platform::FontStyle::Bold;
    if (upper) {
        nodes.upperUsername = name;
        nodes.upperTimeDisplayImage = box;
        nodes.upperTimeDisplay = time;
    } else {
        nodes.lowerUsername = name;
        nodes.lowerTimeDisplayImage = box;
        nodes.lowerTimeDisplay = time;
        // On the canvas, not the panel: it moves to the row of the side that thinks.
        auto* thinking = root.Add<Node>("thinking");
        thinking->position = {630.0f, y};
        auto* dots = thinking->Add<platform::BusyDots>("thinking Icon", 16.0f, GEMS_COLOR);
        dots->position = {-130.0f, 0.0f};
        Label(*thinking, "thinking Text", "Thinking...", 30.0f, {20.0f, 0.0f},
              TextAnchor::MiddleCenter, palette::TEXT_SECONDARY);
        thinking->active = false;
        nodes.thinking = thinking;
    }
}

}  // namespace

GameView::Nodes GameView::Build(platform::App& app, platform::Node& root) {
    Nodes nodes;
    auto* background = root.Add<Quad>(
        "background", Vec2{platform::CANVAS_WIDTH, platform::CANVAS_HEIGHT}, palette::BACKGROUND);
    background->position = {540.0f, 960.0f};
    background->drawOrder = -100;

    // Top bar.
    auto* top = root.Add<Quad>("topBar", Vec2{1080.0f, 140.0f}, palette::PANEL);
    top->position = {540.0f, 70.0f};
    nodes.btnBack = top->Add<Button>("btnBack", Vec2{110.0f, 100.0f}, "", palette::PANEL);
    nodes.btnBack->position = {-470.0f, 0.0f};
    nodes.btnBack->SetIcon(app.Shape("chevron-left"), 56.0f);
    nodes.gameTitle = Label(*top, "gameTitle", "", 52.0f, {0.0f, 0.0f});
    nodes.gameTitle->style = platform::FontStyle::Bold;
    // Between the back button and the gems counter.
    nodes.gameTitle->size = {600.0f, 130.0f};
    auto* gems = top->Add<GemsUI>(app, "GemsUI");
    gems->position = {420.0f, 0.0f};

    // Centred at 195 and 110 high, the panel fills 140 to 250, right under the top bar. The strip
    // then fills 250 to 312, where the squares begin (792 - 4 * 120).
    PlayerPanel(root, "upper", 195.0f, nodes, true);

    nodes.movesStrip = root.Add<platform::ScrollView>("MovesViewer", Vec2{1080.0f, 62.0f},
                                                      platform::ScrollView::Axis::Horizontal);
    nodes.movesStrip->position = {540.0f, 281.0f};
    nodes.movesStrip->color = Color::Hex("#1e1c1a");
    nodes.movesStrip->content->layout->paddingStart = 20.0f;
    nodes.movesStrip->content->layout->paddingEnd = 20.0f;

    // The board: a frame, then the board node whose unit is one square, y upwards.
    nodes.boardFront = root.Add<Quad>("boardFront", Vec2{984.0f, 984.0f}, Color::Hex("#3a3733"));
    nodes.boardFront->position = {BOARD_CENTER_X, BOARD_CENTER_Y};
    nodes.boardFront->cornerRadius = 8.0f;
    nodes.boardFront->drawOrder = -10;
    nodes.boardNode = root.Add<Node>("Board");
    nodes.boardNode->position = {BOARD_CENTER_X, BOARD_CENTER_Y};
    // The minus turns y round: board point (1, 1) lands at canvas (660, 672), right of and above
    // the centre. Whatever hangs under this node is scaled and mirrored with it.
    nodes.boardNode->scale = {SQUARE_SIZE, -SQUARE_SIZE};

    PlayerPanel(root, "lower", 1327.0f, nodes, false);

    // Tabs.
    nodes.btnGame = root.Add<Button>("btnGame", Vec2{520.0f, 60.0f}, "Game", palette::ACCENT);
    nodes.btnGame->position = {275.0f, 1416.0f};
    nodes.btnEngineDetails =
        root.Add<Button>("btnEngineDetails", Vec2{520.0f, 60.0f}, "Engine details", palette::PANEL);
    nodes.btnEngineDetails->position = {805.0f, 1416.0f};

    // The game panel: the move log and the button row.
    nodes.gameDisplay = root.Add<Node>("gameDisplay");
    nodes.gameDisplay->position = {540.0f, 1615.0f};
    // Exactly a whole number of rows high: scrolled to its end, no row is cut.
    nodes.moveLog = nodes.gameDisplay->Add<platform::ScrollView>(
        "moveLog", Vec2{1040.0f, TurnReportDisplay::ROW_HEIGHT * TurnReportDisplay::VISIBLE_ROWS});
    nodes.moveLog->position = {0.0f, -65.0f};
    nodes.moveLog->snapStep = TurnReportDisplay::ROW_HEIGHT;
    nodes.moveLog->wheelStep = TurnReportDisplay::ROW_HEIGHT;
    nodes.moveLog->color = palette::PANEL;
    auto* row = nodes.gameDisplay->Add<Node>("buttonRow");
    row->position = {0.0f, 100.0f};
    // Slots are 128 apart for buttons 120 wide, a gap of 8. Review, seven steps on, lands at -448
    // + 7 * 128 = 448, so Undo to Review is centred on the row.
    float x = -448.0f;
    const float step = 128.0f;
    // The prices 10 and 20 in this row are only text on the buttons; GameUI has the same numbers
    // as UNDO_PRICE and HINT_PRICE, so change them together.
    nodes.btnUndo = RowButton(*row, "btnUndo", "Undo", x, 10);
    // Shares the slot of Undo, so it starts hidden; with both active they would cover each other.
    nodes.btnNewGame = RowButton(*row, "btnStartNewGame", "New", x, 0, palette::ACCENT);
    nodes.btnNewGame->active = false;
    nodes.btnHint = RowButton(*row, "btnHint", "Hint", x += step, 20);
    nodes.btnSurrender = RowButton(*row, "btnSurrender", "Resign", x += step, 0, palette::WARNING);
    nodes.btnSave = RowButton(*row, "btnSave", "Save", x += step);
    nodes.btnCopyFen = RowButton(*row, "btnCopyFen", "FEN", x += step);
    nodes.btnCopyPgn = RowButton(*row, "btnCopyPgn", "PGN", x += step);
    nodes.btnRewardVideo = RowButton(*row, "btnRewardVideo", "+30", x += step);
    nodes.btnRewardVideo->label->color = GEMS_COLOR;
    nodes.btnReview = RowButton(*row, "btnReview", "Review", x += step);
    nodes.btnNextPuzzle = RowButton(*row, "btnNextPuzzle", "Next", x += step, 0, palette::ACCENT);
    nodes.btnShare = RowButton(*row, "btnShare", "Share", x += step);

    // The engine-details panel.
    nodes.engineDetailsDisplay =
        root.Add<Quad>("engineDetailsDisplay", Vec2{1040.0f, 330.0f}, palette::PANEL);
    nodes.engineDetailsDisplay->position = {540.0f, 1615.0f};
    // The index ties everything together: it gives the node its name, its place and type size
    // below, and its slot in debugLabels. Reordering the names alone would break that match.
    static const char* names[11] = {
        "evlaText",        "nodesText", "timeText",      "baseDepthText",
        "maxDepthText",    "moveText",  "gameStateText", "transpositiontableHitsText",
        "zobristHashText", "FENText",   "PGNText"};
    for (int i = 0; i < 11; ++i) {
        Vec2 at;
        float width = 500.0f;
        if (i < 8) {
            // The first eight fill two columns, even indexes left and odd ones right: i = 5 is in
            // row 5 / 2 = 2, so it goes to x 20, y -145 + 72 = -73.
            at = {i % 2 == 0 ? -500.0f : 20.0f, -145.0f + 36.0f * static_cast<float>(i / 2)};
        } else {
            at = {-500.0f, i == 10 ? 66.0f : 6.0f + 36.0f * static_cast<float>(i - 8)};
            width = 1000.0f;
        }
        // The 64-bit key in binary and the FEN are long: smaller type; the game text wraps
        // and the panel cuts what does not fit.
        const float fontSize = i == 8 ? 19.0f : (i > 8 ? 22.0f : 26.0f);
        auto* label = Label(*nodes.engineDetailsDisplay, names[i], "", fontSize, at,
                            i == 10 ? TextAnchor::UpperLeft : TextAnchor::MiddleLeft,
                            palette::TEXT_SECONDARY);
        // The last label hangs from its top edge, so wrapped lines grow downwards: from 66 and 96
        // high it ends at 162, just inside the panel's lower edge at 165.
        label->pivot = {0.0f, i == 10 ? 0.0f : 0.5f};
        label->size = {width, i == 10 ? 96.0f : 34.0f};
        label->wrap = i == 10;
        nodes.debugLabels[i] = label;
    }
    nodes.engineDetailsDisplay->clipChildren = true;

    // The pause before the result popup: a small panel just around its moving dots.
    auto* progress = root.Add<Quad>("progressIndicator", Vec2{220.0f, 96.0f}, palette::PANEL);
    progress->position = {BOARD_CENTER_X, BOARD_CENTER_Y};
    progress->drawOrder = 50;
    // Its own sort group: the dots draw with the panel, not among the board's squares.
    progress->sortGroup = true;
    progress->cornerRadius = 18.0f;
    progress->borderColor = palette::BORDER;
    progress->borderWidth = 2.0f;
    progress->Add<platform::BusyDots>("progressIndicator Dots", 28.0f);
    progress->active = false;
    nodes.progressIndicator = progress;
    return nodes;
}

// A null input is allowed and skipped, and the board is still set up. When there is one, its
// variables are initialised before InitBoard runs.
void GameView::Start(platform::App& app, Board& board, BoardInputManager* input) {
    app.ads().ShowBanner();
    if (input != nullptr) input->InitVariables();
    board.InitBoard();
}

}  // namespace chess
