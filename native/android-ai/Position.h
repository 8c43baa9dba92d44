// The engine's board: bitboards by piece type and colour with a mailbox beside them, the side to
// move, castling rights, en-passant square, clocks, Zobrist key, and a stack of undo records that
// also serves the repetition test.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Bitboards.h"
#include "Net.h"
#include "PieceSquare.h"

namespace aai {

// Piece values for exchanges and material tests, by piece type (NO_PIECE_TYPE last).
inline constexpr int PIECE_VALUE[7] = {100, 320, 330, 500, 950, 20000, 0};

// One cache line each: the stack of states is indexed all the time, and a power of two makes
// that a shift.
struct alignas(64) StateInfo {
  Key key;
  Key pawnKey;
  int castling;
  int epSquare;
  int rule50;
  int pliesFromNull;
  Piece captured;
  Bitboard checkers;
};

class Position {
 public:
  Position();
  // Returns false (and leaves the start position) for a FEN it cannot read.
  bool SetFen(const std::string& fen);
  void SetStartPosition();
  std::string Fen() const;

  Bitboard Pieces() const { return byColor[WHITE] | byColor[BLACK]; }
  Bitboard Pieces(Color c) const { return byColor[c]; }
  Bitboard Pieces(PieceType t) const { return byType[t]; }
  Bitboard Pieces(Color c, PieceType t) const { return byColor[c] & byType[t]; }
  Bitboard Pieces(Color c, PieceType a, PieceType b) const { return byColor[c] & (byType[a] | byType[b]); }
  Piece PieceOn(int sq) const { return board[sq]; }
  int KingSquare(Color c) const { return kingSq[c]; }
  Color SideToMove() const { return side; }
  int Castling() const { return st().castling; }
  int EpSquare() const { return st().epSquare; }
  int Rule50() const { return st().rule50; }
  int GamePly() const { return gamePly; }
  Key GetKey() const { return st().key; }
  Key PawnKey() const { return st().pawnKey; }
  // The key after move m, up to the castling-right and en-passant changes it causes: enough to
  // start loading the table entry before the move is made.
  Key KeyAfter(Move m) const;
  Key KeyAfterNullMove() const;
  Bitboard Checkers() const { return st().checkers; }
  // Pieces of the side to move whose leaving their line to the enemy king uncovers a check.
  Bitboard Discoverers() const { return Checks().discoverers; }
  bool InCheck() const { return st().checkers != 0; }
  Piece Captured() const { return st().captured; }
  // Material and piece-square values of all pieces, White's view (see PieceSquare.h).
  Score PieceSquareScore() const { return psq; }
  // The correction net's hidden-layer sums. Moves only record what they change; the sums are
  // brought up to date from the nearest computed ones when asked for, so that lines never
  // evaluated (perft, cut-offs) cost nothing and unmaking a move costs nothing.
  const Accumulator& NetAccumulator() const;
  const net::Weights& Net() const { return *netWeights; }
  // Plays with another table of net weights from now on (tests); the sums follow when asked for.
  void UseNet(const net::Weights& n);
  const Piece* Board() const { return board; }

  Bitboard AttackersTo(int sq, Bitboard occ) const;
  bool IsAttacked(int sq, Color by, Bitboard occ) const;
  bool GivesCheckFast(Move m) const;  // exact for ordinary moves
  bool IsCapture(Move m) const {
    return (board[ToSq(m)] != NO_PIECE && KindOf(m) != CASTLING) || KindOf(m) == EN_PASSANT;
  }
  bool IsNoisy(Move m) const { return IsCapture(m) || (KindOf(m) == PROMOTION && PromotionType(m) == QUEEN); }
  int See(Move m) const;                    // static exchange value in centipawns
  bool SeeGe(Move m, int threshold) const;  // See(m) >= threshold, often without the full exchange

  void DoMove(Move m);
  void UndoMove(Move m);
  void DoNullMove();
  void UndoNullMove();
  // Makes room for at least n further moves so that search never allocates.
  void Reserve(size_t n) { states.reserve(states.size() + n); }

  bool IsRepetition(int ply) const;  // repeated since the root (once) or before it (twice)
  bool IsFiftyMoveDraw() const { return st().rule50 >= 100 && !InCheck(); }
  bool HasNonPawnMaterial(Color c) const { return (byColor[c] & ~byType[PAWN] & ~byType[KING]) != 0; }
  bool IsInsufficientMaterial() const;
  int NonPawnMaterial(Color c) const {
    return PopCount(Pieces(c, KNIGHT)) * PIECE_VALUE[KNIGHT] + PopCount(Pieces(c, BISHOP)) * PIECE_VALUE[BISHOP] +
           PopCount(Pieces(c, ROOK)) * PIECE_VALUE[ROOK] + PopCount(Pieces(c, QUEEN)) * PIECE_VALUE[QUEEN];
  }

  std::string MoveToUci(Move m) const;
  Move ParseUciMove(const std::string& text) const;  // MOVE_NONE unless a legal move

 private:
  const StateInfo& st() const { return states.back(); }
  StateInfo& st() { return states.back(); }
  void PutPiece(Piece p, int sq);
  void RemovePiece(int sq);
  void MovePiece(int from, int to);
  void Clear();
  Bitboard ComputeCheckers() const;
  // After a state is pushed: its net sums and check squares start unknown.
  void PushNetState() {
    const size_t i = states.size() - 1;
    if (deltas.size() <= i) GrowStateCaches(i + 1);
    deltas[i].Clear();
    accReady[i] = 0;
    checkReady[i] = 0;
  }
  void GrowStateCaches(size_t count);
  void Record(Piece p, int sq, bool add) {
    if (recording) recording->Push(p, sq, add);
  }

  Bitboard byType[6];
  Bitboard byColor[2];
  Piece board[64];
  int kingSq[2];
  Color side;
  int gamePly;
  int castlingMask[64];
  Score psq;
  const net::Weights* netWeights = &net::TRAINED;
  // By state: the pieces the move into it took off and put on, and its sums once computed.
  // These only grow, so that unmaking and remaking a move reallocates nothing.
  std::vector<NetDelta> deltas;
  mutable std::vector<Accumulator> accs;
  mutable std::vector<uint8_t> accReady;
  // By perspective and view, the sums of the pieces it last refreshed: a refresh then adds and
  // takes off only the pieces that differ from that board.
  struct RefreshEntry {
    alignas(32) int16_t v[NET_HIDDEN];
    Bitboard pieces[2][6];
    bool valid = false;
  };
  mutable RefreshEntry refreshCache[2][2 * NET_KING_BUCKETS];
  void Refresh(Color perspective, int view, int16_t* dst) const;  // view: the perspective's current one
  // By state, what GivesCheckFast asks about the enemy king, found on the first move asked about:
  // the squares from which each piece type attacks it, and our pieces whose leaving a line
  // uncovers one of our sliders on it.
  struct CheckInfo {
    Bitboard squares[6];
    Bitboard discoverers;
  };
  mutable std::vector<CheckInfo> checkInfo;
  mutable std::vector<uint8_t> checkReady;
  const CheckInfo& Checks() const {
    const size_t i = states.size() - 1;
    return checkReady[i] ? checkInfo[i] : FindChecks();
  }
  const CheckInfo& FindChecks() const;  // works them out for the current state
  NetDelta* recording = nullptr;  // the new state's, while DoMove moves pieces (unmaking and set-up record nothing)
  std::vector<StateInfo> states;
};

inline void Position::PutPiece(Piece p, int sq) {
  board[sq] = p;
  Bitboard b = SquareBB(sq);
  byType[TypeOf(p)] |= b;
  byColor[ColorOf(p)] |= b;
  psq += PIECE_SQUARE.value[p][sq];
  Record(p, sq, true);
}

inline void Position::RemovePiece(int sq) {
  Piece p = board[sq];
  Bitboard b = SquareBB(sq);
  byType[TypeOf(p)] ^= b;
  byColor[ColorOf(p)] ^= b;
  board[sq] = NO_PIECE;
  psq -= PIECE_SQUARE.value[p][sq];
  Record(p, sq, false);
}

inline void Position::MovePiece(int from, int to) {
  Piece p = board[from];
  Bitboard b = SquareBB(from) | SquareBB(to);
  byType[TypeOf(p)] ^= b;
  byColor[ColorOf(p)] ^= b;
  board[from] = NO_PIECE;
  board[to] = p;
  psq += PIECE_SQUARE.value[p][to];
  psq -= PIECE_SQUARE.value[p][from];
  Record(p, from, false);
  Record(p, to, true);
}

namespace Zobrist {
extern Key psq[16][64];
extern Key castling[16];
extern Key enPassant[8];
extern Key side;
}  // namespace Zobrist

inline Key Position::KeyAfter(Move m) const {
  const int from = FromSq(m), to = ToSq(m);
  const Piece pc = board[from];
  Key k = st().key ^ Zobrist::side ^ Zobrist::psq[pc][from] ^ Zobrist::psq[pc][to];
  if (board[to] != NO_PIECE) k ^= Zobrist::psq[board[to]][to];
  if (st().epSquare != NO_SQUARE) k ^= Zobrist::enPassant[FileOf(st().epSquare)];
  return k;
}

inline bool Position::IsRepetition(int ply) const {
  const int n = int(states.size()) - 1;
  const int end = std::min(st().rule50, st().pliesFromNull);
  const Key key = st().key;
  int count = 0;
  for (int i = 4; i <= end && n - i >= 0; i += 2) {
    if (states[n - i].key == key) {
      // Inside the search one repetition is enough; before the root it must be the third time.
      if (i <= ply) return true;
      if (++count == 2) return true;
    }
  }
  return false;
}

inline bool Position::IsInsufficientMaterial() const {
  if (byType[PAWN] | byType[ROOK] | byType[QUEEN]) return false;
  const Bitboard minors = byType[KNIGHT] | byType[BISHOP];
  if (PopCount(minors) <= 1) return true;
  // Only bishops, all on squares of one colour.
  constexpr Bitboard DARK = 0xAA55AA55AA55AA55ULL;
  if (!byType[KNIGHT] && ((byType[BISHOP] & DARK) == 0 || (byType[BISHOP] & ~DARK) == 0)) return true;
  return false;
}

inline bool Position::IsAttacked(int sq, Color by, Bitboard occ) const {
  const Bitboard them = byColor[by];
  return (PawnAttacks(~by, sq) & byType[PAWN] & them) || (KnightAttacks(sq) & byType[KNIGHT] & them) ||
         (KingAttacks(sq) & byType[KING] & them) || (RookAttacks(sq, occ) & (byType[ROOK] | byType[QUEEN]) & them) ||
         (BishopAttacks(sq, occ) & (byType[BISHOP] | byType[QUEEN]) & them);
}

// The board before the move answers as the board after it would: the enemy king is not in
// check, so a piece moving along a line to the king did not reach it before and does not after,
// and on any other line the moved piece was no blocker; a line the move opens had the moved
// piece as its only blocker.
inline bool Position::GivesCheckFast(Move m) const {
  if (KindOf(m) != NORMAL) return true;  // rare: let the caller treat it as a check
  const int from = FromSq(m), to = ToSq(m);
  const CheckInfo& ci = Checks();
  if (ci.squares[TypeOf(board[from])] & SquareBB(to)) return true;
  return (ci.discoverers & SquareBB(from)) && !(Line(kingSq[~side], from) & SquareBB(to));
}

inline bool Position::SeeGe(Move m, int threshold) const {
  if (KindOf(m) == CASTLING) return threshold <= 0;
  // The exchange wins at most the first capture and loses at most the capturing piece; most
  // moves are decided by these bounds alone.
  const Piece captured = KindOf(m) == EN_PASSANT ? MakePiece(~side, PAWN) : board[ToSq(m)];
  int gain = captured == NO_PIECE ? 0 : PIECE_VALUE[TypeOf(captured)];
  int risk = PIECE_VALUE[TypeOf(board[FromSq(m)])];
  if (KindOf(m) == PROMOTION) {
    gain += PIECE_VALUE[PromotionType(m)] - PIECE_VALUE[PAWN];
    risk = PIECE_VALUE[PromotionType(m)];
  }
  if (gain < threshold) return false;
  if (gain - risk >= threshold) return true;
  return See(m) >= threshold;
}

inline Key Position::KeyAfterNullMove() const {
  Key k = st().key ^ Zobrist::side;
  if (st().epSquare != NO_SQUARE) k ^= Zobrist::enPassant[FileOf(st().epSquare)];
  return k;
}

void InitEngineTables();

}  // namespace aai
