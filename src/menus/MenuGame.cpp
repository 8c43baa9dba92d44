/*
 * Builds the tabbed main menu and turns its taps into popups, screen changes and database reads.
 * Start builds the four panels and the two bars, then settles the profile and shows the play tab;
 * after that ShowTab only switches which panel is active. A tap on a play card goes through
 * OpenGameSlot, which looks for an unfinished game of that kind and shows either the resume popup
 * or a new-game popup. The kind stays in playType between that tap and the popup's callbacks.
 * Resuming puts the stored setup into ChessGameDataManager before the game screen is entered.
 */
#include "menus/MenuGame.h"

#include <optional>

#include "menus/ExitPopup.h"
#include "menus/PgnImport.h"
#include "menus/PlayAFriendPopup.h"
#include "menus/PlayComputerPopup.h"
#include "menus/Profiles.h"
#include "menus/ResumePopup.h"
#include "menus/SettingsPanel.h"
#include "menus/ThemePreview.h"
#include "persistence/ChessGameDataManager.h"
#include "persistence/DatabaseWork.h"
#include "persistence/GameSetups.h"
#include "persistence/SqlHelper.h"
#include "puzzles/PuzzlesTab.h"
#include "rewards/AdsManager.h"
#include "rewards/DailyRewards.h"
#include "rewards/GemsUI.h"
#include "rewards/RewardArt.h"
#include "rewards/ShopGame.h"
#include "rewards/ThemeItem.h"
#include "rules/DevLog.h"
#include "table/NewGameRequest.h"
#include "table/PieceAtlas.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

constexpr float TOP_BAR_HEIGHT = 140.0f;
constexpr float TAB_BAR_HEIGHT = 200.0f;
// The bars take 140 + 200 = 340 units of the canvas height and the panels get the rest, so
// changing either bar also resizes the panels.
constexpr float PANEL_HEIGHT = CANVAS_HEIGHT - TOP_BAR_HEIGHT - TAB_BAR_HEIGHT;
constexpr float INACTIVE_TAB_OPACITY = 0.45f;

// The text is centred at y = 60 and 80 high, so it spans 20 to 100 and stays above panel content
// that starts at 140.
Text* AddPanelTitle(Node& panel, const std::string& nodeName, const std::string& title) {
    auto* text = panel.Add<Text>(nodeName, title, 56.0f, palette::TEXT);
    text->style = FontStyle::Bold;
    text->anchor = TextAnchor::MiddleLeft;
    text->size = {960.0f, 80.0f};
    text->position = {CANVAS_WIDTH * 0.5f, 60.0f};
    return text;
}

}  // namespace

// The order of the build steps matters. BuildPlayPanel reads pieces_ and crossPromotionIndex,
// BuildTabBar reads pieces_ again, and ShowTab writes through panels_, tabButtons_ and tabIcons_,
// so no tab can be chosen before BuildTabBar has filled them.
void MenuGame::Start(App& app) {
    app_ = &app;
    pieces_ = BuildPieceAtlas(app.fonts(), PieceColors{}, 160);
    if (!crossPromotionNames.empty()) {
        // Range leaves out its upper bound, so three icons give 0, 1 or 2. The same index reads
        // the names, packages and icons, so the three lists must have equal lengths.
        crossPromotionIndex = app.random.Range(0, static_cast<int>(crossPromotionIcons.size()));
    }

    auto* background =
        Root().Add<Quad>("Background", Vec2{CANVAS_WIDTH, CANVAS_HEIGHT}, palette::BACKGROUND);
    background->pivot = {0.0f, 0.0f};
    background->drawOrder = -100;

    // The names follow the order of the Tab enum, because panels_ is indexed with the TAB_
    // constants below and in ShowTab.
    const char* names[] = {"PanelPlay", "PanelPuzzles", "PanelSettings", "PanelShop"};
    for (int i = 0; i < 4; ++i) {
        auto* panel = Root().Add<Node>(names[i]);
        panel->pivot = {0.0f, 0.0f};
        panel->size = {CANVAS_WIDTH, PANEL_HEIGHT};
        panel->position = {0.0f, TOP_BAR_HEIGHT};
        panels_[i] = panel;
    }
    BuildPlayPanel(*panels_[TAB_PLAY]);
    AddPanelTitle(*panels_[TAB_PUZZLES], "PuzzlesTitle", "Puzzles");
    puzzlesTab_ =
        panels_[TAB_PUZZLES]->Add<PuzzlesTab>(app, Vec2{CANVAS_WIDTH, PANEL_HEIGHT - 140.0f});
    puzzlesTab_->position = {0.0f, 140.0f};
    AddPanelTitle(*panels_[TAB_SETTINGS], "SettingsTitle", "Settings");
    settingsPanel_ =
        panels_[TAB_SETTINGS]->Add<SettingsPanel>(app, Vec2{CANVAS_WIDTH, PANEL_HEIGHT - 140.0f});
    settingsPanel_->position = {0.0f, 140.0f};
    auto* shop = panels_[TAB_SHOP]->Add<ShopGame>(app, Vec2{CANVAS_WIDTH, PANEL_HEIGHT});
    shop->onBack = [this] { OnClickTabPlay(); };
    for (ThemeItem* item : shop->items) AddPreviewPieces(app, *item);
    BuildTopBar();
    BuildTabBar();
    RegisterPopups();

    // Start-up, in this order: a clean carried game, a profile to act for, no banner, play tab.
    ChessGameDataManager::Instance().ClearData();
    // An empty optional means the database could not be read, while a record with isValid false
    // means it was read but holds no profile. Only the second case leads to a new guest.
    std::optional<PlayerDb::PlayerRecord> first = FirstProfile();
    if (first && SqlHelper::Instance().TakeDamagedNotice()) {
        app.popups().ShowToast(
            "The players database was damaged. It was set aside and a new one started.");
    }
    if (first && !first->isValid) {
        CreateUserProfile();
        // CreateUserProfile returns nothing, so the stored profile is read back here to get the
        // name to show.
        first = FirstProfile();
    }
    if (first) {
        settingsPanel_->ShowProfileName(first->userName);
    } else {
        app.popups().ShowToast("The players database could not be opened.");
    }
    AdsManager::Of(app).HideBannerAds();
    puzzlesTab_->StartFeed();
    OnClickTabPlay();
    const int requested = NewGameRequest::Instance().Take();
    // A negative value means that no request is waiting. Any other value becomes the playType: 1
    // opens the friend popup directly, without the check for an unfinished game that OpenGameSlot
    // makes.
    if (requested >= 0) {
        playType = requested;
        app.popups().Show(SetupPopupId(requested));
    }
}

void MenuGame::OnApplicationPause(App&, bool paused) {
    // dailyRewards_ is null until BuildPlayPanel has run, and only the return from a pause is
    // passed on.
    if (!paused && dailyRewards_ != nullptr) dailyRewards_->OnApplicationResumed();
}

void MenuGame::CreateUserProfile() {
    // Six digits of 0 to 8 after "Guest".
    std::string name = "Guest";
    for (int i = 0; i < 6; ++i) name += static_cast<char>('0' + app_->random.Range(0, 9));
    if (TryWriting("creating the guest profile", [&](PlayerDbWriter& writer) {
            writer.WriteToPlayers(PlayerDb::PlayerRecord(0, name, "0", false));
        })) {
        DevLog("Created the guest profile " + name);
    } else {
        app_->popups().ShowToast("The guest profile could not be created.");
    }
}

void MenuGame::BuildTopBar() {
    auto* bar = Root().Add<Quad>("TopBar", Vec2{CANVAS_WIDTH, TOP_BAR_HEIGHT}, palette::BACKGROUND);
    // With the pivot at the top left, the children's positions count from the bar's corner: x = 80
    // lies near the left edge and CANVAS_WIDTH - 72 near the right one.
    bar->pivot = {0.0f, 0.0f};
    auto* exit = bar->Add<Button>("btnExitGame", Vec2{100.0f, 90.0f}, "", palette::PANEL);
    exit->SetIcon(app_->Shape("cross"), 38.0f);
    exit->position = {80.0f, TOP_BAR_HEIGHT * 0.5f};
    exit->onClick = [this] { app_->popups().Show(PopupIds::EXIT); };
    SetBackButton(exit);  // the phone's back key asks before the app ends
    auto* title = bar->Add<Text>("MenuTitle", "Chess", 56.0f, palette::TEXT);
    title->style = FontStyle::Bold;
    title->anchor = TextAnchor::MiddleLeft;
    title->size = {400.0f, TOP_BAR_HEIGHT};
    title->position = {350.0f, TOP_BAR_HEIGHT * 0.5f};
    gemsCounter_ = bar->Add<GemsUI>(*app_);
    gemsCounter_->position = {CANVAS_WIDTH - 240.0f, TOP_BAR_HEIGHT * 0.5f};
    auto* more = bar->Add<Button>("btnMoreGems", Vec2{84.0f, 84.0f}, "+", palette::ACCENT);
    more->label->style = FontStyle::Bold;
    more->position = {CANVAS_WIDTH - 72.0f, TOP_BAR_HEIGHT * 0.5f};
    more->onClick = [this] { OnClickTabShop(); };
}

void MenuGame::BuildPlayPanel(Node& panel) {
    AddPanelTitle(panel, "PlayTitle", "Play");
    dailyRewards_ = panel.Add<DailyRewards>(*app_);
    dailyRewards_->position = {CANVAS_WIDTH - 220.0f, 60.0f};
    struct Card {
        const char* name;
        const char* caption;
        const char* subtitle;
        const char* piece;
        Color fill;
        float y;
    };
    // The y values are centres. At 360 high the cards span 150 to 510 and 550 to 910, which leaves
    // 40 between them and 45 above the row of buttons that starts at 955.
    const Card cards[] = {
        {"btnPlayComputer", "Play computer", "Five strengths, from Beginner to Master", "King B",
         palette::ACCENT, 330.0f},
        {"btnPlayAFriend", "Play a friend", "Two players on this device", "Knight W",
         palette::PANEL, 730.0f},
    };
    for (const Card& card : cards) {
        auto* button = panel.Add<Button>(card.name, Vec2{960.0f, 360.0f}, card.caption, card.fill);
        button->position = {CANVAS_WIDTH * 0.5f, card.y};
        button->borderColor = palette::BORDER;
        button->borderWidth = card.fill == palette::PANEL ? 3.0f : 0.0f;
        button->label->fontSize = 56.0f;
        button->label->style = FontStyle::Bold;
        button->label->anchor = TextAnchor::MiddleLeft;
        button->label->size = {560.0f, 100.0f};
        // Offsets count from the button's centre. The label, 560 wide around x = 110, starts at
        // -170, just where the piece, 260 wide around -300, ends.
        button->label->position = {110.0f, -40.0f};
        auto* subtitle = button->Add<Text>(std::string(card.name) + " Subtitle", card.subtitle,
                                           30.0f, palette::TEXT);
        subtitle->opacity = 0.8f;
        subtitle->anchor = TextAnchor::MiddleLeft;
        subtitle->wrap = true;
        subtitle->size = {560.0f, 90.0f};
        subtitle->position = {110.0f, 50.0f};
        auto* piece =
            button->Add<Sprite>(std::string(card.name) + " Piece",
                                SpriteRef::Named(pieces_, card.piece), Vec2{260.0f, 260.0f});
        piece->position = {-300.0f, 0.0f};
    }
    // The loop builds both cards alike, so their handlers are attached afterwards by node name.
    // These strings must match the names in the table above.
    panel.FindAs<Button>("btnPlayComputer")->onClick = [this] { OnClickPlayComputer(); };
    panel.FindAs<Button>("btnPlayAFriend")->onClick = [this] { OnClickPlayAFriend(); };

    auto* history =
        panel.Add<Button>("btnGameHistory", Vec2{620.0f, 130.0f}, "Game history", palette::BORDER);
    history->SetStyle(Button::Style::Outline);
    // This button covers x from 60 to 680 and the import button from 700 to 1020, so together they
    // are as wide as a 960 card.
    history->position = {370.0f, 1020.0f};
    history->onClick = [this] { OnLoadReviewGames(); };
    // A game played elsewhere, from the clipboard into the history.
    auto* importButton =
        panel.Add<Button>("btnImportPgn", Vec2{320.0f, 130.0f}, "Import PGN", palette::BORDER);
    importButton->SetStyle(Button::Style::Outline);
    importButton->position = {860.0f, 1020.0f};
    importButton->onClick = [this] { ImportPgnFromClipboard(*app_); };

    // The same test guards the draw of the index in Start. Without names the button is left out
    // and the lists are not read here.
    if (!crossPromotionNames.empty()) {
        auto* more = panel.Add<Button>("btnMoreGames", Vec2{960.0f, 150.0f}, "", palette::PANEL);
        more->position = {CANVAS_WIDTH * 0.5f, 1200.0f};
        auto* icon = more->Add<Sprite>("MoreGamesIcon",
                                       app_->Shape(crossPromotionIcons[crossPromotionIndex]),
                                       Vec2{90.0f, 90.0f});
        icon->color = GEMS_COLOR;
        icon->position = {-400.0f, 0.0f};
        more->SetCaption("More games: " + crossPromotionNames[crossPromotionIndex]);
        more->label->fontSize = 36.0f;
        more->label->anchor = TextAnchor::MiddleLeft;
        more->label->size = {760.0f, 150.0f};
        more->label->position = {60.0f, 0.0f};
        more->onClick = [this] { OnLoadMoreGames(); };
    }
}

void MenuGame::BuildTabBar() {
    auto* bar = Root().Add<Quad>("TabBar", Vec2{CANVAS_WIDTH, TAB_BAR_HEIGHT}, palette::PANEL);
    bar->pivot = {0.0f, 0.0f};
    bar->position = {0.0f, CANVAS_HEIGHT - TAB_BAR_HEIGHT};
    bar->borderColor = palette::BORDER;
    bar->borderWidth = 2.0f;
    struct TabSpec {
        const char* name;
        const char* caption;
        SpriteRef icon;
        float iconSize;  // the piece glyph leaves a margin in its cell
    };
    // The entries follow the Tab enum, since the handlers below and ShowTab pick buttons and icons
    // by that index.
    const TabSpec tabs[] = {
        {"TabPlay", "Play", SpriteRef::Named(pieces_, "Knight W"), 124.0f},
        {"TabPuzzles", "Puzzles", app_->Shape("star"), 88.0f},
        {"TabSettings", "Settings", app_->Shape("ring"), 88.0f},
        {"TabShop", "Shop", GemSprite(), 88.0f},
    };
    const float width = CANVAS_WIDTH / 4.0f;
    for (int i = 0; i < 4; ++i) {
        auto* button = bar->Add<Button>(tabs[i].name, Vec2{width, TAB_BAR_HEIGHT}, tabs[i].caption,
                                        Color(0, 0, 0, 0));
        // The button's own fill is fully transparent, so the bar shows through and a press adds
        // only a faint white tint.
        button->pressedColor = Color(1, 1, 1, 0.06f);
        button->cornerRadius = 0.0f;
        // Centres the button in its quarter of the bar: for i = 2 that is 2.5 widths, or 62.5
        // percent of the canvas width.
        button->position = {width * (i + 0.5f), TAB_BAR_HEIGHT * 0.5f};
        button->label->fontSize = 28.0f;
        button->label->size = {width, 50.0f};
        button->label->position = {0.0f, 58.0f};
        auto* icon = button->Add<Sprite>(std::string(tabs[i].name) + " Icon", tabs[i].icon,
                                         Vec2{tabs[i].iconSize, tabs[i].iconSize});
        icon->position = {0.0f, -26.0f};
        tabButtons_[i] = button;
        tabIcons_[i] = icon;
    }
    tabButtons_[TAB_PLAY]->onClick = [this] { OnClickTabPlay(); };
    tabButtons_[TAB_PUZZLES]->onClick = [this] { OnClickTabPuzzles(); };
    tabButtons_[TAB_SETTINGS]->onClick = [this] { OnClickTabSettings(); };
    tabButtons_[TAB_SHOP]->onClick = [this] { OnClickTabShop(); };
}

void MenuGame::RegisterPopups() {
    PopupManager& popups = app_->popups();
    popups.Register(PopupIds::PLAY_COMPUTER, [] { return std::make_unique<PlayComputerPopup>(); });
    popups.Register(PopupIds::PLAY_A_FRIEND, [] { return std::make_unique<PlayAFriendPopup>(); });
    popups.Register(PopupIds::EXIT, [] { return std::make_unique<ExitPopup>(); });
    // This maker and the two callbacks hold this, so they may run only while this menu exists. The
    // other three makers capture nothing.
    popups.Register(PopupIds::RESUME, [this] {
        auto popup = std::make_unique<ResumePopup>();
        popup->onResume = [this] { OnClickResume(); };
        popup->onNewGame = [this] { OnClickNewGame(); };
        return popup;
    });
}

// Exactly one panel is left active, and its button and icon are marked to match. Panels are
// switched rather than rebuilt, so their nodes stay in place between visits.
void MenuGame::ShowTab(Tab tab) {
    for (int i = 0; i < 4; ++i) {
        const bool chosen = i == tab;
        panels_[i]->active = chosen;
        tabButtons_[i]->opacity = chosen ? 1.0f : INACTIVE_TAB_OPACITY;
        tabIcons_[i]->color = chosen ? activeColor : normalColor;
    }
}

// False means the database could not be read, and the player has then already been told, so
// callers simply return.
bool MenuGame::ReadFirstProfileName(std::string& name) {
    const std::optional<PlayerDb::PlayerRecord> first = FirstProfile();
    name = first ? first->userName : "";
    if (!first) SayDatabaseUnread(*app_);
    return first.has_value();
}

// Only 1 selects the friend popup; any other value falls back to the computer popup.
const char* MenuGame::SetupPopupId(std::int32_t type) {
    return type == 1 ? PopupIds::PLAY_A_FRIEND : PopupIds::PLAY_COMPUTER;
}

void MenuGame::OpenGameSlot(std::int32_t type) {
    // Set before any popup opens, because OnClickNewGame and OnClickResume later read the kind
    // from here.
    playType = type;
    std::string name;
    if (!ReadFirstProfileName(name)) return;
    // The title identifies the slot: it is built from the profile name and the kind, and
    // OnClickResume must build it the same way to find the row again.
    const std::string title = SlotTitle(name, type == 1);
    bool taken = false;
    // Unread is not free: a new game would replace the unfinished one.
    if (!TryReading("reading the saved games", [&](PlayerDbReader& reader) {
            taken = reader.IsSavedGameNameTaken(title, reader.ReadPlayerID(name));
        }))
        return SayDatabaseUnread(*app_);
    app_->popups().Show(taken ? PopupIds::RESUME : SetupPopupId(type));
}

void MenuGame::OnClickPlayComputer() { OpenGameSlot(0); }

void MenuGame::OnClickPlayAFriend() { OpenGameSlot(1); }

void MenuGame::OnClickNewGame() {
    // The resume popup is closed first so that the setup popup replaces it. OnClickResume also
    // comes through here when its row is gone.
    app_->popups().Hide(PopupIds::RESUME);
    app_->popups().Show(SetupPopupId(playType));
}

void MenuGame::OnClickResume() {
    // A tap during a screen fade is ignored, so a second tap cannot log the event and request the
    // screen again.
    if (app_->IsFading()) return;
    std::string name;
    if (!ReadFirstProfileName(name)) return;
    const std::string title = SlotTitle(name, playType == 1);
    PlayerDb::SavedGameRecord row;
    if (!TryReading("reading the saved game", [&](PlayerDbReader& reader) {
            row = reader.ReadSavedGame(reader.ReadPlayerID(name), title);
        }))
        return SayDatabaseUnread(*app_);
    if (!row.isValid) {
        // Gone since the popup opened: offer a new game instead of resuming nothing.
        DevLog("No saved game titled " + title);
        app_->popups().ShowToast("The saved game could not be found.");
        OnClickNewGame();
        return;
    }
    // The setup must be stored before the screen change, since this shared object carries it
    // across. Start clears it again when the menu is next entered.
    ChessGameDataManager::Instance().chessGameData = SavedGameSetup(row);
    app_->analytics.LogEvent(
        "level_start",
        {{"screen_name", playType == 0 ? "Resume Play Computer" : "Resume Play a Friend"}});
    GoToScreen(*app_, SceneNames::GAME_SCENE);
}

// This and the next two methods forward to the puzzles tab, which exists only once Start has run.
void MenuGame::OnPlayDailyPuzzles() { puzzlesTab_->OnPlayDailyPuzzles(); }

void MenuGame::OnPlayPuzzleRace() { puzzlesTab_->OnPlayPuzzleRace(); }

void MenuGame::OnPlayCustomPuzzle() { puzzlesTab_->OnPlayCustomPuzzle(); }

void MenuGame::OnLoadReviewGames() {
    app_->analytics.LogEvent("level_start", {{"screen_name", "Game History"}});
    // The flag lives in a shared object, so it is set on each visit; otherwise a value left by an
    // earlier one would remain.
    ArchiveListOrigin::Instance().fromHome = false;
    GoToScreen(*app_, SceneNames::REVIEW_GAME_SCENE);
}

void MenuGame::OnLoadMoreGames() {
    app_->analytics.LogEvent("app_open", {{"item_name", crossPromotionNames[crossPromotionIndex]}});
    // Uses the index drawn in Start, so the store page belongs to the game named on the button.
    app_->device.OpenUrl("market://details?id=" + crossPromotionPackages[crossPromotionIndex]);
}

void MenuGame::OnExitGame() { app_->Quit(); }

}  // namespace chess
