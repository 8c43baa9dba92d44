/*
 * Turns the text of a UCI position command into a played-out Position. The start is set up first,
 * from a FEN or as a default Position, then each coordinate move is looked up among the legal
 * moves of the position reached so far and played before the next one is read. The work is done on
 * a local Position that replaces the caller's at the end, so a refused start changes nothing
 * there.
 */
#include "rules/UciPosition.h"

#include <optional>
#include <sstream>
#include <vector>

#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"

namespace chess {

std::uint16_t FindCoordinateMove(const Position& position, std::string_view text) {
    MoveGenerator generator;
    for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
        // The match is exact, so e7e8 does not find a promotion written e7e8q.
        if (Move::ToCoordinateText(move) == text) return move;
    }
    return 0;
}

std::string PrintableUciText(std::string_view text, std::size_t limit) {
    std::string printable;
    for (const char c : text) {
        // Tested before appending, so at the default limit 60 characters pass uncut and 61 become
        // the first 60 plus the dots.
        if (printable.size() >= limit) {
            printable += "...";
            break;
        }
        printable += (c >= 32 && c < 127) ? c : '?';
    }
    return printable;
}

bool ReadUciPosition(std::string_view arguments, Position& position, std::string& error) {
    std::istringstream in{std::string(arguments)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    error.clear();
    Position read;
    std::size_t next = 0;
    if (!words.empty() && words[0] == "fen") {
        std::string fen;
        for (next = 1; next < words.size() && words[next] != "moves"; ++next) {
            if (!fen.empty()) fen += ' ';
            fen += words[next];
        }
        std::string reason;
        std::optional<FEN> parsed = FEN::TryParse(fen, &reason);
        if (!parsed) {
            error = "invalid fen: " + reason;
            return false;
        }
        read.LoadFEN(*parsed);
    } else if (!words.empty() && words[0] == "startpos") {
        next = 1;
    } else {
        error = "position needs startpos or fen";
        return false;
    }
    if (next < words.size() && words[next] == "moves") {
        for (++next; next < words.size(); ++next) {
            const std::uint16_t move = FindCoordinateMove(read, words[next]);
            // Later moves assume this one was played, so reading stops, but the moves before it
            // stay in effect.
            if (move == 0) {
                error = "illegal move " + PrintableUciText(words[next]) +
                        "; the moves after it are ignored";
                break;
            }
            read.MakeMove(move);
        }
    }
    position = std::move(read);
    return true;
}

}  // namespace chess
