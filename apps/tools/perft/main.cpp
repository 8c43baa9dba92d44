// perft: counts the leaves of the legal move tree, per root move with --divide, and runs the
// reference files of the self-tests. The exit code is 0 only when every count asked to be checked
// matches.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/AppFolders.h"
#include "rules/DevLog.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "selftest/Perft.h"

namespace {

// Reads the whole command line first, then takes one of two paths. The bulk switches run the
// harness's own tests and return from their results. Otherwise one FEN is loaded into the Perft
// object and counted, as a single tree or one root move at a time. Both generators work on that
// object's position, so each move made on it has to be unmade before the next count. Exit code 2
// means the arguments were unusable, 1 a failed test or count.
constexpr const char* USAGE =
    "usage: perft [--divide] [--verify] [--classify] [--expect NODES] FEN|startpos DEPTH\n"
    "       perft --bulk | --qbulk | --makeunmake\n"
    "options: --verify        also count each root move with the simple reference generator\n"
    "                         and fail on any difference (implies --divide)\n"
    "         --data FOLDER   read-only data folder holding Testing/ (default: the app's)\n";

// Returns the exit code instead of exiting, so main can write "return Fail(...)" at each place
// where an argument is refused.
int Fail(const std::string& message) {
    std::cerr << message << "\n" << USAGE;
    return 2;
}

// Accepts plain digits only: a sign, a space or an empty text gives no value.
std::optional<long long> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        // The size test comes before the multiplication, so value * 10 plus a digit stays near
        // 10^16 at most and cannot overflow a long long.
        if (c < '0' || c > '9' || value > 1000000000000000LL) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The leaf count by the simple make-and-test generator, an independent reference.
long long ReferenceCount(chess::Position& position, chess::PseudoLegalMoveGenerator& generator,
                         int depth) {
    if (depth == 0) return 1;
    const chess::MoveList moves = generator.GenerateLegalMoves(position, true);
    // The last ply is counted from the list without playing it: a position with 20 legal moves
    // adds 20 at once.
    if (depth == 1) return moves.size();
    long long total = 0;
    for (const std::uint16_t move : moves) {
        position.MakeMove(move);
        total += ReferenceCount(position, generator, depth - 1);
        position.UnmakeMove(move);
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    bool divide = false, verify = false, classify = false, bulk = false, qbulk = false,
         makeUnmake = false;
    std::optional<long long> expected;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--divide")
            divide = true;
        else if (arg == "--verify")
            divide = verify = true;
        else if (arg == "--classify")
            classify = true;
        else if (arg == "--bulk")
            bulk = true;
        else if (arg == "--qbulk")
            qbulk = true;
        else if (arg == "--makeunmake")
            makeUnmake = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return 0;
        } else if (arg == "--expect" || arg == "--data") {
            // The value is the next argument whatever it looks like, and the increment below keeps
            // the loop from reading it again as an option.
            if (i + 1 >= argc) return Fail(std::string(arg) + " needs a value");
            const std::string_view value = argv[++i];
            if (arg == "--data") {
                // The folders are copied, changed in one field and set again, so the others keep
                // their values. Tests start only after the loop, so --data may also follow --bulk.
                chess::AppFolders folders = chess::GetAppFolders();
                folders.readOnlyData = value;
                chess::SetAppFolders(folders);
            } else if (!(expected = Number(value))) {
                // The optional is tested for presence, not for its number, so --expect 0 is
                // accepted.
                return Fail("--expect needs a node count");
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return Fail("unknown option " + std::string(arg));
        } else {
            // A single dash does not make an option. A FEN contains spaces and has to be quoted,
            // or its fields arrive as separate arguments and the count of two below fails.
            positional.emplace_back(arg);
        }
    }
    // The harness reports through the developer log; here that is standard output.
    chess::SetDevLogSink([](std::string_view line) { std::cout << line << "\n"; });

    chess::Perft perft;
    if (bulk || qbulk || makeUnmake) {
        bool ok = true;
        if (bulk) {
            perft.BulkTest(true);
            // Requiring fileRead keeps equal counts from passing when the reference file was not
            // read.
            ok = ok && perft.results.fileRead && perft.results.passed == perft.results.total;
        }
        if (qbulk) {
            perft.BulkQuiescenceTest(true);
            ok = ok && perft.results.fileRead &&
                 perft.results.passedWithChecks == perft.results.total &&
                 perft.results.passedWithoutChecks == perft.results.total;
        }
        // Test() stands on the left so that it runs even when an earlier test has already failed.
        if (makeUnmake) ok = chess::MakeUnmakeMove::Test() && ok;
        return ok ? 0 : 1;
    }

    if (positional.size() != 2) return Fail("expected a FEN and a depth");
    const std::string fen =
        positional[0] == "startpos" ? chess::Position::START_FEN : positional[0];
    const auto depth = Number(positional[1]);
    // The lower limit of 1 keeps depth - 1 from going negative in the divide loop.
    if (!depth || *depth < 1 || *depth > 20) return Fail("the depth must be a number from 1 to 20");
    std::string error;
    const auto parsed = chess::FEN::TryParse(fen, &error);
    if (!parsed) return Fail(error);
    perft.position.LoadFEN(*parsed);
    perft.countMoveTypes = classify;
    perft.InitMoveTypeCount();

    const auto start = std::chrono::steady_clock::now();
    long long total = 0;
    bool agrees = true;
    if (divide) {
        const chess::MoveList roots =
            perft.moveGenerator.GenerateLegalMoves(perft.position, perft.position.ColorToMove());
        chess::PseudoLegalMoveGenerator reference;
        if (verify) {
            // The same set of root moves, then the same count below each.
            chess::MoveList expected = reference.GenerateLegalMoves(perft.position, true);
            // Within this block expected is the reference move list and hides the node count of
            // the same name. Both lists are sorted because the generators may yield the same moves
            // in a different order.
            std::vector<std::uint16_t> a(roots.begin(), roots.end()),
                b(expected.begin(), expected.end());
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a != b) {
                std::cout << "root moves differ from the reference generator\n";
                agrees = false;
            }
        }
        for (const std::uint16_t move : roots) {
            perft.position.MakeMove(move);
            const long long nodes = perft.PerftTest(static_cast<int>(*depth) - 1);
            // Without --verify the check is the count itself, so the comparison below cannot fail.
            const long long check =
                verify ? ReferenceCount(perft.position, reference, static_cast<int>(*depth) - 1)
                       : nodes;
            perft.position.UnmakeMove(move);
            std::cout << chess::Move::ToCoordinateText(move) << ": " << nodes;
            if (check != nodes) {
                std::cout << " (reference: " << check << ")";
                agrees = false;
            }
            std::cout << "\n";
            total += nodes;
        }
        std::cout << "\nTotal: " << total << "\n";
        if (verify)
            std::cout << (agrees ? "Every root move agrees with the reference generator\n"
                                 : "MISMATCH\n");
    } else {
        total = perft.PerftTest(static_cast<int>(*depth));
        std::cout << total << "\n";
    }
    if (classify) {
        std::cout << "Captures: " << perft.captures << ", Ep: " << perft.ep
                  << ", Castles: " << perft.castles << ", Promotions: " << perft.promations
                  << ", Checks: " << perft.checks << ", Checkmates: " << perft.checkmates << "\n";
    }
    // The time spans everything since start, including the reference counts of --verify, which
    // lower the printed speed.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Timing goes to the error stream, which leaves the counts on standard output the same from
    // run to run.
    std::fprintf(stderr, "%lld nodes in %.3f s (%.1f M nodes/s)\n", total, seconds,
                 seconds > 0 ? static_cast<double>(total) / seconds / 1e6 : 0.0);
    if (expected && *expected != total) {
        std::cerr << "expected " << *expected << " nodes, counted " << total << "\n";
        return 1;
    }
    return agrees ? 0 : 1;
}
