#include "puzzles/GamePuzzles.h"

#include <memory>
#include <optional>

#include "platform/Widgets.h"
#include "puzzles/PuzzleChoice.h"
#include "puzzles/PuzzleIcons.h"
#include "puzzles/PuzzleLoader.h"
#include "puzzles/PuzzlePlay.h"
#include "puzzles/PuzzlePool.h"
#include "puzzles/PuzzleRace.h"
#include "puzzles/PuzzleRating.h"
#include "puzzles/PuzzleText.h"
#include "puzzles/PuzzlesExitPopup.h"
#include "rules/FEN.h"
#include "table/BoardInputManager.h"
#include "table/GameTable.h"
#include "table/GameUI.h"

namespace chess {

namespace {

using namespace platform;

// The game table for a scripted line: it starts from the puzzle's position with the player on
// the side that answers the first move, the line answers the player (not the computer), and a
// mate ends the puzzle rather than a game (no result, reward of a game or archive).
GameTable::Options PuzzleTableOptions(const std::string& fen) {
    GameTable::Options options;
    options.sceneName = SceneNames::GAME_PUZZLES;
    options.startFen = fen;
    options.playerMovesSecond = true;
    options.computerAnswers = false;
    options.resultOnGameEnd = false;
    options.useClock = false;
    options.asksToSaveOnBack = false;
    GameTable::Buttons& b = options.buttons;
    b.undo = b.surrender = b.save = b.copyFen = b.copyPgn = b.rewardVideo = b.review = false;
    b.hint = b.nextPuzzle = b.share = true;
    return options;
}

// The exit popup with its leave button going back to the menu.
class ExitPopup : public PuzzlesExitPopup {
public:
    void Build(App& app) override {
        PuzzlesExitPopup::Build(app);
        btnExit->onClick = onExit;
    }
    std::function<void()> onExit;
};

// "GamePuzzles": the game table set up for puzzles (no clock, the puzzle's line instead of the
// computer, hint / next / share), with the two puzzle lines in the opponent's panel.
class GamePuzzlesScene : public Scene {
public:
    ~GamePuzzlesScene() override {
        if (app_ != nullptr) app_->routines.StopAll(this);
    }
    void Start(App& app) override {
        app_ = &app;
        InstallPuzzleIcons(app);
        const PuzzleChoice& choice = ChosenPuzzles(app);
        kind_ = choice.kind;
        const std::optional<Puzzle> puzzle = Draw(app, choice);
        GameTable::Options options = PuzzleTableOptions(puzzle ? puzzle->fen : "");
        // With no puzzle the board shows the start position the usual way up.
        options.playerMovesSecond = puzzle.has_value();
        table_ = std::make_unique<GameTable>(app, Root(), options);
        BuildPuzzleNodes();
        SetBackButton(table_->nodes.btnBack);  // the phone's back key
        RegisterExitPopup(app);
        if (puzzle) {
            play_ = std::make_unique<PuzzlePlay>(app, *table_, *puzzle, kind_);
            table_->gameUI->blackMovesFirst = FEN(puzzle->fen).GetSideToMove() == 0;
            if (kind_ == PuzzleChoice::Kind::Race) FollowRace(app);
        }
        table_->Start();
        if (!puzzle) {
            table_->gameUI->SetGameTitle("Puzzles");
            if (kind_ == PuzzleChoice::Kind::Daily) {
                table_->gameUI->LogTurnPuzzle("No puzzle can be played",
                                              "Go back and try again later.");
            } else {
                table_->gameUI->LogTurnPuzzle("No puzzle fits", "Go back and choose other motifs.");
            }
            table_->input->interactable = false;
            table_->gameUI->SetHintInteractable(false);
            if (kind_ == PuzzleChoice::Kind::Race) FinishRace();
            return;
        }
        table_->gameUI->SetGameTitle(PuzzleTitle(puzzle->rating));
        play_->Start();
        ShowRaceClock();
    }
    void Update(App&, float, float) override {
        table_->Update();
        ShowRaceClock();
    }

private:
    // The daily batch's puzzle, a custom one, or the race's next one (a race that is not
    // running starts here, so its clock starts with its first puzzle).
    static std::optional<Puzzle> Draw(App& app, const PuzzleChoice& choice) {
        if (choice.kind == PuzzleChoice::Kind::Daily) return ParsePuzzle();
        if (choice.kind == PuzzleChoice::Kind::Custom) return DrawCustomPuzzle(choice);
        PuzzleRace& race = CurrentRace(app);
        if (!race.running) race.Start(app.GameTime());
        std::optional<Puzzle> next = DrawNearest(ReadPuzzlePool(), race.Target(), {}, race.drawn);
        if (next) race.drawn.insert(PuzzleRating::Identity(*next));
        return next;
    }

    void FollowRace(App& app) {
        PuzzleRace* race = &CurrentRace(app);
        play_->onWrongMove = [race] { race->OnWrongMove(); };
        play_->onSolved = [this, race, &app] {
            race->OnSolved();
            // The next puzzle once the solved one has been seen.
            app.routines.After(this, NEXT_PUZZLE_SECONDS, TimeKind::Game, [race, &app] {
                if (race->running) GoToScreen(app, SceneNames::GAME_PUZZLES, FADE_SPEED_FAST);
            });
        };
    }

    // The race's score and time left in the title; at 0:00 the race is over.
    void ShowRaceClock() {
        if (kind_ != PuzzleChoice::Kind::Race || !table_ || !play_) return;
        PuzzleRace& race = CurrentRace(*app_);
        if (!race.running) return;
        const double left = race.SecondsLeft(app_->GameTime());
        table_->gameUI->SetGameTitle(RaceTitle(race.solved, ClockText(left)));
        if (left <= 0.0) FinishRace();
    }

    void FinishRace() {
        PuzzleRace& race = CurrentRace(*app_);
        if (!race.running) return;
        app_->routines.StopAll(this);
        if (play_) play_->Close();
        const bool best = race.Finish();
        const PuzzleText text = RaceOverMessage(race.solved, BestRaceScore(), best);
        table_->gameUI->SetGameTitle(RaceTitle(race.solved, ClockText(0.0)));
        table_->gameUI->LogTurnPuzzle(text.turn, text.quest);
        // "Next" starts another race.
        table_->gameUI->SetEndGame();
    }

private:
    void BuildPuzzleNodes() {
        GameView::Nodes& nodes = table_->nodes;
        // No clock runs here: the boxes go, and the opponent's panel shows the puzzle lines.
        nodes.upperTimeDisplayImage->active = false;
        nodes.lowerTimeDisplayImage->active = false;
        nodes.upperUsername->active = false;
        // No engine searches here: the engine tab would show zeros, and hide the puzzle's
        // buttons while it did. The game panel stays.
        nodes.btnGame->active = false;
        nodes.btnEngineDetails->active = false;
        Node* panel = nodes.upperUsername->Parent();
        auto* turn = panel->Add<Text>("puzzleTurn", "", 40.0f, palette::TEXT);
        turn->style = FontStyle::Bold;
        turn->anchor = TextAnchor::MiddleLeft;
        turn->pivot = {0.0f, 0.5f};
        turn->size = {900.0f, 54.0f};
        turn->position = {-400.0f, -22.0f};
        auto* quest = panel->Add<Text>("puzzleQuest", "", 30.0f, palette::TEXT_SECONDARY);
        quest->anchor = TextAnchor::MiddleLeft;
        quest->pivot = {0.0f, 0.5f};
        quest->size = {900.0f, 40.0f};
        quest->position = {-400.0f, 26.0f};
        table_->gameUI->puzzleTurn = turn;
        table_->gameUI->puzzleQuest = quest;
        nodes.gameTitle->fontSize = 44.0f;

        // The three buttons of the row, spread out.
        const float step = 200.0f;
        nodes.btnHint->position.x = -step;
        nodes.btnNextPuzzle->position.x = 0.0f;
        nodes.btnShare->position.x = step;
        App* app = App::Current();
        nodes.btnBack->onClick = [app] { app->popups().Show(PuzzlesExitPopup::ID); };
    }

    void RegisterExitPopup(App& app) {
        GameUI* ui = table_->gameUI.get();
        const bool race = kind_ == PuzzleChoice::Kind::Race;
        app.popups().Register(PuzzlesExitPopup::ID, [ui, race] {
            auto popup = std::make_unique<ExitPopup>();
            if (race) popup->body = "Your race ends here.";
            popup->onExit = [ui] { ui->OnExit(); };
            return popup;
        });
    }

    static constexpr float NEXT_PUZZLE_SECONDS = 0.6f;

    App* app_ = nullptr;
    PuzzleChoice::Kind kind_ = PuzzleChoice::Kind::Daily;
    std::unique_ptr<GameTable> table_;
    std::unique_ptr<PuzzlePlay> play_;
};

}  // namespace

void RegisterGamePuzzles(App& app) {
    app.RegisterScene(SceneNames::GAME_PUZZLES,
                      [] { return std::make_unique<GamePuzzlesScene>(); });
}

}  // namespace chess
