/*
 * Reads a list of chess openings and checks it by replay. ReadOpenings puts the words of each line
 * on a fresh board, and FindMove matches each word against the legal moves of the side to move.
 * The first bad line ends the whole read with an error. The result holds the lines as they were
 * written, not the parsed moves.
 */
#include "Openings.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "rules/GameOutcome.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"

namespace match {
namespace {

// Brings the spellings of a move to one form: "E7E8=Q" and "e7e8q" both become "e7e8q". The cast
// matters because tolower is undefined for negative char values.
std::string LowerMove(std::string m) {
    for (char& c : m) c = char(std::tolower(static_cast<unsigned char>(c)));
    m.erase(std::remove(m.begin(), m.end(), '='), m.end());
    return m;
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::uint16_t FindMove(const chess::Position& pos, const std::string& text) {
    chess::MoveGenerator gen;
    const std::string want = LowerMove(text);
    // Only generated moves can match, so a well-formed but illegal move gives 0 just as garbage
    // does.
    for (std::uint16_t m : gen.GenerateLegalMoves(pos, pos.ColorToMove()))
        if (chess::Move::ToCoordinateText(m) == want) return m;
    return 0;
}

std::optional<std::vector<std::string>> ReadOpenings(std::istream& in, const std::string& fileName,
                                                     std::string& error) {
    std::vector<std::string> openings;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> words = SplitWords(line);
        // The empty test must come first, as words[0][0] needs a word. Leading blanks are already
        // gone, so an indented "#" also starts a comment.
        if (words.empty() || words[0][0] == '#') continue;
        // A game would otherwise start from wherever the bad move left off.
        chess::Position pos;
        const std::string where = fileName + " line " + std::to_string(number) + ": ";
        for (const std::string& word : words) {
            const std::uint16_t m = FindMove(pos, word);
            if (!m) {
                error = where + "\"" + word + "\" is not a legal move there";
                return std::nullopt;
            }
            pos.MakeMove(m);
            // A game that is over before the engines move would be scored without a move.
            if (const chess::GameOutcome end = chess::JudgeOutcome(pos); end.IsOver()) {
                error = where + "the opening ends the game (" + std::string(end.ReasonText()) +
                        ") at \"" + word + "\"";
                return std::nullopt;
            }
        }
        openings.push_back(line);
    }
    // getline ends the loop at the end of the file and on a read error alike; without this test a
    // half-read file would pass as complete.
    if (in.bad()) {
        error = "cannot read " + fileName;
        return std::nullopt;
    }
    return openings;
}

}  // namespace match
