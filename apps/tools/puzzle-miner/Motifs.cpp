/*
 * Replays a puzzle line and names the tactical patterns in it by comparing the boards before and
 * after the solver's moves. FindMotifs fills a Replay once, and the detectors then read it without
 * changing it. The opponent moves at even indices and the solver at odd ones, so loops over the
 * solver's moves step by two. Forks, pins and skewers count only when a later solver move captures
 * on the square concerned, so a mere threat is not enough.
 */
#include "Motifs.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "LineMiner.h"
#include "PuzzleRules.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/Position.h"
#include "rules/PrecomputedMoveData.h"
#include "rules/SliderAttacks.h"

namespace miner {

namespace {

using chess::Position;
using Bits = std::uint64_t;

constexpr int PAWN = 0, KNIGHT = 1, BISHOP = 2, ROOK = 3, QUEEN = 4, KING = 5, NONE = 6;
// Indexed by the piece codes above. The king's 100 exceeds every other value, so a king in front
// of another piece always reads as the more valuable one.
constexpr int VALUE[7] = {1, 3, 3, 5, 9, 100, 0};

int PieceAt(const Position& p, int sq) { return p.squareCentric.pieces[size_t(sq)]; }
int ColorAt(const Position& p, int sq) { return p.squareCentric.colors[size_t(sq)]; }

Bits Occupied(const Position& p) {
    Bits b = 0;
    for (int sq = 0; sq < 64; ++sq)
        if (PieceAt(p, sq) != NONE) b |= Bits(1) << sq;
    return b;
}

// Pawns yield their capture squares, not their pushes. The result is about geometry only, so
// callers filter out empty squares and pieces of the wrong colour.
Bits AttacksFrom(const Position& p, int sq) {
    const Bits occ = Occupied(p);
    switch (PieceAt(p, sq)) {
        case PAWN:
            return ColorAt(p, sq) == 0 ? chess::PrecomputedMoveData::pawnAttacksWhite[size_t(sq)]
                                       : chess::PrecomputedMoveData::pawnAttacksBlack[size_t(sq)];
        case KNIGHT:
            return chess::PrecomputedMoveData::knightAttacks[size_t(sq)];
        case BISHOP:
            return chess::SliderAttacks::Bishop(sq, occ);
        case ROOK:
            return chess::SliderAttacks::Rook(sq, occ);
        case QUEEN:
            return chess::SliderAttacks::Queen(sq, occ);
        case KING:
            return chess::PrecomputedMoveData::kingAttacks[size_t(sq)];
        default:
            return 0;
    }
}

bool Defended(const Position& p, int sq) {
    return p.SquareAttackedBy(sq, p.squareCentric.ColorAt(sq));
}

// A piece worth attacking: the king, one worth more than the attacker, or an undefended one.
bool WorthAttacking(const Position& p, int target, int attackerPiece) {
    // A rook (5) attacking a knight (3) counts only if the knight is undefended. A pawn never
    // counts, since it is worth no more than any attacker and is left out of the undefended case.
    const int piece = PieceAt(p, target);
    return piece == KING || VALUE[piece] > VALUE[attackerPiece] ||
           (piece != PAWN && !Defended(p, target));
}

// Clears the lowest set bit on each pass. The callback cannot end the loop, so callers that want
// only one hit keep a flag.
template <typename F>
void ForEachSquare(Bits b, F f) {
    while (b) {
        f(std::countr_zero(b));
        b &= b - 1;
    }
}

// The line replayed: positions[i] is the position before moves[i].
struct Replay {
    // Holds one entry more than `moves`, the last being the final position, so positions[i + 1]
    // exists for every move.
    std::vector<Position> positions;
    std::vector<std::uint16_t> moves;
    int solver = 0;

    bool IsCapture(size_t i) const {
        const int to = chess::Move::GetTo(moves[i]);
        const int flag = chess::Move::GetFlag(moves[i]);
        return PieceAt(positions[i], to) != NONE || flag == 5;
    }
    // After the move the other side is to play, so this asks whether the opponent of the mover is
    // in check.
    bool GivesCheck(size_t i) const { return positions[i + 1].PlayerInCheck(); }
    bool Promotes(size_t i) const { return (chess::Move::GetFlag(moves[i]) & 8) != 0; }
    int From(size_t i) const { return chess::Move::GetFrom(moves[i]); }
    int To(size_t i) const { return chess::Move::GetTo(moves[i]); }
    // Whether a solver move after move i captures on the square.
    bool LaterCaptureOn(size_t i, int sq) const {
        // Starts two moves on to stay with the same side: for i = 1 it looks at moves 3, 5 and so
        // on.
        for (size_t j = i + 2; j < moves.size(); j += 2)
            if (To(j) == sq && IsCapture(j)) return true;
        return false;
    }
    bool LastMoveFrom(size_t i, int sq) const { return i + 1 < moves.size() && From(i + 1) == sq; }
};

// Needs two worthwhile targets, one of which is later taken on the square where it stood. A knight
// that checks the king and hits a rook has two targets, and taking the rook at move 3 completes
// the fork. The last move of a line cannot qualify, as nothing follows it.
bool Fork(const Replay& r, size_t i) {
    const Position& after = r.positions[i + 1];
    const int mover = PieceAt(after, r.To(i));
    if (mover == KING || i + 1 >= r.moves.size()) return false;
    int targets = 0;
    bool won = false;
    ForEachSquare(AttacksFrom(after, r.To(i)), [&](int sq) {
        if (PieceAt(after, sq) == NONE || ColorAt(after, sq) == r.solver) return;
        if (!WorthAttacking(after, sq, mover)) return;
        ++targets;
        won = won || r.LaterCaptureOn(i, sq);
    });
    return targets >= 2 && won;
}

// Along each line from the slider just moved: the first enemy piece and the enemy piece behind.
// A pin when the front one is worth less and is won later; a skewer when the front one (or the
// king) is worth more, steps away, and the one behind is won.
void PinsAndSkewers(const Replay& r, size_t i, bool& pin, bool& skewer) {
    // The two flags are only ever raised, so results add up over the calls for successive solver
    // moves.
    const Position& after = r.positions[i + 1];
    const int sq = r.To(i);
    const int mover = PieceAt(after, sq);
    if (mover != BISHOP && mover != ROOK && mover != QUEEN) return;
    const Bits occ = Occupied(after);
    for (int d = 0; d < 8; ++d) {
        const bool straight = d < 4;
        if ((straight && mover == BISHOP) || (!straight && mover == ROOK)) continue;
        const Bits ray = chess::SliderAttacks::Ray(d, sq) & occ;
        // An empty ray has to be skipped, because the bit scan would then give 64 or -1 and the
        // shift below would be undefined.
        if (!ray) continue;
        const bool up = chess::Constants::directionOffsets[size_t(d)] > 0;
        // On a ray towards higher squares the nearest piece is the lowest set bit; on the opposite
        // rays it is the highest.
        const int front = up ? std::countr_zero(ray) : 63 - std::countl_zero(ray);
        const Bits rest = ray & ~(Bits(1) << front);
        if (!rest) continue;
        const int back = up ? std::countr_zero(rest) : 63 - std::countl_zero(rest);
        if (ColorAt(after, front) == r.solver || ColorAt(after, back) == r.solver) continue;
        const int f = PieceAt(after, front), b = PieceAt(after, back);
        // A knight (3) in front of a queen (9) is a pin if the knight is later taken. With the
        // queen in front it is a skewer, provided she moves at once and the knight is then taken.
        // Equal values give neither.
        if (VALUE[f] < VALUE[b] && f != PAWN && r.LaterCaptureOn(i, front)) pin = true;
        if (VALUE[f] > VALUE[b] && b != PAWN && r.LastMoveFrom(i, front) &&
            r.LaterCaptureOn(i, back))
            skewer = true;
    }
}

// The piece that moved uncovered a line from another solver slider to an enemy piece worth it.
bool DiscoveredAttack(const Replay& r, size_t i) {
    const Position& before = r.positions[i];
    const Position& after = r.positions[i + 1];
    const int from = r.From(i);
    bool found = false;
    for (int s = 0; s < 64 && !found; ++s) {
        // The moved piece is passed over, since its own new attacks are not discovered ones.
        if (s == r.To(i) || ColorAt(after, s) != r.solver) continue;
        const int piece = PieceAt(after, s);
        if (piece != BISHOP && piece != ROOK && piece != QUEEN) continue;
        const Bits newly = AttacksFrom(after, s) & ~AttacksFrom(before, s);
        ForEachSquare(newly, [&](int t) {
            if (found || PieceAt(after, t) == NONE || ColorAt(after, t) == r.solver) return;
            // The vacated square must lie on the line, which leaves out attacks opened in some
            // other way, such as by the pawn removed in an en passant capture.
            if (!(chess::SliderAttacks::Between(s, t) & (Bits(1) << from))) return;
            if (!WorthAttacking(after, t, piece)) return;
            // A king is never captured, so a discovered check counts without a later capture.
            found = PieceAt(after, t) == KING || r.LaterCaptureOn(i, t);
        });
    }
    return found;
}

bool BackRankMate(const Replay& r) {
    const Position& end = r.positions.back();
    const int mated = r.solver ^ 1;
    int king = -1;
    for (int sq = 0; sq < 64; ++sq)
        if (PieceAt(end, sq) == KING && ColorAt(end, sq) == mated) king = sq;
    const int backRank = mated == 0 ? 0 : 7;
    if (king < 0 || king / 8 != backRank) return false;
    // Only the piece that moved last is tested, so a mate delivered by a different, uncovered
    // piece is not named here.
    const int checker = r.To(r.moves.size() - 1);
    const int piece = PieceAt(end, checker);
    if ((piece != ROOK && piece != QUEEN) || checker / 8 != backRank) return false;
    const int forward = mated == 0 ? 8 : -8;
    // Each square in front of the king must hold one of its own side's pieces. For a black king on
    // 62 these are 53, 54 and 55; on 63 the third would leave the board and is skipped.
    for (int df = -1; df <= 1; ++df) {
        const int file = king % 8 + df;
        if (file < 0 || file > 7) continue;
        const int sq = king + forward + df;
        if (PieceAt(end, sq) == NONE || ColorAt(end, sq) != mated) return false;
    }
    return true;
}

// The solver's material fell more than a pawn and a half below where the line started.
bool Sacrifice(const Replay& r) {
    // The baseline is the board after the opponent's first move. Later samples are taken at odd
    // positions, once the opponent has replied, so a capture and its recapture are both counted.
    // From a start of 0, a balance of -300 qualifies and -150 does not.
    const int start = MaterialBalance(r.positions[1], r.solver);
    for (size_t i = 3; i < r.positions.size(); i += 2)
        if (MaterialBalance(r.positions[i], r.solver) < start - 150) return true;
    return false;
}

// A solver piece attacked and worth attacking by the side to move's opponent.
bool ThreatAgainstSolver(const Position& p, int solver) {
    // Whose turn it is plays no part, so the same test serves before and after the solver's move.
    // Attacks on the king are left out, so a check alone is no threat.
    for (int sq = 0; sq < 64; ++sq) {
        if (PieceAt(p, sq) == NONE || ColorAt(p, sq) == solver) continue;
        const int attacker = PieceAt(p, sq);
        bool threat = false;
        ForEachSquare(AttacksFrom(p, sq), [&](int t) {
            threat = threat || (PieceAt(p, t) != NONE && PieceAt(p, t) != KING &&
                                ColorAt(p, t) == solver && WorthAttacking(p, t, attacker));
        });
        if (threat) return true;
    }
    return false;
}

}  // namespace

// These names must match the ones FindMotifs writes. The prefix test accepts a mate of any length,
// while plain "mate" is not a motif.
bool IsMotif(const std::string& theme) {
    static const char* const MOTIFS[] = {
        "fork",         "pin",       "skewer",    "discoveredAttack", "hangingPiece",
        "backRankMate", "promotion", "sacrifice", "quietMove",        "defensiveMove"};
    if (theme.rfind("mateIn", 0) == 0) return true;
    return std::find(std::begin(MOTIFS), std::end(MOTIFS), theme) != std::end(MOTIFS);
}

std::vector<std::string> FindMotifs(const std::string& fen, const std::vector<std::string>& moves,
                                    bool mate) {
    Replay r;
    Position p;
    p.LoadFEN(chess::FEN(fen));
    // The FEN is the position before the opponent's move, so the solver is the side not to move.
    r.solver = ColorToMove(p) ^ 1;
    for (const std::string& text : moves) {
        const std::uint16_t m = FindLegalMove(p, text);
        // One illegal move discards the whole line, as the positions after it would mean nothing.
        if (!m) return {};
        r.positions.push_back(p);
        r.moves.push_back(m);
        p.MakeMove(m);
    }
    r.positions.push_back(p);
    // The code below reads move 1 and positions 1 and 2 directly, so at least one solver move is
    // required.
    if (r.moves.size() < 2) return {};

    bool fork = false, pin = false, skewer = false, discovered = false, quiet = false,
         promotion = false;
    for (size_t i = 1; i < r.moves.size(); i += 2) {
        fork = fork || Fork(r, i);
        PinsAndSkewers(r, i, pin, skewer);
        discovered = discovered || DiscoveredAttack(r, i);
        promotion = promotion || r.Promotes(i);
        quiet = quiet || (!r.IsCapture(i) && !r.GivesCheck(i) && !r.Promotes(i));
    }
    std::vector<std::string> motifs;
    if (fork) motifs.push_back("fork");
    if (pin) motifs.push_back("pin");
    if (skewer) motifs.push_back("skewer");
    if (discovered) motifs.push_back("discoveredAttack");
    const int firstTarget = PieceAt(r.positions[1], r.To(1));
    // Only the first solver move can win a hanging piece, and the defence is judged on the board
    // before the capture.
    if (!mate && r.IsCapture(1) && firstTarget != PAWN && firstTarget != NONE &&
        !Defended(r.positions[1], r.To(1)))
        motifs.push_back("hangingPiece");
    if (mate && BackRankMate(r)) motifs.push_back("backRankMate");
    // Both sides' moves are in the list, so four moves make "mateIn2".
    if (mate) motifs.push_back("mateIn" + std::to_string(r.moves.size() / 2));
    if (promotion) motifs.push_back("promotion");
    if (Sacrifice(r)) motifs.push_back("sacrifice");
    if (quiet) motifs.push_back("quietMove");
    // The first move must end every threat found before it, without a capture or a check.
    if (ThreatAgainstSolver(r.positions[1], r.solver) && !r.IsCapture(1) &&
        !ThreatAgainstSolver(r.positions[2], r.solver) && !r.GivesCheck(1))
        motifs.push_back("defensiveMove");
    return motifs;
}

}  // namespace miner
