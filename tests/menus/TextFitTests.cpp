// Every text of every screen stays inside the panel, button or bar it stands on, on a small and
// a large phone picture, with long names and notices where the player can make them long.
#ifdef CHESS_WITH_TABLE

#include <gtest/gtest.h>

#include <functional>

#include "menus/MenuTestSupport.h"
#include "persistence/GameRecordEncoding.h"
#include "platform/Text.h"
#include "puzzles/GamePuzzles.h"
#include "rules/Position.h"

namespace chess {
namespace {

using platform::Node;
using platform::Rect;

// One picture size in pixels. Each entry of the list at the end of the file runs the whole test
// once with its own pair.
struct PictureSize {
    int width;
    int height;
};

class TextFitTest : public testing::MenuTest, public ::testing::WithParamInterface<PictureSize> {
protected:
    // The base class starts an app of its own first. It is stopped and replaced here, because the
    // picture size goes in through the config an app is built from.
    void SetUp() override {
        standIns = {};
        MenuTest::SetUp();
        // The picture size of this run: a new app on the same folder.
        StopApp();
        // This config starts from the defaults, so everything the run depends on is set again: no
        // window, no sound, a fixed seed and the fixture's own folders.
        platform::AppConfig config;
        config.headless = true;
        config.audio = false;
        config.seed = 7;
        config.logFileName.clear();
        config.folders.privateData = Folder();
        config.folders.cache = Folder() / "cache";
        config.headlessWidth = GetParam().width;
        config.headlessHeight = GetParam().height;
        // The automation is built on the app object itself, so it has to be made anew after the
        // app. The old one would drive the app that was just stopped.
        app = std::make_unique<platform::App>(config);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no step runs on an app
        // that did not start.
        ASSERT_TRUE(app->Ok()) << app->Error();
        automation = std::make_unique<platform::Automation>(*app);
        Register();
        RegisterGamePuzzles(*app);
        app->ads().SetInterstitialAvailable(false);
    }

    // The texts drawn outside their own box, or without one outside the nearest node around them
    // that has a size.
    void Check(const std::string& where) {
        app->Render();
        // The count starts again with each call, so the expectation after the walk speaks for this
        // screen alone. Without it a blank screen would pass, having no text that could fail.
        checked_ = 0;
        for (platform::Layer layer :
             {platform::Layer::Scene, platform::Layer::Popups, platform::Layer::Toast}) {
            Walk(app->LayerRoot(layer), where);
        }
        EXPECT_GT(checked_, 0) << where << ": no text was found";
    }

    // Goes through the tree depth first. An inactive node ends the walk for its whole subtree, so
    // hidden panels are not measured.
    void Walk(const Node& node, const std::string& where) {
        if (!node.active) return;
        // Empty texts and texts faded to an alpha of 0.01 or less are passed over, but their
        // children are still visited.
        if (const auto* text = dynamic_cast<const platform::Text*>(&node);
            text != nullptr && !text->text.empty() && node.ComputeDrawState().alpha > 0.01f) {
            CheckText(*text, where);
        }
        for (const auto& child : node.Children()) Walk(*child, where);
    }

    void CheckText(const platform::Text& text, const std::string& where) {
        // The search starts at the text itself and climbs until width and height are both above
        // zero. A text of size 0x0 in a 300x80 button is measured against the button.
        const Node* box = &text;
        while (box != nullptr && (box->size.x <= 0.0f || box->size.y <= 0.0f)) box = box->Parent();
        // With no sized node up to the root there is nothing to measure against. Such a text is
        // not counted either, so a screen made only of these fails the count in Check.
        if (box == nullptr) return;
        ++checked_;
        const Rect outer = box->ComputeDrawState().ToCanvas(box->LocalRect());
        const Rect drawn = text.DrawnRect();
        // Allows two canvas units of overhang on each side: in a box from x 100 to 300 a text may
        // be drawn from 98 to 302.
        constexpr float SLACK = 2.0f;
        const bool inside = drawn.x >= outer.x - SLACK && drawn.y >= outer.y - SLACK &&
                            drawn.x + drawn.w <= outer.x + outer.w + SLACK &&
                            drawn.y + drawn.h <= outer.y + outer.h + SLACK;
        // A non-fatal check, so one run reports every text that sticks out, with its path and both
        // rectangles.
        EXPECT_TRUE(inside) << where << ": \"" << platform::StripMarkup(text.text) << "\" ("
                            << text.Path() << ") drawn " << drawn.x << "," << drawn.y << " "
                            << drawn.w << "x" << drawn.h << " outside " << box->Path() << " "
                            << outer.x << "," << outer.y << " " << outer.w << "x" << outer.h;
    }

    // Lets a scene change that a tap has started run to its end, before the callers assert the
    // name of the new scene.
    void Leave() { automation->Advance(1.3f); }

    // A picture of the screen for people to look at, named after it and the picture size.
    void Picture(const std::string& name) {
        // The size is part of the file name, as in fit-menu-540x960.png, so the runs do not
        // overwrite each other's pictures.
        const std::string size =
            std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
        ASSERT_TRUE(automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) /
                                           ("fit-" + name + "-" + size + ".png")));
    }

    int checked_ = 0;

    static constexpr const char* LONG_NAME = "Maximilian-Alexander von Hohenberg-Wittelsbach";
};

// One app goes through all the screens in turn, so the steps depend on their order: the player and
// the finished game are stored before the menu opens, and each popup is hidden before the next one
// is shown.
TEST_P(TextFitTest, NoTextRunsOutOfItsBoxOnAnyScreen) {
    AddPlayer(LONG_NAME);
    // A finished game with the long name as its title, for the history and the review.
    {
        PlayerDb::GameRecord row;
        row.playerID = 1;
        row.gameTitle = LONG_NAME;
        row.moves = "";
        row.AIStrength = std::string("2");
        row.isHumanWhite = "True";
        row.startDate = "2026-01-01 10:00:00";
        row.endDate = "2026-01-01 10:30:00";
        row.timeControll = "600+5";
        row.gameResult = "1-0:Checkmate";
        AddFinishedGame(row);
    }
    OpenMenu();
    for (const char* tab : {"TabPlay", "TabPuzzles", "TabSettings", "TabShop"}) {
        Tap(tab);
        Check(std::string("Menu ") + tab);
    }
    // The loop ended on the shop tab, so the play tab is opened again for the picture.
    Tap("TabPlay");
    Picture("menu");
    Tap("TabPlay");
    app->popups().ShowToast(
        "The players database was damaged. It was set aside and a new one started.");
    automation->Advance(0.3f);
    Check("long toast");
    Picture("toast");
    for (const char* popup : {"play_computer_popup", "play_a_friend_popup", "exit_popup"}) {
        app->popups().Show(popup);
        Settle();
        Check(popup);
        // A popup left open would be walked again under the name of the next one.
        app->popups().HideAll();
    }

    // A game, its questions and a refusal.
    app->popups().Show("play_a_friend_popup");
    Settle();
    Tap("play_a_friend_popup/btnPlay");
    Leave();
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    Check("GameScene");
    Picture("game");
    for (const char* popup : {"save_exit_popup", "resign_popup"}) {
        app->popups().Show(popup);
        Settle();
        Check(popup);
        app->popups().HideAll();
    }
    app->popups().Show("toast_popup",
                       {std::string("You can only use the save action on your own turn.")});
    Settle();
    Check("toast_popup");
    Picture("refusal");
    app->popups().HideAll();

    // These scenes are loaded directly instead of through taps. The assertion inside the loop
    // keeps a scene that did not open from being checked under a wrong name.
    for (const char* screen :
         {SceneNames::GAME_PUZZLES, SceneNames::REVIEW_GAME_SCENE, SceneNames::START_SCENE,
          SceneNames::PROFILE_SELECTION_SCENE, SceneNames::PROFILE_CREATION_SCENE,
          SceneNames::PROFILE_MANAGER_SCENE, SceneNames::GAME_CREATION_SCENE,
          SceneNames::LOAD_GAME_SCENE, SceneNames::GAME_MANAGER_SCENE}) {
        app->LoadScene(screen);
        automation->Advance(1.0f);
        ASSERT_EQ(app->CurrentSceneName(), screen);
        Check(screen);
        if (std::string(screen) == SceneNames::GAME_PUZZLES) Picture("puzzle");
    }
    // The review of the game with the long title.
    app->LoadScene(SceneNames::REVIEW_GAME_SCENE);
    automation->Advance(1.0f);
    // The row has to be selected first, since btnAction then opens the review of that game.
    Tap("Game1");
    automation->Advance(0.5f);
    Check("history with a selection");
    Tap("btnAction");
    Leave();
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_REVIEW_SCENE);
    Check("GameReviewScene");
    Picture("review");
}

// The sizes cover three shapes: 9:16 small and large, the taller 9:20 of 1080x2400 and the wider
// 3:4 of 1200x1600.
INSTANTIATE_TEST_SUITE_P(PictureSizes, TextFitTest,
                         ::testing::Values(PictureSize{540, 960}, PictureSize{1080, 1920},
                                           PictureSize{1080, 2400}, PictureSize{1200, 1600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace chess

#endif
