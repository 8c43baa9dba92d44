#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chess {

// A game in portable game notation: its tag pairs in order, its main line from the initial
// position, one comment per move (empty: none) and the result ("1-0", "0-1", "1/2-1/2", "*").
struct PgnGame {
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<std::uint16_t> moves;
    std::vector<std::string> comments;
    std::string result = "*";

    // The value of a tag, or nothing.
    std::optional<std::string> Tag(std::string_view name) const;
};

// The export form: tag pairs, a blank line, standard algebraic notation with move numbers and
// check and mate marks, comments in braces, the result; lines of at most 79 characters. The
// moves must be legal from the initial position.
std::string WritePgn(const PgnGame& game);

// Reads the first game of a PGN text. Variations, numeric annotation glyphs and move suffixes
// (!, ?, !?) are skipped; only the main line is kept, with the comments after its moves. Refused,
// naming the first bad token: a game that starts from a set-up position (games are replayed
// from the initial position), a move that is not legal or could be more than one, a move after
// the rules ended the game (mate, stalemate, repetition, fifty moves, too little material). So no
// game read is longer than the fifty-move rule allows any game to be: 5,949 moves.
struct PgnReadResult {
    std::optional<PgnGame> game;
    std::string error;  // a sentence for the player naming the first bad token; empty on success
};
PgnReadResult ReadPgn(std::string_view text);

// Text from a game record made fit to show the player: control characters as spaces, "<" as a
// look-alike so that no part of it reads as the text renderer's markup, and at most `limit`
// characters (cut between characters, with "..." after).
std::string PgnTextToShow(std::string_view text, std::size_t limit);

// "[%clk 0:09:58]" for a remaining time in milliseconds (whole seconds, rounded down).
std::string PgnClockComment(std::int64_t remainingMs);
// The time left in milliseconds of a comment's "[%clk h:mm:ss]" (fractions of a second
// dropped), or nothing.
std::optional<std::int64_t> ReadPgnClock(std::string_view comment);
// "[%eval 0.35]" for centipawns from White's view, "[%eval #-3]" for a mate in moves
// (negative: Black mates).
std::string PgnEvalComment(std::int32_t centipawns);
std::string PgnMateComment(std::int32_t mateInMoves);

}  // namespace chess
