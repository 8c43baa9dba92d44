#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace chess {

// The texts of the puzzle screen. <sprite=N> are the puzzle icons (PuzzleIcons.h).
struct PuzzleText {
    std::string turn;
    std::string quest;
};

// Whose turn it is, and the task, from the player's colour and the side to move.
PuzzleText TurnMessage(bool playerWhite, bool whiteToMove);
PuzzleText WrongMoveMessage();
PuzzleText SolvedMessage();
// A line that ends on the opponent's reply: played through, but it pays nothing.
PuzzleText PlayedOutMessage();
// A race puzzle solved: the next one follows.
PuzzleText RaceSolvedMessage();
// The race is over: the score, and the best one.
PuzzleText RaceOverMessage(int score, int best, bool newBest);
// The race's title: the score and the time left ("2:41").
std::string RaceTitle(int score, const std::string& clock);
// A rated puzzle ended: the player's rating with its change ("1523 +12").
PuzzleText RatedEndMessage(const std::string& ratingChange);
// "Puzzles" with the rating on a grey, smaller second line, and the motifs on a third, smaller
// still, once the puzzle has ended. The motif line holds as many names as fit between the top
// bar's buttons; the rest are counted ("Fork, Pin +2").
std::string PuzzleTitle(int rating, const std::vector<std::string>& motifs = {});
inline constexpr size_t MOTIF_LINE_CHARACTERS = 35;

}  // namespace chess
