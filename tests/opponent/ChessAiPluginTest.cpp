// The native engine bridge against the stand-in library: command texts, output collection,
// the result event and the failure to load.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ChessAiTestSupport.h"
#include "opponent/ChessAiPlugin.h"
#include "opponent/ChessAiService.h"

namespace chess {
namespace {

using testing::ChessAiDouble;
using testing::ResultCollector;

class ChessAiWithDouble : public ::testing::Test {
protected:
    ChessAiDouble lib;
    ChessAiPlugin plugin{ChessAiDouble::Path()};
    void SetUp() override {
        ASSERT_TRUE(lib.Open()) << dlerror();
        lib.reset();
    }
};

// The full command list of a new game, in sending order. The last two values are derived from
// skill level 19: maximum error 0 and probability 122, the same as E[19] and P[19] in the table
// test below.
const std::vector<std::string> NEW_GAME_19 = {
    "ucinewgame",
    "setoption name Contempt value 100",
    "setoption name Ponder value false",
    "setoption name MultiPV value 10",
    "setoption name Skill Level value 19",
    "setoption name Skill Level Maximum Error value 0",
    "setoption name Skill Level Probability value 122",
};

TEST_F(ChessAiWithDouble, FirstNewGameInitialisesOnceAndEverySecondOneOnlyResends) {
    EXPECT_FALSE(plugin.isInitialized);
    plugin.NewGame("10", "19");
    EXPECT_TRUE(plugin.isInitialized);
    EXPECT_EQ(lib.inits(), 1);
    EXPECT_EQ(lib.TakeCommands(), NEW_GAME_19);
    plugin.NewGame("10", "19");
    EXPECT_EQ(lib.inits(), 1);
    EXPECT_EQ(lib.TakeCommands(), NEW_GAME_19);
}

// Two bridges (two apps) never share what they collected: the one that starts a game takes the
// engine, restarted, and only it hears the engine from then on.
TEST_F(ChessAiWithDouble, ABridgeStartingAGameTakesTheEngineFromAnother) {
    plugin.NewGame("10", "19");
    ResultCollector first;
    first.Subscribe(plugin);
    lib.setScript("");
    plugin.GoDepth("12");  // never answered: its pending search must not reach the other bridge

    ChessAiPlugin other(ChessAiDouble::Path());
    EXPECT_FALSE(other.isInitialized);
    EXPECT_EQ(other.SkillLevelSent(), "");
    other.NewGame("10", "5");
    EXPECT_FALSE(plugin.isInitialized) << "the first bridge no longer holds the engine";
    EXPECT_TRUE(other.isInitialized);
    EXPECT_EQ(lib.shutdowns(), 1);
    EXPECT_EQ(lib.inits(), 2);
    EXPECT_EQ(plugin.SkillLevelSent(), "19");
    EXPECT_EQ(other.SkillLevelSent(), "5");

    ResultCollector second;
    second.Subscribe(other);
    other.GoDepth("8");
    for (const char* line : {"moveOptions d2d4", "moveScores 12", "bestmove d2d4"}) lib.emit(line);
    EXPECT_EQ(second.Results(), std::vector<std::string>{"bestmove d2d4"});
    EXPECT_TRUE(first.Results().empty());
    EXPECT_FALSE(plugin.GetResults().aiBestMoveStr);

    // The first bridge going away leaves the engine to the one holding it.
    { ChessAiPlugin gone(ChessAiDouble::Path()); }
    plugin.Shutdown();
    EXPECT_EQ(lib.shutdowns(), 1);
    EXPECT_TRUE(other.isInitialized);
}

TEST_F(ChessAiWithDouble, SkillLevelDerivesErrorAndProbabilityWithTiesToEven) {
    const int E[21] = {10, 10, 9, 8, 8, 8, 7, 6, 6, 6, 5, 4, 4, 4, 3, 2, 2, 2, 1, 0, 0};
    const int P[21] = {1,  7,  14, 20, 26, 33,  39,  45,  52,  58, 64,
                       71, 77, 84, 90, 96, 103, 109, 115, 122, 128};
    for (int a = 0; a <= 20; ++a) {
        EXPECT_EQ(ChessAiPlugin::SkillMaxError(std::to_string(a)), E[a]) << a;
        EXPECT_EQ(ChessAiPlugin::SkillProbability(std::to_string(a)), P[a]) << a;
    }
    plugin.NewGame("10", "19");
    lib.TakeCommands();
    // The clamp touches only the derived values; the skill text goes out as given.
    plugin.SetSkillLevel("25");
    EXPECT_EQ(lib.TakeCommands(),
              (std::vector<std::string>{"setoption name Skill Level value 25",
                                        "setoption name Skill Level Maximum Error value 0",
                                        "setoption name Skill Level Probability value 128"}));
    plugin.SetSkillLevel("-3");
    EXPECT_EQ(lib.TakeCommands()[2], "setoption name Skill Level Probability value 1");
}

TEST_F(ChessAiWithDouble, OperationsSendTheirTexts) {
    plugin.NewGame("10", "19");
    lib.TakeCommands();
    plugin.SetPosition("8/8/8/8/8/8/8/K6k w - - 0 1");
    plugin.Stop();
    plugin.SetContempt("5");
    plugin.SetPonder("true");
    plugin.SetMultiPV("3");
    plugin.SetSlowMover("80");
    plugin.SetHash("64");
    plugin.SetThreads("4");  // sends nothing
    EXPECT_EQ(
        lib.TakeCommands(),
        (std::vector<std::string>{
            "position fen 8/8/8/8/8/8/8/K6k w - - 0 1", "stop", "setoption name Contempt value 5",
            "setoption name Ponder value true", "setoption name MultiPV value 3",
            "setoption name Slow Mover value 80", "setoption name Hash value 64"}));
    plugin.Shutdown();
    EXPECT_FALSE(plugin.isInitialized);
    EXPECT_EQ(lib.shutdowns(), 1);
    plugin.Shutdown();  // not initialised: nothing
    EXPECT_EQ(lib.shutdowns(), 1);
}

TEST_F(ChessAiWithDouble, ServiceSequencesOfTheTurnController) {
    ChessAiService service{plugin};
    service.Start();
    EXPECT_EQ(lib.TakeCommands(), NEW_GAME_19);
    const std::string fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    for (int depth : {0, 8, 12}) {
        service.NotifyTurnToMove(fen, depth == 0 ? 0 : 19, depth, 150);
        EXPECT_EQ(
            lib.TakeCommands(),
            (std::vector<std::string>{"position fen " + fen, "go depth " + std::to_string(depth)}));
        EXPECT_EQ(service.searchDepth, depth);
        EXPECT_EQ(service.delay, 150);
    }
    // The hint's level is sent with it, after the stop and before the position.
    service.GetHint(fen, 19, 100);
    EXPECT_EQ(lib.TakeCommands(),
              (std::vector<std::string>{"stop", "setoption name Skill Level value 19",
                                        "setoption name Skill Level Maximum Error value 0",
                                        "setoption name Skill Level Probability value 122",
                                        "position fen " + fen, "go depth 12"}));
    EXPECT_EQ(service.delay, 100);
}

TEST_F(ChessAiWithDouble, StoredSkillLevelReachesTheEngineAtTheNextNewGame) {
    ChessAiService service{plugin};
    service.Start();
    lib.TakeCommands();
    service.NotifyTurnToMove("8/8/8/8/8/8/8/K6k w - - 0 1", 0, 0, 200);
    EXPECT_EQ(service.skillLevel, "0");
    for (const auto& c : lib.TakeCommands()) EXPECT_EQ(c.find("Skill"), std::string::npos) << c;
    service.Start();
    const auto sent = lib.TakeCommands();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[4], "setoption name Skill Level value 0");
    EXPECT_EQ(sent[5], "setoption name Skill Level Maximum Error value 10");
    EXPECT_EQ(sent[6], "setoption name Skill Level Probability value 1");
    // The level is this service's: another one (a screen opened later, the review's analysis)
    // starts from the default, whatever this one recorded.
    ChessAiService other{plugin};
    other.Start();
    EXPECT_EQ(lib.TakeCommands(), NEW_GAME_19);
}

TEST_F(ChessAiWithDouble, EventRaisedWhenTheLastOfTheThreeKindsArrivesAndAgainAfter) {
    plugin.NewGame("10", "19");
    ResultCollector collector;
    collector.Subscribe(plugin);
    lib.setScript("");  // the search answers only when the test says so
    plugin.GoDepth("5");
    lib.emit("bestmove g1f3 ponder d7d5");
    lib.emit("moveOptions g1f3 e2e4");
    EXPECT_TRUE(collector.Results().empty());
    EXPECT_EQ(plugin.GetResults().aiBestMoveStr, "bestmove g1f3 ponder d7d5");
    lib.emit("moveScores 31 30");
    ASSERT_EQ(collector.Results(), std::vector<std::string>{"bestmove g1f3 ponder d7d5"});
    lib.emit("info string anything");  // every later text raises it again
    EXPECT_EQ(collector.Results().size(), 2u);
    // The next request clears the collected texts.
    plugin.GoDepth("5");
    const AiResults cleared = plugin.GetResults();
    EXPECT_FALSE(cleared.aiSearchResultMovesStr || cleared.aiSearchResultScoresStr ||
                 cleared.aiBestMoveStr);
    lib.emit("info string more");
    EXPECT_EQ(collector.Results().size(), 2u);
}

TEST_F(ChessAiWithDouble, SubstringTestsInOrder) {
    plugin.NewGame("10", "19");
    lib.setScript("");
    plugin.GoDepth("1");
    lib.emit("moveOptions a2a3 bestmove");  // stored as the moves text only
    AiResults r = plugin.GetResults();
    EXPECT_EQ(r.aiSearchResultMovesStr, "moveOptions a2a3 bestmove");
    EXPECT_FALSE(r.aiBestMoveStr);
    lib.emit("moveScores 1 bestmove");
    r = plugin.GetResults();
    EXPECT_EQ(r.aiSearchResultScoresStr, "moveScores 1 bestmove");
    EXPECT_FALSE(r.aiBestMoveStr);
}

TEST_F(ChessAiWithDouble, NoSubscriberNoRaiseAndAScriptedGoAnswersFromTheEngineThread) {
    plugin.NewGame("10", "19");
    plugin.GoDepth("12");  // the default script answers on the double's own thread
    EXPECT_EQ(plugin.GetResults().aiBestMoveStr, "bestmove e2e4 ponder e7e5");
    ResultCollector collector;
    collector.Subscribe(plugin);
    plugin.GoDepth("12");
    EXPECT_EQ(collector.Results(), std::vector<std::string>{"bestmove e2e4 ponder e7e5"});
}

TEST_F(ChessAiWithDouble, AnswerOfASupersededSearchIsNotTakenForTheNewOne) {
    // A hint is still running when the move request goes out: the hint's answer arrives after
    // the new request and must not be raised as its result.
    plugin.NewGame("10", "19");
    ResultCollector collector;
    collector.Subscribe(plugin);
    lib.setScript("");
    plugin.GoDepth("12");
    plugin.GoDepth("8");
    for (const char* line : {"moveOptions h2h3", "moveScores -5", "bestmove h2h3"}) lib.emit(line);
    EXPECT_TRUE(collector.Results().empty());
    EXPECT_FALSE(plugin.GetResults().aiSearchResultMovesStr);
    for (const char* line : {"moveOptions d2d4", "moveScores 12", "bestmove d2d4 ponder d7d5"})
        lib.emit(line);
    EXPECT_EQ(collector.Results(), std::vector<std::string>{"bestmove d2d4 ponder d7d5"});
}

TEST_F(ChessAiWithDouble, AnswerOfASearchEndedByANewPositionOrGameIsDropped) {
    // The engine ends a running search when a new position or game arrives and answers it
    // before the next "go" is sent: that answer is not the next request's result.
    plugin.NewGame("10", "19");
    ResultCollector collector;
    collector.Subscribe(plugin);
    lib.setScript("");
    for (int viaNewGame = 0; viaNewGame < 2; ++viaNewGame) {
        plugin.GoDepth("12");
        if (viaNewGame) {
            plugin.NewGame("10", "19");
        } else {
            plugin.SetPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
        }
        for (const char* line : {"moveOptions h2h3", "moveScores -5", "bestmove h2h3"})
            lib.emit(line);
        EXPECT_TRUE(collector.Results().empty()) << "new game: " << viaNewGame;
    }
    plugin.GoDepth("12");
    for (const char* line : {"moveOptions e7e5", "moveScores 12", "bestmove e7e5"}) lib.emit(line);
    EXPECT_EQ(collector.Results(), std::vector<std::string>{"bestmove e7e5"});
}

TEST_F(ChessAiWithDouble, AnswerOfAStoppedSearchIsDropped) {
    plugin.NewGame("10", "19");
    ResultCollector collector;
    collector.Subscribe(plugin);
    lib.setScript("");
    plugin.GoDepth("12");
    plugin.Stop();
    for (const char* line : {"moveOptions h2h3", "moveScores -5", "bestmove h2h3"}) lib.emit(line);
    EXPECT_TRUE(collector.Results().empty());
    plugin.Stop();  // no search running: the next answer counts
    plugin.GoDepth("12");
    for (const char* line : {"moveOptions d2d4", "moveScores 12", "bestmove d2d4"}) lib.emit(line);
    EXPECT_EQ(collector.Results(), std::vector<std::string>{"bestmove d2d4"});
}

TEST_F(ChessAiWithDouble, SubscribersMayLeaveFromTheirHandlerAndFromOtherThreads) {
    plugin.NewGame("10", "19");
    int selfCalls = 0;
    ResultEventSource::Token self = 0;
    self = plugin.ResultEvent.Subscribe([&](const std::string&) {
        ++selfCalls;
        plugin.ResultEvent.Unsubscribe(self);
    });
    ResultCollector stays;
    stays.Subscribe(plugin);
    plugin.GoDepth("3");
    plugin.GoDepth("3");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(stays.Results().size(), 2u);

    // Raising on one thread while another subscribes and unsubscribes: no lost or torn list.
    std::atomic<bool> done{false};
    std::atomic<int> calls{0};
    std::thread churn([&] {
        while (!done) {
            auto t = plugin.ResultEvent.Subscribe([&](const std::string&) { ++calls; });
            plugin.ResultEvent.Unsubscribe(t);
        }
    });
    for (int i = 0; i < 300; ++i) plugin.GoDepth("1");
    done = true;
    churn.join();
    EXPECT_EQ(stays.Results().size(), 302u);
    // After Unsubscribe returns a handler is never called again.
    std::atomic<int> late{0};
    auto t = plugin.ResultEvent.Subscribe([&](const std::string&) { ++late; });
    plugin.ResultEvent.Unsubscribe(t);
    plugin.GoDepth("1");
    EXPECT_EQ(late, 0);
}

TEST_F(ChessAiWithDouble, MissingLibraryOrEntryPointFailsTheFirstCallClearly) {
    plugin.SetLibraryPath("/nonexistent/libandroid-ai.so");
    try {
        plugin.NewGame("10", "19");
        FAIL() << "no error";
    } catch (const ChessAiPluginError& e) {
        EXPECT_NE(std::string(e.what()).find("could not be loaded"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(plugin.isInitialized);
    EXPECT_THROW(plugin.SetPosition("8/8/8/8/8/8/8/K6k w - - 0 1"), ChessAiPluginError);

    plugin.SetLibraryPath(testing::BinFolderFile("libchess-ai-double-incomplete.so"));
    try {
        plugin.NewGame("10", "19");
        FAIL() << "no error";
    } catch (const ChessAiPluginError& e) {
        EXPECT_NE(std::string(e.what()).find("tl_echo"), std::string::npos) << e.what();
    }
    // The service catches it at its edge: the game just waits.
    ChessAiService service{plugin};
    EXPECT_NO_THROW(service.Start());
    EXPECT_NO_THROW(service.NotifyTurnToMove("8/8/8/8/8/8/8/K6k w - - 0 1", 19, 8, 200));
    EXPECT_NO_THROW(service.GetHint("8/8/8/8/8/8/8/K6k w - - 0 1", 19, 100));
}

}  // namespace
}  // namespace chess
