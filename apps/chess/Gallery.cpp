/*
 * Builds a screen of sample widgets, drawings and animations at fixed canvas points, and a second
 * screen to fade to and back. RegisterGallery defines the sounds and hands the app a factory for
 * both scenes. GalleryScene::Start then registers the popup, makes the top bar and calls the three
 * Build methods, which fill the left column, the right column and the actions at the bottom. From
 * then on the screen changes through callbacks and routines, which write to text nodes by pointer.
 * The scene's members hold what several callbacks share: the counters, the clicks text and the
 * status line.
 */
#include "Gallery.h"

#include <string>

#include "platform/Atlas.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "rewards/RewardArt.h"
#include "rewards/RewardSounds.h"
#include "table/GameSounds.h"
#include "table/PieceAtlas.h"

namespace chess {

using namespace platform;

namespace {

// The left column covers x 40 to 520 and the right one 560 to 1040, with a gap of 40 between them.
constexpr float LEFT = 40.0f;    // left column
constexpr float RIGHT = 560.0f;  // right column
constexpr float COLUMN = 480.0f;

// The pivot of zero makes x and y the top-left corner of the text, so headings need no Place.
Text* Heading(Node& parent, const std::string& text, float x, float y) {
    auto* heading = parent.Add<Text>("Heading " + text, text, 28.0f, palette::TEXT_SECONDARY);
    heading->anchor = TextAnchor::UpperLeft;
    heading->pivot = {0, 0};
    heading->position = {x, y};
    return heading;
}

// Here x is the left edge but y is the vertical middle: with the height of 50, a label at y 1350
// covers 1325 to 1375. The pointer is returned so that callbacks can change the text later.
Text* Label(Node& parent, const std::string& name, const std::string& text, float x, float y,
            float width, float size = 34.0f) {
    auto* label = parent.Add<Text>(name, text, size, palette::TEXT);
    label->anchor = TextAnchor::MiddleLeft;
    label->pivot = {0, 0.5f};
    label->size = {width, 50.0f};
    label->position = {x, y};
    return label;
}

// Puts a node's top-left corner at a canvas point; its pivot (and so its children's origin)
// stays at its centre.
template <class T>
T* Place(T* node, float x, float y) {
    // A 140x100 quad with a centred pivot placed at (40, 200) gets the position (110, 250). Size
    // and pivot are read once, here, so changing either afterwards does not correct the position.
    node->position = {x + node->pivot.x * node->size.x, y + node->pivot.y * node->size.y};
    return node;
}

// The popup of the gallery: its title, a line from its in-data and a close button.
class GalleryPopup : public Popup {
public:
    // Leaves both texts empty and keeps pointers to them for OnShowing, so it has to run first.
    void Build(App&) override {
        MakeCard(560.0f, "A popup");
        message_ = Card()->Add<Text>("Popup Message", "", 34.0f);
        message_->size = {800.0f, 140.0f};
        message_->wrap = true;
        message_->position = {0.0f, -60.0f};
        count_ = Card()->Add<Text>("Popup Number", "", 28.0f, palette::TEXT_SECONDARY);
        count_->position = {0.0f, 40.0f};
        auto* close = AddButton("Popup Close", "Close", {-200.0f, 180.0f});
        close->onClick = [this] { Hide(); };
        auto* later = AddButton("Popup Later", "Later", {200.0f, 180.0f}, false);
        later->onClick = [this] { Hide(); };
    }
    // The slots are read by position: text, whole number, then bool. The "Show Popup" action
    // passes its values in this order, which gives "Shown with 42 and true".
    void OnShowing(App&, const PopupData& data) override {
        message_->text = PopupString(data, 0);
        count_->text = "Shown with " + std::to_string(PopupInt(data, 1)) + " and " +
                       (PopupBool(data, 2) ? "true" : "false");
    }

private:
    // Both point at nodes added to the card and are null until Build has run.
    Text* message_ = nullptr;
    Text* count_ = nullptr;
};

// A row of a list: a tappable panel with a label.
Node* MakeRow(const std::string& name, const std::string& text, Vec2 size, bool light) {
    // The row is returned as a bare pointer that nobody owns yet; the caller has to hand it to a
    // parent, as BuildControls does.
    auto* row = new ClickArea(name, size, light ? Color::Hex("#2e2b27") : Color::Hex("#262421"));
    auto* label = row->Add<Text>(name + " Label", text, 30.0f);
    label->anchor = TextAnchor::MiddleLeft;
    // The label is 40 narrower than the row, so 440 in a row of 480, which keeps the text off the
    // edges.
    label->size = {size.x - 40.0f, size.y};
    return row;
}

}  // namespace

// The sounds have to be defined before the gallery starts, because BuildActions makes its sound
// buttons from the ids it finds at that moment.
void RegisterGallery(App& app) {
    DefineGameSounds(app.sound);
    DefineRewardSounds(app.sound);
    app.RegisterScene(GALLERY_SCENE, [] { return std::make_unique<GalleryScene>(); });
    app.RegisterScene(GALLERY_NEXT_SCENE, [] { return std::make_unique<GalleryNextScene>(); });
}

// The popup is registered under the same id that the "Show Popup" action uses; the two strings
// have to stay equal.
void GalleryScene::Start(App& app) {
    Node& root = Root();
    app.popups().Register("gallery_popup", [] { return std::make_unique<GalleryPopup>(); });

    auto* bar = Place(root.Add<Quad>("Top Bar", Vec2{CANVAS_WIDTH, 140.0f}, palette::PANEL), 0, 0);
    auto* title = bar->Add<Text>("Title", "Platform gallery", 56.0f);
    title->style = FontStyle::Bold;
    title->position = {0.0f, 0.0f};
    auto* gems = bar->Add<Sprite>("Gems Icon", GemSprite(), Vec2{56.0f, 56.0f});
    gems->position = {360.0f, 0.0f};
    auto* gemsText = Label(*bar, "Gems Text", "120", 400.0f, 0.0f, 120.0f, 40.0f);
    gemsText->color = GEMS_COLOR;
    // Children of the bar are measured from its centre. The corner (-520, -50) of a 100x100 button
    // gives the position (-470, 0), which centres it in the height of the bar.
    auto* back = Place(bar->Add<Button>("Back Button", Vec2{100.0f, 100.0f}, "", palette::BORDER),
                       -520.0f, -50.0f);
    back->SetIcon(app.Shape("chevron-left"), 64.0f);
    back->onClick = [&app] { app.popups().ShowToast("This is the first screen"); };

    BuildShapes(app, root);
    BuildControls(app, root);
    BuildActions(app, root);
}

// Fills the left column from top to bottom. The y values are written out by hand, so making one
// section taller means moving those below it.
void GalleryScene::BuildShapes(App& app, Node& root) {
    Heading(root, "Quads", LEFT, 160.0f);
    Place(root.Add<Quad>("Red Quad", Vec2{140.0f, 100.0f}, palette::WARNING), LEFT, 200.0f);
    auto* panel = Place(root.Add<Quad>("Rounded Panel", Vec2{140.0f, 100.0f}, palette::PANEL),
                        LEFT + 170.0f, 200.0f);
    panel->cornerRadius = palette::CORNER_RADIUS;
    panel->borderColor = palette::BORDER;
    panel->borderWidth = 4.0f;
    auto* glass =
        Place(root.Add<Quad>("Accent Quad", Vec2{140.0f, 100.0f}, palette::ACCENT.WithAlpha(0.6f)),
              LEFT + 340.0f, 200.0f);
    // Half of the quad's height of 100, which turns its short sides into half circles.
    glass->cornerRadius = 50.0f;

    Heading(root, "Piece atlases (Classic, Walnut)", LEFT, 320.0f);
    // Two of the board themes' piece colours; the theme catalogue owns the full list.
    const auto classic = BuildPieceAtlas(
        app.fonts(), {Color::Hex("#ffffff"), Color::Hex("#202020"), Color::Hex("#202020")});
    const auto walnut = BuildPieceAtlas(
        app.fonts(), {Color::Hex("#f6ecd8"), Color::Hex("#3b2410"), Color::Hex("#3b2410")});
    // Joined with " W" or " B" these words are the names looked up in the atlases, so their
    // spelling has to match the names there.
    static const char* const TYPES[6] = {"King", "Queen", "Rook", "Bishop", "Knight", "Pawn"};
    auto* board = Place(root.Add<Quad>("Piece Board", Vec2{COLUMN, 160.0f}, Color::Hex("#f0d9b5")),
                        LEFT, 360.0f);
    board->cornerRadius = 8.0f;
    auto* board2 =
        Place(root.Add<Quad>("Piece Board Dark", Vec2{COLUMN, 80.0f}, Color::Hex("#7a4f2a")), LEFT,
              530.0f);
    board2->cornerRadius = 8.0f;
    for (int i = 0; i < 6; ++i) {
        // Measured from the centre of the board: the six cells of 80 have their centres at -200,
        // -120 and so on up to 200, filling the 480 of the board. Sprites of 76 leave a gap of 4
        // between pieces.
        const float x = -COLUMN * 0.5f + 40.0f + 80.0f * static_cast<float>(i);
        board
            ->Add<Sprite>(std::string(TYPES[i]) + " W",
                          SpriteRef::Named(classic, std::string(TYPES[i]) + " W"),
                          Vec2{76.0f, 76.0f})
            ->position = {x, -40.0f};
        board
            ->Add<Sprite>(std::string(TYPES[i]) + " B",
                          SpriteRef::Named(classic, std::string(TYPES[i]) + " B"),
                          Vec2{76.0f, 76.0f})
            ->position = {x, 40.0f};
        board2
            ->Add<Sprite>(
                "Walnut " + std::string(TYPES[i]),
                SpriteRef::Named(walnut, std::string(TYPES[i]) + (i % 2 == 0 ? " W" : " B")),
                Vec2{76.0f, 76.0f})
            ->position = {x, 0.0f};
    }

    Heading(root, "Tint, alpha, drawing order", LEFT, 630.0f);
    auto* front = root.Add<Sprite>("Circle Front", app.Shape("circle"), Vec2{90.0f, 90.0f});
    front->position = {LEFT + 45.0f, 725.0f};
    front->color = GEMS_COLOR;
    front->drawOrder = 2;  // drawn over the later sibling
    // The circles cover x 40 to 130 and 95 to 185, so they overlap between 95 and 130. That
    // overlap is where the effect of drawOrder can be seen.
    auto* behind = root.Add<Sprite>("Circle Behind", app.Shape("circle"), Vec2{90.0f, 90.0f});
    behind->position = {LEFT + 100.0f, 725.0f};
    behind->color = palette::WARNING.WithAlpha(0.7f);
    behind->drawOrder = 1;
    const char* const SHAPES[5] = {"ring", "dot", "star", "check", "cross"};
    for (int i = 0; i < 5; ++i) {
        auto* shape = root.Add<Sprite>(std::string("Shape ") + SHAPES[i], app.Shape(SHAPES[i]),
                                       Vec2{64.0f, 64.0f});
        shape->position = {LEFT + 200.0f + 60.0f * static_cast<float>(i), 725.0f};
        // Tied to the order of SHAPES: index 2, the star, shows a tint and index 1, the dot, shows
        // half opacity.
        shape->color = i == 2 ? Color::Hex("#ffaa00") : palette::TEXT;
        shape->opacity = i == 1 ? 0.5f : 1.0f;
    }

    Heading(root, "Text markup", LEFT, 790.0f);
    // The icons of the text renderer, as the game numbers them.
    SetTextIcons({app.Shape("cross"), app.Shape("check"), app.Shape("circle"), app.Shape("dot"),
                  GemSprite()});
    auto* markup = root.Add<Text>("Markup Text",
                                  "Plain, <color=#629924>green</color>, <size=140%>large</size>, "
                                  "<color=#c33f3f><sprite=0></color> "
                                  "<color=#629924><sprite=1></color> icons and <sprite=4> 25 gems",
                                  32.0f);
    markup->anchor = TextAnchor::UpperLeft;
    markup->wrap = true;
    markup->pivot = {0, 0};
    // Wrapping needs a width to break at, here that of the column.
    markup->size = {COLUMN, 100.0f};
    markup->position = {LEFT, 830.0f};

    Heading(root, "Triangle mesh", LEFT, 950.0f);
    auto* arrow = root.Add<Mesh>("Arrow Mesh");
    arrow->position = {LEFT, 1030.0f};
    arrow->color = Color::Hex("#ffaa00").WithAlpha(0.8f);
    // Points are relative to the mesh's position. The first four are the corners of the shaft, 380
    // long and 20 high; then come the tip at 480 and the two outer corners of the head. From x 40
    // the arrow reaches 520, the end of the column.
    arrow->vertices = {{0, -10}, {0, 10}, {380, -10}, {380, 10}, {480, 0}, {380, -40}, {380, 40}};
    // Two triangles make the shaft and three fan out to the tip for the head. They share edges but
    // do not overlap, as overlapping parts would look denser at an alpha of 0.8.
    arrow->indices = {0, 2, 1, 1, 2, 3, 2, 5, 4, 2, 4, 3, 3, 4, 6};

    Heading(root, "Tweens", LEFT, 1080.0f);
    auto* tweenQuad =
        Place(root.Add<Quad>("Tween Quad", Vec2{70.0f, 70.0f}, palette::TEXT), LEFT, 1120.0f);
    tweenQuad->cornerRadius = 10.0f;
    auto* run =
        Place(root.Add<Button>("Run Tween", Vec2{200.0f, 80.0f}, "Tween"), LEFT + 280.0f, 1115.0f);
    run->label->fontSize = 34.0f;
    run->onClick = [&app, tweenQuad] {
        // Tweens left from an earlier click would go on changing the quad after the reset, so they
        // are ended first.
        app.tweens.KillAll(*tweenQuad);
        // This is the position Place gave the quad: its corner at (LEFT, 1120) plus half of its
        // size of 70. The numbers have to follow if the quad is moved or resized.
        tweenQuad->position = {LEFT + 35.0f, 1155.0f};
        tweenQuad->scale = {1, 1};
        tweenQuad->color = palette::TEXT;
        app.tweens.Move(*tweenQuad, {LEFT + 235.0f, 1155.0f}, 0.6f,
                        {Ease::InQuad, TimeKind::Game, 0.0f, {}});
        app.tweens.Scale(*tweenQuad, {0.6f, 0.6f}, 0.6f);
        app.tweens.Colour(*tweenQuad, palette::ACCENT, 0.6f);
    };
    auto* jumper = root.Add<Sprite>("Jump Gem", GemSprite(), Vec2{60.0f, 60.0f});
    jumper->position = {LEFT + 30.0f, 1240.0f};
    auto* star = root.Add<Sprite>("Punch Star", app.Shape("star"), Vec2{60.0f, 60.0f});
    star->position = {LEFT + 420.0f, 1240.0f};
    star->color = Color::Hex("#ffaa00");
    auto* shaker = root.Add<Sprite>("Shake Star", app.Shape("star"), Vec2{50.0f, 50.0f});
    shaker->position = {LEFT + 330.0f, 1240.0f};
    shaker->color = Color::Hex("#ffd75e");
    // The other tweens wait for a button, while this one is started as the screen is built.
    app.tweens.ShakeScale(*shaker, 0.55f, 0.3f, 10, 90.0f, true);
    auto* jump = Place(root.Add<Button>("Run Jump", Vec2{150.0f, 70.0f}, "Jump", palette::BORDER),
                       LEFT + 100.0f, 1205.0f);
    jump->label->fontSize = 30.0f;
    jump->onClick = [&app, jumper, star] {
        jumper->position = {LEFT + 30.0f, 1240.0f};
        jumper->scale = {1, 1};
        // The jump aims at (LEFT + 420, 1240), the centre of the star. The callback punches the
        // star, plays the sound and puts the gem back at its starting place and full size for the
        // next click.
        app.tweens.Jump(*jumper, {LEFT + 420.0f, 1240.0f}, 60.0f, 2, 0.5f,
                        {Ease::InQuad, TimeKind::Game, 0.0f, [&app, star, jumper] {
                             app.tweens.PunchScale(*star, {0.5f, 0.5f}, 0.15f, 10, 1.0f);
                             app.sound.Play("collected");
                             jumper->position = {LEFT + 30.0f, 1240.0f};
                             jumper->scale = {1, 1};
                         }});
        app.tweens.Scale(*jumper, {0.5f, 0.5f}, 0.75f);
    };

    Heading(root, "Routines (every 0.5 s)", LEFT, 1290.0f);
    auto* game = Label(root, "Game Ticks", "Game ticks: 0", LEFT, 1350.0f, COLUMN);
    auto* real = Label(root, "Real Ticks", "Real ticks: 0", LEFT, 1400.0f, COLUMN);
    // This label counts on game time and the next one on real time, so the two can be compared
    // while the toggle below holds the time scale at 0. The counts are members because the lambda
    // runs again and again.
    app.routines.Every(*game, 0.5f, TimeKind::Game, [this, game] {
        game->text = "Game ticks: " + std::to_string(++gameTicks_);
        return true;
    });
    app.routines.Every(*real, 0.5f, TimeKind::Real, [this, real] {
        real->text = "Real ticks: " + std::to_string(++realTicks_);
        return true;
    });
    auto* pause = Place(root.Add<Toggle>("Pause Time", Vec2{COLUMN, 80.0f}, "Pause game time"),
                        LEFT, 1430.0f);
    // Switched on means paused, so true maps to a scale of 0 and false back to the normal 1.
    pause->onValueChanged = [&app](bool on) { app.SetTimeScale(on ? 0.0f : 1.0f); };
}

// Fills the right column with widgets that take input. Next to most of them a label repeats the
// last value received, so that the effect of each callback can be read on the screen.
void GalleryScene::BuildControls(App& app, Node& root) {
    Heading(root, "Button", RIGHT, 160.0f);
    auto* button =
        Place(root.Add<Button>("Gallery Button", Vec2{230.0f, 100.0f}, "Click me"), RIGHT, 200.0f);
    // A member rather than a local, because the refused button writes to the same text.
    clicksText_ = Label(root, "Clicks Text", "Clicks: 0", RIGHT + 250.0f, 250.0f, 230.0f);
    button->onClick = [this, &app] {
        clicksText_->text = "Clicks: " + std::to_string(++clicks_);
        app.sound.Play("move-self");
    };
    auto* refused =
        Place(root.Add<Button>("Disabled Button", Vec2{COLUMN, 90.0f}, "Refused (opacity 0.8)"),
              RIGHT, 315.0f);
    refused->label->fontSize = 34.0f;
    refused->SetInteractable(false);
    // A click that got through in spite of SetInteractable(false) would show up in the clicks
    // text.
    refused->onClick = [this] { clicksText_->text = "Refused button clicked"; };

    Heading(root, "Toggle", RIGHT, 420.0f);
    auto* toggle = Place(
        root.Add<Toggle>("Gallery Toggle", Vec2{COLUMN, 80.0f}, "Show legal moves"), RIGHT, 455.0f);
    // The text is written by hand and changes only when the callback runs, so it has to agree with
    // the state the toggle starts in.
    auto* toggleState = Label(root, "Toggle State", "Toggle: off", RIGHT, 560.0f, COLUMN, 28.0f);
    toggleState->color = palette::TEXT_SECONDARY;
    toggle->onValueChanged = [toggleState](bool on) {
        toggleState->text = std::string("Toggle: ") + (on ? "on" : "off");
    };

    Heading(root, "Input field", RIGHT, 600.0f);
    auto* field = Place(root.Add<InputField>("Gallery Input", Vec2{COLUMN, 90.0f}, "Profile name"),
                        RIGHT, 640.0f);
    field->characterLimit = 24;
    auto* echo = Label(root, "Input Echo", "Echo: ", RIGHT, 760.0f, COLUMN, 28.0f);
    echo->color = palette::TEXT_SECONDARY;
    field->onValueChanged = [echo](const std::string& value) { echo->text = "Echo: " + value; };

    Heading(root, "Dropdown", RIGHT, 800.0f);
    auto* dropdown = Place(root.Add<Dropdown>("Gallery Dropdown", Vec2{COLUMN, 90.0f},
                                              std::vector<std::string>{"Beginner", "Easy", "Medium",
                                                                       "Hard", "Master"}),
                           RIGHT, 840.0f);
    // SetIcon returns the icon, which is placed from the centre of the button: 240 - 50 puts it at
    // 190, 50 short of the right edge.
    dropdown->SetIcon(app.Shape("chevron-down"), 48.0f)->position = {COLUMN * 0.5f - 50.0f, 0.0f};
    auto* choice =
        Label(root, "Dropdown State", "Strength: Beginner", RIGHT, 960.0f, COLUMN, 28.0f);
    choice->color = palette::TEXT_SECONDARY;
    // Reads the options when a choice is made rather than keeping a copy of them; index 2 gives
    // "Strength: Medium".
    dropdown->onValueChanged = [choice, dropdown](int index) {
        choice->text = "Strength: " + dropdown->options[static_cast<size_t>(index)];
    };

    Heading(root, "Scroll views", RIGHT, 1000.0f);
    auto* list = Place(root.Add<ScrollView>("Gallery List", Vec2{COLUMN, 260.0f}), RIGHT, 1040.0f);
    list->color = Color::Hex("#1e1c1a");
    list->content->layout->spacing = 4.0f;
    // Thirty rows of 70 with 29 gaps of 4 come to 2216, far more than the view's height of 260, so
    // there is plenty to scroll. Only about three and a half rows are visible at a time.
    for (int i = 1; i <= 30; ++i) {
        // The new row goes straight into a unique_ptr, which passes its ownership to the list's
        // content.
        list->content->AddChild(std::unique_ptr<Node>(MakeRow(
            "Row " + std::to_string(i), "Row " + std::to_string(i), {COLUMN, 70.0f}, i % 2 == 0)));
    }
    auto* toEnd =
        Place(root.Add<Button>("List End", Vec2{230.0f, 70.0f}, "To end", palette::BORDER), RIGHT,
              1310.0f);
    toEnd->label->fontSize = 30.0f;
    toEnd->onClick = [list] { list->ScrollToEnd(); };
    auto* toStart =
        Place(root.Add<Button>("List Start", Vec2{230.0f, 70.0f}, "To start", palette::BORDER),
              RIGHT + 250.0f, 1310.0f);
    toStart->label->fontSize = 30.0f;
    toStart->onClick = [list] { list->ScrollToStart(); };

    auto* strip = Place(
        root.Add<ScrollView>("Gallery Strip", Vec2{COLUMN, 64.0f}, ScrollView::Axis::Horizontal),
        RIGHT, 1400.0f);
    strip->color = Color::Hex("#1e1c1a");
    strip->content->layout->spacing = 6.0f;
    // Entries are 52 high in a strip of 64, so centring leaves 6 above and below.
    strip->content->layout->crossAlign = ListLayout::Align::Center;
    static const char* const MOVES[] = {"e4",    "e5", "Ng1f3", "Nb8c6",
                                        "Bf1b5", "a6", "Bb5a4", "Ng8f6"};
    // Used here and again from the button after this function has returned, so strip is captured
    // by value, and MOVES is static.
    auto addMove = [strip](int number) {
        // Numbers start at 1 and the eight moves repeat: 8 gives "8. Ng8f6" and 9 gives "9. e4". A
        // number of 0 would make the index -1.
        const std::string text = std::to_string(number) + ". " + MOVES[(number - 1) % 8];
        auto* entry = new Quad("Move " + std::to_string(number), {150.0f, 52.0f}, palette::BORDER);
        entry->cornerRadius = 10.0f;
        auto* label = entry->Add<Text>("Move " + std::to_string(number) + " Text", text, 26.0f);
        label->size = entry->size;
        strip->content->AddChild(std::unique_ptr<Node>(entry));
        // Comes after AddChild so that the scroll takes in the new entry.
        strip->ScrollToEnd();
    };
    // Four entries of 150 with gaps of 6 take 618, already more than the width of 480, so the
    // strip can be scrolled from the start.
    for (int i = 1; i <= 4; ++i) addMove(i);
    auto* add =
        Place(root.Add<Button>("Add Move", Vec2{230.0f, 70.0f}, "Add move", palette::BORDER), RIGHT,
              1480.0f);
    add->label->fontSize = 30.0f;
    add->onClick = [strip, addMove] {
        // The next number comes from the count of children, so the content must hold nothing but
        // moves. With the first four in place the button adds "5. Bf1b5".
        addMove(static_cast<int>(strip->content->ChildCount()) + 1);
    };
}

// Lays out a grid of action buttons, a row of sound buttons and the status line in which many of
// them report.
void GalleryScene::BuildActions(App& app, Node& root) {
    Heading(root, "Popups, toast, screens, device", LEFT, 1560.0f);
    const Vec2 size{235.0f, 84.0f};
    // Returns the button so that each call can attach its own onClick. Steps of 250 and 96 with a
    // size of 235x84 leave gaps of 15 and 12; column 3, row 1 starts at (790, 1696). root is
    // captured by reference, so the lambda must not outlive this function.
    auto action = [&root, size](const std::string& name, const std::string& caption, int column,
                                int row, bool primary = false) {
        auto* button = Place(
            root.Add<Button>(name, size, caption, primary ? palette::ACCENT : palette::BORDER),
            LEFT + 250.0f * static_cast<float>(column), 1600.0f + 96.0f * static_cast<float>(row));
        button->label->fontSize = 30.0f;
        return button;
    };
    action("Show Popup", "Popup", 0, 0, true)->onClick = [&app] {
        app.popups().Show(
            "gallery_popup",
            {std::string("Popups are shown by id with in-data values."), int64_t{42}, true});
    };
    action("Show Toast", "Toast", 1, 0)->onClick = [&app] {
        app.popups().ShowToast("Copied FEN to clipboard");
    };
    action("Next Scene", "Fade", 2, 0, true)->onClick = [&app] {
        app.FadeToScene(GALLERY_NEXT_SCENE, 2.0f);
    };
    action("Take Screenshot", "Screenshot", 3, 0)->onClick = [this, &app] {
        const auto file = app.folders.cache / "shared img.png";
        // Sharing needs the finished file, so it waits for the save to succeed. After a failed
        // save nothing is shared and the status line keeps its old text.
        if (app.SaveScreenshot(file)) {
            app.device.Share(file, "Chess", "Help me solve this puzzle");
            status_->text = "Saved " + file.filename().string();
        }
    };
    action("Show Banner", "Banner", 0, 1)->onClick = [&app] {
        // Asks the ads for their state instead of keeping a flag here, so the button cannot drift
        // out of step with the banner.
        if (app.ads().BannerShown())
            app.ads().HideBanner();
        else
            app.ads().ShowBanner();
    };
    action("Show Interstitial", "Interstitial", 1, 1)->onClick = [this, &app] {
        // There are two ways to learn the outcome: a false result at once if no ad can be shown,
        // or the callback when the ad is closed.
        if (!app.ads().ShowInterstitial([this] { status_->text = "Interstitial closed"; })) {
            status_->text = "No interstitial available";
        }
    };
    action("Show Rewarded", "Rewarded", 2, 1)->onClick = [this, &app] {
        app.ads().ShowRewardedVideo([this](bool completed) {
            status_->text = completed ? "Reward earned" : "Video skipped";
        });
    };
    action("Copy Text", "Copy", 3, 1)->onClick = [this, &app] {
        app.device.CopyToClipboard("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
        app.device.Vibrate("short pop");
        // Reads the clipboard back instead of repeating the constant, so the line shows what it
        // really holds. substr accepts a shorter text, even an empty one.
        status_->text = "Clipboard: " + app.device.ClipboardText().substr(0, 20) + "...";
    };

    // One small button per sound id.
    const auto& ids = app.sound.ClipIds();
    auto* sounds = Place(root.Add<Node>("Sounds"), RIGHT, 1548.0f);
    sounds->size = {COLUMN, 50.0f};
    for (size_t i = 0; i < ids.size(); ++i) {
        // The caption counts from 1 to stay short, while the node's name carries the id. A step of
        // 68 with a width of 64 leaves 4 between buttons.
        auto* play = Place(sounds->Add<Button>("Sound " + ids[i], Vec2{64.0f, 44.0f},
                                               std::to_string(i + 1), palette::BORDER),
                           68.0f * static_cast<float>(i), 0.0f);
        play->label->fontSize = 26.0f;
        play->cornerRadius = 10.0f;
        // The id is copied into the callback, because the loop variable is gone by the time of a
        // click.
        play->onClick = [&app, id = ids[i], this] {
            app.sound.Play(id);
            status_->text = "Sound " + id;
        };
    }

    // Made last, yet the callbacks above can use it: they hold this and read the member when they
    // run, not when they are created.
    status_ = Label(root, "Status Text", "Ready", LEFT, 1810.0f, 1000.0f, 30.0f);
    status_->color = palette::TEXT_SECONDARY;
}

// Nothing is done per frame; the routines and callbacks set in Start make the changes.
void GalleryScene::Update(App&, float, float) {}

void GalleryScene::OnApplicationPause(App&, bool paused) {
    ++pauses_;
    // status_ is null until the end of Start, so a pause that arrives earlier must not touch it.
    if (status_ != nullptr) status_->text = paused ? "Paused" : "Resumed";
}

// Sets positions directly instead of through Place, so the points are centres: the button at y 900
// with a height of 110 covers 845 to 955.
void GalleryNextScene::Start(App& app) {
    Node& root = Root();
    auto* title = root.Add<Text>("Next Title", "Second screen", 56.0f);
    title->style = FontStyle::Bold;
    title->position = {CANVAS_WIDTH * 0.5f, 600.0f};
    auto* note = root.Add<Text>("Next Note", "Reached through a fade through black.", 34.0f,
                                palette::TEXT_SECONDARY);
    note->position = {CANVAS_WIDTH * 0.5f, 700.0f};
    auto* back = root.Add<Button>("Back To Gallery", Vec2{400.0f, 110.0f}, "Back");
    back->position = {CANVAS_WIDTH * 0.5f, 900.0f};
    // Leaves by scene name, which works because RegisterGallery registers both screens together.
    back->onClick = [&app] { app.FadeToScene(GALLERY_SCENE, 4.0f); };
    SetBackButton(back);
}

}  // namespace chess
