// Where each evaluation weight sits in the one table of weights (EvalWeights.h). Every weight is
// a middle-game/end-game pair applied with a count, so the tuner can fit each one by itself.
#pragma once

namespace aai {

struct Score {
  int mg = 0, eg = 0;
  constexpr Score& operator+=(Score o) {
    mg += o.mg;
    eg += o.eg;
    return *this;
  }
  constexpr Score& operator-=(Score o) {
    mg -= o.mg;
    eg -= o.eg;
    return *this;
  }
};
constexpr Score operator*(Score s, int k) { return Score{s.mg * k, s.eg * k}; }
constexpr Score operator/(Score s, int k) { return Score{s.mg / k, s.eg / k}; }

namespace w {
constexpr int MATERIAL = 0;                               // by piece type
constexpr int PST = MATERIAL + 6;                         // 6 x 64, by piece type and square from White's side
constexpr int MOBILITY_KNIGHT = PST + 6 * 64;             // by the number of squares reached, 0..8
constexpr int MOBILITY_BISHOP = MOBILITY_KNIGHT + 9;      // 0..13
constexpr int MOBILITY_ROOK = MOBILITY_BISHOP + 14;       // 0..14
constexpr int MOBILITY_QUEEN = MOBILITY_ROOK + 15;        // 0..27
constexpr int PASSED = MOBILITY_QUEEN + 28;               // by relative rank
constexpr int PASSED_KING_THEIRS = PASSED + 8;            // per step of the enemy king from the stop square
constexpr int PASSED_KING_OURS = PASSED_KING_THEIRS + 1;  // per step of our king; both times rank - 2
constexpr int PASSED_FREE = PASSED_KING_OURS + 1;         // path to promotion empty, times rank - 2
constexpr int PASSED_BLOCKED = PASSED_FREE + 1;           // stop square occupied, times rank - 2
constexpr int PASSED_UNSTOPPABLE = PASSED_BLOCKED + 1;    // outside the enemy king's square, pawns only
constexpr int ISOLATED = PASSED_UNSTOPPABLE + 1;
constexpr int DOUBLED = ISOLATED + 1;
constexpr int BACKWARD = DOUBLED + 1;
constexpr int CONNECTED = BACKWARD + 1;  // by relative rank; a phalanx counts twice
constexpr int BISHOP_PAIR = CONNECTED + 8;
constexpr int ROOK_OPEN = BISHOP_PAIR + 1;
constexpr int ROOK_SEMI_OPEN = ROOK_OPEN + 1;
constexpr int THREAT_BY_PAWN = ROOK_SEMI_OPEN + 1;  // per enemy piece attacked by a pawn
constexpr int HANGING = THREAT_BY_PAWN + 1;         // per attacked, undefended piece
constexpr int TEMPO = HANGING + 1;
constexpr int KING_ATTACK = TEMPO + 1;           // knight, bishop, rook, queen: danger units of a zone attacker
constexpr int SHIELD_MISSING = KING_ATTACK + 4;  // per unit of missing king shelter
// King danger, in danger units (middle-game value; the end-game value is unused): the attacker
// weights above times the number of attackers, plus the terms below; the score is KING_DANGER
// times danger^2 / 2^20, so it grows faster than the attack.
constexpr int KING_DANGER_ZONE = SHIELD_MISSING + 1;     // per attack on a square next to the king
constexpr int KING_DANGER_WEAK = KING_DANGER_ZONE + 1;   // per zone square we attack, defended by king or queen at most
constexpr int KING_DANGER_CHECK = KING_DANGER_WEAK + 1;  // safe check by knight, bishop, rook, queen
constexpr int KING_DANGER_UNSAFE_CHECK = KING_DANGER_CHECK + 4;     // per check square that is not safe
constexpr int KING_DANGER_NO_QUEEN = KING_DANGER_UNSAFE_CHECK + 1;  // the attacker has no queen
constexpr int KING_DANGER_DEFENDER = KING_DANGER_NO_QUEEN + 1;      // a knight, a bishop guards next to the king
constexpr int KING_DANGER_SHELTER = KING_DANGER_DEFENDER + 2;       // per unit of missing shelter of the king
constexpr int KING_DANGER_OFFSET = KING_DANGER_SHELTER + 1;         // once
constexpr int KING_DANGER = KING_DANGER_OFFSET + 1;                 // the score per danger^2 / 2^20 (danger capped)
constexpr int KING_STORM = KING_DANGER + 1;              // enemy pawn on a king file, 1..4 ranks ahead of the king
constexpr int KING_STORM_BLOCKED = KING_STORM + 4;       // the same, stopped by our pawn
constexpr int THREAT_MINOR_ON = KING_STORM_BLOCKED + 1;  // by the type attacked: pawn .. queen
constexpr int THREAT_ROOK_ON = THREAT_MINOR_ON + 5;      // weak pieces by type: pawn .. queen
constexpr int THREAT_KING_ON = THREAT_ROOK_ON + 5;       // weak pieces next to our king
constexpr int THREAT_PAWN_PUSH = THREAT_KING_ON + 1;     // pieces a safe pawn push would attack
constexpr int KNIGHT_OUTPOST = THREAT_PAWN_PUSH + 1;     // on a pawn-supported square no enemy pawn can attack
constexpr int BISHOP_OUTPOST = KNIGHT_OUTPOST + 1;
constexpr int KNIGHT_REACHES_OUTPOST = BISHOP_OUTPOST + 1;
constexpr int MINOR_BEHIND_PAWN = KNIGHT_REACHES_OUTPOST + 1;
constexpr int BISHOP_PAWNS = MINOR_BEHIND_PAWN + 1;     // per own pawn on the bishop's colour
constexpr int BISHOP_LONG_DIAGONAL = BISHOP_PAWNS + 1;  // sees both centre squares of a long diagonal
constexpr int ROOK_SEVENTH = BISHOP_LONG_DIAGONAL + 1;  // enemy king on the eighth or pawns on the seventh
constexpr int ROOK_TRAPPED = ROOK_SEVENTH + 1;          // boxed in by its own uncastled king
constexpr int PASSED_SAFE_STOP = ROOK_TRAPPED + 1;      // stop square not attacked, times rank - 2
constexpr int PASSED_SAFE_PATH = PASSED_SAFE_STOP + 1;  // no square ahead attacked or occupied by them, times rank - 2
constexpr int PASSED_DEFENDED_STOP = PASSED_SAFE_PATH + 1;  // stop square attacked by us, times rank - 2
constexpr int SPACE = PASSED_DEFENDED_STOP + 1;             // safe central squares, grows with the pieces left
constexpr int KING_PAWN_DISTANCE = SPACE + 1;               // steps from the king to the nearest own pawn, enemy pawn
constexpr int PAWNLESS_FLANK = KING_PAWN_DISTANCE + 2;      // no pawn at all on the king's four files
constexpr int PIECE_BY_PAWNS = PAWNLESS_FLANK + 1;          // knight .. queen, times own pawns - 5
constexpr int COUNT = PIECE_BY_PAWNS + 4;
}  // namespace w

// The sections of the table, in order, for writing it out as source.
struct WeightSection {
  const char* name;
  int start, size, perLine;
};
inline constexpr WeightSection WEIGHT_SECTIONS[] = {
    {"material: pawn, knight, bishop, rook, queen, king", w::MATERIAL, 6, 6},
    {"piece-square: pawn", w::PST + 0 * 64, 64, 8},
    {"piece-square: knight", w::PST + 1 * 64, 64, 8},
    {"piece-square: bishop", w::PST + 2 * 64, 64, 8},
    {"piece-square: rook", w::PST + 3 * 64, 64, 8},
    {"piece-square: queen", w::PST + 4 * 64, 64, 8},
    {"piece-square: king", w::PST + 5 * 64, 64, 8},
    {"mobility: knight", w::MOBILITY_KNIGHT, 9, 8},
    {"mobility: bishop", w::MOBILITY_BISHOP, 14, 8},
    {"mobility: rook", w::MOBILITY_ROOK, 15, 8},
    {"mobility: queen", w::MOBILITY_QUEEN, 28, 8},
    {"passed pawn by rank", w::PASSED, 8, 8},
    {"passed pawn: enemy king distance, own king distance, free path, blocked, unstoppable", w::PASSED_KING_THEIRS, 5,
     5},
    {"pawns: isolated, doubled, backward", w::ISOLATED, 3, 3},
    {"connected pawn by rank", w::CONNECTED, 8, 8},
    {"bishop pair, rook on open file, rook on half-open file", w::BISHOP_PAIR, 3, 3},
    {"threat by pawn; hanging piece; tempo", w::THREAT_BY_PAWN, 3, 3},
    {"king attacker weight: knight, bishop, rook, queen", w::KING_ATTACK, 4, 4},
    {"missing king shelter", w::SHIELD_MISSING, 1, 1},
    {"king danger units: zone attack, weak zone square", w::KING_DANGER_ZONE, 2, 2},
    {"king danger units: safe check by knight, bishop, rook, queen", w::KING_DANGER_CHECK, 4, 4},
    {"king danger units: unsafe check, no queen, defending knight, defending bishop, missing shelter, offset",
     w::KING_DANGER_UNSAFE_CHECK, 6, 6},
    {"king danger score", w::KING_DANGER, 1, 1},
    {"pawn storm by distance 1..4, blocked", w::KING_STORM, 5, 5},
    {"threat by minor on pawn, knight, bishop, rook, queen", w::THREAT_MINOR_ON, 5, 5},
    {"threat by rook on weak pawn, knight, bishop, rook, queen", w::THREAT_ROOK_ON, 5, 5},
    {"threat by king on weak piece, by safe pawn push", w::THREAT_KING_ON, 2, 2},
    {"outpost knight, bishop, knight reaching one; minor behind pawn", w::KNIGHT_OUTPOST, 4, 4},
    {"pieces: bishop pawns, long diagonal, rook on seventh, trapped rook", w::BISHOP_PAWNS, 4, 4},
    {"passer: safe stop, safe path, defended stop", w::PASSED_SAFE_STOP, 3, 3},
    {"space", w::SPACE, 1, 1},
    {"king distance to the nearest own pawn, enemy pawn", w::KING_PAWN_DISTANCE, 2, 2},
    {"king on a pawnless flank", w::PAWNLESS_FLANK, 1, 1},
    {"knight, bishop, rook, queen by own pawns", w::PIECE_BY_PAWNS, 4, 4},
};

}  // namespace aai
