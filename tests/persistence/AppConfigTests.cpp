/*
 * Checks how LoadAppConfig puts the settings together from a JSON file and environment variables,
 * where a variable wins over the file and defaults fill the gaps. Each test writes or creates the
 * file in the fixture's folder, loads it and compares the members and the captured log.
 * Environment variables belong to the whole process, so the fixture clears them before and after
 * each test. Refused files must leave the defaults in place, and the puzzle key must stay out of
 * the log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "PersistenceTestSupport.h"
#include "persistence/AppConfig.h"

namespace chess {
namespace {

using testing::LogCapture;
using testing::PersistenceTest;

constexpr const char* kKey = "k3y0f50lowercaselettersanddigits0123456789abcdefgh";
// SetUp and TearDown clear exactly these names. A variable that a test sets but that is absent
// here would carry over into later tests.
constexpr const char* kVariables[] = {"CHESS_PUZZLE_HOST", "CHESS_PUZZLE_ENDPOINT",
                                      "CHESS_PUZZLE_KEY", "CHESS_PRIVACY_POLICY_URL",
                                      "CHESS_PACKAGE_ID"};

class AppConfigTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        for (const char* variable : kVariables) unsetenv(variable);
    }
    void TearDown() override {
        for (const char* variable : kVariables) unsetenv(variable);
        PersistenceTest::TearDown();
    }
    std::filesystem::path Write(const std::string& text) {
        const auto file = Folder() / AppConfig::FILE_NAME;
        // The unnamed stream is closed at the end of this statement, so the file is complete when
        // the path is returned. An earlier file of that name is overwritten.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Every line logged so far must be free of the key.
    static void ExpectKeyNotLogged(const LogCapture& log) {
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find(kKey), std::string::npos) << line;
            // Also looks for the first seven characters, so a key that was cut short in a message
            // is found too.
            EXPECT_EQ(line.find("k3y0f50"), std::string::npos) << line;
        }
    }
};

TEST_F(AppConfigTest, MissingFileGivesTheDefaults) {
    LogCapture log;
    const AppConfig config = LoadAppConfig(Folder() / AppConfig::FILE_NAME);
    EXPECT_EQ(config.puzzleHost, "");
    // The address is built around the host even when that is empty, so an endpoint with text in it
    // does not mean that a host is set.
    EXPECT_EQ(config.puzzleEndpoint, "https:///?count=500");
    EXPECT_TRUE(config.puzzleKey.Empty());
    EXPECT_EQ(config.privacyPolicyUrl, "");
    EXPECT_EQ(config.packageId, "com.example.chess");
    EXPECT_EQ(config.StoreAddress(), "market://details?id=com.example.chess");
}

TEST_F(AppConfigTest, FileSetsEveryMemberAndTheEnvironmentWins) {
    const auto file = Write(std::string(R"({"puzzleHost": "puzzles.test", "puzzleKey": ")") + kKey +
                            R"(", "privacyPolicyUrl": "https://privacy.test/policy",
                               "packageId": "org.test.chess"})");
    LogCapture log;
    AppConfig config = LoadAppConfig(file);
    EXPECT_EQ(config.puzzleHost, "puzzles.test");
    EXPECT_EQ(config.puzzleEndpoint, "https://puzzles.test/?count=500");
    EXPECT_EQ(config.puzzleKey.Reveal(), kKey);
    EXPECT_EQ(config.privacyPolicyUrl, "https://privacy.test/policy");
    EXPECT_EQ(config.StoreAddress(), "market://details?id=org.test.chess");
    EXPECT_TRUE(log.Lines().empty());

    setenv("CHESS_PUZZLE_ENDPOINT", "http://127.0.0.1:8080/?count=500", 1);
    setenv("CHESS_PUZZLE_KEY", "fromtheenvironment", 1);
    setenv("CHESS_PACKAGE_ID", "", 1);  // empty: not an override
    config = LoadAppConfig(file);
    // The variable replaces the whole address, although the file still names puzzles.test as the
    // host.
    EXPECT_EQ(config.puzzleEndpoint, "http://127.0.0.1:8080/?count=500");
    EXPECT_EQ(config.puzzleKey.Reveal(), "fromtheenvironment");
    EXPECT_EQ(config.packageId, "org.test.chess");
    ExpectKeyNotLogged(log);
}

TEST_F(AppConfigTest, TheKeyNeverReachesTheLogEvenFromABrokenFile) {
    LogCapture log;
    // The reader's own error text would quote what follows the key.
    LoadAppConfig(Write(std::string(R"({"puzzleKey": ")") + kKey + R"(" "puzzleHost": "x"})"));
    // The key stands without quotes here, inside a list in the next line and as the whole document
    // after that, so both unreadable JSON and values of the wrong type are tried.
    LoadAppConfig(Write(std::string(R"({"puzzleKey": )") + kKey + "}"));
    LoadAppConfig(Write(std::string(R"({"puzzleKey": [")") + kKey + R"("]})"));
    LoadAppConfig(Write(std::string(R"(")") + kKey + R"(")"));
    setenv("CHESS_PUZZLE_KEY", (std::string(kKey) + "!").c_str(), 1);  // malformed key
    LoadAppConfig(Write("{}"));
    // Five loads went wrong, and at least as many lines must be there. Without this, the search
    // for the key would also pass on an empty log.
    EXPECT_GE(log.Lines().size(), 5u);
    ExpectKeyNotLogged(log);
}

TEST_F(AppConfigTest, AFileOverOneMegabyteIsRefusedWithALogLine) {
    // Valid JSON, padded with spaces: only the size is wrong with it.
    const std::string settings = R"({"puzzleHost": "puzzles.test"})";
    LogCapture log;
    // Padded to exactly 1,048,576 bytes, which is still accepted. The second file has one space
    // more, hence the 1048577 in the message.
    const AppConfig atLimit =
        LoadAppConfig(Write(settings + std::string(1024 * 1024 - settings.size(), ' ')));
    EXPECT_EQ(atLimit.puzzleHost, "puzzles.test");
    const AppConfig over =
        LoadAppConfig(Write(settings + std::string(1024 * 1024 - settings.size() + 1, ' ')));
    // An oversized file is refused as a whole: the host is not taken from the part within the
    // limit, even though it stands at the very beginning.
    EXPECT_EQ(over.puzzleHost, "");
    EXPECT_TRUE(
        log.Contains("config.json is larger than 1 MB (1048577 bytes); using the default "
                     "configuration"));
}

TEST_F(AppConfigTest, OnlyARegularFileIsRead) {
    const auto file = Folder() / AppConfig::FILE_NAME;
    const auto real = Folder() / "real.json";
    std::ofstream(real) << R"({"puzzleHost": "puzzles.test"})";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* host;
    };
    // A link is judged by what it leads to, so the one to real.json is read and the one to a
    // device is refused.
    const Case cases[] = {
        {"a link to a regular file", [&] { std::filesystem::create_symlink(real, file); },
         "puzzles.test"},
        // Endless: read whole it would exhaust the memory.
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, ""},
        // Nobody writes to it: opened for reading it would block the start for good.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, ""},
        {"a folder", [&] { std::filesystem::create_directory(file); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a link itself and not its target, so real.json outlives the first
        // case. It also copes with the folder and with nothing being there.
        std::filesystem::remove_all(file);
        c.make();
        LogCapture log;
        EXPECT_EQ(LoadAppConfig(file).puzzleHost, c.host);
        // An empty expected host marks the refused kinds, so the log line must appear for those
        // three and must be absent for the link to a regular file.
        EXPECT_EQ(log.Contains("config.json is not a regular file"), *c.host == '\0') << log.Text();
    }
}

TEST_F(AppConfigTest, ALineBreakInTheHostOrKeyRefusesTheServiceSettings) {
    // In these raw strings \r and \n are JSON escapes of two characters each. The file is
    // therefore valid JSON, and the line break only comes into being when the value is parsed.
    const std::string cases[] = {
        R"({"puzzleHost": "puzzles.test\r\nx-injected: 1", "puzzleKey": "KEY"})",
        R"({"puzzleHost": "puzzles.test", "puzzleKey": "KEY\nx-injected: 1"})",
        R"({"puzzleHost": "puzzles.test", "puzzleKey": "KEY\r"})",
    };
    for (std::string text : cases) {
        // Only the placeholder in capitals matches, not the "Key" in the member name. The loop
        // works on a copy because the array is const.
        text.replace(text.find("KEY"), 3, kKey);
        LogCapture log;
        const AppConfig config = LoadAppConfig(Write(text));
        EXPECT_TRUE(config.puzzleKey.Empty()) << text;
        // Host and key are dropped together: in the last two cases the host is well formed, yet it
        // must be empty too.
        EXPECT_EQ(config.puzzleHost, "") << text;
        EXPECT_TRUE(
            log.Contains("the puzzle service host, endpoint or key holds a line break; "
                         "the puzzle service configuration is refused and no puzzles "
                         "are downloaded"))
            << text;
        ExpectKeyNotLogged(log);
    }
}

}  // namespace
}  // namespace chess
