/*
 * Fills the tables of Zobrist numbers and computes a position's key from scratch. GetZobristKey
 * first calls Initialize, which reads the cached numbers or, when the file is refused, rewrites it
 * and draws the same sequence in memory. The numbers are then dealt to the tables in a fixed
 * order, so both the seed and that order decide what every key is.
 */
#include "rules/ZobristHashing.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "rules/AppFolders.h"
#include "rules/DevLog.h"
#include "rules/Position.h"

namespace chess {
namespace {

// Uses its own generator, started from the same seed as WriteRandomNumbers, so the result equals
// what that method writes and does not depend on whether the file could be written.
std::vector<std::uint64_t> DrawNumbers() {
    PRNG generator(ZobristHashing::seed);
    std::vector<std::uint64_t> numbers;
    numbers.reserve(ZobristHashing::NUMBER_COUNT);
    for (int i = 0; i < ZobristHashing::NUMBER_COUNT; ++i) numbers.push_back(generator.NextUlong());
    return numbers;
}

}  // namespace

std::filesystem::path ZobristHashing::RandomNumberFilePath() {
    return GetAppFolders().privateData / randomNumberFileName;
}

std::uint64_t ZobristHashing::RandomUnsigned64BitNumber() { return prng.NextUlong(); }

bool ZobristHashing::WriteRandomNumbers() {
    const std::filesystem::path path = RandomNumberFilePath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The generator is shared and advances with each draw; without this reset a second write in
    // the same process would store different numbers.
    prng.state = seed;
    std::string text;
    for (int i = 0; i < NUMBER_COUNT; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(RandomUnsigned64BitNumber());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so a late write error is seen in the stream state
    // returned below. A failed open, for example after a failed folder creation, shows there too.
    out.close();
    return static_cast<bool>(out);
}

std::optional<std::deque<std::uint64_t>> ZobristHashing::ReadRandomNumbers() {
    const std::filesystem::path path = RandomNumberFilePath();
    const auto refuse = [&](const std::string& why) {
        DevLog("RandomNumbers.txt at " + path.string() + " refused: " + why);
        return std::nullopt;
    };
    std::error_code error;
    // A failed write needs no check here because the open below then fails and is reported.
    if (!std::filesystem::exists(path, error)) WriteRandomNumbers();
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("it cannot be opened");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::deque<std::uint64_t> numbers;
    std::size_t start = 0;
    // The bound includes text.size(), so an empty file or a trailing comma yields an empty last
    // piece and is refused.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        const std::string which = "piece " + std::to_string(numbers.size() + 1);
        // Checked before std::stoull, which would otherwise accept leading blanks, a sign or
        // trailing text; -1 would wrap to a huge value.
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos)
            return refuse(which + " is not a number");
        try {
            numbers.push_back(std::stoull(piece));
        } catch (const std::out_of_range&) {
            return refuse(which + " is beyond 64 bits");
        }
        start = comma + 1;
    }
    if (numbers.size() != static_cast<std::size_t>(NUMBER_COUNT))
        return refuse("it holds " + std::to_string(numbers.size()) + " numbers, not " +
                      std::to_string(NUMBER_COUNT));
    return numbers;
}

void ZobristHashing::Initialize() {
    static std::once_flag once;
    // Threads arriving during the first fill wait here until the tables are complete.
    std::call_once(once, [] {
        std::optional<std::deque<std::uint64_t>> read = ReadRandomNumbers();
        if (!read) {
            DevLog("RandomNumbers.txt is written anew");
            if (!WriteRandomNumbers()) {
                DevLog("RandomNumbers.txt could not be written; using the numbers in memory");
            }
            const std::vector<std::uint64_t> drawn = DrawNumbers();
            read.emplace(drawn.begin(), drawn.end());
        }
        std::deque<std::uint64_t>& numbers = *read;
        // The 794 numbers are 6 * 2 * 64 = 768 for pieces, 16 for castling, 9 for en passant and 1
        // for the side. Counting from 0, a piece takes number square * 12 + kind * 2 + colour, so
        // square 1, kind 0, colour 1 takes number 13. Another order would change the keys.
        for (int square = 0; square < 64; ++square) {
            for (int kind = 0; kind < 6; ++kind) {
                pieces[kind][0][square] = numbers.front();
                numbers.pop_front();
                pieces[kind][1][square] = numbers.front();
                numbers.pop_front();
            }
        }
        for (auto& number : castlingRights) {
            number = numbers.front();
            numbers.pop_front();
        }
        for (auto& number : enPassantTargetFile) {
            number = numbers.front();
            numbers.pop_front();
        }
        sideToMove = numbers.front();
    });
}

std::uint64_t ZobristHashing::GetZobristKey(const Position& position) {
    Initialize();
    std::uint64_t key = 0;
    const SquareCentric& sc = position.squareCentric;
    for (int square = 0; square < 64; ++square) {
        if (sc.IsEmpty(square)) continue;
        key ^= pieces[sc.pieces[square] % 6][sc.colors[square] & 1][square];
    }
    if (position.sideToMove == 0) key ^= sideToMove;
    key ^= castlingRights[position.castlingRights & 15];
    // Values from 8 up share the no-file entry, whose number is mixed in as well.
    key ^= enPassantTargetFile[position.enPassantTargetFile < 8 ? position.enPassantTargetFile : 8];
    return key;
}

}  // namespace chess
