// Developer tool of the opening book. Commands run in the order given, in one process, so a book
// calculated in memory can be written out by a later command:
//
//   opening-book [--data DIR] [--threads N] COMMAND...
//     selfplay FILE GAMES DEPTH SEED  self-play games into Opening/LichessElite/FILE
//     format FROM TO                  Opening/LichessElite/FROM -> Opening/TO (one game a line)
//     calculate GAMES                 the book from the first GAMES lines of OpeningGames.csv
//     tocsv                           writes the book to Opening/OpeningBook.csv
//     filldb                          the book (calculated, else loaded from the CSV file) into
//                                     Opening/OpeningDB.db
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FillOpeningDb.h"
#include "SelfPlay.h"
#include "opponent/OpeningBook.h"
#include "opponent/OpeningDb.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace {

using chess::OpeningBook;

// Exit code 2 means the command line was not understood; failures while a command runs return 1
// instead, so a calling script can tell the two apart.
int Usage() {
    std::fprintf(stderr,
                 "usage: opening-book [--data DIR] [--threads N] COMMAND...\n"
                 "  selfplay FILE GAMES DEPTH SEED\n"
                 "  format FROM TO\n"
                 "  calculate GAMES\n"
                 "  tocsv\n"
                 "  filldb\n");
    return 2;
}

// The whole text has to be a number: "12x" stops at the x and is refused, as is an empty text.
// Such a refused text can still have changed value (to 12 here), so callers use it only after a
// true result.
bool ParseNumber(std::string_view text, long long& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Set before the options are read, so log lines from here on reach standard output. A
    // string_view need not end in a zero byte, hence the explicit length in the format.
    chess::SetDevLogSink([](std::string_view line) {
        std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
    });
    int threads = 4;
    std::size_t i = 0;
    // Options are recognised only ahead of the first command. Both take a value, so a valid one
    // moves i by two words; a missing value or an unknown name ends in Usage().
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        long long value = 0;
        if (args[i] == "--data" && i + 1 < args.size()) {
            // The current folders are read first and one field is replaced, so the other folders
            // keep their settings.
            chess::AppFolders folders = chess::GetAppFolders();
            folders.readOnlyData = args[i + 1];
            chess::SetAppFolders(folders);
        } else if (args[i] == "--threads" && i + 1 < args.size() &&
                   ParseNumber(args[i + 1], value) && value > 0) {
            threads = static_cast<int>(value);
        } else {
            return Usage();
        }
        i += 2;
    }
    if (i == args.size()) return Usage();
    try {
        while (i < args.size()) {
            const std::string& command = args[i];
            long long a = 0;
            long long b = 0;
            long long c = 0;
            // The size check stands first because the && chain then never reads past the end of
            // args. Depth is limited to 1 to 64, and a game count of 0 is refused, unlike in
            // calculate.
            if (command == "selfplay" && i + 4 < args.size() && ParseNumber(args[i + 2], a) &&
                ParseNumber(args[i + 3], b) && ParseNumber(args[i + 4], c) && a > 0 && b > 0 &&
                b <= 64 && c >= 0) {
                chess::SelfPlayOptions options;
                options.games = static_cast<int>(a);
                options.depth = static_cast<int>(b);
                options.seed = static_cast<std::uint64_t>(c);
                options.threads = threads;
                auto path =
                    chess::GetAppFolders().readOnlyData / "Opening" / "LichessElite" / args[i + 1];
                if (!chess::WriteSelfPlayCollection(path, options)) {
                    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
                    return 1;
                }
                std::printf("%lld games written to %s\n", a, path.string().c_str());
                // The command word and its four arguments. Each branch must advance i by exactly
                // what it used, or the next round would take an argument for a command.
                i += 5;
            } else if (command == "format" && i + 2 < args.size()) {
                OpeningBook::FormatLiChessEliteGames(args[i + 1], args[i + 2]);
                i += 3;
            } else if (command == "calculate" && i + 1 < args.size() &&
                       ParseNumber(args[i + 1], a) && a >= 0 && a <= 2147483647) {
                // The range check above makes this narrowing lossless; 2147483647 is the largest
                // 32-bit value.
                OpeningBook::CalculateBook(static_cast<std::int32_t>(a));
                i += 2;
            } else if (command == "tocsv") {
                OpeningBook::BookToCSV();
                i += 1;
            } else if (command == "filldb") {
                // An empty optional is the failure; a count of 0 still counts as success and is
                // printed.
                std::optional<std::size_t> written = chess::FillOpeningDb();
                if (!written) return 1;
                std::printf("%zu records written to %s\n", *written,
                            chess::OpeningDb::DatabasePath().string().c_str());
                i += 1;
            } else {
                // Commands are checked only when their turn comes, so the ones before a misspelt
                // command have already run and their files stay written.
                return Usage();
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "opening-book: %s\n", error.what());
        return 1;
    }
    chess::SetDevLogSink({});
    return 0;
}
