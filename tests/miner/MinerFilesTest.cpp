/*
 * Checks how the miner treats bad arguments, foreign files and failed writes. The first tests call
 * the option parser and the batch functions directly, and the last one starts the built program
 * and looks at its exit code. Tests that need files work in a TempDir, which is removed again when
 * the test ends.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BatchFile.h"
#include "MinerOptions.h"
#include "SolutionCheck.h"

namespace miner {
namespace {

namespace fs = std::filesystem;

// A folder for one test. The process number and the test name are part of its name, so tests
// running side by side do not share files. The destructor also clears it when an ASSERT leaves the
// test early.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("miner-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run with the same process number may have left behind.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string Write(const std::string& name, const std::string& body) const {
        // The stream is a temporary and closes at the end of this statement, so the text is
        // written before the path is handed out.
        std::ofstream(path / name) << body;
        return (path / name).string();
    }
};

// Returns the whole file as it stands, for comparing byte by byte. A file that cannot be opened
// gives an empty string.
std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A valid batch with one puzzle; the two literals join into one JSON text.
const char* const BATCH =
    R"({"puzzles": [{"fen": "6k1/5ppp/8/8/8/8/5PPP/R5K1 b - - 0 30", "moves": ["h7h6", "a1a8"],)"
    R"( "rating": 900}]})";

TEST(MinerOptionsTest, RefusesWhatIsNoNumberOrNoOption) {
    // Each row is one command line: words for numbers, zero, a negative seed, trailing characters,
    // an empty or absent value and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--count", "abc"}, {"--count", "0"}, {"--seed", "-1"},    {"--seed", "x7"},
        {"--first", "3x"},  {"--from", ""},   {"--movetime", "0"}, {"--stop-after", "1e3"},
        {"--count"},        {"--bogus", "1"},
    };
    for (const auto& args : bad) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(args, o, error)) << args[0];
        // The message has to name the option that was refused.
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
    Options o;
    std::string error;
    // The seed is the largest unsigned 64-bit number, which a signed type could not hold. The
    // repeated --merge must collect both files in the order given.
    ASSERT_TRUE(ParseOptions({"--seed", "18446744073709551615", "--count", "12", "--first", "3",
                              "--append", "--merge", "a.json", "--merge", "b.json"},
                             o, error))
        << error;
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.count, 12);
    EXPECT_EQ(o.first, 3);
    EXPECT_TRUE(o.append);
    EXPECT_EQ(o.merge, (std::vector<std::string>{"a.json", "b.json"}));
}

TEST(BatchFileTest, AForeignFileIsNoBatch) {
    TempDir dir;
    // The bodies come closer to a batch step by step, from text that is no JSON to an entry that
    // lacks only its rating.
    const char* const foreign[] = {
        "not json",
        "[1, 2]",
        R"({"puzzles": 3})",
        R"({"puzzles": [1]})",
        R"({"puzzles": [{"fen": "not a fen", "moves": ["a", "b"], "rating": 1}]})",
        R"({"puzzles": [{"fen": "6k1/8/8/8/8/8/8/6K1 w - - 0 1", "moves": "e2e4", "rating": 1}]})",
        R"({"puzzles": [{"fen": "6k1/8/8/8/8/8/8/6K1 w - - 0 1", "moves": ["a", 2], "rating": 1}]})",
        R"({"puzzles": [{"fen": "6k1/8/8/8/8/8/8/6K1 w - - 0 1", "moves": ["a", "b"]}]})",
    };
    for (const char* body : foreign) {
        const std::string file = dir.Write("foreign.json", body);
        EXPECT_TRUE(ReadPuzzles(file).is_null()) << body;
        EXPECT_FALSE(ReadBatchFile(file).has_value()) << body;
    }
    EXPECT_FALSE(ReadBatchFile((dir.path / "missing.json").string()).has_value());
    const auto lines = ReadBatchFile(dir.Write("batch.json", BATCH));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(lines->front().moves, (std::vector<std::string>{"h7h6", "a1a8"}));
}

TEST(BatchFileTest, AFailedWriteNeverReplacesTheBatch) {
    TempDir dir;
    const std::string batch = dir.Write("batch.json", BATCH);
    // Valid puzzles, so the failures below can only come from the place they are written to.
    const nlohmann::json more = ReadPuzzles(batch);
    std::string error;

    // The file beside it leads to a device that takes nothing: the write fails on the way.
    fs::create_symlink("/dev/full", batch + ".tmp");
    EXPECT_FALSE(WriteBatch(batch, more, error));
    EXPECT_FALSE(error.empty());
    // The new text goes to the .tmp file first, so a write that fails there leaves the old batch
    // unchanged to the byte.
    EXPECT_EQ(Read(batch), BATCH);
    // symlink_status looks at the link itself and not at the device behind it, so a leftover .tmp
    // name would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(batch + ".tmp")));

    // A folder that cannot be made: a file stands where it would be.
    error.clear();
    EXPECT_FALSE(WriteBatch(dir.Write("plain", "x") + "/batch.json", more, error));
    EXPECT_FALSE(error.empty());

    // The same write succeeds once nothing is in its way, and reading the file back gives equal
    // JSON.
    EXPECT_TRUE(WriteBatch(batch, more, error)) << error;
    EXPECT_EQ(ReadPuzzles(batch), more);
}

// Runs the program through the shell with its messages discarded. A status that is no normal exit
// becomes -1, so the callers' check for more than 0 refuses it just as it refuses success.
int RunMiner(const std::string& arguments) {
    const int status =
        std::system((std::string(PUZZLE_MINER) + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool itself: each failure is a message and a non-zero exit, never an abort.
TEST(PuzzleMinerToolTest, FailsWithANonZeroExit) {
    TempDir dir;
    const std::string foreign = dir.Write("foreign.json", R"({"puzzles": [1]})");
    const std::string plain = dir.Write("plain", "x");
    EXPECT_GT(RunMiner("--count abc"), 0);
    EXPECT_GT(RunMiner("--seed 1x"), 0);
    EXPECT_GT(RunMiner("--confirm " + foreign + " --first x"), 0);
    EXPECT_GT(RunMiner("--confirm " + foreign), 0);
    // The output folder would have to stand where the file "plain" already is, so it cannot be
    // made.
    EXPECT_GT(RunMiner("--out " + plain +
                       "/batch.json --stop-after 1 --openings " CHESS_DATA_DIR
                       "/Opening/OpeningGames.csv"),
              0);
    // The output path is usable here; the file to merge is JSON, but its entry is no puzzle.
    EXPECT_GT(RunMiner("--out " + (dir.path / "b.json").string() + " --merge " + foreign), 0);
}

}  // namespace
}  // namespace miner
