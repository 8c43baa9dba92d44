#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chess {

// One puzzle of a batch: the position before the opponent's first move, the line as coordinate
// move texts (the opponent's move first, then the player's and the replies in turn), the rating.
struct Puzzle {
    std::string fen;
    std::vector<std::string> moves;
    int rating = 0;
    // Optional members: the service's id, the rating's deviation (0 when not given) and the
    // themes (motifs such as "fork", "pin", "mate").
    std::string id = {};
    int ratingDeviation = 0;
    std::vector<std::string> themes = {};
};

// Reads a batch body ({"puzzles": [...]}). A batch is usable only when it has at least one puzzle
// and every entry has a string "fen", at least two string "moves" and an integer "rating":
// anything else gives nothing, with the reason in error (our own words, never the text).
std::optional<std::vector<Puzzle>> ReadPuzzleBatch(std::string_view body,
                                                   std::string* error = nullptr);

// Whether the line plays legally from the FEN (why not, when it does not).
bool LinePlaysLegally(const Puzzle& puzzle, std::string* why = nullptr);

}  // namespace chess
