#include "puzzles/GamePuzzles.h"

#include <memory>
#include <optional>

#include "platform/Widgets.h"
#include "puzzles/PuzzleChoice.h"
#include "puzzles/PuzzleIcons.h"
#include "puzzles/PuzzleLoader.h"
#include "puzzles/PuzzlePlay.h"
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
    void Start(App& app) override {
        InstallPuzzleIcons(app);
        const PuzzleChoice& choice = ChosenPuzzles(app);
        const std::optional<Puzzle> puzzle =
            choice.custom ? DrawCustomPuzzle(choice) : ParsePuzzle();
        table_ =
            std::make_unique<GameTable>(app, Root(), PuzzleTableOptions(puzzle ? puzzle->fen : ""));
        BuildPuzzleNodes();
        SetBackButton(table_->nodes.btnBack);  // the phone's back key
        RegisterExitPopup(app);
        if (puzzle) {
            play_ = std::make_unique<PuzzlePlay>(app, *table_, *puzzle, choice.custom);
            table_->gameUI->blackMovesFirst = FEN(puzzle->fen).GetSideToMove() == 0;
        }
        table_->Start();
        if (!puzzle) {
            table_->gameUI->SetGameTitle("Puzzles");
            if (choice.custom) {
                table_->gameUI->LogTurnPuzzle("No puzzle fits", "Go back and choose other motifs.");
            } else {
                table_->gameUI->LogTurnPuzzle("No puzzle can be played",
                                              "Go back and try again later.");
            }
            table_->input->interactable = false;
            table_->gameUI->SetHintInteractable(false);
            return;
        }
        table_->gameUI->SetGameTitle(PuzzleTitle(puzzle->rating));
        play_->Start();
    }
    void Update(App&, float, float) override { table_->Update(); }

private:
    void BuildPuzzleNodes() {
        GameView::Nodes& nodes = table_->nodes;
        // No clock runs here: the boxes go, and the opponent's panel shows the puzzle lines.
        nodes.upperTimeDisplayImage->active = false;
        nodes.lowerTimeDisplayImage->active = false;
        nodes.upperUsername->active = false;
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
        app.popups().Register(PuzzlesExitPopup::ID, [ui] {
            auto popup = std::make_unique<ExitPopup>();
            popup->onExit = [ui] { ui->OnExit(); };
            return popup;
        });
    }

    std::unique_ptr<GameTable> table_;
    std::unique_ptr<PuzzlePlay> play_;
};

}  // namespace

void RegisterGamePuzzles(App& app) {
    app.RegisterScene(SceneNames::GAME_PUZZLES,
                      [] { return std::make_unique<GamePuzzlesScene>(); });
}

}  // namespace chess
