/*
 * Tests the self-test tools: the simple move generator, the move tree counter and the make and
 * unmake check. The simple generator is tried on chosen positions and against the fast one over
 * random games, and also serves as the reference for the counter's split results. The tools answer
 * partly through result fields and partly through developer log lines, so tests set up a log
 * capture before a run and compare the lines afterwards. A global environment sends private data
 * and cache to a temporary folder, while reference data comes from CHESS_DATA_DIR.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <random>

#include "rules/AppFolders.h"
#include "rules/DevLog.h"
#include "rules/Move.h"
#include "selftest/Perft.h"

namespace chess {
namespace {

std::filesystem::path PrivateFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("chess-selftest-tests-" + std::to_string(getpid()));
    return folder;
}

class FoldersEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SetAppFolders(AppFolders{PrivateFolder(), CHESS_DATA_DIR, PrivateFolder() / "cache"});
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(PrivateFolder(), error);
    }
};
// Initialising this global registers the environment before main starts; GoogleTest takes
// ownership and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new FoldersEnvironment);

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds a pointer to this object, so the destructor has to remove it. The lock is
        // needed because a bulk run can log from its worker thread while the test reads.
        SetDevLogSink([this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    ~LogCapture() { SetDevLogSink(nullptr); }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

Position FromFen(const std::string& fen) {
    Position position;
    position.LoadFEN(FEN(fen));
    return position;
}

// The generators need not list moves in the same order; sorting makes the lists comparable, and a
// duplicate move would still show as a difference.
std::vector<std::uint16_t> Sorted(const MoveList& list) {
    std::vector<std::uint16_t> moves(list.begin(), list.end());
    std::sort(moves.begin(), moves.end());
    return moves;
}

TEST(PseudoLegalMoveGenerator, StartPositionOrder) {
    Position position;
    PseudoLegalMoveGenerator generator;
    const MoveList& pseudo = generator.GeneratePseudoLegalMoves(position, true);
    ASSERT_EQ(pseudo.size(), 20);
    EXPECT_EQ(Move::ToCoordinateText(pseudo[0]), "a2a3");
    EXPECT_EQ(Move::ToCoordinateText(pseudo[1]), "a2a4");
    // Sixteen pawn moves (8 pawns, 2 each) fill 0 to 15, so the knights' four start at 16.
    EXPECT_EQ(Move::ToCoordinateText(pseudo[16]), "b1a3");
    EXPECT_EQ(Move::ToCoordinateText(pseudo[19]), "g1h3");
    EXPECT_EQ(generator.GenerateLegalMoves(position, true).size(), 20);
}

TEST(PseudoLegalMoveGenerator, PinsCastlingAndPromotions) {
    PseudoLegalMoveGenerator generator;
    Position pinned = FromFen("4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1");
    const auto fromE2 = [](const MoveList& list) {
        return std::count_if(list.begin(), list.end(),
                             [](std::uint16_t m) { return Move::GetFrom(m) == Squares::e2; });
    };
    // The knight has six squares: c1, g1, c3, g3, d4 and f4. The rook on e8 pins it to the king on
    // e1, so none of them is legal.
    EXPECT_EQ(fromE2(generator.GeneratePseudoLegalMoves(pinned, true)), 6);
    EXPECT_EQ(fromE2(generator.GenerateLegalMoves(pinned, true)), 0);

    // In turn: a knight on b1 stands between king and rook, the rook on c8 attacks c1 where the
    // king would land, and the rook on e4 gives check.
    for (const char* fen :
         {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", "2r1k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1",
          "r3k2r/8/8/8/4r3/8/8/R3K2R w KQk - 0 1"}) {
        Position position = FromFen(fen);
        const MoveList& moves = generator.GeneratePseudoLegalMoves(position, true);
        EXPECT_FALSE(moves.Contains(Move::WHITE_QUEEN_CASTLE)) << fen;
    }
    Position open = FromFen("1r2k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1");  // b1 attacked is allowed
    // The king passes d1 and lands on c1; only the rook crosses b1, so an attack there does not
    // matter.
    EXPECT_TRUE(generator.GeneratePseudoLegalMoves(open, true).Contains(Move::WHITE_QUEEN_CASTLE));

    Position promotion = FromFen("1r5k/P7/8/8/8/8/8/7K w - - 0 1");
    const MoveList& moves = generator.GeneratePseudoLegalMoves(promotion, true);
    // The a7 pawn can take on b8 or step to a8, with four pieces to choose from each time, which
    // makes eight moves.
    const int flags[8] = {12, 13, 14, 15, 8, 9, 10, 11};  // captures before pushes
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Move::GetFlag(moves[i]), flags[i]);
}

// The two generators are independent implementations; over random games they must agree on the
// set of legal moves in every position reached.
TEST(PseudoLegalMoveGenerator, AgreesWithTheLegalGenerator) {
    // The fixed seed replays the same games on each run, so a failure can be repeated.
    std::mt19937 random(3);
    MoveGenerator fast;
    PseudoLegalMoveGenerator simple;
    int positions = 0;
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"}) {
        for (int game = 0; game < 40; ++game) {
            Position position = FromFen(fen);
            for (int ply = 0; ply < 150; ++ply) {
                // The flag stays true for both colours, so the simple generator takes the side to
                // move from the position; the fast one is handed it.
                const MoveList expected = simple.GenerateLegalMoves(position, true);
                const MoveList actual = fast.GenerateLegalMoves(position, position.ColorToMove());
                ASSERT_EQ(Sorted(actual), Sorted(expected)) << position.GetFEN();
                ++positions;
                // Mate or stalemate ends the game, and taking the remainder by a size of 0 would
                // be undefined.
                if (actual.empty()) break;
                position.MakeMove(actual[static_cast<int>(random() % actual.size())]);
            }
        }
    }
    // The most possible is 4 * 40 * 150 = 24000; the floor guards against games that end too soon
    // to test much.
    EXPECT_GT(positions, 5000);
}

// Divide agrees move by move with the simple generator's tree.
std::int64_t SimplePerft(Position& position, PseudoLegalMoveGenerator& generator, int depth) {
    // Leaves are counted after the last move is played, with no shortcut from the list size, so
    // that move goes through make and unmake too.
    if (depth == 0) return 1;
    // Kept by value, because the recursion calls the same generator again before this loop ends.
    const MoveList moves = generator.GenerateLegalMoves(position, true);
    std::int64_t total = 0;
    for (const std::uint16_t move : moves) {
        position.MakeMove(move);
        total += SimplePerft(position, generator, depth - 1);
        position.UnmakeMove(move);
    }
    return total;
}

TEST(Perft, DivideAgreesWithTheSimpleGeneratorMoveByMove) {
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                            "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1"}) {
        Perft perft;
        LogCapture log;
        // Depths 3 to 3 with the split per root move on; the log is read right after, so the run
        // has to be finished when the call returns.
        perft.Test(fen, 3, 3, true, false, true);
        const auto lines = log.Lines();
        Position reference = FromFen(fen);
        PseudoLegalMoveGenerator simple;
        const MoveList roots = simple.GenerateLegalMoves(reference, true);
        ASSERT_EQ(static_cast<int>(lines.size()), roots.size() + 2)
            << fen;  // per move, total, time
        std::int64_t total = 0;
        for (const std::uint16_t move : roots) {
            reference.MakeMove(move);
            // The root move is the first of the three plies, which leaves 2 below it.
            const std::int64_t nodes = SimplePerft(reference, simple, 2);
            reference.UnmakeMove(move);
            total += nodes;
            const std::string line = SquareName(Move::GetFrom(move)) +
                                     SquareName(Move::GetTo(move)) +
                                     " -- Dept: 2 -- Nodes: " + std::to_string(nodes);
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
        // The time line comes last, which puts the total second from the end.
        EXPECT_EQ(lines[lines.size() - 2],
                  "Total Reports Dept: 3 -- Nodes: " + std::to_string(total));
        EXPECT_EQ(perft.results.nodes, total);
    }
}

TEST(Perft, ClassifiedCountsOfPublishedPositions) {
    Perft perft;
    LogCapture log;
    // Depths 1 to 4 give four count lines, the two runs below one each: six in all.
    perft.Test("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 4, false, true, true);
    perft.Test("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 3, false,
               true, true);
    perft.Test("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 4, false, true, true);
    const auto lines = log.Lines();
    // The published tables count en passant among the captures; here it counts in Ep only, so
    // Captures is the published figure minus Ep (17102 - 45, 3348 - 123).
    const std::vector<std::string> expected = {
        "Dept: 1 -- Nodes: 20 -- Captures: 0, Ep: 0 -- Castles: 0 -- Promotions: 0 -- Checks: 0 -- "
        "Checkmates: 0",
        "Dept: 2 -- Nodes: 400 -- Captures: 0, Ep: 0 -- Castles: 0 -- Promotions: 0 -- Checks: 0 "
        "-- Checkmates: 0",
        "Dept: 3 -- Nodes: 8902 -- Captures: 34, Ep: 0 -- Castles: 0 -- Promotions: 0 -- Checks: "
        "12 -- Checkmates: 0",
        "Dept: 4 -- Nodes: 197281 -- Captures: 1576, Ep: 0 -- Castles: 0 -- Promotions: 0 -- "
        "Checks: 469 -- Checkmates: 8",
        "Dept: 3 -- Nodes: 97862 -- Captures: 17057, Ep: 45 -- Castles: 3162 -- Promotions: 0 -- "
        "Checks: 993 -- Checkmates: 1",
        "Dept: 4 -- Nodes: 43238 -- Captures: 3225, Ep: 123 -- Castles: 0 -- Promotions: 0 -- "
        "Checks: 1680 -- Checkmates: 17",
    };
    std::vector<std::string> counts;
    for (const auto& line : lines) {
        // Searching backwards from position 0 matches only at the start of a line. Lines that
        // begin otherwise, such as the times, are left out.
        if (line.rfind("Dept:", 0) == 0) counts.push_back(line);
    }
    EXPECT_EQ(counts, expected);
}

TEST(Perft, BulkReferenceFilePasses) {
    Perft perft;
    LogCapture log;
    perft.BulkTest(false);  // on a worker thread, as the app runs it
    // Results and log are complete only once the worker has finished.
    perft.Wait();
    EXPECT_TRUE(perft.results.fileRead);
    EXPECT_GE(perft.results.total, 20);
    EXPECT_EQ(perft.results.passed, perft.results.total);
    const auto lines = log.Lines();
    ASSERT_GE(lines.size(), 3u);
    // Compared as a prefix that stops at the slash, so the number of entries in the reference file
    // is not fixed here.
    EXPECT_EQ(lines[0].rfind("PASSED --- FEN: \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq "
                             "- 0 1\" -- Depth: 5 -- "
                             "ExpNodes: 4865609 -- ResNodes: 4865609 -- TestNumber: 1/",
                             0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[lines.size() - 2], "PASSED: " + std::to_string(perft.results.total) + "/" +
                                           std::to_string(perft.results.total));
    EXPECT_EQ(lines.back().rfind("Elapsed time is ", 0), 0u);
}

TEST(Perft, QuiescenceReferenceFilePassesBothModes) {
    Perft perft;
    LogCapture log;
    perft.BulkQuiescenceTest(true);
    EXPECT_TRUE(perft.results.fileRead);
    EXPECT_GT(perft.results.total, 20);
    // Each entry counts once with checks and once without, and both tallies have to reach the
    // total.
    EXPECT_EQ(perft.results.passedWithChecks, perft.results.total);
    EXPECT_EQ(perft.results.passedWithoutChecks, perft.results.total);
    const auto lines = log.Lines();
    const std::string total = std::to_string(perft.results.total);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "PASSED WITHOUT CHECKS TESTS: " + total + "/" + total);
    EXPECT_EQ(lines[lines.size() - 2], "PASSED WITH CHECKS TESTS: " + total + "/" + total);
}

TEST(Perft, QuiescenceCountsDropTheQuietMoves) {
    Perft perft;
    LogCapture log;
    perft.QuiescenceTest("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 3, false,
                         false, true);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "Dept: 1 -- Nodes: 0 -- Captures: 0, Ep: 0 -- Castles: 0 -- Promotions: 0 -- Checks: "
              "0 -- Checkmates: 0");
    // Only the last ply drops quiet moves: of the 8902 nodes at depth 3 the 34 captures remain,
    // reached through quiet moves before them.
    EXPECT_EQ(lines[2],
              "Dept: 3 -- Nodes: 34 -- Captures: 34, Ep: 0 -- Castles: 0 -- Promotions: 0 -- "
              "Checks: 0 -- Checkmates: 0");
}

TEST(Perft, MissingReferenceFileAndBadFenAreReported) {
    const AppFolders saved = GetAppFolders();
    SetAppFolders(AppFolders{saved.privateData, PrivateFolder() / "nowhere", saved.cache});
    Perft perft;
    LogCapture log;
    perft.BulkTest(true);
    EXPECT_FALSE(perft.results.fileRead);
    // The folders are global, so they are put back for later tests; the check above is non-fatal
    // and does not skip this line.
    SetAppFolders(saved);
    perft.Test("not a fen", 1, 1, false, false, true);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("cannot be opened"), std::string::npos);
    EXPECT_NE(lines[1].find("FEN"), std::string::npos);
}

TEST(MakeUnmakeMove, EveryReportPasses) {
    LogCapture log;
    EXPECT_TRUE(MakeUnmakeMove::Test());
    const auto lines = log.Lines();
    // Reports are numbered from 0, so the last of 27 carries ID 26.
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[26],
              "TEST_RESULT TEST_ID:26, \nBitboard test PASSED, \nSquare centric test PASSED, "
              "\nZobrist key test "
              "PASSED, \nSide to move test PASSED, \nCastling rights test PASSED, \nEn-passant "
              "target file "
              "test PASSED, \nHalf-move clock test PASSED, ");
    for (const auto& line : lines) EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
}

}  // namespace
}  // namespace chess
