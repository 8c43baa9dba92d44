// A race and a run of custom puzzles played from the menu as a new player would: a fresh data
// folder, no service key, the shipped puzzles. The puzzle on the board is recognised from the
// pieces shown and the shipped file, and solved by taps. Pictures of each moment go to the
// artifacts folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "menus/MenuTestSupport.h"
#include "persistence/AppConfig.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "puzzles/GamePuzzles.h"
#include "puzzles/PuzzleBatch.h"
#include "puzzles/PuzzlePool.h"
#include "puzzles/PuzzleText.h"
#include "rules/AppFolders.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

std::filesystem::path Picture(const std::string& name) {
    return std::filesystem::path(CHESS_ARTIFACTS_DIR) / name;
}

// The placement field of a FEN.
std::string Placement(const Position& position) {
    const std::string fen = position.GetFEN();
    return fen.substr(0, fen.find(' '));
}

// The rated puzzles as shipped: the pool, or the daily batch while no pool is shipped.
std::vector<Puzzle> ShippedRated() {
    const std::filesystem::path folder = GetAppFolders().readOnlyData / "Puzzles";
    const std::filesystem::path pool = folder / "Pool.json";
    std::ifstream in(std::filesystem::exists(pool) ? pool : folder / "Batch1.json");
    std::ostringstream text;
    text << in.rdbuf();
    return ReadPuzzleBatch(text.str()).value_or(std::vector<Puzzle>{});
}

std::uint16_t Find(Position& position, const std::string& coordinates) {
    MoveGenerator generator;
    for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove()))
        if (Move::ToCoordinateText(move) == coordinates) return move;
    return 0;
}

class PuzzleModesPlayTest : public testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        RegisterGamePuzzles(*app);
        app->Keep(std::make_unique<AppConfig>());  // no key: nothing is downloaded
        rated = ShippedRated();
        ASSERT_FALSE(rated.empty());
    }

    std::string PieceOn(int square) {
        const std::string name =
            "Piece File:" + std::to_string(square % 8) + " Rank:" + std::to_string(square / 8);
        return automation->IsVisible(name) ? Read(name) : std::string();
    }

    // The pieces shown as a FEN placement.
    std::string ShownPlacement() {
        static const std::map<std::string, char> letters = {{"Pawn", 'p'},   {"Knight", 'n'},
                                                            {"Bishop", 'b'}, {"Rook", 'r'},
                                                            {"Queen", 'q'},  {"King", 'k'}};
        std::string placement;
        for (int rank = 7; rank >= 0; --rank) {
            int empty = 0;
            for (int file = 0; file < 8; ++file) {
                const std::string piece = PieceOn(rank * 8 + file);
                const auto found = letters.find(piece.substr(0, piece.find(' ')));
                if (piece.empty() || found == letters.end()) {
                    ++empty;
                    continue;
                }
                if (empty > 0) placement += std::to_string(empty);
                empty = 0;
                const bool white = piece.size() > 1 && piece.back() == 'W';
                placement += white ? static_cast<char>(found->second - 'a' + 'A') : found->second;
            }
            if (empty > 0) placement += std::to_string(empty);
            if (rank > 0) placement += '/';
        }
        return placement;
    }

    // The shipped puzzle whose first move has just been shown; nullopt when none matches.
    std::optional<Puzzle> ShownPuzzle() {
        const std::string shown = ShownPlacement();
        for (const Puzzle& puzzle : rated) {
            Position position;
            position.LoadFEN(FEN(puzzle.fen));
            const std::uint16_t first = Find(position, puzzle.moves.front());
            if (first == 0) continue;
            position.MakeMove(first);
            if (Placement(position) == shown) return puzzle;
        }
        return std::nullopt;
    }

    void TapSquare(const std::string& square) {
        const int file = square[0] - 'a';
        const int rank = square[1] - '1';
        const int index = rank * 8 + file;
        Tap("Quad File:" + std::to_string(file) + " Rank:" + std::to_string(rank) +
            " ID:" + std::to_string(index));
    }

    void PlayMove(const std::string& coordinates) {
        TapSquare(coordinates.substr(0, 2));
        TapSquare(coordinates.substr(2, 2));
        automation->Advance(0.3f);
        if (coordinates.size() == 5 && app->popups().IsShown(PopupIds::PROMOTION)) {
            static const std::map<char, std::string> buttons = {
                {'q', "btnQueen"}, {'r', "btnRook"}, {'b', "btnBishop"}, {'n', "btnKnight"}};
            Tap(buttons.at(coordinates[4]));
            automation->Advance(0.3f);
        }
    }

    // The opponent's scripted move comes 0.5 to 1.25 s after it was asked for.
    void WaitForReply() { automation->Advance(1.4f); }

    // The player's moves of the line, each reply waited for.
    void Solve(const Puzzle& puzzle) {
        for (size_t i = 1; i < puzzle.moves.size(); i += 2) {
            PlayMove(puzzle.moves[i]);
            if (i + 1 < puzzle.moves.size()) WaitForReply();
        }
    }

    // A legal move of the player's that is not the line's and does not mate.
    std::string WrongMove(const Puzzle& puzzle) {
        Position position;
        position.LoadFEN(FEN(puzzle.fen));
        position.MakeMove(Find(position, puzzle.moves.front()));
        MoveGenerator generator;
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
            const std::string text = Move::ToCoordinateText(move);
            if (text.substr(0, 4) == puzzle.moves[1].substr(0, 4)) continue;
            position.MakeMove(move);
            const bool mates =
                position.PlayerInCheck() &&
                generator.GenerateLegalMoves(position, position.ColorToMove()).empty();
            position.UnmakeMove(move);
            if (!mates) return text;
        }
        return "";
    }

    void ShowPuzzlesTab() {
        Tap("TabPuzzles");
        Settle();
    }

    // Loads the next screen and lets its fade finish.
    void WaitForScreen() {
        automation->Advance(1.0f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    }

    std::string Turn() { return Read("puzzleTurn"); }

    // A rated pool of the test's own in a read-only folder of its own.
    void ShipPool(const nlohmann::json& list) {
        const std::filesystem::path readOnly = Folder() / "readonly";
        std::filesystem::create_directories(readOnly / "Puzzles");
        std::ofstream(readOnly / "Puzzles" / "Pool.json")
            << nlohmann::json{{"puzzles", list}}.dump();
        AppFolders folders = GetAppFolders();
        folders.readOnlyData = readOnly;
        SetAppFolders(folders);
        rated = ShippedRated();
    }

    std::vector<Puzzle> rated;
};

TEST_F(PuzzleModesPlayTest, APuzzleRaceFromTheMenu) {
    OpenMenu();
    ShowPuzzlesTab();
    automation->Screenshot(Picture("modes-puzzles-tab.png"));
    EXPECT_EQ(Read("btnPuzzleRace Subtitle"), "As many as you can in 3 minutes");
    Tap("btnPuzzleRace");
    WaitForScreen();
    automation->Screenshot(Picture("modes-race-start.png"));
    EXPECT_NE(Read("gameTitle").find("3:00"), std::string::npos) << Read("gameTitle");
    // No engine runs on a puzzle: no engine tab to hide the puzzle's buttons behind.
    EXPECT_FALSE(automation->IsVisible("btnEngineDetails"));

    WaitForReply();
    std::optional<Puzzle> puzzle = ShownPuzzle();
    ASSERT_TRUE(puzzle.has_value()) << ShownPlacement();
    const std::string wrong = WrongMove(*puzzle);
    ASSERT_FALSE(wrong.empty());
    PlayMove(wrong);
    EXPECT_EQ(Turn(), "<sprite=0> That's not the move!");
    automation->Screenshot(Picture("modes-race-wrong-move.png"));
    automation->Advance(0.6f);
    EXPECT_NE(Turn().find("Your turn"), std::string::npos) << Turn();

    // Three solved, each harder than the one before.
    int lastRating = 0;
    for (int solved = 1; solved <= 3; ++solved) {
        SCOPED_TRACE(solved);
        EXPECT_GE(puzzle->rating, lastRating);
        lastRating = puzzle->rating;
        Solve(*puzzle);
        EXPECT_NE(Read("gameTitle").find("Score " + std::to_string(solved)), std::string::npos)
            << Read("gameTitle");
        if (solved == 1) automation->Screenshot(Picture("modes-race-solved.png"));
        WaitForScreen();
        WaitForReply();
        puzzle = ShownPuzzle();
        ASSERT_TRUE(puzzle.has_value()) << ShownPlacement();
    }

    automation->Advance(180.0f);
    EXPECT_EQ(Turn(), "Time is up!");
    EXPECT_NE(Read("gameTitle").find("Score 3"), std::string::npos) << Read("gameTitle");
    EXPECT_TRUE(automation->IsInteractable("btnNextPuzzle"));
    EXPECT_FALSE(automation->IsInteractable("btnHint"));
    automation->Screenshot(Picture("modes-race-over.png"));

    // Back on the menu the race card shows the best score.
    Tap("btnBack");
    Settle();
    automation->Screenshot(Picture("modes-race-leave.png"));
    Tap("btnExit");
    automation->Advance(1.0f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::MENU);
    ShowPuzzlesTab();
    EXPECT_EQ(Read("btnPuzzleRace Subtitle"), "Best 3 • as many as you can in 3 minutes");
    EXPECT_EQ(automation->DumpTree().find("Coming soon"), std::string::npos);
}

TEST_F(PuzzleModesPlayTest, ARunOfCustomPuzzlesFromTheMenu) {
    OpenMenu();
    ShowPuzzlesTab();
    EXPECT_EQ(Read("btnCustomPuzzle Subtitle"), "Your rating 1500 • choose motifs and difficulty");
    Tap("btnCustomPuzzle");
    Settle();
    automation->Screenshot(Picture("modes-custom-card.png"));
    Tap("tog mate");
    Tap("btnEasier");
    Settle();
    automation->Screenshot(Picture("modes-custom-card-chosen.png"));
    Tap("btnPlay");
    WaitForScreen();

    // Solved cleanly: a win; then one with a wrong move first: a loss.
    std::string shownRating;
    for (const bool clean : {true, false}) {
        SCOPED_TRACE(clean ? "clean" : "after a wrong move");
        WaitForReply();
        const std::optional<Puzzle> puzzle = ShownPuzzle();
        ASSERT_TRUE(puzzle.has_value()) << ShownPlacement();
        EXPECT_NE(std::find(puzzle->themes.begin(), puzzle->themes.end(), "mate"),
                  puzzle->themes.end());
        if (!clean) {
            PlayMove(WrongMove(*puzzle));
            automation->Advance(0.6f);
        }
        Solve(*puzzle);
        EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
        // "Your rating 1523 +12": up after a clean solve, down after a wrong move.
        const std::string quest = Read("puzzleQuest");
        const std::string prefix = "Your rating ";
        ASSERT_EQ(quest.substr(0, prefix.size()), prefix);
        const std::string rating =
            quest.substr(prefix.size(), quest.find(' ', prefix.size()) - prefix.size());
        const std::string change = quest.substr(prefix.size() + rating.size() + 1);
        EXPECT_EQ(change[0], clean ? '+' : '-') << quest;
        EXPECT_NE(change, "+0") << quest;
        shownRating = rating;
        EXPECT_NE(Read("gameTitle").find("Mate"), std::string::npos) << Read("gameTitle");
        automation->Screenshot(Picture(clean ? "modes-custom-solved.png"
                                             : "modes-custom-solved-after-wrong-move.png"));
        Tap("btnNextPuzzle");
        WaitForScreen();
    }

    Tap("btnBack");
    Settle();
    Tap("btnExit");
    automation->Advance(1.0f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::MENU);
    ShowPuzzlesTab();
    EXPECT_EQ(Read("btnCustomPuzzle Subtitle"),
              "Your rating " + shownRating + " • choose motifs and difficulty");
    automation->Screenshot(Picture("modes-puzzles-tab-after.png"));
}

// Every motif a pool may carry is offered on the card under its own name.
TEST_F(PuzzleModesPlayTest, TheCustomCardOffersEveryMotifOfThePool) {
    nlohmann::json list = nlohmann::json::array();
    // Drawn first: a puzzle with many motifs, for the title once it is solved.
    list.push_back({{"puzzleid", "many"},
                    {"fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
                    {"rating", 1000},
                    {"moves", {"f2f3", "e7e5", "g2g4", "d8h4"}},
                    {"themes",
                     {"discoveredAttack", "hangingPiece", "backRankMate", "sacrifice", "quietMove",
                      "defensiveMove", "mate"}}});
    for (const Motif& motif : KnownMotifs()) {
        list.push_back({{"puzzleid", motif.theme},
                        {"fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
                        {"rating", 1000},
                        {"moves", {"f2f3", "e7e5", "g2g4", "d8h4"}},
                        {"themes", {motif.theme}}});
    }
    ShipPool(list);

    OpenMenu();
    ShowPuzzlesTab();
    Tap("btnCustomPuzzle");
    Settle();
    for (const Motif& motif : KnownMotifs())
        EXPECT_EQ(Read(std::string("tog ") + motif.theme + " Label"), motif.name);
    automation->Screenshot(Picture("modes-custom-card-every-motif.png"));
    Tap("btnPlay");
    WaitForScreen();
    WaitForReply();
    PlayMove("e7e5");
    WaitForReply();
    PlayMove("d8h4");
    // Seven motifs: the first ones by name, the others counted, on a line that fits.
    const std::string title = Read("gameTitle");
    const std::string motifs = title.substr(title.rfind('>') + 1);
    EXPECT_LE(motifs.size(), MOTIF_LINE_CHARACTERS) << motifs;
    EXPECT_EQ(motifs.substr(0, 19), "Discovered attack, ") << motifs;
    const size_t plus = motifs.rfind(" +");
    ASSERT_NE(plus, std::string::npos) << motifs;
    const auto named = std::count(motifs.begin(), motifs.begin() + plus, ',') + 1;
    EXPECT_EQ(named + std::stoi(motifs.substr(plus + 2)), 7) << motifs;
    automation->Screenshot(Picture("modes-custom-many-motifs.png"));
}

// Once every puzzle of the chosen motifs has been played lately, the screen says so, on a board
// that is not a puzzle's and takes no move.
TEST_F(PuzzleModesPlayTest, ACustomRunThatHasPlayedEveryFittingPuzzleSaysSo) {
    nlohmann::json list = nlohmann::json::array();
    for (const char* id : {"promotion-1", "promotion-2"}) {
        list.push_back({{"puzzleid", id},
                        {"fen", "8/P7/8/8/8/8/k7/4K3 b - - 0 1"},
                        {"rating", 900},
                        {"moves", {"a2b3", "a7a8q"}},
                        {"themes", {"promotion"}}});
    }
    list.push_back({{"puzzleid", "mate"},
                    {"fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
                    {"rating", 1000},
                    {"moves", {"f2f3", "e7e5", "g2g4", "d8h4"}},
                    {"themes", {"mate"}}});
    ShipPool(list);
    OpenMenu();
    ShowPuzzlesTab();
    Tap("btnCustomPuzzle");
    Settle();
    Tap("tog promotion");
    Tap("btnPlay");
    WaitForScreen();
    for (int played = 0; played < 2; ++played) {
        WaitForReply();
        PlayMove("a7a8q");
        EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
        Tap("btnNextPuzzle");
        WaitForScreen();
    }
    WaitForReply();
    EXPECT_EQ(Turn(), "No puzzle fits");
    EXPECT_EQ(Read("puzzleQuest"), "Go back and choose other motifs.");
    EXPECT_FALSE(automation->IsInteractable("btnHint"));
    EXPECT_FALSE(automation->IsInteractable("btnNextPuzzle"));
    // White below, as on any board that is not a puzzle's.
    const platform::Node* e1 = automation->Find("Quad File:4 Rank:0 ID:4");
    const platform::Node* e8 = automation->Find("Quad File:4 Rank:7 ID:60");
    ASSERT_TRUE(e1 != nullptr && e8 != nullptr);
    EXPECT_GT(e1->CanvasPosition().y, e8->CanvasPosition().y);
    automation->Screenshot(Picture("modes-custom-none-fits.png"));
    Tap("btnBack");
    Settle();
    Tap("btnExit");
    automation->Advance(1.0f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::MENU);
}

}  // namespace
}  // namespace chess
