#include "EvalCorrection.h"

#include <algorithm>
#include <cstring>

#include "SearchParams.h"

namespace aai {

namespace {

uint32_t Slot(uint64_t h) { return uint32_t(h >> 32) & 16383u; }

// A hash of one side's pieces other than pawns; the position keeps no key of them.
uint64_t PiecesHash(const Position& pos, Color c) {
  uint64_t h = uint64_t(pos.KingSquare(c)) + 1;
  for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN}) {
    h = (h ^ pos.Pieces(c, t)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h * 0xBF58476D1CE4E5B9ull;
}

}  // namespace

EvalCorrection::Keys EvalCorrection::KeysOf(const Position& pos, Move last, Move before) {
  // The position's pawn key also holds the kings; they move too often to share a correction.
  Key pawns = pos.PawnKey();
  for (Color c : {WHITE, BLACK}) pawns ^= Zobrist::psq[MakePiece(c, KING)][pos.KingSquare(c)];
  // The piece on the last move's target is the one that made it (or its promotion).
  const uint64_t lastPiece = last == MOVE_NONE || last == MOVE_NULL ? 16 : uint64_t(pos.PieceOn(ToSq(last)));
  const uint64_t line = (uint64_t(last) | uint64_t(before) << 16 | lastPiece << 32) * 0x9E3779B97F4A7C15ull;
  return {Slot(pawns), {Slot(PiecesHash(pos, WHITE)), Slot(PiecesHash(pos, BLACK))}, Slot(line ^ line >> 31)};
}

void EvalCorrection::Clear() {
  std::memset(pawn, 0, sizeof(pawn));
  std::memset(pieces, 0, sizeof(pieces));
  std::memset(moves, 0, sizeof(moves));
}

int EvalCorrection::Sum(const Keys& k, Color us) const {
  return (params.corrPawnWeight * pawn[us][k.pawn] +
          params.corrPiecesWeight * (pieces[us][WHITE][k.pieces[WHITE]] + pieces[us][BLACK][k.pieces[BLACK]]) +
          params.corrMovesWeight * moves[us][k.moves]) /
         (100 * GRAIN);
}

int EvalCorrection::Corrected(const Position& pos, Move last, Move before, int rawEval) const {
  const int sum = Sum(KeysOf(pos, last, before), pos.SideToMove());
  return std::clamp(rawEval + sum, -VALUE_MATE_IN_MAX_PLY + 1, VALUE_MATE_IN_MAX_PLY - 1);
}

void EvalCorrection::Update(const Position& pos, Move last, Move before, int rawEval, int score, int depth) {
  const Keys k = KeysOf(pos, last, before);
  const Color us = pos.SideToMove();
  // Each table moves by the error left after all of them, so that together they come to the
  // result rather than each on its own.
  const int error = std::clamp(score - rawEval - Sum(k, us), -params.corrMax, params.corrMax);
  const int step = error * GRAIN * std::min(depth + 1, 16) / 256;
  const int limit = params.corrMax * GRAIN;
  auto move = [&](int16_t& e) { e = int16_t(std::clamp(e + step, -limit, limit)); };
  move(pawn[us][k.pawn]);
  move(pieces[us][WHITE][k.pieces[WHITE]]);
  move(pieces[us][BLACK][k.pieces[BLACK]]);
  move(moves[us][k.moves]);
}

}  // namespace aai
