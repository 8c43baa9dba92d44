/*
 * Turns a downloaded or stored batch text into puzzles and checks separately that a puzzle's line
 * can be played. ReadPuzzleBatch looks only at the JSON's shape and rejects the whole batch at the
 * first bad entry. LinePlaysLegally replays one puzzle's moves on a real position, so a batch that
 * reads well may still hold puzzles that do not play.
 */
#include "puzzles/PuzzleBatch.h"

#include <nlohmann/json.hpp>

#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {

namespace {

// The required members are checked for type before they are read, because get would throw on a
// mismatch. A rating written as 1500.0 is refused, since JSON parsing makes it a floating-point
// number.
std::optional<Puzzle> ReadEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto fen = entry.find("fen");
    const auto moves = entry.find("moves");
    const auto rating = entry.find("rating");
    if (fen == entry.end() || !fen->is_string()) return std::nullopt;
    if (moves == entry.end() || !moves->is_array() || moves->size() < 2) return std::nullopt;
    if (rating == entry.end() || !rating->is_number_integer()) return std::nullopt;
    Puzzle puzzle;
    puzzle.fen = fen->get<std::string>();
    for (const auto& move : *moves) {
        if (!move.is_string()) return std::nullopt;
        puzzle.moves.push_back(move.get<std::string>());
    }
    puzzle.rating = rating->get<int>();
    // The optional members never reject an entry: one that is absent or of another type leaves the
    // default in place, and theme items that are not strings are passed over.
    if (const auto id = entry.find("puzzleid"); id != entry.end() && id->is_string())
        puzzle.id = id->get<std::string>();
    if (const auto rd = entry.find("ratingdeviation"); rd != entry.end() && rd->is_number_integer())
        puzzle.ratingDeviation = rd->get<int>();
    if (const auto themes = entry.find("themes"); themes != entry.end() && themes->is_array()) {
        for (const auto& theme : *themes)
            if (theme.is_string()) puzzle.themes.push_back(theme.get<std::string>());
    }
    return puzzle;
}

}  // namespace

std::optional<std::vector<Puzzle>> ReadPuzzleBatch(std::string_view body, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<std::vector<Puzzle>> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before anything else.
    const nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object()) return fail("not a JSON object");
    const auto list = root.find("puzzles");
    if (list == root.end() || !list->is_array()) return fail("no \"puzzles\" array");
    if (list->empty()) return fail("an empty \"puzzles\" array");
    std::vector<Puzzle> puzzles;
    puzzles.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        auto puzzle = ReadEntry((*list)[i]);
        if (!puzzle) {
            return fail("puzzle " + std::to_string(i) +
                        " lacks a text \"fen\", two \"moves\" or an integer \"rating\"");
        }
        puzzles.push_back(std::move(*puzzle));
    }
    return puzzles;
}

bool LinePlaysLegally(const Puzzle& puzzle, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (puzzle.moves.size() < 2) return fail("fewer than two moves");
    std::string error;
    const auto fen = FEN::TryParse(puzzle.fen, &error);
    if (!fen) return fail("the FEN does not read: " + error);
    Position position;
    position.LoadFEN(*fen);
    MoveGenerator generator;
    for (const std::string& text : puzzle.moves) {
        // Zero marks that no legal move had this text.
        std::uint16_t found = 0;
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
            // The service writes promotions with their piece letter, plain moves without.
            if (Move::ToCoordinateText(move) == text) found = move;
        }
        if (found == 0) return fail("the move " + text + " is not legal there");
        // Each move is made before the next is looked up, so every text is matched against the
        // legal moves of the position it is played in, for the side then to move.
        position.MakeMove(found);
    }
    return true;
}

}  // namespace chess
