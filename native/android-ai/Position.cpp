/*
 * Keeps a chess position and everything derived from it in step as moves are made and taken back.
 * Each move pushes a StateInfo holding what cannot be recomputed from the move (keys, rights,
 * captured piece, counters), and undoing pops it, so moves must be undone in reverse order. Caches
 * for the net's sums and the checking squares run parallel to that stack and are filled on demand,
 * by const methods too, so one Position must not be shared between threads even for reading.
 * SetFen is the way in from text, and falls back to the start position when it refuses the input.
 */
#include "Position.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <sstream>

#include "MoveGen.h"

namespace aai {

namespace Zobrist {
Key psq[16][64];
Key castling[16];
Key enPassant[8];
Key side;
}  // namespace Zobrist

namespace {

// Fills the tables from a fixed seed, so the keys are the same in every run. Changing the order of
// the draws changes every key.
void BuildZobrist() {
  uint64_t s = 0x2545F4914F6CDD1DULL;
  auto next = [&s] {
    // splitmix64
    uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  };
  for (auto& row : Zobrist::psq)
    for (auto& k : row) k = next();
  for (auto& k : Zobrist::castling) k = next();
  for (auto& k : Zobrist::enPassant) k = next();
  Zobrist::side = next();
}

// Indexed by piece code, colour * 8 + type: the two blanks fill the unused codes 6 and 7, and a
// black knight is 8 + 1 = 9, 'n'.
const char* PIECE_CHARS = "PNBRQK  pnbrqk";

}  // namespace

// May be called from several threads: call_once lets one of them build the tables while the others
// wait until they are complete.
void InitEngineTables() {
  static std::once_flag once;
  std::call_once(once, [] {
    InitTables();
    BuildZobrist();
  });
}

Position::Position() {
  InitEngineTables();
  SetStartPosition();
}

void Position::SetStartPosition() { SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"); }

// Leaves one empty state on the stack, so st() has something to refer to. The refresh cache needs
// no reset, since its entries remember which pieces their sums stand for.
void Position::Clear() {
  for (auto& b : byType) b = 0;
  byColor[WHITE] = byColor[BLACK] = 0;
  for (auto& p : board) p = NO_PIECE;
  kingSq[WHITE] = kingSq[BLACK] = NO_SQUARE;
  side = WHITE;
  gamePly = 0;
  psq = Score{};
  states.clear();
  states.reserve(1024);
  states.push_back(StateInfo{});
  recording = nullptr;
  PushNetState();
}

// Reads the fields in order and collects errors in ok; the keys and checkers are worked out only
// once the whole text is accepted. On failure the start position is set and false returned.
// Castling, en passant and the two counters may be missing, and then mean no rights, no square, 0
// and 1.
bool Position::SetFen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, stm, castle, ep, half, full;
  in >> placement >> stm >> castle >> ep;
  in >> half >> full;
  std::string extra;
  Clear();
  // A FEN has at most six fields.
  bool ok = !placement.empty() && !(in >> extra);
  int rank = 7, file = 0;
  int kings[2] = {0, 0};
  for (char ch : placement) {
    // Stops before another piece is placed once an error is known, as the rank may already have
    // gone below zero.
    if (!ok) break;
    if (ch == '/') {
      if (file != 8 || rank == 0) ok = false;
      --rank;
      file = 0;
    } else if (ch >= '1' && ch <= '8') {
      file += ch - '0';
      if (file > 8) ok = false;
    } else {
      static const char LETTERS[] = "PNBRQKpnbrqk";
      // strchr also finds the terminator, so a zero character in the text has to be turned away
      // first.
      const char* pc = ch ? std::strchr(LETTERS, ch) : nullptr;
      if (!pc || file > 7) {
        ok = false;
        break;
      }
      const int idx = int(pc - LETTERS);
      const Piece p = MakePiece(idx < 6 ? WHITE : BLACK, PieceType(idx % 6));
      int sq = MakeSquare(file, rank);
      if (TypeOf(p) == PAWN && (rank == 0 || rank == 7)) ok = false;
      if (TypeOf(p) == KING) {
        kingSq[ColorOf(p)] = sq;
        ++kings[ColorOf(p)];
      }
      PutPiece(p, sq);
      ++file;
    }
  }
  if (rank != 0 || file != 8 || kings[WHITE] != 1 || kings[BLACK] != 1) ok = false;
  if (stm == "w")
    side = WHITE;
  else if (stm == "b")
    side = BLACK;
  else
    ok = false;
  StateInfo& s = st();
  s.castling = 0;
  if (ok && castle != "-") {
    for (std::size_t i = 0; i < castle.size(); ++i) {
      const char ch = castle[i];
      // Each right is written once.
      if (castle.find(ch, i + 1) != std::string::npos) ok = false;
      if (ch == 'K' && board[4] == MakePiece(WHITE, KING) && board[7] == MakePiece(WHITE, ROOK))
        s.castling |= WHITE_OO;
      else if (ch == 'Q' && board[4] == MakePiece(WHITE, KING) && board[0] == MakePiece(WHITE, ROOK))
        s.castling |= WHITE_OOO;
      else if (ch == 'k' && board[60] == MakePiece(BLACK, KING) && board[63] == MakePiece(BLACK, ROOK))
        s.castling |= BLACK_OO;
      else if (ch == 'q' && board[60] == MakePiece(BLACK, KING) && board[56] == MakePiece(BLACK, ROOK))
        s.castling |= BLACK_OOO;
      else if (!ch || !std::strchr("KQkq", ch))
        ok = false;
      // A right whose king or rook is not at home is dropped, not an error.
    }
  }
  s.epSquare = NO_SQUARE;
  // The en-passant square lies behind a pawn of the side that just moved: rank 6 with White to
  // move, rank 3 with Black to move.
  if (ok && ep != "-" && ep.size() == 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] == (side == WHITE ? '6' : '3')) {
    int sq = MakeSquare(ep[0] - 'a', ep[1] - '1');
    // Keep it only when a pawn of the side to move can capture there (keys then match).
    int capSq = sq + (side == WHITE ? -8 : 8);
    // Without this test, positions with the same moves would get different keys. After e2-e4 the
    // square e3 is kept only if a black pawn stands on d4 or f4; otherwise it is dropped without
    // an error.
    if (RelativeRank(side, sq) == 5 && board[capSq] == MakePiece(~side, PAWN) && board[sq] == NO_PIECE &&
        (PawnAttacks(~side, sq) & Pieces(side, PAWN)))
      s.epSquare = sq;
  } else if (ok && ep != "-" && !ep.empty()) {
    ok = false;
  }
  s.rule50 = 0;
  int fullMove = 1;
  try {
    // stoi throws on text that does not start with a number and on values too large for int, which
    // the catch turns into a refusal. Numbers it can read are clamped, so a negative count becomes
    // 0.
    if (!half.empty()) s.rule50 = std::max(0, std::min(1000, std::stoi(half)));
    if (!full.empty()) fullMove = std::max(1, std::min(100000, std::stoi(full)));
  } catch (...) {
    ok = false;
  }
  // Half-moves since the start: move 3 with Black to play is 2 * 2 + 1 = 5, and Fen gets the 3
  // back as 1 + 5 / 2.
  gamePly = 2 * (fullMove - 1) + (side == BLACK);
  // Only while ok still holds is each king known to stand on a real square, which the attack test
  // needs.
  if (ok) {
    // The side not to move must not be in check.
    if (IsAttacked(kingSq[~side], side, Pieces())) ok = false;
  }
  if (!ok) {
    SetStartPosition();
    return false;
  }
  // A move keeps the rights left by the masks of both its squares, so a rook that moves and a rook
  // taken at home are handled alike. A rook going from h1 to h8 ends the king-side rights of both
  // colours at once.
  for (int sq = 0; sq < 64; ++sq) castlingMask[sq] = 15;
  castlingMask[4] &= ~(WHITE_OO | WHITE_OOO);
  castlingMask[7] &= ~WHITE_OO;
  castlingMask[0] &= ~WHITE_OOO;
  castlingMask[60] &= ~(BLACK_OO | BLACK_OOO);
  castlingMask[63] &= ~BLACK_OO;
  castlingMask[56] &= ~BLACK_OOO;
  s.pliesFromNull = 0;
  s.captured = NO_PIECE;
  s.key = 0;
  s.pawnKey = 0;
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq] != NO_PIECE) {
      s.key ^= Zobrist::psq[board[sq]][sq];
      // Kings belong in the pawn key because the pawn table also stores the king shelter; without
      // them, two positions differing only in a king's place would share an entry.
      if (TypeOf(board[sq]) == PAWN || TypeOf(board[sq]) == KING) s.pawnKey ^= Zobrist::psq[board[sq]][sq];
    }
  s.key ^= Zobrist::castling[s.castling];
  if (s.epSquare != NO_SQUARE) s.key ^= Zobrist::enPassant[FileOf(s.epSquare)];
  if (side == BLACK) s.key ^= Zobrist::side;
  s.checkers = ComputeCheckers();
  // More than two checkers cannot arise in a game; refuse such a position.
  if (PopCount(s.checkers) > 2) {
    SetStartPosition();
    return false;
  }
  return true;
}

std::string Position::Fen() const {
  std::string f;
  for (int r = 7; r >= 0; --r) {
    int empty = 0;
    for (int fl = 0; fl < 8; ++fl) {
      Piece p = board[MakeSquare(fl, r)];
      if (p == NO_PIECE) {
        ++empty;
        continue;
      }
      if (empty) f += char('0' + empty);
      empty = 0;
      f += PIECE_CHARS[p];
    }
    if (empty) f += char('0' + empty);
    if (r) f += '/';
  }
  f += side == WHITE ? " w " : " b ";
  int c = st().castling;
  if (!c) f += '-';
  if (c & WHITE_OO) f += 'K';
  if (c & WHITE_OOO) f += 'Q';
  if (c & BLACK_OO) f += 'k';
  if (c & BLACK_OOO) f += 'q';
  f += ' ';
  if (st().epSquare == NO_SQUARE) {
    f += '-';
  } else {
    f += char('a' + FileOf(st().epSquare));
    f += char('1' + RankOf(st().epSquare));
  }
  f += ' ' + std::to_string(st().rule50) + ' ' + std::to_string(1 + gamePly / 2);
  return f;
}

// Pieces of both colours that attack sq. A pawn's attackers are found by looking from sq with the
// other colour's pawn attacks. occ only decides what blocks sliders: a piece missing from occ can
// still be in the result, so callers who lift pieces must mask it.
Bitboard Position::AttackersTo(int sq, Bitboard occ) const {
  return (PawnAttacks(BLACK, sq) & Pieces(WHITE, PAWN)) | (PawnAttacks(WHITE, sq) & Pieces(BLACK, PAWN)) |
         (KnightAttacks(sq) & byType[KNIGHT]) | (KingAttacks(sq) & byType[KING]) |
         (RookAttacks(sq, occ) & (byType[ROOK] | byType[QUEEN])) |
         (BishopAttacks(sq, occ) & (byType[BISHOP] | byType[QUEEN]));
}

// Looks at the king of the side to move, so DoMove has to switch sides before calling it.
Bitboard Position::ComputeCheckers() const { return AttackersTo(kingSq[side], Pieces()) & byColor[~side]; }

// A state's caches grow together and never shrink.
void Position::GrowStateCaches(size_t count) {
  deltas.resize(count);
  accs.resize(count);
  accReady.resize(count);
  checkInfo.resize(count);
  checkReady.resize(count);
}

// Plays a move that must be legal; nothing is tested here. Keys are updated by XOR, which removes
// a term as easily as it adds one, and the new state starts as a copy of the old one, so only what
// changes is touched.
void Position::DoMove(Move m) {
  const int from = FromSq(m), to = ToSq(m), kind = KindOf(m);
  const Color us = side, them = ~us;
  const Piece pc = board[from];
  states.push_back(st());
  StateInfo& s = st();
  Key key = s.key ^ Zobrist::side;
  ++s.rule50;
  ++s.pliesFromNull;
  s.captured = NO_PIECE;
  if (s.epSquare != NO_SQUARE) {
    key ^= Zobrist::enPassant[FileOf(s.epSquare)];
    s.epSquare = NO_SQUARE;
  }
  PushNetState();
  // The pointer is taken after PushNetState, because a resize of deltas would leave an earlier one
  // dangling. It is cleared again below, once the pieces have moved.
  recording = &deltas[states.size() - 1];
  if (kind == CASTLING) {
    // King to g/c, rook from the corner to f/d.
    const bool kingSide = to > from;
    const int rFrom = kingSide ? from + 3 : from - 4, rTo = kingSide ? from + 1 : from - 1;
    const Piece rook = board[rFrom];
    MovePiece(from, to);
    MovePiece(rFrom, rTo);
    key ^= Zobrist::psq[pc][from] ^ Zobrist::psq[pc][to] ^ Zobrist::psq[rook][rFrom] ^ Zobrist::psq[rook][rTo];
    s.pawnKey ^= Zobrist::psq[pc][from] ^ Zobrist::psq[pc][to];
    kingSq[us] = to;
  } else {
    // In an en-passant capture the pawn taken stands one rank behind the target: for White taking
    // on e6 (44) it is on e5 (36).
    int capSq = kind == EN_PASSANT ? to + (us == WHITE ? -8 : 8) : to;
    Piece cap = board[capSq];
    if (cap != NO_PIECE) {
      key ^= Zobrist::psq[cap][capSq];
      if (TypeOf(cap) == PAWN) s.pawnKey ^= Zobrist::psq[cap][capSq];
      RemovePiece(capSq);
      s.rule50 = 0;
      s.captured = cap;
    }
    MovePiece(from, to);
    key ^= Zobrist::psq[pc][from] ^ Zobrist::psq[pc][to];
    if (TypeOf(pc) == PAWN) {
      s.rule50 = 0;
      s.pawnKey ^= Zobrist::psq[pc][from] ^ Zobrist::psq[pc][to];
      if (kind == PROMOTION) {
        Piece promo = MakePiece(us, PromotionType(m));
        RemovePiece(to);
        PutPiece(promo, to);
        key ^= Zobrist::psq[pc][to] ^ Zobrist::psq[promo][to];
        // The pawn's arrival was put into the pawn key just above; this takes it out again, as a
        // promoted piece has no place there.
        s.pawnKey ^= Zobrist::psq[pc][to];
      } else if ((to ^ from) == 16) {
        int epSq = (from + to) / 2;
        // The square is recorded only if an enemy pawn attacks it, the same rule as in SetFen, so
        // a position has one key whichever way it was reached.
        if (PawnAttacks(us, epSq) & Pieces(them, PAWN)) {
          s.epSquare = epSq;
          key ^= Zobrist::enPassant[FileOf(epSq)];
        }
      }
    } else if (TypeOf(pc) == KING) {
      kingSq[us] = to;
      s.pawnKey ^= Zobrist::psq[pc][from] ^ Zobrist::psq[pc][to];
    }
  }
  const int newCastling = s.castling & castlingMask[from] & castlingMask[to];
  if (newCastling != s.castling) {
    // Castling keys are indexed by the whole set of rights, so one key is swapped for another
    // instead of one key per right.
    key ^= Zobrist::castling[s.castling] ^ Zobrist::castling[newCastling];
    s.castling = newCastling;
  }
  recording = nullptr;
  s.key = key;
  side = them;
  ++gamePly;
  // An ordinary move checks only with the moved piece or by opening a line for one of ours. When
  // the check test already found the checking squares before the move, that answers it, unless
  // the piece could have opened a line (rare).
  const size_t before = states.size() - 2;
  if (kind == NORMAL && checkReady[before] && !(checkInfo[before].discoverers & SquareBB(from)))
    s.checkers = checkInfo[before].squares[TypeOf(pc)] & SquareBB(to);
  else
    s.checkers = ComputeCheckers();
}

// Takes back the last move, which must be the one passed in. Keys, rights and counters are not
// recomputed: popping the state brings the old ones back. The captured piece is read from that
// state, so the pop has to come last.
void Position::UndoMove(Move m) {
  const int from = FromSq(m), to = ToSq(m), kind = KindOf(m);
  side = ~side;
  --gamePly;
  const Color us = side;
  if (kind == CASTLING) {
    const bool kingSide = to > from;
    const int rFrom = kingSide ? from + 3 : from - 4, rTo = kingSide ? from + 1 : from - 1;
    MovePiece(to, from);
    MovePiece(rTo, rFrom);
    kingSq[us] = from;
  } else {
    if (kind == PROMOTION) {
      // The promoted piece becomes a pawn on the last rank first, so that the ordinary step back
      // below serves promotions too.
      RemovePiece(to);
      PutPiece(MakePiece(us, PAWN), to);
    }
    MovePiece(to, from);
    if (TypeOf(board[from]) == KING) kingSq[us] = from;
    Piece cap = st().captured;
    if (cap != NO_PIECE) PutPiece(cap, kind == EN_PASSANT ? to + (us == WHITE ? -8 : 8) : to);
  }
  states.pop_back();
}

// Passes the turn. The side to move must not be in check, or its king could be taken next.
void Position::DoNullMove() {
  StateInfo next = st();
  next.key ^= Zobrist::side;
  if (next.epSquare != NO_SQUARE) {
    next.key ^= Zobrist::enPassant[FileOf(next.epSquare)];
    next.epSquare = NO_SQUARE;
  }
  ++next.rule50;
  next.pliesFromNull = 0;
  next.captured = NO_PIECE;
  // No search for checkers is needed: the other king cannot have been in check while it was our
  // turn, and no piece has moved.
  next.checkers = 0;
  states.push_back(next);
  PushNetState();
  side = ~side;
  ++gamePly;
}

void Position::UndoNullMove() {
  states.pop_back();
  side = ~side;
  --gamePly;
}

// Switches to other weights, which are kept by pointer and so must outlive their use here. Sums
// computed with the old weights are worthless, so both caches are marked stale.
void Position::UseNet(const net::Weights& n) {
  netWeights = &n;
  std::fill(accReady.begin(), accReady.end(), 0);
  for (auto& views : refreshCache)
    for (RefreshEntry& e : views) e.valid = false;
}

// Brings one perspective's sums up to date for the current board by way of a cache entry for this
// view. Only the pieces that differ from those the entry last saw are added or removed, which is
// far less work than a full build when a king returns to a view. A new entry starts from the
// biases and an empty board.
void Position::Refresh(Color perspective, int view, int16_t* dst) const {
  RefreshEntry& e = refreshCache[perspective][view];
  if (!e.valid) {
    std::copy(netWeights->featureBias, netWeights->featureBias + NET_HIDDEN, e.v);
    for (auto& byType : e.pieces) std::fill(std::begin(byType), std::end(byType), Bitboard(0));
    e.valid = true;
  }
  int added[64], removed[64], addedCount = 0, removedCount = 0;
  for (Color c : {WHITE, BLACK})
    for (int pt = PAWN; pt <= KING; ++pt) {
      const Piece p = MakePiece(c, PieceType(pt));
      const Bitboard now = Pieces(c, PieceType(pt));
      for (Bitboard off = e.pieces[c][pt] & ~now; off;)
        removed[removedCount++] = net::FeatureIndex(perspective, p, PopLsb(off), view);
      for (Bitboard on = now & ~e.pieces[c][pt]; on;)
        added[addedCount++] = net::FeatureIndex(perspective, p, PopLsb(on), view);
      e.pieces[c][pt] = now;
    }
  // The entry's piece sets were updated in the loop above, so its sums must follow before the
  // entry is used again; the two always describe the same board.
  UpdateFeatures(*netWeights, e.v, added, addedCount, removed, removedCount);
  std::copy(e.v, e.v + NET_HIDDEN, dst);
}

// Walks back to the nearest state whose sums are ready, gathering on the way which kings changed
// their view, then carries the sums forward. If no king did, each state passed is completed and
// marked ready, so later calls after an undo start closer.
const Accumulator& Position::NetAccumulator() const {
  const size_t top = states.size() - 1;
  size_t i = top;
  int changed = 0;
  while (!accReady[i] && i > 0) changed |= deltas[i--].KingsChangedView();
  // Nothing computed on this line yet: the current board gives both sides' sums.
  if (!accReady[i]) changed = 3;
  // The current views serve for every state on the way, because a side is carried forward only if
  // its view did not change in between.
  const int view[2] = {net::KingView(WHITE, kingSq[WHITE]), net::KingView(BLACK, kingSq[BLACK])};
  if (!changed) {
    for (; i < top; ++i) {
      ApplyDelta(*netWeights, accs[i], deltas[i + 1], view, 3, accs[i + 1]);
      accReady[i + 1] = 1;
    }
    return accs[top];
  }
  // A side whose king changed its view on the way is refreshed; the other side's sums are
  // carried through, so the states between stay uncomputed.
  for (Color c : {WHITE, BLACK}) {
    if (changed >> c & 1)
      Refresh(c, view[c], accs[top].v[c]);
    else
      for (size_t j = i; j < top; ++j) ApplyDelta(*netWeights, accs[j], deltas[j + 1], view, 1 << c, accs[j + 1]);
  }
  // Only the top state is marked: the ones between hold at most one side's sums.
  accReady[top] = 1;
  return accs[top];
}

// Works out the squares from which each kind of piece of the side to move would check, and which
// of its pieces block one of its own sliders. DoMove can then find the checkers of an ordinary
// move by a lookup, so this must be called before the move to be of use there.
const Position::CheckInfo& Position::FindChecks() const {
  const size_t i = states.size() - 1;
  CheckInfo& ci = checkInfo[i];
  checkReady[i] = 1;
  const int ksq = kingSq[~side];
  const Bitboard occ = Pieces();
  ci.squares[PAWN] = PawnAttacks(~side, ksq);
  ci.squares[KNIGHT] = KnightAttacks(ksq);
  ci.squares[BISHOP] = BishopAttacks(ksq, occ);
  ci.squares[ROOK] = RookAttacks(ksq, occ);
  ci.squares[QUEEN] = ci.squares[BISHOP] | ci.squares[ROOK];
  ci.squares[KING] = 0;
  ci.discoverers = 0;
  Bitboard snipers =
      (RookAttacks(ksq, 0) & Pieces(side, ROOK, QUEEN)) | (BishopAttacks(ksq, 0) & Pieces(side, BISHOP, QUEEN));
  while (snipers) {
    const Bitboard b = Between(ksq, PopLsb(snipers)) & occ;
    // The rays were drawn on an empty board, so the men in between are counted here. A lone enemy
    // piece does not qualify, since our move cannot take it off the line by moving it.
    if (b && !MoreThanOne(b) && (b & byColor[side])) ci.discoverers |= b;
  }
  return ci;
}

int Position::See(Move m) const {
  if (KindOf(m) == CASTLING) return 0;
  const int from = FromSq(m), to = ToSq(m);
  int gain[32], d = 0;
  Bitboard occ = Pieces();
  Piece captured = KindOf(m) == EN_PASSANT ? MakePiece(~side, PAWN) : board[to];
  gain[0] = captured == NO_PIECE ? 0 : PIECE_VALUE[TypeOf(captured)];
  PieceType attacker = TypeOf(board[from]);
  if (KindOf(m) == PROMOTION) {
    // A promotion wins the difference between the new piece and the pawn, and it is the new piece
    // that then stands to be recaptured.
    gain[0] += PIECE_VALUE[PromotionType(m)] - PIECE_VALUE[PAWN];
    attacker = PromotionType(m);
  }
  if (KindOf(m) == EN_PASSANT) occ ^= SquareBB(to + (side == WHITE ? -8 : 8));
  occ ^= SquareBB(from);
  // The mask drops the moved piece, and the pawn taken en passant, from the attackers; sliders
  // behind them are already seen through the emptied squares.
  Bitboard attackers = AttackersTo(to, occ) & occ;
  Color stm = ~side;
  const Bitboard bishops = byType[BISHOP] | byType[QUEEN], rooks = byType[ROOK] | byType[QUEEN];
  // d is raised before it is used as an index, so it reaches 31 at most, the last slot of gain.
  while (d < 31) {
    Bitboard mine = attackers & byColor[stm];
    if (!mine) break;
    PieceType next = PAWN;
    // Tries the types in enum order, pawns first and the king last. mine is not empty, so a type
    // is always found.
    for (; next <= KING; next = PieceType(next + 1))
      if (mine & byType[next]) break;
    ++d;
    gain[d] = PIECE_VALUE[attacker] - gain[d - 1];
    // A king may capture last only.
    if (next == KING && (attackers & byColor[~stm])) {
      --d;
      break;
    }
    if (std::max(-gain[d - 1], gain[d]) < 0) break;
    occ ^= SquareBB(Lsb(mine & byType[next]));
    // The piece just used may have hidden a slider behind it. Pawns, bishops and queens leave a
    // diagonal open, rooks and queens a rank or file; a knight never stood on a line to the
    // square.
    if (next == PAWN || next == BISHOP || next == QUEEN) attackers |= BishopAttacks(to, occ) & bishops;
    if (next == ROOK || next == QUEEN) attackers |= RookAttacks(to, occ) & rooks;
    attackers &= occ;
    attacker = next;
    stm = ~stm;
  }
  while (--d > 0) gain[d - 1] = -std::max(-gain[d - 1], gain[d]);
  return gain[0];
}

// Writes the origin and target squares, then a letter for a promotion, so e7-e8 with a queen is
// e7e8q. Castling comes out as the king's own move, e1g1.
std::string Position::MoveToUci(Move m) const {
  if (m == MOVE_NONE || m == MOVE_NULL) return "0000";
  std::string s;
  s += char('a' + FileOf(FromSq(m)));
  s += char('1' + RankOf(FromSq(m)));
  s += char('a' + FileOf(ToSq(m)));
  s += char('1' + RankOf(ToSq(m)));
  if (KindOf(m) == PROMOTION) s += "nbrq"[PromotionType(m) - KNIGHT];
  return s;
}

// Finds the legal move whose text matches, so the result carries the right kind (castling, en
// passant, promotion) and illegal text gives MOVE_NONE. A promotion needs its letter: e7e8 alone
// matches no promoting move.
Move Position::ParseUciMove(const std::string& text) const {
  if (text.size() < 4 || text.size() > 5) return MOVE_NONE;
  MoveList list;
  GenerateLegal(*this, list);
  for (Move m : list) {
    std::string u = MoveToUci(m);
    if (u == text) return m;
    // Accept an upper-case promotion letter as well.
    if (text.size() == 5 && u.size() == 5 && u.compare(0, 4, text, 0, 4) == 0 &&
        u[4] == char(std::tolower(static_cast<unsigned char>(text[4]))))
      return m;
  }
  return MOVE_NONE;
}

}  // namespace aai
