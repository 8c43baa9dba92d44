// The node tree without drawing: transforms, drawing order, hits, layout, markup.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestApp.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Widgets.h"

namespace chess::platform::testing {
namespace {

// Checks the node tree, the parsing of markup and colours, and how presses, drags and drawing act
// on nodes in a running app. The plain tests build small trees on the stack and ask them directly,
// without an app. The HitTestTest cases load a scene into a headless app, add nodes to its Scene
// layer and drive them with bot taps or injected events, which show their effect once the app has
// stepped. Nodes belong to their parent, so the tests hold raw pointers and remove nodes with
// Destroy, which a later purge completes. This helper reduces a tree to the names of its drawn
// nodes, first drawn first.
std::vector<std::string> DrawnNames(Node& root) {
    std::vector<DrawItem> items;
    CollectDrawList(root, DrawState{}, items);
    std::vector<std::string> names;
    for (const DrawItem& item : items) names.push_back(item.node->name);
    return names;
}

TEST(NodeTree, TransformsComposeThroughScaleIncludingAMirroredBoard) {
    Node root("root");
    // A board whose one square is 120 canvas units, y pointing up as on a chess board.
    auto* board = root.Add<Node>("board");
    board->position = {540, 792};
    board->scale = {120, -120};
    auto* a1 = board->Add<Quad>("a1", Vec2{1, 1});
    a1->position = {-3.5f, -3.5f};
    // The square's centre lands at 540 - 3.5 × 120 = 120 and 792 + 3.5 × 120 = 1212, and half a
    // side of 60 leads to the corner at 60, 1152. The rectangle keeps a positive height although
    // the board's y scale is negative.
    const Rect rect = a1->CanvasRect();
    EXPECT_EQ(rect, (Rect{60, 1152, 120, 120}));  // bottom-left square
    // The way back: (120 - 540) / 120 = -3.5 and (1212 - 792) / -120 = -3.5.
    EXPECT_EQ(board->ToLocal({120, 1212}), (Vec2{-3.5f, -3.5f}));
    EXPECT_EQ(a1->ToLocal({120, 1212}), (Vec2{0.0f, 0.0f}));
    // Opacity multiplies down the tree, 0.5 × 0.5 = 0.25, while interactable and active are lost
    // as soon as one ancestor has them off.
    board->opacity = 0.5f;
    a1->opacity = 0.5f;
    EXPECT_FLOAT_EQ(a1->EffectiveOpacity(), 0.25f);
    board->interactable = false;
    EXPECT_FALSE(a1->EffectiveInteractable());
    board->active = false;
    EXPECT_FALSE(a1->ActiveInHierarchy());
}

TEST(NodeTree, DrawingOrderSortsInsideSortGroupsOnly) {
    Node root("root");
    // Makes the root sort its descendants of every depth together, so the marker, a grandchild of
    // "squares", can be drawn above the popup.
    root.sortGroup = true;
    auto* squares = root.Add<Node>("squares");
    auto* quad = squares->Add<Quad>("square", Vec2{1, 1});
    auto* marker = quad->Add<Quad>("marker", Vec2{1, 1});
    marker->drawOrder = 10;
    auto* pieces = root.Add<Node>("pieces");
    auto* piece = pieces->Add<Quad>("piece", Vec2{1, 1});
    piece->drawOrder = 20;
    auto* selected = pieces->Add<Quad>("selected", Vec2{1, 1});
    selected->drawOrder = 21;
    auto* early = root.Add<Quad>("late but low", Vec2{1, 1});
    early->drawOrder = -1;
    // A nested group is placed as a whole by its own order, whatever its children's orders.
    auto* popup = root.Add<Node>("popup");
    popup->sortGroup = true;
    popup->drawOrder = 5;
    // The 100 counts only inside the popup. Outside, the group stands at 5, between the square at
    // 0 and the marker at 10.
    popup->Add<Quad>("popup card", Vec2{1, 1})->drawOrder = 100;
    EXPECT_EQ(DrawnNames(root), (std::vector<std::string>{"late but low", "square", "popup card",
                                                          "marker", "piece", "selected"}));
    // Now below the piece's 20, so the piece is drawn last although it was added earlier.
    selected->drawOrder = 19;
    EXPECT_EQ(DrawnNames(root).back(), "piece");
}

TEST(NodeTree, DestroyTakesEffectAtPurgeAndFindSkipsIt) {
    Node root("root");
    auto* child = root.Add<Node>("child");
    // The token watches the node without keeping it alive; it expires when the node is really
    // freed.
    auto token = child->AliveToken();
    child->Destroy();
    EXPECT_EQ(root.Find("child"), nullptr);
    // Destroy only marks the node. It still counts as a child and its memory stays valid until the
    // purge, so code holding a pointer to it is not left dangling at once.
    EXPECT_EQ(root.ChildCount(), 1u);
    EXPECT_FALSE(token.expired());
    root.PurgeDestroyed();
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_TRUE(token.expired());
}

TEST(NodeTree, FindPathWalksDescendants) {
    Node root("root");
    auto* a = root.Add<Node>("panel");
    a->Add<Node>("middle")->Add<Node>("OK");
    root.Add<Node>("other")->Add<Node>("OK");
    // Each step of a path matches a descendant at any depth, so "panel/OK" finds the button below
    // "middle" without naming it.
    EXPECT_EQ(root.FindPath("panel/OK")->Parent()->name, "middle");
    EXPECT_EQ(root.FindPath("other/OK")->Parent()->name, "other");
    EXPECT_EQ(root.FindPath("panel/missing"), nullptr);
    // The path leaves out the root's own name, so it can be given back to FindPath on the same
    // root.
    EXPECT_EQ(root.FindPath("other/OK")->Path(), "other/OK");
}

TEST(NodeTree, ListLayoutStacksActiveChildrenAndFitsItsLength) {
    Node list("list");
    list.pivot = {0, 0};
    list.size = {400, 0};
    list.layout =
        ListLayout{ListLayout::Axis::Vertical, 10.0f, 5.0f, 5.0f, ListLayout::Align::Start, true};
    auto* first = list.Add<Quad>("first", Vec2{100, 50});
    auto* hidden = list.Add<Quad>("hidden", Vec2{100, 500});
    // An inactive child takes neither its 500 units nor a gap, so the second child starts at 5 +
    // 50 + 10 = 65.
    hidden->active = false;
    auto* second = list.Add<Quad>("second", Vec2{200, 30});
    Node::UpdateLayout(list);
    EXPECT_EQ(first->CanvasRect(), (Rect{0, 5, 100, 50}));
    EXPECT_EQ(second->CanvasRect(), (Rect{0, 65, 200, 30}));
    EXPECT_FLOAT_EQ(list.size.y, 5 + 50 + 10 + 30 + 5);
    list.layout->crossAlign = ListLayout::Align::Center;
    // Changing the layout settings moves nothing until the next update. Centred across the list,
    // the second child then starts at (400 - 200) / 2 = 100.
    Node::UpdateLayout(list);
    EXPECT_FLOAT_EQ(second->CanvasRect().x, 100.0f);
}

TEST(Markup, ReadsTheThreeTagsAndKeepsAnythingElse) {
    const Color base = Color::Hex("#e8e6e3");
    const auto runs = ParseMarkup(
        "Today's reward: <color=#E5650A>30</color> gems! <size=50%>small</size><sprite=4>", base);
    // An ASSERT because the checks below index the runs. Text between tags forms runs of its own,
    // and a sprite is a run that holds an icon.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Today's reward: ");
    EXPECT_EQ(runs[0].color, base);
    EXPECT_EQ(runs[1].text, "30");
    EXPECT_EQ(runs[1].color, Color::Hex("#E5650A"));
    EXPECT_EQ(runs[2].text, " gems! ");
    EXPECT_EQ(runs[2].color, base);
    EXPECT_EQ(runs[3].text, "small");
    EXPECT_FLOAT_EQ(runs[3].sizeFactor, 0.5f);
    EXPECT_EQ(runs[4].icon, 4);

    struct Case {
        const char* markup;
        const char* plain;
    };
    // Known tags vanish and a sprite leaves no text behind. An opening tag with an unreadable
    // value stays as text, while its closing tag is still removed.
    const Case cases[] = {
        {"<sprite=2> Your turn", " Your turn"},
        {"<sprite=0> That's not the move!", " That's not the move!"},
        {"a < b and <b>bold</b>", "a < b and <b>bold</b>"},  // not ours: kept as written
        {"<color=nope>x</color>", "<color=nope>x"},
        {"<size=120%>line one\nline two</size>", "line one\nline two"},
        {"<color=#ff000080>half red</color>", "half red"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripMarkup(c.markup), c.plain) << c.markup;
    // The last two hex digits are the alpha: 0x80 is 128, so about 0.502.
    EXPECT_FLOAT_EQ(ParseMarkup("<color=#ff000080>x", base)[0].color.a, 128 / 255.0f);
}

TEST(ColorText, ParsesHexAndRejectsTheRest) {
    EXPECT_EQ(Color::Parse("#629924"), Color::Rgba8(0x62, 0x99, 0x24));
    EXPECT_EQ(Color::Parse("ffaa00cc"), Color::Rgba8(0xff, 0xaa, 0x00, 0xcc));
    // The first has one digit too few; the second has the right length but ends in a letter that
    // is no hex digit.
    EXPECT_FALSE(Color::Parse("#12345"));
    EXPECT_FALSE(Color::Parse("#12345g"));
}

// Gives the tests that need a running app a suite name of their own.
class HitTestTest : public HeadlessAppTest {};

TEST_F(HitTestTest, TopmostTargetWinsGroupsPassThroughOrSwallow) {
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    app_->Step();
    Node& root = app_->LayerRoot(Layer::Scene);
    auto* below = root.Add<Button>("below", Vec2{200, 200});
    below->position = {300, 1500};
    int belowClicks = 0;
    below->onClick = [&] { ++belowClicks; };
    // A plain group around the upper button, so that the flags set on it below are tested as
    // inherited by its child.
    auto* cover = root.Add<Node>("cover");
    auto* over = cover->Add<Button>("over", Vec2{100, 100});
    over->position = {300, 1500};
    int overClicks = 0;
    over->onClick = [&] { ++overClicks; };

    bot_->Tap({300, 1500});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    bot_->Tap({380, 1500});  // outside the small one
    EXPECT_EQ(belowClicks, 1);

    cover->interactable = false;  // still there, takes the press, does nothing
    bot_->Tap({300, 1500});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(belowClicks, 1);
    // The press still counts as taken by the interface, so a screen that checks this does not
    // mistake it for a press on its own area.
    EXPECT_TRUE(app_->input.PressOverUi());

    cover->blocksInput = false;  // presses go through it
    bot_->Tap({300, 1500});
    EXPECT_EQ(belowClicks, 2);

    // A press on empty canvas reaches the screen as a raw press only.
    bot_->Tap({900, 1100});
    EXPECT_TRUE(app_->input.Pressed());
    EXPECT_FALSE(app_->input.PressOverUi());
    EXPECT_EQ(app_->input.Position(), (Vec2{900, 1100}));
}

TEST_F(HitTestTest, ADestroyedButtonIsGoneNextFrameAndMayDestroyItself) {
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    app_->Step();
    auto* button = app_->LayerRoot(Layer::Scene).Add<Button>("once", Vec2{200, 100});
    button->position = {540, 1500};
    int clicks = 0;
    // The button is destroyed while its own callback is running. This works because Destroy only
    // marks it, so the callback is not freed under itself.
    button->onClick = [&] {
        ++clicks;
        button->Destroy();
    };
    bot_->Tap({540, 1500});
    bot_->Tap({540, 1500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(bot_->Find("once"), nullptr);
}

TEST_F(HitTestTest, ARefusedButtonDimsItsCaptionAndIconAndGetsThemBackWhenUsable) {
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    app_->Step();
    auto* button = app_->LayerRoot(Layer::Scene).Add<Button>("refused", Vec2{200, 100}, "Hint");
    button->position = {540, 1500};
    button->SetIcon(app_->Shape("gem"), 30.0f);
    button->SetInteractable(false);
    app_->Step();
    // The panel keeps 0.8. The caption and icon are child nodes, found by the button's name with
    // "Label" or "Icon" added.
    EXPECT_FLOAT_EQ(bot_->Opacity("refused"), 0.8f);
    // Caption and icon fade further than the panel, so refused reads at a glance.
    EXPECT_LT(bot_->Opacity("refused Label"), 0.5f);
    EXPECT_LT(bot_->Opacity("refused Icon"), 0.5f);
    button->SetInteractable(true);
    app_->Step();
    EXPECT_FLOAT_EQ(bot_->Opacity("refused Label"), 1.0f);
    EXPECT_FLOAT_EQ(bot_->Opacity("refused Icon"), 1.0f);
}

TEST_F(HitTestTest, ABoardLikeScreenSeesADragAsPressMovesAndARelease) {
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    app_->Step();
    // A tap is no drag.
    bot_->Tap({900, 1100});
    EXPECT_FALSE(app_->input.Dragging());
    EXPECT_FALSE(app_->input.DragReleased());
    app_->InjectMove({900, 1100});
    app_->InjectPress({900, 1100});
    app_->Step();
    app_->InjectMove({905, 1100});  // under the threshold
    app_->Step();
    EXPECT_FALSE(app_->input.Dragging());
    app_->InjectMove({900, 1200});
    app_->Step();
    EXPECT_TRUE(app_->input.Dragging());
    // The press position stays where the finger went down while the current position follows the
    // moves, so a screen can tell both ends of the drag.
    EXPECT_EQ(app_->input.PressPosition(), (Vec2{900, 1100}));
    EXPECT_EQ(app_->input.Position(), (Vec2{900, 1200}));
    // The release brings its own point, 50 units beyond the last move, and that point must become
    // the final position.
    app_->InjectRelease({900, 1250});
    app_->Step();
    EXPECT_TRUE(app_->input.DragReleased());
    EXPECT_FALSE(app_->input.Dragging());
    EXPECT_EQ(app_->input.Position(), (Vec2{900, 1250}));
    // The release is reported for a single step; after the next one it is gone, so a screen
    // handles it once.
    app_->Step();
    EXPECT_FALSE(app_->input.DragReleased());
}

TEST_F(HitTestTest, BusyDotsPulseOnRealTimeAlsoWhenGameTimeIsPaused) {
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    app_->Step();
    auto* dots = app_->LayerRoot(Layer::Scene).Add<BusyDots>("busy", 20.0f);
    dots->position = {540, 1500};
    // Stops game time, so any change seen below must come from real time.
    app_->SetTimeScale(0.0f);
    // Over one second each dot rises and falls, one after the other.
    float low[3] = {1, 1, 1};
    float high[3] = {0, 0, 0};
    bool apart = false;
    for (int frame = 0; frame < 60; ++frame) {
        app_->Step();
        float shown[3];
        for (int i = 0; i < 3; ++i) {
            shown[i] = bot_->Opacity("busy Dot" + std::to_string(i + 1));
            low[i] = std::min(low[i], shown[i]);
            high[i] = std::max(high[i], shown[i]);
        }
        apart = apart || shown[0] != shown[1] || shown[1] != shown[2];
    }
    for (int i = 0; i < 3; ++i) EXPECT_GT(high[i] - low[i], 0.5f) << "dot " << i + 1;
    EXPECT_TRUE(apart);
    // Puts game time back to its normal speed.
    app_->SetTimeScale(1.0f);
}

// A text past the texture limit is laid out once, drawn cut at the limit and logged once, not
// laid out and refused again at every frame.
TEST_F(HitTestTest, ATextTooLargeForATextureIsDrawnCutAndLoggedOnce) {
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    app_->Step();
    // Asked from the renderer, because the limit depends on it.
    const int limit = app_->graphics().MaxTextureSide();
    ASSERT_EQ(app_->graphics().ViewScale(), 1.0f);  // canvas units are pixels here
    struct Case {
        const char* name;
        std::string text;
        bool wrap;
    };
    std::string lines;
    for (int i = 0; i < 600; ++i) lines += "line " + std::to_string(i) + "\n";
    // The first two run past the limit in width, one of them without a space to break at; the
    // third runs past it in height.
    const Case cases[] = {
        {"one word", std::string(3000, 'W'), false},
        {"many words",
         [] {
             std::string words;
             for (int i = 0; i < 1500; ++i) words += "Nf3 ";
             return words;
         }(),
         false},
        {"many lines", lines, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below covers this label alone.
        log_.clear();
        // Qualified because the fixture has a method named Text, which hides the node type inside
        // the test.
        auto* label = app_->LayerRoot(Layer::Scene).Add<platform::Text>(c.name, c.text, 34.0f);
        label->size = {1000, 100};
        label->wrap = c.wrap;
        label->fitToBox = false;  // the cut itself, not the fitting of a text to its box
        label->position = {540, 1000};
        // Several frames, because a label laid out again at each frame would log more than once.
        for (int frame = 0; frame < 3; ++frame) app_->Render();
        const Vec2 drawn = label->DrawnSize();
        // One side must meet the limit exactly: the text is cut there, neither dropped nor shrunk
        // to fit.
        EXPECT_TRUE(drawn.x == limit || drawn.y == limit)
            << c.name << ": " << drawn.x << " x " << drawn.y;
        EXPECT_LE(std::max(drawn.x, drawn.y), limit) << c.name;
        size_t logged = 0;
        for (size_t at = log_.find("drawn cut"); at != std::string::npos;
             at = log_.find("drawn cut", at + 1))
            ++logged;
        EXPECT_EQ(logged, 1u) << c.name << "\n" << log_;
        label->Destroy();
        // Lets the destroyed label go before the next case adds its own at the same place.
        app_->Step();
    }
}

}  // namespace
}  // namespace chess::platform::testing
