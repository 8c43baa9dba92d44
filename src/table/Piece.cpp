/*
 * Draws one chess piece as a sprite and animates its moves, capture and promotion. The file and
 * rank change at once in Move, while the sprite catches up frame by frame in a routine started
 * under the board's animation owner. Such a routine can outlive the piece, so it holds a weak
 * token and tests it before touching anything. Positions depend on which side is at the bottom and
 * are computed on demand, so a turned board needs ResetPosition to place its pieces again.
 */
#include "table/Piece.h"

#include <algorithm>
#include <string>

#include "table/Board.h"

namespace chess {

namespace {

// Indexed by the value of Type, so the order must match that enum. With the colour letter it gives
// the atlas region, such as "Knight W".
constexpr const char* TYPE_NAMES[] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};

// The sprite is named after the square it stands on, so scripts can read the board.
std::string SpriteName(int file, int rank) {
    return std::string("Piece File:") + std::to_string(file) + " Rank:" + std::to_string(rank);
}

}  // namespace

Piece::Piece(Board& board, PieceType type, int fileIndex, int rankIndex)
    : parrentBoard(&board), pieceType(type), file(fileIndex), rank(rankIndex) {
    // The board must have its piece container, atlas, scale and orientation ready before a piece
    // is made.
    piece = board.pieceContainer->Add<platform::Sprite>(
        SpriteName(file, rank), GetSprite(pieceType),
        platform::Vec2{board.pieceScale, board.pieceScale});
    // Above the square and its markers, which use draw orders up to 10.
    piece->drawOrder = 20;
    piece->position = GetLocalCenter(file, rank);
}

// The sprite is not removed here, so Destroy has to be called first when it should go. Dropping
// alive_ is what ends a slide or promotion still running.
Piece::~Piece() = default;

platform::SpriteRef Piece::GetSprite(PieceType type) const {
    const std::string name = std::string(TYPE_NAMES[static_cast<int>(type.type)]) + " " +
                             (type.color == Color::White ? "W" : "B");
    return platform::SpriteRef::Named(parrentBoard->pieceAtlas, name);
}

// Squares are one unit wide and the board is centred on the origin. File 4, rank 0 lies at (0.5,
// -3.5) with white at the bottom and at (-0.5, 3.5) when turned.
platform::Vec2 Piece::GetLocalCenter(int f, int r) const {
    if (parrentBoard->whiteBottom)
        return {static_cast<float>(f) - 3.5f, static_cast<float>(r) - 3.5f};
    return {3.5f - static_cast<float>(f), 3.5f - static_cast<float>(r)};
}

void Piece::Move(int toFile, int toRank, bool animate, float duration) {
    const platform::Vec2 target = GetLocalCenter(toFile, toRank);
    // The piece stands on its new square at once, so a tap during the slide finds it there.
    file = toFile;
    rank = toRank;
    piece->name = SpriteName(file, rank);
    // A newer move of this piece takes over from a slide still running.
    const int slide = ++slide_;
    // A duration of zero jumps as well, which keeps the division by duration out of reach.
    if (!animate || duration <= 0.0f) {
        piece->position = target;
        return;
    }
    // Starts from where the sprite is now, not from its old square, so a move that interrupts a
    // slide carries on without a jump.
    const platform::Vec2 from = piece->position;
    std::weak_ptr<int> alive = alive_;
    auto t = std::make_shared<float>(0.0f);
    parrentBoard->app.routines.EveryFrame(
        parrentBoard->AnimationOwner(),
        [this, alive, from, target, t, duration, slide](float dt, float) {
            // The token is tested first because slide_ belongs to the piece and may be read only
            // while it exists.
            if (alive.expired() || slide != slide_) return false;
            *t += dt / duration;
            // Lands exactly on the target instead of overshooting. With a duration of 0.5 and
            // frames of 0.125, t goes 0.25, 0.5, 0.75, 1.0 and the fifth frame ends the slide.
            if (*t > 1.0f) {
                piece->position = target;
                sliding_ = false;
                return false;
            }
            piece->position = from + (target - from) * std::clamp(*t, 0.0f, 1.0f);
            return true;
        });
    sliding_ = true;
}

void Piece::Destroy(bool animate, float duration) {
    platform::Sprite* sprite = piece;
    // The new prefix keeps a script that looks for the piece on this square from finding the
    // captured one.
    sprite->name = std::string("Captured ") + sprite->name;
    if (!animate || duration <= 0.0f) {
        sprite->Destroy();
        return;
    }
    // The captured sprite stays on its square and fades; the piece object is dropped by the board.
    std::weak_ptr<void> token = sprite->AliveToken();
    auto t = std::make_shared<float>(0.0f);
    // Captures the sprite and its own token, not the piece, so the fade can go on after the piece
    // object is dropped.
    parrentBoard->app.routines.EveryFrame(parrentBoard->AnimationOwner(),
                                          [sprite, token, t, duration](float dt, float) {
                                              if (token.expired()) return false;
                                              *t += dt / duration;
                                              sprite->opacity = std::max(0.0f, 1.0f - *t);
                                              if (*t > 1.0f) {
                                                  sprite->Destroy();
                                                  return false;
                                              }
                                              return true;
                                          });
}

// Animated, the old sprite fades out, is swapped while invisible, and the new one fades in. The
// timer runs at double speed so that each half takes half the duration: 0.4 seconds gives 0.2 out
// and 0.2 in.
void Piece::Promote(Type to, bool animate, float duration) {
    if (!animate || duration <= 0.0f) {
        pieceType.type = to;
        piece->SetSprite(GetSprite(pieceType));
        return;
    }
    std::weak_ptr<int> alive = alive_;
    auto t = std::make_shared<float>(0.0f);
    auto secondHalf = std::make_shared<bool>(false);
    parrentBoard->app.routines.EveryFrame(
        parrentBoard->AnimationOwner(),
        [this, alive, t, secondHalf, duration, to](float dt, float) {
            if (alive.expired()) return false;
            *t += 2.0f * dt / duration;
            if (!*secondHalf) {
                piece->opacity = std::max(0.0f, 1.0f - *t);
                if (*t > 1.0f) {
                    // When animated, pieceType keeps the old type until this halfway point; the
                    // colour does not change.
                    pieceType.type = to;
                    piece->SetSprite(GetSprite(pieceType));
                    piece->opacity = 0.0f;
                    *secondHalf = true;
                    *t = 0.0f;
                }
                return true;
            }
            piece->opacity = std::min(1.0f, *t);
            if (*t > 1.0f) {
                piece->opacity = 1.0f;
                return false;
            }
            return true;
        });
}

void Piece::ResetPosition() {
    // A slide under way ends there by itself.
    if (sliding_) return;
    piece->position = GetLocalCenter(file, rank);
}

}  // namespace chess
