/*
 * Builds the legal moves straight from attack bitboards; only Perft plays moves on the board.
 * GenerateLegal empties the list and picks the instance of Generate for the side to move. Generate
 * finds the checkers first, then the squares that answer a check, then the pinned pieces, and
 * filters the moves of pawns and pieces through those sets. King moves come before all of this
 * because they are the only replies to a double check. En passant and castling have tests of their
 * own, since the masks do not cover them.
 */
#include "MoveGen.h"

namespace aai {

namespace {

// The colour is a template parameter, so that push directions and ranks are constants in each
// instance. Moves are appended to the list; emptying it is left to the caller. Both kings must be
// on the board, since their squares index the attack tables.
template <Color Us>
void Generate(const Position& pos, MoveList& list, GenType type) {
  constexpr Color Them = Color(Us ^ 1);
  constexpr int Up = Us == WHITE ? 8 : -8;
  constexpr Bitboard Rank3 = Us == WHITE ? RankBB(2) : RankBB(5);
  constexpr Bitboard Rank7 = Us == WHITE ? RankBB(6) : RankBB(1);
  const Bitboard occ = pos.Pieces();
  const Bitboard us = pos.Pieces(Us), them = pos.Pieces(Them);
  const int ksq = pos.KingSquare(Us);
  const Bitboard checkers = pos.Checkers();
  const int theirKsq = pos.KingSquare(Them);
  const Bitboard discoverers = type == GEN_QUIET_CHECKS ? pos.Discoverers() : 0;

  // King moves: target squares must be safe with the king lifted off the board.
  if (type != GEN_QUIET_CHECKS || (discoverers & SquareBB(ksq))) {
    Bitboard targets = KingAttacks(ksq) & ~us;
    if (type == GEN_NOISY && !checkers) targets &= them;
    // A king gives check only by uncovering a slider behind it, so steps that stay on the line
    // through both kings are dropped.
    if (type == GEN_QUIET_CHECKS) targets &= ~occ & ~Line(theirKsq, ksq);
    // With the king left in, it would shade the squares behind it: checked on e1 by a rook on a1,
    // it would find f1 unattacked although the rook reaches it once the king has moved.
    const Bitboard occNoKing = occ ^ SquareBB(ksq);
    while (targets) {
      int to = PopLsb(targets);
      if (!pos.IsAttacked(to, Them, occNoKing)) list.Add(MakeMove(ksq, to));
    }
  }
  if (MoreThanOne(checkers)) return;

  // Squares a non-king move may go to: anywhere, or block/capture the single checker.
  Bitboard checkMask = ~0ULL;
  // For a king on e1 and a rook checking from e8 the mask is e2 to e8: seven squares, the last of
  // them the capture.
  if (checkers) checkMask = Between(ksq, Lsb(checkers)) | checkers;
  Bitboard targetMask = checkMask & ~us;
  if (type == GEN_NOISY && !checkers) targetMask &= them;
  if (type == GEN_QUIET_CHECKS) targetMask &= ~occ;

  // Pinned pieces: one of ours alone between the king and an enemy slider.
  Bitboard pinned = 0;
  // Only enemy pieces block these rays, so they pass through our own men and stop at the first
  // enemy. Exactly one of ours on the way is then pinned; two shield each other and are both free.
  Bitboard snipers = (RookAttacks(ksq, them) & pos.Pieces(Them, ROOK, QUEEN)) |
                     (BishopAttacks(ksq, them) & pos.Pieces(Them, BISHOP, QUEEN));
  while (snipers) {
    int s = PopLsb(snipers);
    Bitboard b = Between(ksq, s) & occ;
    if (b && !MoreThanOne(b) && (b & us)) pinned |= b;
  }

  // Pawns.
  const Bitboard pawns = pos.Pieces(Us, PAWN);
  const Bitboard empty = ~occ;
  auto addPawn = [&](int from, int to, bool promo) {
    // A pinned pawn may still move along the pin: push when pinned on its file, or take the
    // pinning piece on a diagonal.
    if ((pinned & SquareBB(from)) && !(Line(ksq, from) & SquareBB(to))) return;
    if (promo) {
      list.Add(MakeMove(from, to, PROMOTION, QUEEN));
      if (type == GEN_ALL || checkers) {
        list.Add(MakeMove(from, to, PROMOTION, ROOK));
        list.Add(MakeMove(from, to, PROMOTION, BISHOP));
        list.Add(MakeMove(from, to, PROMOTION, KNIGHT));
      }
    } else {
      list.Add(MakeMove(from, to));
    }
  };
  {
    // Pushes (quiet, except pushes to the last rank which are promotions).
    Bitboard push1 = (Us == WHITE ? pawns << 8 : pawns >> 8) & empty;
    // The double push is taken from push1 before the check mask cuts it down. Against a check
    // along the fourth rank, e2-e4 may block while e3 is outside the mask, so swapping this line
    // with the next would lose e2-e4.
    Bitboard push2 = (Us == WHITE ? (push1 & Rank3) << 8 : (push1 & Rank3) >> 8) & empty & checkMask;
    push1 &= checkMask;
    Bitboard promoPush = push1 & (Us == WHITE ? RankBB(7) : RankBB(0));
    if (type == GEN_QUIET_CHECKS) {
      // A push checks from its new square, or uncovers a line other than the king's file.
      const Bitboard uncovering = pawns & discoverers & ~FileBB(theirKsq & 7);
      const Bitboard checks = PawnAttacks(Them, theirKsq) & ~(Us == WHITE ? RankBB(7) : RankBB(0));
      // The pawns that uncover a line are shifted to their landing squares, because push1 and
      // push2 hold targets and not origins.
      push1 &= checks | (Us == WHITE ? uncovering << 8 : uncovering >> 8);
      push2 &= checks | (Us == WHITE ? uncovering << 16 : uncovering >> 16);
      promoPush = 0;
    }
    while (promoPush) {
      int to = PopLsb(promoPush);
      addPawn(to - Up, to, true);
    }
    if (type != GEN_NOISY || checkers) {
      Bitboard quiet = push1 & ~(Us == WHITE ? RankBB(7) : RankBB(0));
      while (quiet) {
        int to = PopLsb(quiet);
        addPawn(to - Up, to, false);
      }
      while (push2) {
        int to = PopLsb(push2);
        addPawn(to - 2 * Up, to, false);
      }
    }
    // Captures.
    const Bitboard capTargets = type == GEN_QUIET_CHECKS ? 0 : them & checkMask;
    // Taking the shift off the target gives the origin back: for White, a pawn on e4 (28) takes on
    // d5 (35), and 35 - 7 = 28.
    constexpr int L = Us == WHITE ? 7 : -9, R = Us == WHITE ? 9 : -7;
    Bitboard capL = (Us == WHITE ? Shift<7>(pawns) : Shift<-9>(pawns)) & capTargets;
    Bitboard capR = (Us == WHITE ? Shift<9>(pawns) : Shift<-7>(pawns)) & capTargets;
    while (capL) {
      int to = PopLsb(capL);
      addPawn(to - L, to, (SquareBB(to - L) & Rank7) != 0);
    }
    while (capR) {
      int to = PopLsb(capR);
      addPawn(to - R, to, (SquareBB(to - R) & Rank7) != 0);
    }
    // En passant: test the resulting position directly (covers the horizontal pin).
    const int ep = pos.EpSquare();
    if (ep != NO_SQUARE && type != GEN_QUIET_CHECKS) {
      const int capSq = ep - Up;
      // In check only if the captured pawn is the checker or the target blocks.
      if (!checkers || (checkers & SquareBB(capSq)) || (checkMask & SquareBB(ep))) {
        Bitboard from = PawnAttacks(Them, ep) & pawns;
        while (from) {
          int f = PopLsb(from);
          // The board as it will stand after the capture. With our king on a5, pawns of both
          // colours on d5 and e5 and an enemy rook on h5, two men stand between, so the pin test
          // above sees nothing, yet both leave the rank at once.
          Bitboard o = (occ ^ SquareBB(f) ^ SquareBB(capSq)) | SquareBB(ep);
          if ((RookAttacks(ksq, o) & pos.Pieces(Them, ROOK, QUEEN) & ~SquareBB(capSq)) ||
              (BishopAttacks(ksq, o) & pos.Pieces(Them, BISHOP, QUEEN) & ~SquareBB(capSq)))
            continue;
          list.Add(MakeMove(f, ep, EN_PASSANT));
        }
      }
    }
  }

  // Pieces.
  auto gen = [&](PieceType pt) {
    Bitboard pieces = pos.Pieces(Us, pt);
    while (pieces) {
      int from = PopLsb(pieces);
      Bitboard att = pt == KNIGHT   ? KnightAttacks(from)
                     : pt == BISHOP ? BishopAttacks(from, occ)
                     : pt == ROOK   ? RookAttacks(from, occ)
                                    : QueenAttacks(from, occ);
      att &= targetMask;
      // Attacks are symmetric: the squares from which a piece checks are those it would attack
      // from the enemy king's square. A discoverer may also go to any target off the line it
      // blocks.
      if (type == GEN_QUIET_CHECKS)
        att &= (pt == KNIGHT   ? KnightAttacks(theirKsq)
                : pt == BISHOP ? BishopAttacks(theirKsq, occ)
                : pt == ROOK   ? RookAttacks(theirKsq, occ)
                               : QueenAttacks(theirKsq, occ)) |
               ((discoverers & SquareBB(from)) ? ~Line(theirKsq, from) : 0);
      // A pinned knight ends with no moves here, since no knight jump stays on a line through its
      // square.
      if (pinned & SquareBB(from)) att &= Line(ksq, from);
      while (att) list.Add(MakeMove(from, PopLsb(att)));
    }
  };
  gen(KNIGHT);
  gen(BISHOP);
  gen(ROOK);
  gen(QUEEN);

  // Castling: not in check, path empty, the king's squares not attacked.
  if (type == GEN_ALL && !checkers) {
    const int c = pos.Castling();
    constexpr int KingOO = Us == WHITE ? WHITE_OO : BLACK_OO;
    constexpr int KingOOO = Us == WHITE ? WHITE_OOO : BLACK_OOO;
    // Square 0 is a1 and 56 is a8, so base + 4 is the king's home square for either colour.
    const int base = Us == WHITE ? 0 : 56;
    if ((c & KingOO) && !(occ & (SquareBB(base + 5) | SquareBB(base + 6))) && !pos.IsAttacked(base + 5, Them, occ) &&
        !pos.IsAttacked(base + 6, Them, occ))
      list.Add(MakeMove(base + 4, base + 6, CASTLING));
    // The b-file square must be empty for the rook to pass, but it may be attacked, as the king
    // never crosses it.
    if ((c & KingOOO) && !(occ & (SquareBB(base + 1) | SquareBB(base + 2) | SquareBB(base + 3))) &&
        !pos.IsAttacked(base + 3, Them, occ) && !pos.IsAttacked(base + 2, Them, occ))
      list.Add(MakeMove(base + 4, base + 2, CASTLING));
  }
}

}  // namespace

void GenerateLegal(const Position& pos, MoveList& list, GenType type) {
  list.size = 0;
  if (pos.SideToMove() == WHITE)
    Generate<WHITE>(pos, list, type);
  else
    Generate<BLACK>(pos, list, type);
}

// Counts the move sequences of the given length. At depth 1 the size of the list is the answer, so
// the last ply is never played; depth 0 or less counts as one. The position is back in its first
// state on return, because each DoMove is paired with its UndoMove.
uint64_t Perft(Position& pos, int depth) {
  MoveList list;
  GenerateLegal(pos, list);
  if (depth <= 1) return depth == 1 ? uint64_t(list.Size()) : 1;
  uint64_t n = 0;
  for (Move m : list) {
    pos.DoMove(m);
    n += Perft(pos, depth - 1);
    pos.UndoMove(m);
  }
  return n;
}

}  // namespace aai
