// The parts of the opening book that need the rules: drawing a book move and building the book
// from a games file.
#include <fstream>
#include <limits>
#include <mutex>
#include <random>
#include <string_view>

#include "opponent/OpeningBook.h"
#include "opponent/OpeningBookText.h"
#include "rules/DevLog.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {

namespace {

std::int32_t UniformBelow(std::int32_t total) {
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    return std::uniform_int_distribution<std::int32_t>(0, total - 1)(generator);
}

}  // namespace

std::uint16_t OpeningBook::GetMove(Position& position) const {
    return GetMove(position, UniformBelow);
}

std::uint16_t OpeningBook::GetMove(Position& position,
                                   const std::function<std::int32_t(std::int32_t)>& random) const {
    if (!hasLoaded.load(std::memory_order_acquire)) return 0;
    auto found = book.find(position.zobristKey);
    if (found == book.end()) return 0;
    const std::vector<Entry>& entries = found->second;
    // Five extra parts of weight: sometimes the book gives no move even for a known position.
    std::int32_t total = 5;
    for (const Entry& entry : entries) total += entry.count;
    const std::int32_t r = random(total);
    std::int32_t running = 0;
    std::uint16_t chosen = 0;
    for (const Entry& entry : entries) {
        running += entry.count;
        if (running > r) {
            chosen = entry.move;
            break;
        }
    }
    if (chosen == 0) return 0;
    // A key collision must never hand out an illegal move.
    MoveGenerator generator;
    MoveList legal =
        generator.GenerateLegalMoves(position, position.ColorToMove(), true, true, true);
    return legal.Contains(chosen) ? chosen : 0;
}

bool OpeningBook::CalculateBook(std::int32_t gameLimit) {
    const std::filesystem::path path = openingGamesDirectory();
    std::ifstream in;
    if (!OpenForReading(path, in)) {
        DevLog("The games file could not be read: " + path.string());
        return false;
    }
    std::int32_t games = 0;
    std::int64_t lineNumber = 0;
    MoveGenerator generator;
    ForEachLine(in, [&](std::string_view line) {
        if (games >= gameLimit) return false;
        ++lineNumber;
        ++games;
        std::vector<std::string_view> tokens = SplitAtSingleSpaces(line);
        Position position;
        // The first 20 moves at most, never the last token (the result).
        const std::size_t last = tokens.empty() ? 0 : tokens.size() - 1;
        for (std::size_t i = 0; i < last && i < 20; ++i) {
            std::optional<std::uint16_t> move = Move::TryConvertPGNToUshort(tokens[i], position);
            MoveList legal =
                generator.GenerateLegalMoves(position, position.ColorToMove(), true, true, true);
            if (!move || *move == 0 || !legal.Contains(*move)) {
                // A bad token would corrupt the position if played: the rest of the game is
                // left out.
                DevLog("Games file line " + std::to_string(lineNumber) + ": \"" +
                       std::string(tokens[i]) + "\" is not a legal move; the rest is skipped");
                break;
            }
            std::vector<Entry>& entries = book[position.zobristKey];
            bool listed = false;
            for (Entry& entry : entries) {
                if (entry.move == *move) {
                    if (entry.count < std::numeric_limits<std::uint16_t>::max()) ++entry.count;
                    listed = true;
                    break;
                }
            }
            if (!listed) entries.emplace_back(position.zobristKey, *move);
            position.MakeMove(*move);
        }
        return true;
    });
    if (in.bad()) {
        DevLog("The games file could not be read: " + path.string());
        return false;
    }
    DevLog("Finished claculatig opening book, total games converted: " + std::to_string(games));
    return true;
}

}  // namespace chess
