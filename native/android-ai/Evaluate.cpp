#include "Evaluate.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "EvalWeights.h"

namespace aai {

namespace {

constexpr const Score* W = EVAL_WEIGHTS;
// The same weights packed, for adding terms.
struct PackedWeights {
  PackedScore v[w::COUNT];
  constexpr PackedWeights() {
    for (int i = 0; i < w::COUNT; ++i) v[i] = PackedScore(EVAL_WEIGHTS[i]);
  }
};
constexpr PackedWeights PACKED{};
constexpr int PHASE_WEIGHT[6] = {0, 1, 1, 2, 4, 0};
constexpr int MOBILITY_START[6] = {0, w::MOBILITY_KNIGHT, w::MOBILITY_BISHOP, w::MOBILITY_ROOK, w::MOBILITY_QUEEN, 0};

// The evaluation is written once; the tracer either records each weight's count (for the
// tuner) or is empty and compiles away.
struct NoTrace {
  void Add(int, float) {}
  void AddUnit(int, int, int) {}
};

// Adds weight i, n times, to one side's score.
template <Color Us, class Tr>
inline void Add(PackedScore& s, Tr& tr, int i, int n = 1) {
  s += PACKED.v[i] * n;
  tr.Add(i, float(Us == WHITE ? n : -n));
}

// The ranks in front of a rank from each side's view, the files next to a file, and the squares
// in front of a square on its own file and with the neighbouring ones, as tables.
struct RankFileMasks {
  Bitboard ahead[2][8] = {};
  Bitboard adjacent[8] = {};
  Bitboard frontSpan[2][64] = {};
  Bitboard forwardFiles[2][64] = {};
  constexpr RankFileMasks() {
    for (int r = 0; r < 8; ++r) {
      ahead[WHITE][r] = r >= 7 ? 0 : ~0ULL << (8 * (r + 1));
      ahead[BLACK][r] = r == 0 ? 0 : ~0ULL >> (8 * (8 - r));
      const Bitboard files = FileBB(r);
      adjacent[r] = ((files << 1) & ~FILE_A) | ((files >> 1) & ~FileBB(7));
    }
    for (int c = 0; c < 2; ++c)
      for (int sq = 0; sq < 64; ++sq) {
        frontSpan[c][sq] = FileBB(FileOf(sq)) & ahead[c][RankOf(sq)];
        forwardFiles[c][sq] = (FileBB(FileOf(sq)) | adjacent[FileOf(sq)]) & ahead[c][RankOf(sq)];
      }
  }
};
constexpr RankFileMasks RANK_FILE_MASKS{};

inline Bitboard Ahead(Color c, int rank) { return RANK_FILE_MASKS.ahead[c][rank]; }
inline Bitboard AdjacentFiles(int f) { return RANK_FILE_MASKS.adjacent[f]; }

// All squares in front of sq on its own and the two neighbouring files.
inline Bitboard ForwardFiles(Color c, int sq) { return RANK_FILE_MASKS.forwardFiles[c][sq]; }

inline Bitboard FrontSpan(Color c, int sq) { return RANK_FILE_MASKS.frontSpan[c][sq]; }

constexpr Bitboard DARK = 0xAA55AA55AA55AA55ULL;

// The squares each side attacks, by piece type; `all` leaves out the king, `twice` counts it.
struct AttackMap {
  Bitboard by[2][6] = {};
  Bitboard all[2] = {};
  Bitboard twice[2] = {};
  void Add(Color c, PieceType pt, Bitboard att) {
    twice[c] |= (all[c] | by[c][KING]) & att;
    by[c][pt] |= att;
    if (pt != KING) all[c] |= att;
  }
};

// Every square an enemy pawn attacks now or after advancing.
template <Color Them>
Bitboard PawnAttackSpan(Bitboard theirPawns) {
  Bitboard b = PawnAttacksBB<Them>(theirPawns);
  if constexpr (Them == WHITE) {
    b |= b << 8;
    b |= b << 16;
    b |= b << 32;
  } else {
    b |= b >> 8;
    b |= b >> 16;
    b |= b >> 32;
  }
  return b;
}

// Pawn structure of one side, which depends on the pawns alone; also finds the passed pawns.
template <Color Us, class Tr>
PackedScore PawnStructure(const Position& pos, const Bitboard attackedByPawns[2], Bitboard& passed, Tr& tr) {
  constexpr Color Them = Color(Us ^ 1);
  PackedScore s;
  const Bitboard ourPawns = pos.Pieces(Us, PAWN), theirPawns = pos.Pieces(Them, PAWN);
  passed = 0;
  Bitboard b = ourPawns;
  while (b) {
    const int sq = PopLsb(b);
    const int f = FileOf(sq), rr = RelativeRank(Us, sq);
    const Bitboard adj = AdjacentFiles(f);
    if (!(ourPawns & adj)) Add<Us>(s, tr, w::ISOLATED);
    if (FrontSpan(Us, sq) & ourPawns) Add<Us>(s, tr, w::DOUBLED);
    const Bitboard phalanx = ourPawns & adj & RankBB(RankOf(sq));
    const bool supported = (PawnAttacks(Them, sq) & ourPawns) != 0;
    if (phalanx || supported)
      Add<Us>(s, tr, w::CONNECTED + rr, phalanx ? 2 : 1);
    else if ((ourPawns & adj) && !(ForwardFiles(Them, sq + (Us == WHITE ? 8 : -8)) & adj & ourPawns) &&
             (attackedByPawns[Them] & SquareBB(sq + (Us == WHITE ? 8 : -8))))
      Add<Us>(s, tr, w::BACKWARD);
    if (!(ForwardFiles(Us, sq) & theirPawns)) passed |= SquareBB(sq);
  }
  return s;
}

// Pawns in front of our king: missing or far advanced shield pawns cost.
template <Color Us, class Tr>
PackedScore KingShelter(const Position& pos, int& missing, Tr& tr) {
  const int ksq = pos.KingSquare(Us);
  const int r = RankOf(ksq);
  const Bitboard ourPawns = pos.Pieces(Us, PAWN) & Ahead(Us, r);
  missing = 0;
  const int kf = std::clamp(FileOf(ksq), 1, 6);
  for (int f = kf - 1; f <= kf + 1; ++f) {
    const Bitboard filePawns = ourPawns & FileBB(f);
    if (!filePawns) {
      missing += 2;
      if (!(pos.Pieces(~Us, PAWN) & FileBB(f))) ++missing;
      continue;
    }
    const int nearest = Us == WHITE ? Lsb(filePawns) : Msb(filePawns);
    if (std::abs(RankOf(nearest) - r) > 2) ++missing;
  }
  PackedScore s;
  Add<Us>(s, tr, w::SHIELD_MISSING, missing);
  // Enemy pawns storming the king's files: the nearer, the sooner they open lines, unless one
  // of our pawns stops them.
  const Bitboard storm = pos.Pieces(~Us, PAWN) & Ahead(Us, r);
  for (int f = kf - 1; f <= kf + 1; ++f) {
    const Bitboard filePawns = storm & FileBB(f);
    if (!filePawns) continue;
    const int nearest = Us == WHITE ? Lsb(filePawns) : Msb(filePawns);
    const int dist = std::abs(RankOf(nearest) - r);
    if (dist > 4) continue;
    const bool blocked = (ourPawns & SquareBB(nearest + (Us == WHITE ? -8 : 8))) != 0;
    Add<Us>(s, tr, blocked ? w::KING_STORM_BLOCKED : w::KING_STORM + dist - 1);
  }
  // In the ending the king belongs near the pawns, to push its own and stop the enemy's.
  for (int c = 0; c < 2; ++c) {
    Bitboard pawns = pos.Pieces(c == 0 ? Us : ~Us, PAWN);
    int nearest = 0;
    if (pawns) {
      nearest = 8;
      while (pawns) nearest = std::min(nearest, Distance(ksq, PopLsb(pawns)));
    }
    Add<Us>(s, tr, w::KING_PAWN_DISTANCE + c, nearest);
  }
  // With no pawn on its side of the board the king has no cover to hide behind.
  const int fk = FileOf(ksq), first = fk < 3 ? 0 : fk > 4 ? 4 : 2;
  const Bitboard flank = FileBB(first) | FileBB(first + 1) | FileBB(first + 2) | FileBB(first + 3);
  if (!(pos.Pieces(PAWN) & flank)) Add<Us>(s, tr, w::PAWNLESS_FLANK);
  return s;
}

// The squares around a king and three more on the side of the enemy: the king zone.
template <Color Owner>
inline Bitboard KingZone(int ksq) {
  const Bitboard ring = KingAttacks(ksq);
  return ring | SquareBB(ksq) | (Owner == BLACK ? ring >> 8 : ring << 8);
}

// What one side's pieces do around the enemy king, gathered with the mobility.
struct KingAttackInfo {
  int attackers = 0;    // pieces attacking the enemy king zone
  int weight = 0;       // the sum of their attacker weights
  int zoneAttacks = 0;  // their attacks on squares next to the enemy king
  int byType[4] = {};   // the attackers by type, knight .. queen
};

// The danger to the enemy king in units: attackers, weak squares near the king, checks that
// the enemy cannot punish, less for missing queen and defending minors. The score grows as
// its square, so several threats together count more than each alone.
template <Color Us, class Tr>
PackedScore KingDanger(const Position& pos, const AttackMap& attacks, const KingAttackInfo& us, int shelterMissing,
                       Tr& tr) {
  constexpr Color Them = Color(Us ^ 1);
  const int ksq = pos.KingSquare(Them);
  const Bitboard occ = pos.Pieces();
  const Bitboard ourAll = attacks.all[Us] | attacks.by[Us][KING];
  const Bitboard theirAll = attacks.all[Them] | attacks.by[Them][KING];
  const Bitboard* ours = attacks.by[Us];
  const Bitboard* theirs = attacks.by[Them];
  // Squares we attack that the enemy defends at most once, and only by king or queen.
  const Bitboard weak = ourAll & ~attacks.twice[Them] & (~theirAll | theirs[KING] | theirs[QUEEN]);
  const Bitboard safe = ~pos.Pieces(Us) & (~theirAll | (weak & attacks.twice[Us]));
  const Bitboard rookLines = RookAttacks(ksq, occ), bishopLines = BishopAttacks(ksq, occ);
  const Bitboard checks[4] = {KnightAttacks(ksq) & ours[KNIGHT], bishopLines & ours[BISHOP], rookLines & ours[ROOK],
                              (rookLines | bishopLines) & ours[QUEEN]};
  const int weakSquares = PopCount(weak & KingZone<Them>(ksq));
  bool safeCheck[4];
  Bitboard unsafe = 0;
  for (int i = 0; i < 4; ++i) {
    safeCheck[i] = (checks[i] & safe) != 0;
    unsafe |= checks[i] & ~safe;
  }
  const int unsafeChecks = PopCount(unsafe & ~pos.Pieces(Us));
  const bool noQueen = !pos.Pieces(Us, QUEEN);
  const bool defender[2] = {(theirs[KNIGHT] & theirs[KING]) != 0, (theirs[BISHOP] & theirs[KING]) != 0};
  int d = us.attackers * us.weight + W[w::KING_DANGER_ZONE].mg * us.zoneAttacks +
          W[w::KING_DANGER_WEAK].mg * weakSquares + W[w::KING_DANGER_SHELTER].mg * shelterMissing +
          W[w::KING_DANGER_OFFSET].mg + W[w::KING_DANGER_UNSAFE_CHECK].mg * unsafeChecks;
  for (int i = 0; i < 4; ++i)
    if (safeCheck[i]) d += W[w::KING_DANGER_CHECK + i].mg;
  if (noQueen) d += W[w::KING_DANGER_NO_QUEEN].mg;
  for (int i = 0; i < 2; ++i)
    if (defender[i]) d += W[w::KING_DANGER_DEFENDER + i].mg;
  if constexpr (!std::is_same_v<Tr, NoTrace>) {
    for (int i = 0; i < 4; ++i) {
      tr.AddUnit(Us, w::KING_ATTACK + i, us.attackers * us.byType[i]);
      tr.AddUnit(Us, w::KING_DANGER_CHECK + i, safeCheck[i]);
    }
    tr.AddUnit(Us, w::KING_DANGER_ZONE, us.zoneAttacks);
    tr.AddUnit(Us, w::KING_DANGER_WEAK, weakSquares);
    tr.AddUnit(Us, w::KING_DANGER_UNSAFE_CHECK, unsafeChecks);
    tr.AddUnit(Us, w::KING_DANGER_NO_QUEEN, noQueen);
    tr.AddUnit(Us, w::KING_DANGER_DEFENDER, defender[0]);
    tr.AddUnit(Us, w::KING_DANGER_DEFENDER + 1, defender[1]);
    tr.AddUnit(Us, w::KING_DANGER_SHELTER, shelterMissing);
    tr.AddUnit(Us, w::KING_DANGER_OFFSET, 1);
  }
  if (d <= 0) return PackedScore{};
  d = std::min(d, KING_DANGER_CAP);
  const int square = d * d;
  tr.Add(w::KING_DANGER, float(square) / KING_DANGER_DIVISOR * (Us == WHITE ? 1 : -1));
  return PackedScore(Score{int(int64_t(W[w::KING_DANGER].mg) * square / KING_DANGER_DIVISOR),
                           int(int64_t(W[w::KING_DANGER].eg) * square / KING_DANGER_DIVISOR)});
}

// Material and piece-square values: the position keeps their sum, so only the tracer needs the
// pieces counted one by one.
template <Color Us, class Tr>
void TraceMaterial(const Position& pos, Tr& tr) {
  if constexpr (!std::is_same_v<Tr, NoTrace>) {
    const float n = Us == WHITE ? 1 : -1;
    for (int pt = PAWN; pt <= KING; ++pt) {
      Bitboard b = pos.Pieces(Us, PieceType(pt));
      while (b) {
        const int sq = PopLsb(b);
        tr.Add(w::MATERIAL + pt, n);
        tr.Add(w::PST + pt * 64 + RelativeSquare(Us, sq), n);
      }
    }
  }
}

template <Color Us, class Tr>
PackedScore EvaluateSide(const Position& pos, const Bitboard attackedByPawns[2], Bitboard passed, AttackMap& attacks,
                         KingAttackInfo& ka, Tr& tr) {
  constexpr Color Them = Color(Us ^ 1);
  PackedScore s;
  const Bitboard occ = pos.Pieces();
  const Bitboard ourPawns = pos.Pieces(Us, PAWN), theirPawns = pos.Pieces(Them, PAWN);
  const int theirKing = pos.KingSquare(Them), ourKing = pos.KingSquare(Us);
  const Bitboard theirKingZone = KingZone<Them>(theirKing), theirKingRing = KingAttacks(theirKing);
  ka = KingAttackInfo{};
  const Bitboard mobilityArea = ~pos.Pieces(Us) & ~attackedByPawns[Them];

  // Passed pawns (found with the pawn structure): worth more when the path is free and the
  // enemy king is far.
  Bitboard b = passed;
  while (b) {
    const int sq = PopLsb(b);
    const int f = FileOf(sq), rr = RelativeRank(Us, sq);
    Add<Us>(s, tr, w::PASSED + rr);
    const int stop = sq + (Us == WHITE ? 8 : -8);
    if (rr >= 3) {
      const int k = rr - 2;
      Add<Us>(s, tr, w::PASSED_KING_THEIRS, k * Distance(theirKing, stop));
      Add<Us>(s, tr, w::PASSED_KING_OURS, k * Distance(ourKing, stop));
      if (!(FrontSpan(Us, sq) & occ))
        Add<Us>(s, tr, w::PASSED_FREE, k);
      else if (pos.PieceOn(stop) != NO_PIECE)
        Add<Us>(s, tr, w::PASSED_BLOCKED, k);
    }
    // Unstoppable in a pawn ending: the enemy king is outside the square.
    if (!pos.HasNonPawnMaterial(Them)) {
      const int promo = MakeSquare(f, Us == WHITE ? 7 : 0);
      const int pawnDist = std::min(5, 7 - rr);
      if (Distance(theirKing, promo) - (pos.SideToMove() == Them ? 1 : 0) > pawnDist)
        Add<Us>(s, tr, w::PASSED_UNSTOPPABLE);
    }
  }

  // Pieces: mobility, king attack, rooks on open files.
  auto piece = [&](PieceType pt) {
    Bitboard pieces = pos.Pieces(Us, pt);
    while (pieces) {
      const int sq = PopLsb(pieces);
      Bitboard att = pt == KNIGHT   ? KnightAttacks(sq)
                     : pt == BISHOP ? BishopAttacks(sq, occ ^ pos.Pieces(Us, QUEEN))
                     : pt == ROOK   ? RookAttacks(sq, occ ^ pos.Pieces(Us, ROOK, QUEEN))
                                    : QueenAttacks(sq, occ);
      attacks.Add(Us, pt, att);
      Add<Us>(s, tr, MOBILITY_START[pt] + PopCount(att & mobilityArea));
      if (att & theirKingZone) {
        ++ka.attackers;
        ka.weight += W[w::KING_ATTACK + pt - KNIGHT].mg;
        ka.zoneAttacks += PopCount(att & theirKingRing);
        ++ka.byType[pt - KNIGHT];
      }
      if (pt == ROOK) {
        const Bitboard file = FileBB(FileOf(sq));
        if (!(file & ourPawns)) Add<Us>(s, tr, (file & theirPawns) ? w::ROOK_SEMI_OPEN : w::ROOK_OPEN);
      }
    }
  };
  piece(KNIGHT);
  piece(BISHOP);
  piece(ROOK);
  piece(QUEEN);
  if (PopCount(pos.Pieces(Us, BISHOP)) >= 2) Add<Us>(s, tr, w::BISHOP_PAIR);
  // A piece's worth changes with the pawns on the board: knights like them, rooks want lines.
  if (const int pawnsOff = PopCount(ourPawns) - 5)
    for (int pt = KNIGHT; pt <= QUEEN; ++pt)
      if (const int n = PopCount(pos.Pieces(Us, PieceType(pt))))
        Add<Us>(s, tr, w::PIECE_BY_PAWNS + pt - KNIGHT, n * pawnsOff);

  // Threats: enemy pieces attacked by our pawns.
  const Bitboard theirPieces = pos.Pieces(Them) & ~theirPawns & ~pos.Pieces(Them, KING);
  const int pawnThreats = PopCount(attackedByPawns[Us] & theirPieces);
  if (pawnThreats) Add<Us>(s, tr, w::THREAT_BY_PAWN, pawnThreats);

  return s;
}

// Minor pieces and rooks by where they stand: outposts, bishops and their pawns, the seventh
// rank, a rook shut in by its own king.
template <Color Us, class Tr>
PackedScore PiecePlacement(const Position& pos, const AttackMap& attacks, Tr& tr) {
  constexpr Color Them = Color(Us ^ 1);
  PackedScore s;
  const Bitboard occ = pos.Pieces(), ourPawns = pos.Pieces(Us, PAWN), theirPawns = pos.Pieces(Them, PAWN);
  constexpr Bitboard OUTPOST_RANKS =
      Us == WHITE ? RankBB(3) | RankBB(4) | RankBB(5) : RankBB(2) | RankBB(3) | RankBB(4);
  const Bitboard outposts = OUTPOST_RANKS & attacks.by[Us][PAWN] & ~PawnAttackSpan<Them>(theirPawns);
  Bitboard b = pos.Pieces(Us, KNIGHT, BISHOP);
  while (b) {
    const int sq = PopLsb(b);
    const bool knight = pos.PieceOn(sq) == MakePiece(Us, KNIGHT);
    if (outposts & SquareBB(sq))
      Add<Us>(s, tr, knight ? w::KNIGHT_OUTPOST : w::BISHOP_OUTPOST);
    else if (knight && (KnightAttacks(sq) & outposts & ~pos.Pieces(Us)))
      Add<Us>(s, tr, w::KNIGHT_REACHES_OUTPOST);
    if (pos.Pieces(PAWN) & (Us == WHITE ? SquareBB(sq) << 8 : SquareBB(sq) >> 8)) Add<Us>(s, tr, w::MINOR_BEHIND_PAWN);
    if (!knight) {
      Add<Us>(s, tr, w::BISHOP_PAWNS, PopCount(ourPawns & ((DARK & SquareBB(sq)) ? DARK : ~DARK)));
      constexpr Bitboard CENTRE = (FileBB(3) | FileBB(4)) & (RankBB(3) | RankBB(4));
      if (MoreThanOne(BishopAttacks(sq, pos.Pieces(PAWN)) & CENTRE)) Add<Us>(s, tr, w::BISHOP_LONG_DIAGONAL);
    }
  }
  const int ourKing = pos.KingSquare(Us);
  b = pos.Pieces(Us, ROOK);
  while (b) {
    const int sq = PopLsb(b);
    if (RelativeRank(Us, sq) == 6 &&
        (RelativeRank(Us, pos.KingSquare(Them)) == 7 || (theirPawns & RankBB(Us == WHITE ? 6 : 1))))
      Add<Us>(s, tr, w::ROOK_SEVENTH);
    const int kf = FileOf(ourKing);
    if (RelativeRank(Us, ourKing) == 0 && (kf < 4) == (FileOf(sq) < kf) &&
        PopCount(RookAttacks(sq, occ) & ~pos.Pieces(Us)) <= 3) {
      const int rights = Us == WHITE ? WHITE_OO | WHITE_OOO : BLACK_OO | BLACK_OOO;
      Add<Us>(s, tr, w::ROOK_TRAPPED, (pos.Castling() & rights) ? 1 : 2);
    }
  }
  return s;
}

// Threats that need both sides' attacks: pieces attacked by a lesser piece or poorly
// defended, safe pawn pushes that attack, and passed pawns whose path is safe.
template <Color Us, class Tr>
PackedScore Threats(const Position& pos, const AttackMap& attacks, Bitboard passed, Tr& tr) {
  constexpr Color Them = Color(Us ^ 1);
  constexpr int Up = Us == WHITE ? 8 : -8;
  PackedScore s;
  const Bitboard occ = pos.Pieces();
  const Bitboard ourAttacks = attacks.all[Us] | attacks.by[Us][KING];
  const Bitboard theirAttacks = attacks.all[Them] | attacks.by[Them][KING];
  const Bitboard theirPieces = pos.Pieces(Them) & ~pos.Pieces(Them, KING);
  const Bitboard nonPawns = theirPieces & ~pos.Pieces(Them, PAWN);
  const Bitboard strong = attacks.by[Them][PAWN] | (attacks.twice[Them] & ~attacks.twice[Us]);
  const Bitboard weak = theirPieces & ~strong & ourAttacks;
  Bitboard b = ((nonPawns & strong) | weak) & (attacks.by[Us][KNIGHT] | attacks.by[Us][BISHOP]);
  while (b) Add<Us>(s, tr, w::THREAT_MINOR_ON + TypeOf(pos.PieceOn(PopLsb(b))));
  b = weak & attacks.by[Us][ROOK];
  while (b) Add<Us>(s, tr, w::THREAT_ROOK_ON + TypeOf(pos.PieceOn(PopLsb(b))));
  if (const int n = PopCount(weak & attacks.by[Us][KING])) Add<Us>(s, tr, w::THREAT_KING_ON, n);

  const Bitboard safe = ~theirAttacks | ourAttacks;
  constexpr Bitboard THIRD = RankBB(Us == WHITE ? 2 : 5);
  Bitboard push = (Us == WHITE ? pos.Pieces(Us, PAWN) << 8 : pos.Pieces(Us, PAWN) >> 8) & ~occ;
  push |= (Us == WHITE ? (push & THIRD) << 8 : (push & THIRD) >> 8) & ~occ;
  push &= ~attacks.by[Them][PAWN] & safe;
  if (const int n = PopCount(PawnAttacksBB<Us>(push) & nonPawns)) Add<Us>(s, tr, w::THREAT_PAWN_PUSH, n);

  while (passed) {
    const int sq = PopLsb(passed);
    const int rr = RelativeRank(Us, sq);
    if (rr < 3) continue;
    const int k = rr - 2;
    const Bitboard stop = SquareBB(sq + Up);
    if (!(theirAttacks & stop)) Add<Us>(s, tr, w::PASSED_SAFE_STOP, k);
    if (!(FrontSpan(Us, sq) & (theirAttacks | pos.Pieces(Them)))) Add<Us>(s, tr, w::PASSED_SAFE_PATH, k);
    if (ourAttacks & stop) Add<Us>(s, tr, w::PASSED_DEFENDED_STOP, k);
  }
  return s;
}

// Room behind the pawn chain in the centre, worth more with many pieces left to use it.
template <Color Us, class Tr>
PackedScore Space(const Position& pos, const AttackMap& attacks, Tr& tr) {
  constexpr Color Them = Color(Us ^ 1);
  constexpr Bitboard AREA = (FileBB(2) | FileBB(3) | FileBB(4) | FileBB(5)) &
                            (Us == WHITE ? RankBB(1) | RankBB(2) | RankBB(3) : RankBB(4) | RankBB(5) | RankBB(6));
  PackedScore s;
  const Bitboard ourPawns = pos.Pieces(Us, PAWN);
  const Bitboard safe = AREA & ~ourPawns & ~attacks.by[Them][PAWN];
  Bitboard behind = ourPawns;
  behind |= Us == WHITE ? behind >> 8 : behind << 8;
  behind |= Us == WHITE ? behind >> 16 : behind << 16;
  const int bonus = PopCount(safe) + PopCount(behind & safe & ~attacks.all[Them]);
  const int blocked = PopCount((pos.Pieces(WHITE, PAWN) << 8) & pos.Pieces(BLACK, PAWN));  // pawns rammed head-on
  const int weight = PopCount(pos.Pieces(Us)) - 3 + std::min(blocked, 9);
  if (weight > 0) Add<Us>(s, tr, w::SPACE, bonus * weight * weight / 64);
  return s;
}

template <class Tr>
int EvaluateWith(const Position& pos, PawnTable* pawns, Tr& tr) {
  Bitboard attackedByPawns[2] = {PawnAttacksBB<WHITE>(pos.Pieces(WHITE, PAWN)),
                                 PawnAttacksBB<BLACK>(pos.Pieces(BLACK, PAWN))};
  AttackMap attacks;
  for (Color c : {WHITE, BLACK}) {
    attacks.Add(c, PAWN, attackedByPawns[c]);
    attacks.twice[c] = c == WHITE ? Shift<9>(pos.Pieces(WHITE, PAWN)) & Shift<7>(pos.Pieces(WHITE, PAWN))
                                  : Shift<-9>(pos.Pieces(BLACK, PAWN)) & Shift<-7>(pos.Pieces(BLACK, PAWN));
    attacks.Add(c, KING, KingAttacks(pos.KingSquare(c)));
  }
  // Pawn structure and king shelter depend only on pawns and kings: cached by that key.
  PawnEntry local;
  PawnEntry* pe = pawns ? pawns->Find(pos.PawnKey()) : &local;
  if (pe == &local || pe->key != pos.PawnKey() || !pe->valid) {
    pe->score = PawnStructure<WHITE>(pos, attackedByPawns, pe->passed[WHITE], tr);
    pe->score -= PawnStructure<BLACK>(pos, attackedByPawns, pe->passed[BLACK], tr);
    pe->score += KingShelter<WHITE>(pos, pe->shelterMissing[WHITE], tr);
    pe->score -= KingShelter<BLACK>(pos, pe->shelterMissing[BLACK], tr);
    pe->key = pos.PawnKey();
    pe->valid = true;
  }
  KingAttackInfo ka[2];
  TraceMaterial<WHITE>(pos, tr);
  TraceMaterial<BLACK>(pos, tr);
  PackedScore s;
  s += EvaluateSide<WHITE>(pos, attackedByPawns, pe->passed[WHITE], attacks, ka[WHITE], tr);
  s -= EvaluateSide<BLACK>(pos, attackedByPawns, pe->passed[BLACK], attacks, ka[BLACK], tr);
  s += pe->score;
  s += PiecePlacement<WHITE>(pos, attacks, tr);
  s -= PiecePlacement<BLACK>(pos, attacks, tr);
  s += Threats<WHITE>(pos, attacks, pe->passed[WHITE], tr);
  s -= Threats<BLACK>(pos, attacks, pe->passed[BLACK], tr);
  // Space counts only while both sides keep nearly all their pieces (all but a rook's worth).
  const int fullSet = PIECE_VALUE[QUEEN] + 2 * (PIECE_VALUE[ROOK] + PIECE_VALUE[BISHOP] + PIECE_VALUE[KNIGHT]);
  if (pos.NonPawnMaterial(WHITE) + pos.NonPawnMaterial(BLACK) >= 2 * fullSet - PIECE_VALUE[ROOK]) {
    s += Space<WHITE>(pos, attacks, tr);
    s -= Space<BLACK>(pos, attacks, tr);
  }

  // Hanging pieces: attacked and not defended.
  const Bitboard hangingBlack = pos.Pieces(BLACK) & ~pos.Pieces(BLACK, PAWN) & attacks.all[WHITE] & ~attacks.all[BLACK];
  const Bitboard hangingWhite = pos.Pieces(WHITE) & ~pos.Pieces(WHITE, PAWN) & attacks.all[BLACK] & ~attacks.all[WHITE];
  const int hanging = PopCount(hangingBlack) - PopCount(hangingWhite);
  s += PACKED.v[w::HANGING] * hanging;
  tr.Add(w::HANGING, float(hanging));

  s += KingDanger<WHITE>(pos, attacks, ka[WHITE], pe->shelterMissing[BLACK], tr);
  s -= KingDanger<BLACK>(pos, attacks, ka[BLACK], pe->shelterMissing[WHITE], tr);
  const int tempo = pos.SideToMove() == WHITE ? 1 : -1;
  s += PACKED.v[w::TEMPO] * tempo;
  tr.Add(w::TEMPO, float(tempo));

  int phase = 0;
  for (int pt = KNIGHT; pt <= QUEEN; ++pt) phase += PHASE_WEIGHT[pt] * PopCount(pos.Pieces(PieceType(pt)));
  phase = std::min(phase, 24);
  // The position keeps the material and piece-square sum, which would not fit a packed half.
  const int mg = pos.PieceSquareScore().mg + s.Mg();
  int eg = pos.PieceSquareScore().eg + s.Eg();
  int divisor = 1;
  // Drawish endings: the stronger side without pawns and at most a minor piece up.
  const Color strong = eg > 0 ? WHITE : BLACK;
  if (!pos.Pieces(strong, PAWN) && pos.NonPawnMaterial(strong) - pos.NonPawnMaterial(~strong) <= PIECE_VALUE[BISHOP]) {
    const int d = pos.NonPawnMaterial(strong) <= PIECE_VALUE[BISHOP] ? 16 : 4;
    eg /= d;
    divisor *= d;
  }
  // Opposite-coloured bishops alone are hard to win.
  if (phase == 2 && PopCount(pos.Pieces(WHITE, BISHOP)) == 1 && PopCount(pos.Pieces(BLACK, BISHOP)) == 1 &&
      !!(pos.Pieces(WHITE, BISHOP) & DARK) != !!(pos.Pieces(BLACK, BISHOP) & DARK)) {
    eg /= 2;
    divisor *= 2;
  }
  // Rook endings with at most a pawn more are mostly drawn, the more so with every pawn on one wing.
  int sixteenths = 16;
  if (phase == 4 && pos.NonPawnMaterial(WHITE) == PIECE_VALUE[ROOK] &&
      pos.NonPawnMaterial(BLACK) == PIECE_VALUE[ROOK] &&
      PopCount(pos.Pieces(strong, PAWN)) - PopCount(pos.Pieces(~strong, PAWN)) <= 1) {
    constexpr Bitboard QUEEN_WING = FILE_A | FileBB(1) | FileBB(2) | FileBB(3);
    const bool oneWing = !(pos.Pieces(PAWN) & QUEEN_WING) || !(pos.Pieces(PAWN) & ~QUEEN_WING);
    sixteenths = oneWing ? 8 : 12;
    eg = eg * sixteenths / 16;
  }
  if constexpr (!std::is_same_v<Tr, NoTrace>) {
    tr.phase = phase;
    tr.egScale = float(sixteenths) / 16.0f / float(divisor);
  }
  const int v = (mg * phase + eg * (24 - phase)) / 24;
  return pos.SideToMove() == WHITE ? v : -v;
}

}  // namespace

void PawnTable::Resize(size_t count) { entries.assign(count, PawnEntry{}); }

int EvaluateHandwritten(const Position& pos, PawnTable* pawns) {
  NoTrace none;
  return EvaluateWith(pos, pawns, none);
}

int Evaluate(const Position& pos, PawnTable* pawns) {
  // The pawn entry is loaded while the net's sums are brought up to date.
  if (pawns) pawns->Prefetch(pos.PawnKey());
  const int correction = NetCorrection(pos.Net(), pos.NetAccumulator(), pos.SideToMove(), PopCount(pos.Pieces()));
  return EvaluateHandwritten(pos, pawns) + correction;
}

int EvaluateTraced(const Position& pos, EvalTrace& trace) {
  trace = EvalTrace{};
  return EvaluateWith(pos, nullptr, trace);
}

}  // namespace aai
