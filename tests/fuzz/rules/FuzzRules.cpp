// Fuzzes the FEN reader, the notation reader and make/unmake of generated moves.
// Input: a FEN line, a line of move texts for the notation reader, then bytes that pick moves.
// Any broken invariant aborts, so libFuzzer reports it like a crash.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rules/AppFolders.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"
#include "rules/ZobristHashing.h"
#include "selftest/PseudoLegalMoveGenerator.h"

namespace {

using namespace chess;

// Plays a game out of the input and checks the rules code against itself and against a second move
// generator. The entry point cuts the input at its first two line breaks, gives up when the FEN is
// refused, and then plays at most 64 half-moves, one per choice byte. A chosen move is made, taken
// back, compared with a copy from before and made again, so undo is tested while the game goes on.
// CheckStores holds the piece sets against the mailbox after loading and after each first make.
void Require(bool condition, const char* what, const Position& position) {
    if (condition) return;
    std::fprintf(stderr, "broken invariant: %s in %s\n", what, position.GetFEN().c_str());
    std::abort();
}

// Each colour owns seven sets: kinds 0 to 5, with the king at 5, and the union of them at 6. So
// sets[12] is the second colour's king and sets[13] all its pieces.
void CheckStores(const Position& p) {
    const auto& sets = p.bitboard.pieces;
    for (int color = 0; color < 2; ++color) {
        std::uint64_t all = 0;
        for (int kind = 0; kind < 6; ++kind) {
            // Tested before the set is merged, because the finished union no longer shows that two
            // kinds shared a square.
            Require((all & sets[color * 7 + kind]) == 0, "square in two sets", p);
            all |= sets[color * 7 + kind];
        }
        Require(all == sets[color * 7 + 6], "all-pieces set", p);
        Require(__builtin_popcountll(sets[color * 7 + 5]) == 1, "one king per side", p);
    }
    Require((sets[6] & sets[13]) == 0, "square of both colours", p);
    for (int s = 0; s < 64; ++s) {
        // The mailbox marks an empty square with colour 2 and kind 6, which stay in place when no
        // set holds the square.
        int color = 2, kind = 6;
        for (int i = 0; i < 14; ++i) {
            // Skips the two unions. Set 9, for example, gives colour 1 and kind 2.
            if (i % 7 != 6 && ((sets[i] >> s) & 1)) color = i / 7, kind = i % 7;
        }
        Require(p.squareCentric.colors[s] == color && p.squareCentric.pieces[s] == kind,
                "mailbox agrees", p);
    }
}

// The generators may list moves in different orders. Sorting keeps duplicates, so a move generated
// twice still counts as a difference.
std::vector<std::uint16_t> Sorted(const MoveList& list) {
    std::vector<std::uint16_t> moves(list.begin(), list.end());
    std::sort(moves.begin(), moves.end());
    return moves;
}

// The process id in the name keeps fuzzers running side by side out of each other's folder.
struct Folders {
    Folders()
        : folder(std::filesystem::temp_directory_path() /
                 ("chess-fuzz-rules-" + std::to_string(getpid()))) {
        SetAppFolders(AppFolders{folder, CHESS_DATA_DIR, folder / "cache"});
        ZobristHashing::Initialize();
    }
    ~Folders() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built at the first input and kept until the process exits, so the set-up is not repeated per
    // input.
    static const Folders folders;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t firstBreak = input.find('\n');
    // Without a line break the position is npos and the whole input is the FEN; no choices remain
    // and no move is played.
    const std::string_view fenText = input.substr(0, firstBreak);
    std::string_view texts, choices;
    if (firstBreak != std::string_view::npos) {
        const std::string_view rest = input.substr(firstBreak + 1);
        const std::size_t secondBreak = rest.find('\n');
        texts = rest.substr(0, secondBreak);
        if (secondBreak != std::string_view::npos) choices = rest.substr(secondBreak + 1);
    }

    const auto fen = FEN::TryParse(fenText);
    if (!fen) return 0;
    Position position;
    position.LoadFEN(*fen);
    CheckStores(position);
    Require(position.zobristKey == ZobristHashing::GetZobristKey(position), "key of the set-up",
            position);
    // What GetFEN writes reads back to the same position.
    const auto again = FEN::TryParse(position.GetFEN());
    Require(again.has_value(), "written FEN reads back", position);
    Position reread;
    reread.LoadFEN(*again);
    Require(reread.GetFEN() == position.GetFEN() && reread.zobristKey == position.zobristKey,
            "FEN round trip", position);

    MoveGenerator generator;
    PseudoLegalMoveGenerator reference;
    for (std::size_t ply = 0; ply < std::min<std::size_t>(choices.size(), 64); ++ply) {
        const PlayerColor color = position.ColorToMove();
        const MoveList moves = generator.GenerateLegalMoves(position, color);
        Require(Sorted(moves) == Sorted(reference.GenerateLegalMoves(position, true)),
                "generators agree", position);
        // The flag that changes with the ply lets both of its settings occur in one game. Only
        // surplus moves are caught here, not missing ones.
        const MoveList quiet =
            generator.GenerateLegalMoves(position, color, false, ply % 2 == 0, true);
        for (const std::uint16_t move : quiet)
            Require(moves.Contains(move), "quiescence move is legal", position);

        // The notation reader must survive any text; what it returns for text of its own kind
        // must be the move written.
        std::size_t start = 0;
        while (start < texts.size()) {
            std::size_t end = texts.find(' ', start);
            if (end == std::string_view::npos) end = texts.size();
            (void)Move::TryConvertPGNToUshort(texts.substr(start, end - start), position);
            // Steps over the space. Two spaces in a row hand the reader an empty text, which it
            // must survive too.
            start = end + 1;
        }
        // Mate or stalemate ends the game, and the modulo below needs a count above zero.
        if (moves.empty()) break;
        // The cast keeps bytes above 127 from becoming negative indexes: byte 200 with 30 moves
        // picks number 20.
        const std::uint16_t move = moves[static_cast<std::uint8_t>(choices[ply]) % moves.size()];
        const Position before = position;
        const std::string text = Move::ConvertUshortToPNG(move, position);
        const int flag = Move::GetFlag(move);
        // Moves with other flags are not read back from their display text.
        if (flag == Move::quietMove || flag == Move::doublePawnPush || flag == Move::capture) {
            Require(Move::ConvertPGNToUshort(text, position) == move, "display text reads back",
                    position);
        }
        position.MakeMove(move);
        CheckStores(position);
        position.UnmakeMove(move);
        Require(position.bitboard.pieces == before.bitboard.pieces &&
                    position.zobristKey == before.zobristKey &&
                    position.castlingRights == before.castlingRights &&
                    position.enPassantTargetFile == before.enPassantTargetFile &&
                    position.halfmoveClock == before.halfmoveClock &&
                    position.moves == before.moves &&
                    position.boardStateHistory == before.boardStateHistory,
                "unmake restores", position);
        position.MakeMove(move);
    }
    return 0;
}
