// Fuzzes the PGN reader with any text. A game it accepts must be written out again and read back
// to the same moves and result, and every move's standard notation must read back to the move.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "rules/Move.h"
#include "rules/Pgn.h"
#include "rules/Position.h"

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace chess;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PgnReadResult read = ReadPgn(text);
    Require(read.game.has_value() != !read.error.empty(), "either a game or an error");
    if (!read.game) return 0;
    Require(read.game->comments.size() == read.game->moves.size(), "one comment per move");
    Position position;
    for (const std::uint16_t move : read.game->moves) {
        const std::string san = Move::ConvertUshortToSAN(move, position);
        Require(Move::ConvertPGNToUshort(san, position) == move, "notation reads back");
        position.MakeMove(move);
    }
    const PgnReadResult again = ReadPgn(WritePgn(*read.game));
    Require(again.game.has_value(), "the written game reads back");
    Require(again.game->moves == read.game->moves, "same moves");
    Require(again.game->result == read.game->result, "same result");
    return 0;
}
