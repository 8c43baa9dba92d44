/*
 * Lays out three cards for the ways to play puzzles and starts the chosen one. Each way records
 * its kind of puzzle in the app's shared choice, then goes through OnLoadPuzzleGame, which
 * prepares the game setup and changes the screen. The feed reports back through two callbacks: one
 * switches the busy dots, the other rewrites the texts on the cards. StartFeed is separate from
 * the constructor and has to be called for the texts to be filled and a due download to begin.
 */
#include "puzzles/PuzzlesTab.h"

#include <memory>
#include <string>

#include "persistence/ChessGameDataManager.h"
#include "persistence/GameSetups.h"
#include "puzzles/CustomPuzzlePopup.h"
#include "puzzles/PuzzleChoice.h"
#include "puzzles/PuzzlePool.h"
#include "puzzles/PuzzleProgress.h"
#include "puzzles/PuzzleRace.h"
#include "puzzles/PuzzleRating.h"
#include "puzzles/ShippedPuzzles.h"
#include "rewards/ToastPopup.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

constexpr float DOT_SIZE = 22.0f;

// Makes one card centred across the canvas, with the caption above the middle and the subtitle
// below it. The subtitle node is named after the card plus " Subtitle", which is how the
// constructor finds it again.
Button* AddCard(Node& parent, const char* name, const char* caption, const char* subtitle,
                Color fill, float y, float height) {
    auto* card = parent.Add<Button>(name, Vec2{960.0f, height}, caption, fill);
    card->position = {CANVAS_WIDTH * 0.5f, y};
    card->label->fontSize = 48.0f;
    card->label->style = FontStyle::Bold;
    card->label->anchor = TextAnchor::MiddleLeft;
    card->label->size = {800.0f, 80.0f};
    card->label->position = {0.0f, -height * 0.18f};
    auto* line = card->Add<Text>(std::string(name) + " Subtitle", subtitle, 30.0f, palette::TEXT);
    line->opacity = 0.8f;
    line->anchor = TextAnchor::MiddleLeft;
    line->size = {800.0f, 60.0f};
    line->position = {0.0f, height * 0.2f};
    // Cards in the panel colour get an outline; the accent card keeps its plain fill.
    if (fill == palette::PANEL) {
        card->SetStyle(Button::Style::Outline);
        card->borderColor = palette::BORDER;
        card->borderWidth = 3.0f;
    }
    return card;
}

// Zero and negative counts share the empty text, and exactly one takes the singular.
std::string ReadyText(int left) {
    if (left <= 0) return "No puzzles stored yet";
    return std::to_string(left) + (left == 1 ? " puzzle ready" : " puzzles ready");
}

}  // namespace

PuzzlesTab::PuzzlesTab(App& app, Vec2 panelSize)
    : Node("PuzzlesTab"), feed(app, PuzzleServiceConfig(app)), app_(app) {
    pivot = {0.0f, 0.0f};
    size = panelSize;
    btnDailyPuzzles =
        AddCard(*this, "btnDailyPuzzles", "Daily puzzles", "", palette::ACCENT, 180.0f, 300.0f);
    // The name must match the one AddCard composes, since RefreshCount writes through this
    // pointer.
    puzzlesReady = btnDailyPuzzles->FindAs<Text>("btnDailyPuzzles Subtitle");
    btnPuzzleRace =
        AddCard(*this, "btnPuzzleRace", "Puzzle race", "", palette::PANEL, 470.0f, 220.0f);
    raceBest = btnPuzzleRace->FindAs<Text>("btnPuzzleRace Subtitle");
    btnCustomPuzzle =
        AddCard(*this, "btnCustomPuzzle", "Custom puzzle", "", palette::PANEL, 720.0f, 220.0f);
    puzzleRating = btnCustomPuzzle->FindAs<Text>("btnCustomPuzzle Subtitle");
    btnDailyPuzzles->onClick = [this] { OnPlayDailyPuzzles(); };
    btnPuzzleRace->onClick = [this] { OnPlayPuzzleRace(); };
    btnCustomPuzzle->onClick = [this] { OnPlayCustomPuzzle(); };

    thinking = btnDailyPuzzles->Add<Node>("thinking");
    thinking->position = {360.0f, 60.0f};
    for (size_t i = 0; i < dots_.size(); ++i) {
        dots_[i] = thinking->Add<Quad>("ThinkingDot" + std::to_string(i + 1),
                                       Vec2{DOT_SIZE, DOT_SIZE}, palette::TEXT);
        dots_[i]->cornerRadius = DOT_SIZE * 0.5f;
        // Centres the row on its parent: the three dots sit at -40, 0 and 40.
        dots_[i]->position = {(static_cast<float>(i) - 1.0f) * 40.0f, 0.0f};
    }
    thinking->active = false;
    // The dots light up in turn while a download runs.
    app.routines.Every(*this, 0.25f, TimeKind::Real, [this, step = 0]() mutable {
        // The step only grows and its remainder picks the lit dot: steps 1, 2, 3 and 4 light dots
        // 1, 2, 0 and 1. It runs on while the dots are hidden.
        ++step;
        for (size_t i = 0; i < dots_.size(); ++i)
            dots_[i]->opacity = static_cast<size_t>(step) % dots_.size() == i ? 1.0f : 0.35f;
        return true;
    });

    feed.onBusyChanged = [this](bool busy) { SetThinking(busy); };
    feed.onStored = [this] { RefreshCount(); };
    ToastPopup::Register(app);
    // The popup is built from the pool and the choice as they stand when the factory runs, not
    // when the tab was made.
    app.popups().Register(CustomPuzzlePopup::ID, [this] {
        auto popup =
            std::make_unique<CustomPuzzlePopup>(MotifsIn(ReadPuzzlePool()), ChosenPuzzles(app_));
        popup->onPlay = [this](const PuzzleChoice& chosen) {
            // The choice is stored before the game is loaded, so that the setup and the puzzle
            // screen can go by it.
            ChosenPuzzles(app_) = chosen;
            OnLoadPuzzleGame();
        };
        return popup;
    });
}

// The feed is a member and outlives this body, so its callbacks are cleared first; nothing it does
// while being destroyed can then reach the tab's nodes.
PuzzlesTab::~PuzzlesTab() {
    feed.onBusyChanged = nullptr;
    feed.onStored = nullptr;
}

void PuzzlesTab::SetThinking(bool busy) { thinking->active = busy; }

// The shipped batch goes in first, so the download test and the count after it already see it. The
// texts are written at once and again by onStored when the feed has stored something.
void PuzzlesTab::StartFeed() {
    StoreShippedPuzzlesIfNeeded(PuzzleServiceConfig(app_));
    PuzzleProgress::PlayableBatchInPlay();
    if (PuzzleProgress::NeedsDownload()) feed.GetPuzzles();
    RefreshCount();
}

void PuzzlesTab::RefreshCount() {
    puzzlesReady->text = ReadyText(PuzzleProgress::PuzzlesLeft());
    puzzleRating->text =
        "Your rating " + RatingText(PuzzleRating::Read()) + " • choose motifs and difficulty";
    // A best of 0 counts as no score yet, and the card then shows only the invitation.
    const int best = BestRaceScore();
    raceBest->text = best > 0
                         ? "Best " + std::to_string(best) + " • as many as you can in 3 minutes"
                         : "As many as you can in 3 minutes";
}

// Any stored batch is enough to play offline. With none, the tap shows the failure message and
// also asks the feed for puzzles again, without the NeedsDownload test that StartFeed makes.
void PuzzlesTab::OnPlayDailyPuzzles() {
    if (PuzzleProgress::AnyBatchStored()) {
        ChosenPuzzles(app_).kind = PuzzleChoice::Kind::Daily;
        OnLoadPuzzleGame();
        return;
    }
    app_.popups().Show(ToastPopup::ID,
                       {std::string("Load failed. Please check your internet connection and try "
                                    "again.")});
    feed.GetPuzzles();
}

// An empty pool is refused here, before the choice is changed or the screen left.
void PuzzlesTab::OnPlayPuzzleRace() {
    if (ReadPuzzlePool().empty()) {
        app_.popups().ShowToast("No rated puzzles are installed");
        return;
    }
    ChosenPuzzles(app_).kind = PuzzleChoice::Kind::Race;
    // The race starts with its first puzzle on the screen.
    CurrentRace(app_).running = false;
    OnLoadPuzzleGame();
}

void PuzzlesTab::OnPlayCustomPuzzle() {
    if (ReadPuzzlePool().empty()) {
        app_.popups().ShowToast("No rated puzzles are installed");
        return;
    }
    app_.popups().Show(CustomPuzzlePopup::ID);
}

void PuzzlesTab::OnLoadPuzzleGame() {
    // While a screen change is fading, a further tap must not replace the setup or log a second
    // start.
    if (app_.IsFading()) return;
    // The setup is in place before the screen change is requested.
    ChessGameDataManager::Instance().chessGameData = PuzzleGameSetup();
    app_.analytics.LogEvent("level_start", {{"screen_name", "Play Puzzle Game"}});
    GoToScreen(app_, SceneNames::GAME_PUZZLES);
}

}  // namespace chess
