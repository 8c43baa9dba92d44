/*
 * Reads the leading options, then carries out the commands from left to right. Each branch checks
 * its own arguments, does its work and moves the index past the words it used. One book and one
 * store serve the whole run, which is how a later command sees what an earlier one calculated. A
 * command's arguments are checked only when its turn comes, so a usage error can follow commands
 * that have already done their work.
 */
#include "ToolCommands.h"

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

namespace chess {
namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: opening-book [--data DIR] [--threads N] COMMAND...\n"
                 "  selfplay FILE GAMES DEPTH SEED\n"
                 "  format FROM TO\n"
                 "  calculate GAMES\n"
                 "  tocsv\n"
                 "  filldb\n");
    // Returned as the exit code, so a caller can print the help and leave in one statement.
    return 2;
}

// The number must fill the whole text: "12" passes, while "12x", an empty text or a value too
// large for long long fails. Use value only after a true result.
bool ParseNumber(std::string_view text, long long& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int RunOpeningBookTool(const std::vector<std::string>& args) {
    int threads = 4;
    std::size_t i = 0;
    // rfind with position 0 looks only at the start of the word, so this is a prefix test.
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        long long value = 0;
        if (args[i] == "--data" && i + 1 < args.size()) {
            // Starts from the current folders so that only the data folder changes. Options come
            // before the commands, which look the folder up when they run.
            AppFolders folders = GetAppFolders();
            folders.readOnlyData = args[i + 1];
            SetAppFolders(folders);
        } else if (args[i] == "--threads" && i + 1 < args.size() &&
                   ParseNumber(args[i + 1], value) && value > 0) {
            threads = static_cast<int>(value);
        } else {
            return Usage();
        }
        // Both options take a value, so each uses two words.
        i += 2;
    }
    if (i == args.size()) return Usage();
    // What the commands of one run share: a book calculated by one is written by the next.
    OpeningBook book;
    OpeningDbStore store;
    try {
        while (i < args.size()) {
            const std::string& command = args[i];
            long long a = 0;
            long long b = 0;
            long long c = 0;
            // The count test stands first, so the indexing after it stays in range: with i = 0,
            // five words are needed. The limit of 64 also keeps the depth within the 8 bits it is
            // later cast to.
            if (command == "selfplay" && i + 4 < args.size() && ParseNumber(args[i + 2], a) &&
                ParseNumber(args[i + 3], b) && ParseNumber(args[i + 4], c) && a > 0 && b > 0 &&
                b <= 64 && c >= 0) {
                SelfPlayOptions options;
                options.games = static_cast<int>(a);
                options.depth = static_cast<int>(b);
                options.seed = static_cast<std::uint64_t>(c);
                options.threads = threads;
                auto path = GetAppFolders().readOnlyData / "Opening" / "LichessElite" / args[i + 1];
                if (!WriteSelfPlayCollection(path, options)) {
                    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
                    return 1;
                }
                std::printf("%lld games written to %s\n", a, path.string().c_str());
                i += 5;
            } else if (command == "format" && i + 2 < args.size()) {
                if (!book.FormatLiChessEliteGames(args[i + 1], args[i + 2])) return 1;
                i += 3;
            } else if (command == "calculate" && i + 1 < args.size() &&
                       ParseNumber(args[i + 1], a) && a >= 0 && a <= 2147483647) {
                // A failed read stops here, before a later tocsv could replace the book.
                if (!book.CalculateBook(static_cast<std::int32_t>(a))) return 1;
                i += 2;
            } else if (command == "tocsv") {
                // Unlike filldb, this command does not load a book itself; with none in memory it
                // ends the run before anything is written.
                if (book.book.empty()) {
                    std::fprintf(stderr, "opening-book: the book is empty, %s is left as it is\n",
                                 book.openingBookDirectory().string().c_str());
                    return 1;
                }
                if (!book.BookToCSV()) return 1;
                i += 1;
            } else if (command == "filldb") {
                std::optional<std::size_t> written = FillOpeningDb(book, store);
                // No value means there was no book to write; a store that cannot be written throws
                // instead and ends in the handler below.
                if (!written) return 1;
                std::printf("%zu records written to %s\n", *written,
                            OpeningDb::DatabasePath().string().c_str());
                i += 1;
            } else {
                return Usage();
            }
        }
    } catch (const std::exception& error) {
        // An exception from a command ends the run with the same code as a reported failure; the
        // commands after it are not run.
        std::fprintf(stderr, "opening-book: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace chess
