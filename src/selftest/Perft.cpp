/*
 * Checks move generation and make/unmake by walking the move tree and counting leaves. The public
 * entry points wait for the previous job, load a FEN where one is given, and run a Start method on
 * the caller's thread or on the worker; that method runs the recursive counters and logs the
 * outcome. Jobs share one position, one move generator, the move type counters and the results, so
 * they must not overlap. A separate test plays a fixed game forwards and backwards and compares
 * the position with its starting state.
 */
#include "selftest/Perft.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "rules/AppFolders.h"
#include "rules/DevLog.h"
#include "rules/FEN.h"
#include "rules/Move.h"

namespace chess {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The time is cut to whole milliseconds before the division, so 1234 ms reads as 1.234 seconds.
std::string ElapsedText(SteadyClock::time_point start) {
    const double ms = static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
    std::ostringstream text;
    text << "Elapsed time is " << ms / 1000.0 << " seconds";
    return text.str();
}

// The "positions" array of a reference file, or nothing (with a log line) when it cannot be read.
std::optional<nlohmann::json> ReadPositions(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        DevLog("Perft reference file " + path.string() + " cannot be opened");
        return std::nullopt;
    }
    try {
        nlohmann::json document = nlohmann::json::parse(in);
        // For a top-level value that is not an object, contains returns false, so such a file is
        // reported here too.
        if (!document.contains("positions") || !document["positions"].is_array()) {
            DevLog("Perft reference file " + path.string() + " has no \"positions\" array");
            return std::nullopt;
        }
        return document["positions"];
    } catch (const nlohmann::json::exception& e) {
        DevLog("Perft reference file " + path.string() + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
}

}  // namespace

std::filesystem::path Perft::TestingFolder() { return GetAppFolders().readOnlyData / "Testing"; }

// Joining makes everything the worker wrote visible to the caller. After it the thread is no
// longer joinable, so repeated calls do nothing.
void Perft::Wait() {
    if (worker.joinable()) worker.join();
}

// Waiting first keeps jobs from overlapping and is also required by the assignment below, since
// assigning to a std::thread that is still joinable ends the program. With onMainThread set, the
// work is finished on return; otherwise the caller must call Wait before reading the results.
void Perft::Run(bool onMainThread, std::function<void()> work) {
    Wait();
    if (onMainThread) {
        work();
    } else {
        worker = std::thread(std::move(work));
    }
}

// The FEN is parsed before the shared position is touched, so a bad one leaves the earlier
// position in place.
bool Perft::Load(const std::string& fen) {
    std::string error;
    const auto parsed = FEN::TryParse(fen, &error);
    if (!parsed) {
        DevLog("Perft: " + error);
        return false;
    }
    position.LoadFEN(*parsed);
    return true;
}

void Perft::Test(const std::string& fen, int initialDept, int destinationDept, bool divide,
                 bool classify, bool onMainThread) {
    // Run waits as well, but that would be too late: the flag and the position changed below may
    // still be in use by a running job.
    Wait();
    countMoveTypes = classify;
    if (!Load(fen)) return;
    // The arguments are captured by value because the worker can outlive this call.
    Run(onMainThread, [=, this] { StartTest(initialDept, destinationDept, divide); });
}

void Perft::BulkTest(bool onMainThread) {
    Run(onMainThread, [this] { StartBulkTest(); });
}

void Perft::QuiescenceTest(const std::string& fen, int initialDept, int destinationDept,
                           bool divide, bool includeChecks, bool onMainThread) {
    Wait();
    if (!Load(fen)) return;
    Run(onMainThread,
        [=, this] { StartQuiescenceTest(initialDept, destinationDept, divide, includeChecks); });
}

void Perft::BulkQuiescenceTest(bool onMainThread) {
    Run(onMainThread, [this] { StartQuiescenceBulkTest(); });
}

void Perft::InitMoveTypeCount() { captures = ep = castles = promations = checks = checkmates = 0; }

// Counts the leaves exactly dept plies below the shared position, which is back in its former
// state on return because every MakeMove is paired with an UnmakeMove. From the usual starting
// position depth 1 gives 20 and depth 2 gives 400.
std::int64_t Perft::PerftTest(int dept) {
    if (dept <= 0) return 1;
    const MoveList moves = moveGenerator.GenerateLegalMoves(position, position.ColorToMove());
    // At the last ply each legal move is one leaf, so the list size is the answer without playing
    // the moves. Counting move types rules this out, since checks and mates show only after a move
    // is made.
    if (!countMoveTypes && dept == 1) return moves.size();
    std::int64_t nodes = 0;
    for (const std::uint16_t move : moves) {
        position.MakeMove(move);
        nodes += PerftTest(dept - 1);
        // Must stand between make and unmake, because ClassifeMove inspects the position after the
        // move.
        if (dept == 1) ClassifeMove(move);
        position.UnmakeMove(move);
    }
    return nodes;
}

// Plays all legal moves down to the last ply and only there asks for the quiescence set, so the
// result counts the quiescence moves available at every node dept - 1 plies down.
std::int64_t Perft::PerftQuiescenceTest(int dept, bool includeChecks) {
    if (dept <= 0) return 1;
    const MoveList moves = dept == 1
                               ? moveGenerator.GenerateLegalMoves(position, position.ColorToMove(),
                                                                  false, includeChecks, true)
                               : moveGenerator.GenerateLegalMoves(position, position.ColorToMove());
    if (!countMoveTypes && dept == 1) return moves.size();
    std::int64_t nodes = 0;
    for (const std::uint16_t move : moves) {
        position.MakeMove(move);
        nodes += dept == 1 ? 1 : PerftQuiescenceTest(dept - 1, includeChecks);
        if (dept == 1) ClassifeMove(move);
        position.UnmakeMove(move);
    }
    return nodes;
}

// Gives the reference count for quiescence generation without checks: it generates all legal moves
// and filters the last ply itself, so it does not depend on the generator's quiescence mode.
std::int64_t Perft::PerftCapturesTest(int dept) {
    if (dept <= 0) return 1;
    const MoveList moves = moveGenerator.GenerateLegalMoves(position, position.ColorToMove());
    // Copied now because the generator is shared: ClassifeMove may generate the opponent's replies
    // with it while this loop is still running.
    const bool inCheck = moveGenerator.inCheck;
    std::int64_t nodes = 0;
    for (const std::uint16_t move : moves) {
        const int flag = Move::GetFlag(move);
        // In check every evasion counts. Otherwise only quiet moves and double pawn pushes are
        // dropped, which keeps castling.
        const bool kept = inCheck || (flag != Move::quietMove && flag != Move::doublePawnPush);
        if (dept == 1 && !kept) continue;
        position.MakeMove(move);
        nodes += dept == 1 ? 1 : PerftCapturesTest(dept - 1);
        if (dept == 1 && countMoveTypes) ClassifeMove(move);
        position.UnmakeMove(move);
    }
    return nodes;
}

// Expects the move to be on the board already. One move can raise several counters: a capturing
// promotion that mates adds to promations, captures, checks and checkmates.
void Perft::ClassifeMove(std::uint16_t move) {
    const int flag = Move::GetFlag(move);
    if (flag == Move::capture) ++captures;
    // En-passant captures are counted here alone and are not part of captures.
    if (flag == Move::epCapture) ++ep;
    if (flag == Move::kingCastle || flag == Move::queenCastle) ++castles;
    // Flags from 8 up are promotions and those from 12 up also capture, so flag 10 raises one
    // counter and flag 15 raises both.
    if (flag >= 8) ++promations;
    if (flag >= 12) ++captures;
    // The move has been made, so this is the opponent, whose king may now be attacked.
    const PlayerColor color = position.ColorToMove();
    const int king = BitOps::BitScanForward(position.bitboard.Of(color, PieceType::King));
    // A double check still counts once, as the question is only whether the king's square is
    // attacked. Mate is tested only inside this branch, so a stalemate is not counted.
    if (moveGenerator.SquareAttackedBy(position, color, king)) {
        ++checks;
        if (moveGenerator.GenerateLegalMoves(position, color).empty()) ++checkmates;
    }
}

std::string Perft::CountersText() const {
    return " -- Captures: " + std::to_string(captures) + ", Ep: " + std::to_string(ep) +
           " -- Castles: " + std::to_string(castles) +
           " -- Promotions: " + std::to_string(promations) +
           " -- Checks: " + std::to_string(checks) +
           " -- Checkmates: " + std::to_string(checkmates);
}

// Runs one full count per depth from initialDept to destinationDept, both included; if the first
// is larger, only the elapsed time is logged. Afterwards results.nodes holds the count of the last
// depth.
void Perft::StartTest(int initialDept, int destinationDept, bool divide) {
    const auto start = SteadyClock::now();
    for (int depth = initialDept; depth <= destinationDept; ++depth) {
        if (!divide) {
            InitMoveTypeCount();
            results.nodes = PerftTest(depth);
            std::string line =
                "Dept: " + std::to_string(depth) + " -- Nodes: " + std::to_string(results.nodes);
            if (countMoveTypes) line += CountersText();
            DevLog(line);
            continue;
        }
        std::int64_t total = 0;
        std::int64_t sums[6] = {0, 0, 0, 0, 0, 0};
        const MoveList roots = moveGenerator.GenerateLegalMoves(position, position.ColorToMove());
        for (const std::uint16_t move : roots) {
            // Cleared for each root move so that its line shows its own subtree; sums carries the
            // figures across root moves.
            InitMoveTypeCount();
            position.MakeMove(move);
            // The root move has used one ply. At depth 3 each root line therefore reports a count
            // of depth 2, and these add up to the depth 3 total.
            const std::int64_t nodes = PerftTest(depth - 1);
            std::string line = SquareName(Move::GetFrom(move)) + SquareName(Move::GetTo(move)) +
                               " -- Dept: " + std::to_string(depth - 1) +
                               " -- Nodes: " + std::to_string(nodes);
            if (countMoveTypes) line += CountersText();
            DevLog(line);
            total += nodes;
            const std::int64_t counters[6] = {captures,   ep,     castles,
                                              promations, checks, checkmates};
            for (int i = 0; i < 6; ++i) sums[i] += counters[i];
            position.UnmakeMove(move);
        }
        // Puts the sums back into the members because CountersText reads those, and they would
        // otherwise hold the last root move only.
        captures = sums[0], ep = sums[1], castles = sums[2], promations = sums[3], checks = sums[4],
        checkmates = sums[5];
        results.nodes = total;
        std::string line =
            "Total Reports Dept: " + std::to_string(depth) + " -- Nodes: " + std::to_string(total);
        if (countMoveTypes) line += CountersText();
        DevLog(line);
    }
    DevLog(ElapsedText(start));
}

void Perft::StartQuiescenceTest(int initialDept, int destinationDept, bool divide,
                                bool includeChecks) {
    // The log lines below always include the counters, so each leaf has to be classified. The flag
    // stays set after this job.
    countMoveTypes = true;
    const auto start = SteadyClock::now();
    for (int depth = initialDept; depth <= destinationDept; ++depth) {
        if (!divide) {
            InitMoveTypeCount();
            results.nodes = PerftQuiescenceTest(depth, includeChecks);
            DevLog("Dept: " + std::to_string(depth) +
                   " -- Nodes: " + std::to_string(results.nodes) + CountersText());
            continue;
        }
        std::int64_t total = 0;
        std::int64_t sums[6] = {0, 0, 0, 0, 0, 0};
        const MoveList roots = moveGenerator.GenerateLegalMoves(position, position.ColorToMove());
        for (const std::uint16_t move : roots) {
            InitMoveTypeCount();
            position.MakeMove(move);
            const std::int64_t nodes = PerftQuiescenceTest(depth - 1, includeChecks);
            DevLog(SquareName(Move::GetFrom(move)) + SquareName(Move::GetTo(move)) +
                   " -- Dept: " + std::to_string(depth - 1) +
                   " -- Nodes: " + std::to_string(nodes) + CountersText());
            total += nodes;
            const std::int64_t counters[6] = {captures,   ep,     castles,
                                              promations, checks, checkmates};
            for (int i = 0; i < 6; ++i) sums[i] += counters[i];
            position.UnmakeMove(move);
        }
        // As in StartTest, the members take over the sums before CountersText builds the total
        // line.
        captures = sums[0], ep = sums[1], castles = sums[2], promations = sums[3], checks = sums[4],
        checkmates = sums[5];
        results.nodes = total;
        DevLog("Total Reports Dept: " + std::to_string(depth) +
               " -- Nodes: " + std::to_string(total) + CountersText());
    }
    DevLog(ElapsedText(start));
}

// Compares node counts with those in the reference file. The countMoveTypes flag is left as the
// last job set it, which affects the speed and the counters but not the node counts compared here.
void Perft::StartBulkTest() {
    const auto start = SteadyClock::now();
    results = Results{};
    const auto positions = ReadPositions(TestingFolder() / PERFT_FILE);
    if (!positions) return;
    // Lets the caller tell an unreadable file from one with no positions; both have a total of 0.
    results.fileRead = true;
    const int n = static_cast<int>(positions->size());
    results.total = n;
    for (int i = 0; i < n; ++i) {
        const auto& entry = (*positions)[i];
        const std::string fen = entry.value("fen", "");
        const int depth = entry.value("depth", 0);
        const std::int64_t expected = entry.value("nodes", std::int64_t{-1});
        // Stays -1 when the FEN does not load, a value that no real count can have.
        std::int64_t result = -1;
        if (Load(fen)) result = PerftTest(depth);
        const bool passed = result == expected;
        results.passed += passed;
        DevLog(std::string(passed ? "PASSED" : "FAILED") + " --- FEN: \"" + fen + "\" -- Depth: " +
               std::to_string(depth) + " -- ExpNodes: " + std::to_string(expected) +
               " -- ResNodes: " + std::to_string(result) +
               " -- TestNumber: " + std::to_string(i + 1) + "/" + std::to_string(n));
    }
    DevLog("PASSED: " + std::to_string(results.passed) + "/" + std::to_string(n));
    DevLog(ElapsedText(start));
}

// Tests quiescence generation against full generation, without expected numbers from the file. For
// each position and each depth up to the given one, four walks start from the same position: the
// first pair covers the mode with checks, the second the mode without.
void Perft::StartQuiescenceBulkTest() {
    countMoveTypes = true;
    const auto start = SteadyClock::now();
    results = Results{};
    const auto positions = ReadPositions(TestingFolder() / QPERFT_FILE);
    if (!positions) return;
    results.fileRead = true;
    const int n = static_cast<int>(positions->size());
    for (int i = 0; i < n; ++i) {
        const auto& entry = (*positions)[i];
        const std::string fen = entry.value("fen", "");
        const int depth = entry.value("depth", 0);
        for (int k = 1; k <= depth; ++k) {
            // Totals count depths and not positions, so an entry of depth 4 adds four tests.
            ++results.total;
            const bool loaded = Load(fen);
            // Each walk needs counters starting at zero, and its figures are copied out before the
            // next walk clears them.
            InitMoveTypeCount();
            const std::int64_t f = loaded ? PerftTest(k) : -1;
            const std::int64_t full[6] = {captures, ep, castles, promations, checks, checkmates};

            InitMoveTypeCount();
            const std::int64_t g = loaded ? PerftQuiescenceTest(k, true) : -1;
            const std::int64_t quiet[6] = {captures, ep, castles, promations, checks, checkmates};
            // With checks included, the reduced walk must find the same special moves as the full
            // one, so all six counters have to agree. Its node count may be smaller because plain
            // quiet moves are left out: 20 against 0 passes when the counters are equal.
            const bool withChecks = loaded && std::equal(full, full + 6, quiet) && f >= g;
            results.passedWithChecks += withChecks;
            DevLog(std::string(withChecks ? "PASSED" : "FAILED") +
                   " --- Mode: Checks Included --- FEN: \"" + fen +
                   "\" -- Depth: " + std::to_string(k) +
                   " -- TestPositionNumber: " + std::to_string(i + 1) + "/" + std::to_string(n));

            // Without checks the quiescence leaves are the captures, promotions, en-passant
            // captures and castling moves of full generation (every move when in check).
            InitMoveTypeCount();
            const std::int64_t q = loaded ? PerftQuiescenceTest(k, false) : -1;
            const std::int64_t reduced[6] = {captures, ep, castles, promations, checks, checkmates};
            InitMoveTypeCount();
            const std::int64_t c = loaded ? PerftCapturesTest(k) : -2;
            const std::int64_t filtered[6] = {captures,   ep,     castles,
                                              promations, checks, checkmates};
            // Here both walks should visit the same leaves, so the node counts must be equal too,
            // not just ordered.
            const bool withoutChecks =
                loaded && q == c && std::equal(reduced, reduced + 6, filtered);
            results.passedWithoutChecks += withoutChecks;
            DevLog(std::string(withoutChecks ? "PASSED" : "FAILED") +
                   " --- Mode: Checks Excluded --- FEN: \"" + fen +
                   "\" -- Depth: " + std::to_string(k) +
                   " -- TestPositionNumber: " + std::to_string(i + 1) + "/" + std::to_string(n));
        }
    }
    // Reaches the total only when both modes passed every test. It is not the number of tests that
    // passed in both, since the failures may lie at different depths.
    results.passed = std::min(results.passedWithChecks, results.passedWithoutChecks);
    DevLog("PASSED WITHOUT CHECKS TESTS: " + std::to_string(results.passedWithoutChecks) + "/" +
           std::to_string(results.total));
    DevLog("PASSED WITH CHECKS TESTS: " + std::to_string(results.passedWithChecks) + "/" +
           std::to_string(results.total));
    DevLog(ElapsedText(start));
}

// For each k from 0 to 26 it plays the first k + 1 steps, takes them back and compares the
// position with the state saved before the first move. Longer prefixes add one step at a time, so
// the first failing TEST_ID points to the step that brought the fault in.
bool MakeUnmakeMove::Test() {
    struct Step {
        int from, to, flag;
    };
    using S = Squares;
    // These moves bypass the generator, so every flag must suit its step and the order matters: e4
    // to f3 with flag 5 is en passant only because f2 to f4 came just before. The list covers
    // double pushes, captures, castling by both sides and promotions with and without capture.
    static constexpr Step STEPS[27] = {
        {S::c2, S::c4, 1}, {S::e7, S::e5, 1},  {S::b1, S::c3, 0}, {S::e5, S::e4, 0},
        {S::f2, S::f4, 1}, {S::e4, S::f3, 5},  {S::g1, S::f3, 4}, {S::f8, S::b4, 0},
        {S::e2, S::e3, 0}, {S::g8, S::f6, 0},  {S::f1, S::d3, 0}, {S::b8, S::c6, 0},
        {S::a1, S::b1, 0}, {S::a8, S::b8, 0},  {S::a1, S::a1, 2}, {S::a1, S::a1, 2},
        {S::a2, S::a3, 0}, {S::a7, S::a5, 1},  {S::a3, S::b4, 4}, {S::a5, S::a4, 0},
        {S::b4, S::b5, 0}, {S::a4, S::a3, 0},  {S::b5, S::b6, 0}, {S::a3, S::a2, 0},
        {S::b6, S::c7, 4}, {S::a2, S::a1, 10}, {S::c7, S::d8, 15}};
    // One position serves all rounds without being reset, so whatever a failed round leaves wrong
    // can make later rounds fail too.
    Position position;
    const std::string bitboardText = BitboardUtility::FormatBitboard(position.bitboard);
    const std::string mailboxText =
        SquareCentricUtility::FormateSquareCentric(position.squareCentric);
    const std::uint64_t key = position.zobristKey;
    const std::uint8_t side = position.sideToMove, rights = position.castlingRights;
    const std::uint8_t file = position.enPassantTargetFile, clock = position.halfmoveClock;
    bool all = true;
    // Once a check fails, all stays false, yet the remaining checks still run and are reported.
    const auto verdict = [&all](bool passed) {
        all = all && passed;
        return passed ? "PASSED" : "FAILED";
    };
    for (int k = 0; k < 27; ++k) {
        for (int i = 0; i <= k; ++i)
            position.MakeMove(Move::GenMove(STEPS[i].from, STEPS[i].to, STEPS[i].flag));
        // Undone in reverse, since each UnmakeMove expects the position its own move produced. For
        // k = 2 the order is b1c3, e7e5, c2c4.
        for (int i = k; i >= 0; --i)
            position.UnmakeMove(Move::GenMove(STEPS[i].from, STEPS[i].to, STEPS[i].flag));
        std::string report = "TEST_RESULT TEST_ID:" + std::to_string(k) + ", \n";
        report += std::string("Bitboard test ") +
                  verdict(BitboardUtility::FormatBitboard(position.bitboard) == bitboardText);
        report += std::string(", \nSquare centric test ") +
                  verdict(SquareCentricUtility::FormateSquareCentric(position.squareCentric) ==
                          mailboxText);
        report += std::string(", \nZobrist key test ") + verdict(position.zobristKey == key);
        report += std::string(", \nSide to move test ") + verdict(position.sideToMove == side);
        report +=
            std::string(", \nCastling rights test ") + verdict(position.castlingRights == rights);
        report += std::string(", \nEn-passant target file test ") +
                  verdict(position.enPassantTargetFile == file);
        report +=
            std::string(", \nHalf-move clock test ") + verdict(position.halfmoveClock == clock);
        report += ", ";
        DevLog(report);
    }
    return all;
}

}  // namespace chess
