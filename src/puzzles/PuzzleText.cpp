/*
 * Builds the strings the puzzle screen shows, with icons, colours and sizes given as markup inside
 * the text. Each function works from its arguments alone and keeps no state. The messages pair a
 * headline with a second line, while the titles are a single string whose lines are split by
 * newlines.
 */
#include "puzzles/PuzzleText.h"

namespace chess {

PuzzleText TurnMessage(bool playerWhite, bool whiteToMove) {
    // The task names the player's colour in both outcomes, also while the opponent is to move.
    const std::string quest =
        playerWhite ? "Find the best move for white" : "Find the best move for black";
    if (playerWhite == whiteToMove) {
        return {playerWhite ? "<sprite=2> Your turn" : "<sprite=3> Your turn", quest};
    }
    return {whiteToMove ? "<sprite=3> White to move" : "<sprite=3> Black to move", quest};
}

PuzzleText WrongMoveMessage() { return {"<sprite=0> That's not the move!", "Try something else."}; }

PuzzleText SolvedMessage() {
    return {"<sprite=1>Puzzle complete!", "You have received <color=yellow>10    <sprite=4>"};
}

PuzzleText PlayedOutMessage() {
    return {"<sprite=1>Puzzle complete!", "This line ends on the reply: no gems this time."};
}

PuzzleText RaceSolvedMessage() { return {"<sprite=1>Solved!", "The next one is coming."}; }

PuzzleText RaceOverMessage(int score, int best, bool newBest) {
    return {"Time is up!", "Score " + std::to_string(score) +
                               (newBest ? " • a new best" : " • best " + std::to_string(best))};
}

std::string RaceTitle(int score, const std::string& clock) {
    return "Puzzle race\n<color=#858585><size=80%>Score " + std::to_string(score) + " • " + clock;
}

PuzzleText RatedEndMessage(const std::string& ratingChange) {
    return {"<sprite=1>Puzzle complete!", "Your rating " + ratingChange};
}

std::string PuzzleTitle(int rating, const std::vector<std::string>& motifs) {
    std::string title = "Puzzles\n<color=#858585><size=80%>Rating • " + std::to_string(rating);
    if (motifs.empty()) return title;
    // The first motif is shown whatever its length; the limit is tested from the second on.
    std::string line = motifs.front();
    size_t shown = 1;
    for (; shown < motifs.size(); ++shown) {
        // Room for the count is kept only while more names follow. With 28 characters on the line,
        // a three-letter name makes 33: it fits as the last one, but with others behind it 36 is
        // over 35, and it is counted instead.
        const size_t countRoom = shown + 1 < motifs.size() ? 3 : 0;  // " +N"
        if (line.size() + 2 + motifs[shown].size() + countRoom > MOTIF_LINE_CHARACTERS) break;
        line += ", " + motifs[shown];
    }
    if (shown < motifs.size()) line += " +" + std::to_string(motifs.size() - shown);
    return title + "\n<size=80%>" + line;
}

}  // namespace chess
