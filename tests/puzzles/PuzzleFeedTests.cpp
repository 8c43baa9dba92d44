/*
 * Checks how the menu keeps two stored puzzle batches filled, using a test server that counts
 * requests and can be told to fail, stall or send too little. Each menu visit may start a
 * download, and its outcome shows in the stored batches, in the mark that a refresh is done and in
 * the subtitles of the puzzles tab. Stored batches, index, counter and server behaviour are set
 * before the menu opens, as the visit acts on what it finds. Other tests hand the feed an answer
 * directly, or go on from the tab to the puzzle screen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "puzzles/CustomPuzzlePopup.h"
#include "puzzles/PuzzleChoice.h"
#include "puzzles/PuzzleFeed.h"
#include "puzzles/PuzzleProgress.h"
#include "puzzles/PuzzleTestSupport.h"
#include "puzzles/ShippedPuzzles.h"
#include "rewards/ToastPopup.h"

namespace chess {
namespace {

using puzzleserver::Failure;
using testing::FirstId;
using testing::LogCapture;
using testing::MakeBatch;
using testing::PuzzleMenuTest;
using testing::StandInScene;

class PuzzleFeedTest : public PuzzleMenuTest {
protected:
    void ShowPuzzlesTab() {
        Tap("TabPuzzles");
        Settle();
    }
    // The busy sign on the puzzles tab, which shows while a download runs.
    bool Thinking() { return automation->IsVisible("thinking"); }
};

TEST_F(PuzzleFeedTest, FirstStartStoresBatchOneTheNextStartBatchTwoThenNoMoreDownloads) {
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 1);
    EXPECT_EQ(server->Refused(), 0);
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR1), "served-0");
    EXPECT_FALSE(Stored(StoredKeys::PUZZLE_ARR2));

    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 2);
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR2), "served-0");

    // Both batches are there and the counter is far from the end, so the third visit asks for
    // nothing and the refresh mark stays unset.
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 2);
    EXPECT_FALSE(Stored(StoredKeys::LOAD_NEW_PUZZLES));
    ShowPuzzlesTab();
    // Batch 1 from index 0 to 498.
    EXPECT_EQ(Read("btnDailyPuzzles Subtitle"), "499 puzzles ready");
}

TEST_F(PuzzleFeedTest, TheIdleBatchIsRefreshedOnceFromIndex450) {
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR1, MakeBatch(500, "old1"));
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR2, MakeBatch(500, "old2"));
    // One puzzle before the threshold of 450: nothing may be asked for yet.
    SaveManager::COUNTER_PUZZLE(449);
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 0);

    SaveManager::COUNTER_PUZZLE(450);
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 1);
    // Index 0 means that batch 1 is in play. It is left alone, and the download replaces batch 2.
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR1), "old1-0");
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR2), "served-0");
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::LOAD_NEW_PUZZLES), "true");
    ShowPuzzlesTab();
    // Batch 1 has indices 450 to 498 left, which is 49, and the new batch 2 adds 499: 548
    // together.
    EXPECT_EQ(Read("btnDailyPuzzles Subtitle"), "548 puzzles ready");

    // The counter still stands at 450, but the mark set by the first refresh holds back a second
    // one.
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 1);

    // Playing batch 2, the refresh goes to batch 1.
    GetSettingsStore().DeleteKey(StoredKeys::LOAD_NEW_PUZZLES);
    SaveManager::INDEX_PUZZLE(1);
    OpenMenuAndWait();
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR1), "served-0");
}

TEST_F(PuzzleFeedTest, AShortBatchIsRefreshedFiftyPuzzlesBeforeItsEnd) {
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR1, MakeBatch(120, "short1"));
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR2, MakeBatch(500, "old2"));
    // 120 - 50 = 70 is the threshold for this batch, so 69 is still too early. A fixed limit of
    // 450 would never be reached here.
    SaveManager::COUNTER_PUZZLE(69);
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 0);
    SaveManager::COUNTER_PUZZLE(70);
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 1);
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR2), "served-0");
}

TEST_F(PuzzleFeedTest, AServedShortBatchIsStoredAndCountedAsItIs) {
    server->SetFailure(Failure::ShortBatch);
    server->SetShortCount(30);
    OpenMenuAndWait();
    ASSERT_EQ(PuzzleProgress::BatchSize(StoredKeys::PUZZLE_ARR1), 30);
    ShowPuzzlesTab();
    // As on the puzzle screen, a batch of 30 is played to index 28, so 29 are ready.
    EXPECT_EQ(Read("btnDailyPuzzles Subtitle"), "29 puzzles ready");
}

// Each failure is retried once per menu visit, then given up until the next visit, and nothing
// is stored. A body that is not JSON used to be fetched again at once without end.
TEST_F(PuzzleFeedTest, AFailedDownloadIsRetriedOncePerVisitAndStoresNothing) {
    const struct {
        const char* name;
        Failure failure;
    } cases[] = {{"error status", Failure::ErrorStatus},
                 {"not JSON", Failure::NotJson},
                 {"JSON without puzzles", Failure::NoPuzzles}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetFailure(c.failure);
        // The server counts across all the cases, so each case looks only at the difference: 2 is
        // the first try and its one retry.
        const int before = server->Requests();
        OpenMenuAndWait();
        // Extra real time after the downloads have ended, so that a third request would be seen.
        automation->AdvanceInRealTime(0.5f);
        EXPECT_EQ(server->Requests() - before, 2);
        EXPECT_FALSE(Stored(StoredKeys::PUZZLE_ARR1));
        EXPECT_FALSE(Stored(StoredKeys::PUZZLE_ARR2));
        EXPECT_FALSE(Stored(StoredKeys::LOAD_NEW_PUZZLES));
        ShowPuzzlesTab();
        EXPECT_FALSE(Thinking());
        EXPECT_EQ(Read("btnDailyPuzzles Subtitle"), "No puzzles stored yet");
    }
    // The next visit with the service back stores the batch.
    server->SetFailure(Failure::None);
    OpenMenuAndWait();
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR1), "served-0");
}

// A batch too large to keep is a failed download: the idle batch due for its refresh stays as
// it was, and the log says why.
TEST_F(PuzzleFeedTest, ABatchOverTheByteOrPuzzleCapIsAFailedDownloadThatReplacesNothing) {
    // A usable batch of two, padded with a member the reader does not use.
    nlohmann::json padded = nlohmann::json::parse(MakeBatch(2, "big"));
    // The padding alone is as long as the byte cap, so the whole text is over it although it holds
    // only two good puzzles.
    padded["padding"] = std::string(PuzzleProgress::MAX_BATCH_BYTES, ' ');
    // The last case holds exactly the permitted number and must be stored: the cap itself is still
    // within bounds.
    const struct {
        const char* name;
        std::string body;
        bool stored;
    } cases[] = {
        {"over 8 MB", padded.dump(), false},
        {"one puzzle too many", MakeBatch(PuzzleProgress::MAX_BATCH_PUZZLES + 1, "many"), false},
        {"as many as a batch may hold", MakeBatch(PuzzleProgress::MAX_BATCH_PUZZLES, "most"), true},
    };
    // The retry after a failure fails too.
    server->SetFailure(Failure::ErrorStatus);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: two old batches, no refresh mark, and the counter
        // at the threshold, so that batch 2 is due. Without the reset a stored batch or its mark
        // would carry over into the next case.
        GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR1, MakeBatch(500, "old1"));
        GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR2, MakeBatch(500, "old2"));
        GetSettingsStore().DeleteKey(StoredKeys::LOAD_NEW_PUZZLES);
        SaveManager::COUNTER_PUZZLE(PuzzleProgress::FULL_REFRESH_AT);
        const int before = server->Requests();
        LogCapture log;
        PuzzleFeed feed(*app, PuzzleServiceConfig(*app));
        platform::HttpResponse answer;
        answer.success = true;
        answer.status = 200;
        answer.body = c.body;
        // The answer goes straight to the feed and bypasses the server, so any request counted
        // after this is the feed's own retry.
        feed.ProcessResult(answer);
        WaitForDownloads();
        EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR1), "old1-0");
        EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR2), c.stored ? "most-0" : "old2-0");
        EXPECT_EQ(Stored(StoredKeys::LOAD_NEW_PUZZLES), c.stored);
        // A refused body is retried once, and that request gets the error status. A stored one
        // needs no request at all.
        EXPECT_EQ(server->Requests() - before, c.stored ? 0 : 1);
        EXPECT_FALSE(feed.Busy());
        const auto lines = log.Lines();
        // Just one line names the cap: the failed retry must not repeat that reason.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("a batch may hold") != std::string::npos;
                                }),
                  c.stored ? 0 : 1);
    }
}

TEST_F(PuzzleFeedTest, AFirstFailureFollowedByAGoodAnswerStoresTheBatch) {
    // Only one request fails; the retry in the same visit gets a good answer.
    server->SetFailure(Failure::NotJson, 1);
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 2);
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR1), "served-0");
}

TEST_F(PuzzleFeedTest, BatchesWithUnusableEntriesAreNeverStored) {
    // In order: no puzzles at all, a single move where a puzzle needs the opponent's move and an
    // answer, a number as the FEN, a rating given as text, and a list where an object is expected.
    const char* bodies[] = {
        R"({"puzzles": []})",
        R"({"puzzles": [{"fen": "8/8/8/8/8/8/8/8 w - - 0 1", "moves": ["e2e4"], "rating": 1}]})",
        R"({"puzzles": [{"fen": 7, "moves": ["e2e4", "e7e5"], "rating": 1}]})",
        R"({"puzzles": [{"fen": "x", "moves": ["e2e4", "e7e5"], "rating": "1500"}]})",
        R"([1, 2, 3])",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ReadPuzzleBatch(body).has_value());
    }
    // The counterpart to the refusals above: a batch of only two puzzles is enough to be accepted.
    EXPECT_TRUE(ReadPuzzleBatch(MakeBatch(2, "ok")).has_value());
}

TEST_F(PuzzleFeedTest, AWrongKeyIsRefusedByTheServerAndCountsAsAFailedDownload) {
    Configure(true, "wrong");
    OpenMenuAndWait();
    // A refusal is handled like any other failure, so the visit makes one try and one retry.
    EXPECT_EQ(server->Requests(), 2);
    EXPECT_EQ(server->Refused(), 2);
    EXPECT_FALSE(Stored(StoredKeys::PUZZLE_ARR1));
}

TEST_F(PuzzleFeedTest, TheDailyButtonWithNothingStoredSaysSoAndStartsOnlyOneDownload) {
    // The visit uses up its try and its retry, so nothing is stored and nothing is running when
    // the button is tapped.
    server->SetFailure(Failure::ErrorStatus);
    OpenMenuAndWait();
    const int before = server->Requests();
    server->SetFailure(Failure::Slow);
    // A second of delay keeps the download running long enough to look at the busy sign and to tap
    // again.
    server->SetSlowSeconds(1.0);
    ShowPuzzlesTab();
    Tap("btnDailyPuzzles");
    Settle();
    EXPECT_TRUE(app->popups().IsShown(ToastPopup::ID));
    EXPECT_NE(automation->DumpTree().find(
                  "Load failed. Please check your internet connection and try again."),
              std::string::npos);
    EXPECT_TRUE(Thinking());
    app->popups().HideAll();
    Settle();
    automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "puzzles-tab-busy.png");
    // A second tap while the download runs says the same and starts no second one.
    Tap("btnDailyPuzzles");
    WaitForDownloads();
    // Two taps but one request: the second tap found the download still running.
    EXPECT_EQ(server->Requests() - before, 1);
    EXPECT_FALSE(Thinking());
    EXPECT_EQ(FirstId(StoredKeys::PUZZLE_ARR1), "served-0");
    // Now it opens the puzzle screen.
    app->popups().HideAll();
    Settle();
    Tap("btnDailyPuzzles");
    automation->Advance(1.0f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
}

TEST_F(PuzzleFeedTest, ADownloadThatEndsAfterTheMenuIsGoneStoresNothing) {
    server->SetFailure(Failure::Slow);
    server->SetSlowSeconds(0.6);
    OpenMenu();
    ShowPuzzlesTab();
    EXPECT_TRUE(Thinking());
    // Leaves the menu while the answer is still held back for 0.6 s; the 0.8 s further on then
    // give a late answer time to arrive and be noticed.
    app->LoadScene(SceneNames::GAME_SCENE);
    automation->Frames(2);
    WaitForDownloads();
    automation->AdvanceInRealTime(0.8f);
    // Leaving cancels the transfer, whether or not the server has seen it yet.
    EXPECT_LE(server->Requests(), 1);
    EXPECT_FALSE(Stored(StoredKeys::PUZZLE_ARR1));
}

TEST_F(PuzzleFeedTest, ThePuzzleRaceCardShowsTheBestScoreAndStartsARace) {
    Configure(false);
    OpenMenuAndWait();
    ShowPuzzlesTab();
    EXPECT_EQ(Read("btnPuzzleRace Subtitle"), "As many as you can in 3 minutes");
    // The first visit has no best score to show. The menu is opened again after the value is set,
    // and the card then shows it.
    GetSettingsStore().SetInt(StoredKeys::PUZZLE_RACE_BEST, 7);
    OpenMenuAndWait();
    ShowPuzzlesTab();
    EXPECT_EQ(Read("btnPuzzleRace Subtitle"), "Best 7 • as many as you can in 3 minutes");
    Tap("btnPuzzleRace");
    automation->Advance(1.0f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    EXPECT_EQ(ChosenPuzzles(*app).kind, PuzzleChoice::Kind::Race);
}

// The custom puzzle card shows the player's rating; its popup offers the motifs of the rated
// puzzles (here the shipped batch, while no pool is shipped) and a difficulty, and plays.
TEST_F(PuzzleFeedTest, CustomPuzzlesAreChosenByMotifAndDifficulty) {
    Configure(false);
    OpenMenuAndWait();
    ShowPuzzlesTab();
    EXPECT_EQ(Read("btnCustomPuzzle Subtitle"), "Your rating 1500 • choose motifs and difficulty");
    Tap("btnCustomPuzzle");
    Settle();
    ASSERT_TRUE(app->popups().IsShown(CustomPuzzlePopup::ID));
    // No motif is chosen at first, which means any; picking one turns this switch off.
    EXPECT_EQ(Read("togAny"), "on");
    automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "custom-puzzle-popup.png");
    Tap("tog mate");
    EXPECT_EQ(Read("togAny"), "off");
    Tap("btnHarder");
    Tap("btnPlay");
    automation->Advance(1.0f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    const PuzzleChoice& chosen = ChosenPuzzles(*app);
    EXPECT_EQ(chosen.kind, PuzzleChoice::Kind::Custom);
    EXPECT_EQ(chosen.themes, (std::vector<std::string>{"mate"}));
    EXPECT_EQ(chosen.offset, PuzzleChoice::HARDER);

    // The daily button plays the daily batch again.
    OpenMenuAndWait();
    ShowPuzzlesTab();
    Tap("btnDailyPuzzles");
    automation->Advance(1.0f);
    EXPECT_EQ(ChosenPuzzles(*app).kind, PuzzleChoice::Kind::Daily);
}

TEST_F(PuzzleFeedTest, WithoutAKeyTheShippedBatchIsBatchOneAndNothingIsDownloaded) {
    Configure(false);
    OpenMenuAndWait();
    EXPECT_EQ(server->Requests(), 0);
    const int shipped = PuzzleProgress::BatchSize(StoredKeys::PUZZLE_ARR1);
    // At least two puzzles are needed, because the last one of a batch is not played.
    ASSERT_GT(shipped, 1) << ShippedPuzzlesFile();
    ShowPuzzlesTab();
    EXPECT_EQ(Read("btnDailyPuzzles Subtitle"), std::to_string(shipped - 1) + " puzzles ready");
    automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "puzzles-tab.png");
    Tap("btnDailyPuzzles");
    automation->Advance(1.0f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    EXPECT_EQ(StandInScene::seen.gameTitle, "Puzzles");
    EXPECT_EQ(StandInScene::seen.AiStrength, "4");
    // A later start with a key configured keeps the stored batch.
    Configure(true);
    OpenMenuAndWait();
    // The shipped puzzles count as a stored batch like any other, so a key that is added later
    // does not replace them.
    EXPECT_EQ(PuzzleProgress::BatchSize(StoredKeys::PUZZLE_ARR1), shipped);
}

// The count is what the puzzle screen can play: a stored batch that no longer reads counts as
// absent (the other one comes into play at its start), and a line that does not play is not
// counted.
TEST_F(PuzzleFeedTest, TheCountIsWhatCanBePlayed) {
    Configure(false);
    const std::string good = MakeBatch(30, "good");
    const std::string cut = good.substr(0, good.size() / 2);
    const Puzzle illegal = {testing::FoolsMate().fen, {"f2f3", "e7e4"}, 1000};
    // Ten broken lines come first, then twenty good ones. Indices 0 to 28 are played, 29 in all,
    // and ten of those drop out, which leaves 19.
    std::vector<Puzzle> mixed(10, illegal);
    mixed.resize(30, testing::FoolsMate());
    const struct {
        const char* name;
        std::string batch1, batch2;
        int index;
        const char* ready;
        int wantIndex;
    } cases[] = {
        {"batch 1 cut short, batch 2 good", cut, good, 0, "29 puzzles ready", 1},
        {"batch 2 cut short while in play", good, cut, 1, "29 puzzles ready", 0},
        {"ten lines that do not play", MakeBatch(mixed, "mixed"), "", 0, "19 puzzles ready", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore& store = GetSettingsStore();
        store.SetString(StoredKeys::PUZZLE_ARR1, c.batch1);
        // An empty text stands for no second batch. The key has to be deleted, or the batch of the
        // case before would still be there.
        if (c.batch2.empty())
            store.DeleteKey(StoredKeys::PUZZLE_ARR2);
        else
            store.SetString(StoredKeys::PUZZLE_ARR2, c.batch2);
        SaveManager::INDEX_PUZZLE(c.index);
        SaveManager::COUNTER_PUZZLE(0);
        OpenMenuAndWait();
        ShowPuzzlesTab();
        EXPECT_EQ(Read("btnDailyPuzzles Subtitle"), c.ready);
        // Checked before the button is tapped: it is the menu that has already changed to the
        // batch that reads.
        EXPECT_EQ(SaveManager::INDEX_PUZZLE(), c.wantIndex);
        Tap("btnDailyPuzzles");
        automation->Advance(1.0f);
        EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    }
}

TEST_F(PuzzleFeedTest, TheKeyNeverReachesTheLogTheScreenOrTheDataFolder) {
    LogCapture log;
    // One bad answer first, so that the log also holds the lines of a failed download when it is
    // searched.
    server->SetFailure(Failure::NotJson, 1);
    OpenMenuAndWait();
    Configure(true, "wrong-key-that-is-also-secret");
    OpenMenuAndWait();
    Configure(true);
    ShowPuzzlesTab();
    Tap("btnDailyPuzzles");
    automation->Advance(1.0f);
    for (const std::string& secret :
         {std::string(testing::TEST_KEY), std::string("wrong-key-that-is-also-secret")}) {
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(automation->DumpTree().find(secret), std::string::npos);
        // The stores are closed before the folder is read, so that what they hold is in the files
        // by then.
        testing::TestFolder::CloseStores();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            EXPECT_EQ(content.str().find(secret), std::string::npos) << entry.path();
        }
    }
    // Shows that keys really were in use: the first visit makes two requests, and the one with the
    // wrong key at least one more.
    EXPECT_GE(server->Requests(), 3);
}

}  // namespace
}  // namespace chess
