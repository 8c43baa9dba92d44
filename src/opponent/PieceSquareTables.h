/*
 * Holds the positional bonuses as compile-time constants and declares the scoring that runs over
 * them. The tables are constexpr members so that other source files can build constants from them:
 * StaticEvaluation.cpp folds them with the material values into packed words. A changed entry
 * therefore reaches both CalculateScore here and StaticEvaluation::Evaluate, which keeps the two
 * in agreement. There is no object state, so the getters and the scoring need no setup call.
 */
#pragma once

#include <array>
#include <cstdint>

namespace chess {

// A forward declaration is enough, as the header only takes a Position by reference; the source
// file that reads its bitboards includes the full type.
class Position;

// The twelve piece-square tables (middle game and end game per piece kind) and the piece-square
// part of the static evaluation. Each table reads like a board diagram from White's side: entry
// t is rank 8 - t / 8, file t % 8. A White piece on square s reads entry s ^ 56, a Black piece
// entry s, so both colours get the same bonus for the same relative placement.
class PieceSquareTables {
public:
    using Table = std::array<std::int16_t, 64>;

    // clang-format off
    static constexpr Table midGamePawnTable = {
           0,    0,    0,    0,    0,    0,    0,    0,
          50,   50,   50,   50,   50,   50,   50,   50,
          10,   10,   20,   30,   30,   20,   10,   10,
           5,    5,   10,   25,   25,   10,    5,    5,
           0,    0,    0,   20,   20,    0,    0,    0,
           5,   -5,  -10,    0,    0,  -10,   -5,    5,
           5,   10,   10,  -20,  -20,   10,   10,    5,
           0,    0,    0,    0,    0,    0,    0,    0,
    };
    // Advancing never lowers the bonus here: on the d file it runs -20, -5, 0, 25, 30, 50 from
    // rank 2 to rank 7. The middle-game table does charge for some steps, such as f2 to f3, from
    // 10 to -10. Ranks 1 and 8 are zero because no pawn stands there.
    static constexpr Table endGamePawnTable = {
           0,    0,    0,    0,    0,    0,    0,    0,
          50,   50,   50,   50,   50,   50,   50,   50,
          20,   20,   20,   30,   30,   20,   20,   10,
          10,   15,   15,   25,   25,   15,   15,   10,
           0,    0,    0,    0,    0,    0,    0,    0,
          -5,   -5,   -5,   -5,   -5,   -5,   -5,   -5,
          -5,  -10,  -10,  -20,  -20,  -10,  -10,   -5,
           0,    0,    0,    0,    0,    0,    0,    0,
    };
    // Rises from -50 in the corners to 20 in the centre. A White knight going from g1 (entry 62,
    // -40) to f3 (entry 45, 10) gains 50.
    static constexpr Table midGameKnightTable = {
         -50,  -40,  -30,  -30,  -30,  -30,  -40,  -50,
         -40,  -20,    0,    0,    0,    0,  -20,  -40,
         -30,    0,   10,   15,   15,   10,    0,  -30,
         -30,    5,   15,   20,   20,   15,    5,  -30,
         -30,    0,   15,   20,   20,   15,    0,  -30,
         -30,    5,   10,   15,   15,   10,    5,  -30,
         -40,  -20,    0,    5,    5,    0,  -20,  -40,
         -50,  -40,  -30,  -30,  -30,  -30,  -40,  -50,
    };
    // Ranks matter here: b2 and g2 give 5 while the squares beside them on rank 2 give 0 or -10.
    // Moving from f1 (-10) to g2 gains 15.
    static constexpr Table midGameBishopTable = {
         -20,  -10,  -10,  -10,  -10,  -10,  -10,  -20,
         -10,    0,    0,    0,    0,    0,    0,  -10,
         -10,    0,    5,   10,   10,    5,    0,  -10,
         -10,    5,    5,   10,   10,    5,    5,  -10,
         -10,    0,   10,   10,   10,   10,    0,  -10,
         -10,   10,   10,   10,   10,   10,   10,  -10,
         -10,    5,    0,    0,    0,    0,    5,  -10,
         -20,  -10,  -10,  -10,  -10,  -10,  -10,  -20,
    };
    // Reads the same from top to bottom as from bottom to top, so the s ^ 56 flip changes nothing
    // for this table.
    static constexpr Table endGameBishopTable = {
         -20,  -10,  -10,  -10,  -10,  -10,  -10,  -20,
         -10,    0,    0,    0,    0,    0,    0,  -10,
         -10,    0,   10,   10,   10,   10,    0,  -10,
         -10,    0,   10,   10,   10,   10,    0,  -10,
         -10,    0,   10,   10,   10,   10,    0,  -10,
         -10,    0,   10,   10,   10,   10,    0,  -10,
         -10,    0,    0,    0,    0,    0,    0,  -10,
         -20,  -10,  -10,  -10,  -10,  -10,  -10,  -20,
    };
    // Rank 7 earns up to 10, and d1 and e1 earn 5. The a and h files cost 5 from rank 2 to rank 6.
    // A Black rook on d8 is square 59 and reads the d1 entry, 5.
    static constexpr Table midGameRookTable = {
           0,    0,    0,    0,    0,    0,    0,    0,
           5,   10,   10,   10,   10,   10,   10,    5,
          -5,    0,    0,    0,    0,    0,    0,   -5,
          -5,    0,    0,    0,    0,    0,    0,   -5,
          -5,    0,    0,    0,    0,    0,    0,   -5,
          -5,    0,    0,    0,    0,    0,    0,   -5,
          -5,    0,    0,    0,    0,    0,    0,   -5,
           0,    0,    0,    5,    5,    0,    0,    0,
    };
    // The rank 7 bonus is gone: b7 to g7 give 0 instead of 10, and the inner squares of ranks 3 to
    // 6 give 5.
    static constexpr Table endGameRookTable = {
         -10,   -5,   -5,   -5,   -5,   -5,   -5,  -10,
          -5,    0,    0,    0,    0,    0,    0,   -5,
          -5,    0,    5,    5,    5,    5,    0,   -5,
          -5,    0,    5,    5,    5,    5,    0,   -5,
          -5,    0,    5,    5,    5,    5,    0,   -5,
          -5,    0,    5,    5,    5,    5,    0,   -5,
          -5,    0,    0,    0,    0,    0,    0,   -5,
         -10,   -5,   -5,   -5,   -5,   -5,   -5,  -10,
    };
    // Left and right halves differ: c2 gives 5 but f2 gives 0, b3 gives 5 but g3 gives 0, and a4
    // gives 0 but h4 gives -5. Files therefore cannot be mirrored to halve the table.
    static constexpr Table midGameQueenTable = {
         -20,  -10,  -10,   -5,   -5,  -10,  -10,  -20,
         -10,    0,    0,    0,    0,    0,    0,  -10,
         -10,    0,    5,    5,    5,    5,    0,  -10,
          -5,    0,    5,    5,    5,    5,    0,   -5,
           0,    0,    5,    5,    5,    5,    0,   -5,
         -10,    5,    5,    5,    5,    5,    0,  -10,
         -10,    0,    5,    0,    0,    0,    0,  -10,
         -20,  -10,  -10,   -5,   -5,  -10,  -10,  -20,
    };
    // Differs from the middle-game table on two squares only, a4 and b3, each 5 lower, so the
    // phase hardly changes a queen's placement bonus.
    static constexpr Table endGameQueenTable = {
         -20,  -10,  -10,   -5,   -5,  -10,  -10,  -20,
         -10,    0,    0,    0,    0,    0,    0,  -10,
         -10,    0,    5,    5,    5,    5,    0,  -10,
          -5,    0,    5,    5,    5,    5,    0,   -5,
          -5,    0,    5,    5,    5,    5,    0,   -5,
         -10,    0,    5,    5,    5,    5,    0,  -10,
         -10,    0,    5,    0,    0,    0,    0,  -10,
         -20,  -10,  -10,   -5,   -5,  -10,  -10,  -20,
    };
    // Rewards a king that stays at home on the wings: e1 gives 0 and g1 gives 30, so castling
    // short adds 30 for the king alone. Ranks 5 to 8 share the same row of penalties, down to -50.
    static constexpr Table midGameKingTable = {
         -30,  -40,  -40,  -50,  -50,  -40,  -40,  -30,
         -30,  -40,  -40,  -50,  -50,  -40,  -40,  -30,
         -30,  -40,  -40,  -50,  -50,  -40,  -40,  -30,
         -30,  -40,  -40,  -50,  -50,  -40,  -40,  -30,
         -20,  -30,  -30,  -40,  -40,  -30,  -30,  -20,
         -10,  -20,  -20,  -20,  -20,  -20,  -20,  -10,
          20,   20,    0,    0,    0,    0,   20,   20,
          20,   30,   10,    0,    0,   10,   30,   20,
    };
    // Turns the middle-game advice around. A White king walking from e1 to e4 goes from -60 to 30
    // here, while the middle-game table takes it from 0 to -40. This gap makes the king's score
    // depend strongly on the phase weights.
    static constexpr Table endGameKingTable = {
        -100,  -60,  -60,  -60,  -60,  -60,  -60, -100,
         -60,  -40,  -20,  -20,  -20,  -20,  -40,  -60,
         -60,  -20,   20,   30,   30,   20,  -10,  -60,
         -60,  -20,   30,   30,   30,   30,  -10,  -60,
         -60,  -20,   30,   30,   30,   30,  -10,  -60,
         -60,  -20,   20,   30,   30,   20,  -10,  -60,
         -60,  -40,  -20,  -20,  -20,  -20,  -40,  -60,
        -100,  -60,  -60,  -60,  -60,  -60,  -60, -100,
    };
    // A copy, so it has to follow the middle-game knight table, and edits there change both. With
    // weights that add up to 1, a knight's placement bonus is the same in every phase.
    static constexpr Table endGameKnightTable = midGameKnightTable;
    // clang-format on

    // Table numbers 0..5: pawn, knight, bishop, rook, queen, king; any other number gives the
    // king's table.
    static const Table& GetMidGameTable(int tableNumber);
    // Like the getter above, returns a reference to a static table, which stays valid for the
    // whole run.
    static const Table& GetEndGameTable(int tableNumber);

    // The piece-square score, White minus Black, blended by the two phase weights.
    static std::int32_t CalculateScore(float midGameWeight, float endGameWeight,
                                       const Position& position);
};

}  // namespace chess
