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
//
// Every failure exits non-zero, and a failed read never replaces a file written before.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ToolCommands.h"
#include "rules/DevLog.h"

int main(int argc, char** argv) {
    chess::SetDevLogSink([](std::string_view line) {
        std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
    });
    const int code = chess::RunOpeningBookTool(std::vector<std::string>(argv + 1, argv + argc));
    chess::SetDevLogSink({});
    return code;
}
