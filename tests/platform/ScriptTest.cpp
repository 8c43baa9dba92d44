// The script language of the automation command line, and the command line itself.
#include <sstream>

#include "CommandLine.h"
#include "TestApp.h"

namespace chess::platform::testing {
namespace {

// Splits script lines into words, runs whole scripts against a headless gallery app, and parses
// command lines without starting an app. The script tests feed text to the fixture's Run, which
// hands it to the Automation bot and collects what the runner prints in output_; a test then
// checks the result, the printed message and the state of the app. Each ScriptTest opens a new
// gallery, but scripts run one after another inside a test share it, so clicks, focus and time
// scale carry over.
TEST(ScriptWords, QuotesGroupAndEscape) {
    EXPECT_EQ(Automation::SplitWords(R"(tap-node "Quad File:0 Rank:0 ID:0")"),
              (std::vector<std::string>{"tap-node", "Quad File:0 Rank:0 ID:0"}));
    // Inside a quoted group a backslash keeps the next quote as text, while the outer quotes are
    // dropped.
    EXPECT_EQ(Automation::SplitWords(R"(expect-text Title "say \"hi\"")"),
              (std::vector<std::string>{"expect-text", "Title", R"(say "hi")"}));
    EXPECT_EQ(Automation::SplitWords("  wait   0.5  "), (std::vector<std::string>{"wait", "0.5"}));
    // An empty pair of quotes still counts as a word, so this line has two words and not one.
    EXPECT_EQ(Automation::SplitWords(R"(type "")"), (std::vector<std::string>{"type", ""}));
    // A plain letter is no key name; the result tests as false instead of falling back to some
    // key.
    EXPECT_FALSE(Automation::ParseKey("Q"));
    EXPECT_EQ(Automation::ParseKey("Backspace"), Key::Backspace);
}

class ScriptTest : public HeadlessAppTest {
protected:
    // The base class has to run first, because OpenGallery uses the app_ made there.
    void SetUp() override {
        HeadlessAppTest::SetUp();
        OpenGallery();
    }
    // Runs the script text in the open gallery. The old output is cleared first, so output_ holds
    // the latest run alone and a message from an earlier script cannot satisfy a later check.
    Automation::ScriptResult Run(const std::string& script) {
        std::istringstream in(script);
        output_.str("");
        return bot_->RunScript(in, output_);
    }
    std::ostringstream output_;
};

TEST_F(ScriptTest, TheGalleryScriptPasses) {
    // RunScriptFile is called directly, not through Run; output_ is still empty because the test
    // framework makes a new fixture object for each test.
    const auto result =
        bot_->RunScriptFile(std::filesystem::path(CHESS_SCRIPTS_DIR) / "gallery.script", output_);
    EXPECT_TRUE(result.ok) << output_.str();
}

TEST_F(ScriptTest, EachLineIsAFrameStepAndWaitAdvancesTime) {
    const uint64_t before = app_->FrameCount();
    ASSERT_TRUE(Run("# a comment\n\ntap 5 5\nwait 0.5\nexpect-visible Title\n").ok)
        << output_.str();
    // The tap takes one frame, the wait takes 0.5 s at 60 frames a second, which is 30, and the
    // expectation takes one. The comment and the blank line take none, so the sum is 32.
    EXPECT_EQ(app_->FrameCount() - before, 1u + 30u + 1u);
    // With the time scale at 0 a further second of waiting adds no game tick. The unquoted words
    // after the node name are taken together as the expected text.
    EXPECT_TRUE(Run("time-scale 0\nwait 1\nexpect-text \"Game Ticks\" Game ticks: 1\n").ok)
        << output_.str();
}

TEST_F(ScriptTest, FirstFailedExpectationStopsWithItsLineAndTheNodesAroundIt) {
    const auto result =
        Run("tap-node \"Gallery Button\"\nexpect-text \"Clicks Text\" Clicks: 5\ntap-node "
            "\"Gallery Button\"\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 1");  // the third line never ran
    const std::string out = output_.str();
    EXPECT_NE(
        out.find("line 2: expected text \"Clicks: 5\" in \"Clicks Text\", found \"Clicks: 1\""),
        std::string::npos);
    EXPECT_NE(out.find("Button \"Gallery Button\""), std::string::npos) << out;  // a neighbour
    // "Row 30" is a real node of the gallery, as the first case below shows by finding it not
    // visible rather than missing. Its absence here proves that the printout stops near the failed
    // node.
    EXPECT_EQ(out.find("Row 30"), std::string::npos) << "printed far more than the neighbourhood";

    struct Case {
        const char* script;
        const char* message;
    };
    // The cases run in one gallery, and each message is looked for as a part of the output because
    // more text may surround it.
    const Case cases[] = {
        {"expect-visible \"Row 30\"\n", "\"Row 30\" is not visible"},
        {"expect-hidden Title\n", "\"Title\" is visible"},
        {"tap-node \"Gallery Buton\"\n", "similar names:\n  Gallery Button"},
        {"frobnicate\n", "unknown command \"frobnicate\""},
        {"wait soon\n", "usage: wait SECONDS"},
        {"expect-scene Menu\n", "expected scene Menu, found Gallery"},
        {"expect-interactable \"Disabled Button\"\n", "\"Disabled Button\" is not interactable"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Run(c.script).ok) << c.script;
        EXPECT_NE(output_.str().find(c.message), std::string::npos) << c.script << output_.str();
    }
}

// An expectation can only pass for a node that is there: a screen that never built the node
// (or a computer reply that never came) is a failure, whatever the expectation says.
TEST_F(ScriptTest, AMissingNodeOrAnEmptyTextFailsTheExpectationsThatNameIt) {
    for (const char* command : {"expect-visible", "expect-hidden", "expect-interactable",
                                "expect-not-interactable", "expect-text", "tap-node"}) {
        // The trailing x gives expect-text something to compare. The other commands have no use
        // for it, yet the missing node must still be what they report.
        const std::string script = std::string(command) + " \"No Such Node\" x\n";
        EXPECT_FALSE(Run(script).ok) << script;
        // Searching backwards from position 0 can only match at the start, so this is a test that
        // the output begins with the message.
        EXPECT_EQ(output_.str().rfind("line 1: no node named \"No Such Node\"", 0), 0u)
            << script << output_.str();
    }
    EXPECT_FALSE(Run("expect-text-matches \"No Such Node\" .*\n").ok);
    EXPECT_TRUE(Run("expect-missing \"No Such Node\"\n").ok) << output_.str();
    EXPECT_FALSE(Run("expect-missing Title\n").ok);

    // The node exists but has no text, which is a different case from a missing node:
    // expect-hidden passes here and failed above.
    auto* empty = app_->LayerRoot(Layer::Scene).Add<platform::Text>("Empty Reply", "", 34.0f);
    empty->position = {540, 1700};
    empty->size = {200, 60};
    app_->Step();
    EXPECT_FALSE(Run("expect-visible \"Empty Reply\"\n").ok);
    EXPECT_TRUE(Run("expect-hidden \"Empty Reply\"\n").ok) << output_.str();
    // Only the text changes; position and size stay, so the empty text alone was what made the
    // node count as hidden.
    empty->text = "e7e5";
    EXPECT_TRUE(Run("expect-visible \"Empty Reply\"\n").ok) << output_.str();
}

TEST_F(ScriptTest, ExpectTextMatchesReadsTheWholeTextAgainstAPattern) {
    struct Case {
        const char* pattern;
        bool passes;
    };
    const Case cases[] = {
        {"Clicks: [0-9]+", true},
        {"Clicks: [1-9]", false},  // the count is 0: the whole text must match
        {"Clicks", false},         // a part is not the whole
        {"Clicks: (", false},      // not a pattern
    };
    for (const Case& c : cases) {
        // The pattern is not quoted, so its space has to survive the splitting of the line into
        // words.
        const std::string script = std::string("expect-text-matches \"Clicks Text\" ") + c.pattern;
        EXPECT_EQ(Run(script + "\n").ok, c.passes) << script << "\n" << output_.str();
    }
    // Run clears the output each time, so this reads the last case of the table. The broken
    // pattern must stay last.
    EXPECT_NE(output_.str().find("not a pattern: Clicks: ("), std::string::npos) << output_.str();
}

TEST_F(ScriptTest, MalformedLinesAreErrorsNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c : {
             Case{"wait 0.1\nwait inf\n", "line 2: usage: wait SECONDS"},
             Case{"wait nan\n", "line 1: usage: wait SECONDS"},
             Case{"wait 1e30\n", "line 1: usage: wait SECONDS"},
             Case{"wait 0.1 0.2\n", "line 1: usage: wait SECONDS"},
             Case{"wait-real inf\n", "line 1: usage: wait-real SECONDS"},
             Case{"tap 5 5 5\n", "line 1: usage: tap X Y"},
             Case{"tap nan 5\n", "line 1: usage: tap X Y"},
             Case{"drag 0 0 10 inf\n", "line 1: usage: drag X1 Y1 X2 Y2"},
             Case{"time-scale 1 fast\n", "line 1: usage: time-scale S"},
             Case{"time-scale -nan\n", "line 1: usage: time-scale S"},
             Case{"wait 0\ntap-node \"Gallery Button\n", "line 2: unterminated quote"},
             Case{"type hello\n", "line 1: type: no text field has the focus"},
         }) {
        const auto result = Run(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        // The message must open the output, so the good lines before it may print nothing.
        EXPECT_EQ(output_.str().rfind(c.message, 0), 0u) << c.script << " -> " << output_.str();
    }
    // A quote escaped inside a group is no open quote; with a focused field type works.
    EXPECT_TRUE(Run("tap-node \"Gallery Input\"\ntype \"say \\\"hi\\\"\"\n").ok) << output_.str();
}

TEST_F(ScriptTest, AFolderOrAMissingFileIsNoScript) {
    for (const std::filesystem::path& file : {folder_, folder_ / "missing.script"}) {
        // Run is not used here, so the output has to be cleared by hand between the two paths.
        output_.str("");
        const auto result = bot_->RunScriptFile(file, output_);
        EXPECT_FALSE(result.ok) << file;
        EXPECT_EQ(output_.str().rfind("cannot read script " + file.string(), 0), 0u)
            << output_.str();
    }
}

TEST_F(ScriptTest, ScreenshotCommandWritesThePicture) {
    const auto file = ArtifactPath("script-screenshot.png");
    // A picture left by an earlier run would let the size check pass without anything being
    // written.
    std::filesystem::remove(file);
    ASSERT_TRUE(Run("tap-node \"Show Popup\"\nwait 0.3\nscreenshot \"" + file.string() + "\"\n").ok)
        << output_.str();
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
    // A folder that cannot exist: its parent is a file.
    EXPECT_FALSE(Run("screenshot \"" + (file / "inside.png").string() + "\"\n").ok);
    EXPECT_NE(output_.str().find("cannot write"), std::string::npos);
}

TEST_F(ScriptTest, DumpTreeListsNodesWithTheirState) {
    ASSERT_TRUE(Run("dump-tree\n").ok);
    const std::string out = output_.str();
    // The line is matched as a part of the dump, so indentation and neighbouring nodes do not
    // matter, but the order of the fields and the two decimals of the opacity do.
    EXPECT_NE(
        out.find("Button \"Disabled Button\" at 560,315 size 480x90 opacity 0.80 not-interactable"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("Text \"Clicks Text\""), std::string::npos);
}

TEST(ChessCommandLine, ReadsTheOptionsAndRefusesNonsense) {
    const auto line = ParseCommandLine({"--headless", "--gallery", "--data-dir", "/tmp/d", "--seed",
                                        "9", "--script", "s.txt", "--screenshot", "out.png"});
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.headless);
    EXPECT_TRUE(line.gallery);
    EXPECT_EQ(line.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(line.seed, 9u);
    EXPECT_EQ(line.script, std::filesystem::path("s.txt"));
    EXPECT_EQ(line.screenshot, std::filesystem::path("out.png"));
    EXPECT_EQ(ParseCommandLine({"--window", "720x1280"}).windowHeight, 1280);
    const auto tall = ParseCommandLine({"--shape", "tall", "--safe-area-top", "90"});
    EXPECT_EQ(tall.error, "");
    // One comparison covers five values. Both sizes of the tall shape have the same ratio: 432 to
    // 960 and 1080 to 2400 are each 9 to 20.
    EXPECT_EQ(std::vector<int>({tall.windowWidth, tall.windowHeight, tall.headlessWidth,
                                tall.headlessHeight, tall.safeAreaTop}),
              std::vector<int>({432, 960, 1080, 2400, 90}));
    const auto tablet = ParseCommandLine({"--shape", "tablet"});
    // Width times 4 equal to height times 3 means a ratio of 3 to 4, tested in whole numbers so
    // that no rounding enters.
    EXPECT_EQ(tablet.headlessWidth * 4, tablet.headlessHeight * 3);
    EXPECT_EQ(tablet.windowWidth * 4, tablet.windowHeight * 3);

    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Errors come back as text in the result, and an empty text means success. The table covers
    // options that need or exclude each other, values out of range, a missing value and an unknown
    // name.
    const Case cases[] = {
        {{"--script", "s.txt"}, "--script and --frames need --headless"},
        {{"--headless", "--frames", "0"}, "--frames needs a positive whole number, not 0"},
        {{"--headless", "--frames", "3", "--script", "x"}, "use either --script or --frames"},
        {{"--seed", "-4"}, "--seed needs a whole number, not -4"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--window", "big"}, "--window needs WIDTHxHEIGHT, not big"},
        {{"--fast"}, "unknown argument --fast"},
        {{"--shape", "round"}, "--shape needs phone, tall or tablet, not round"},
        {{"--safe-area-top", "-1"}, "--safe-area-top needs pixels from 0 to 1000, not -1"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.arguments).error, c.error);
}

}  // namespace
}  // namespace chess::platform::testing
