#include "rules/Position.h"

#include <algorithm>

#include "rules/DevLog.h"
#include "rules/Move.h"
#include "rules/PrecomputedMoveData.h"
#include "rules/SliderAttacks.h"
#include "rules/ZobristHashing.h"

namespace chess {
namespace {

using enum PieceType;

constexpr std::size_t STACK_RESERVE = 256;
// Lies outside the piece kinds 0 to 5, so a record can say that nothing stood on the target
// square.
constexpr std::uint8_t NO_PIECE = 10;

// Castling-right bits and the corner square each right needs its rook on.
constexpr std::uint8_t BLACK_KING_SIDE = 1;
constexpr std::uint8_t BLACK_QUEEN_SIDE = 2;
constexpr std::uint8_t WHITE_KING_SIDE = 4;
constexpr std::uint8_t WHITE_QUEEN_SIDE = 8;

}  // namespace

Position::Position() {
    SliderAttacks::Initialize();
    bitboard = Bitboard(START_PLACEMENT);
    squareCentric = SquareCentric(START_PLACEMENT);
    initialFEN = START_PLACEMENT;
    boardStateHistory.reserve(STACK_RESERVE);
    historicMoveData.reserve(STACK_RESERVE);
    moves.reserve(STACK_RESERVE);
    zobristKey = ZobristHashing::GetZobristKey(*this);
    boardStateHistory.push_back(zobristKey);
}

Position::Position(const Position& other) : PositionFields(other) {
    // A copy is often searched at once: room for the search's moves so make/unmake never grows
    // the stacks there.
    boardStateHistory.reserve(boardStateHistory.size() + STACK_RESERVE);
    historicMoveData.reserve(historicMoveData.size() + STACK_RESERVE);
    moves.reserve(moves.size() + STACK_RESERVE);
    RebindClock();
}

Position& Position::operator=(const Position& other) {
    if (this == &other) return *this;
    // The copy is built completely before this object changes, so an exception while allocating
    // leaves it as it was. The move assignment that follows also redirects the clock.
    Position copy(other);
    *this = std::move(copy);
    return *this;
}

Position::Position(Position&& other) noexcept : PositionFields(std::move(other)) { RebindClock(); }

Position& Position::operator=(Position&& other) noexcept {
    if (this == &other) return *this;
    PositionFields::operator=(std::move(other));
    RebindClock();
    return *this;
}

void Position::RebindClock() {
    if (clock) clock->position = this;
}

void Position::LoadFEN(const FEN& fen) {
    initialFEN = fen.initialStringFEN;
    sideToMove = fen.sideToMove;
    castlingRights = fen.castlingRights;
    enPassantTargetFile = fen.enPassantTargetFile;
    halfmoveClock = fen.halfmoveClock;
    fullmoveNumber = fen.fullmoveNumber;
    bitboard = Bitboard(fen.piecePlacment);
    squareCentric = SquareCentric(fen.piecePlacment);

    // Castling and en passant move pieces the rights only imply; a right without its king and
    // rook, or an en-passant file without a pawn to take, would corrupt the piece stores.
    const auto holds = [this](int square, PlayerColor color, PieceType kind) {
        return squareCentric.Holds(square, color, kind);
    };
    if (!holds(Squares::e1, White, King) || !holds(Squares::h1, White, Rook))
        castlingRights &= ~WHITE_KING_SIDE;
    if (!holds(Squares::e1, White, King) || !holds(Squares::a1, White, Rook))
        castlingRights &= ~WHITE_QUEEN_SIDE;
    if (!holds(Squares::e8, Black, King) || !holds(Squares::h8, Black, Rook))
        castlingRights &= ~BLACK_KING_SIDE;
    if (!holds(Squares::e8, Black, King) || !holds(Squares::a8, Black, Rook))
        castlingRights &= ~BLACK_QUEEN_SIDE;
    if (enPassantTargetFile < 8) {
        const int f = enPassantTargetFile;
        const bool whiteToMove = WhiteToMove();
        const int target = whiteToMove ? 40 + f : 16 + f;
        const int pawn = whiteToMove ? 32 + f : 24 + f;
        const int origin = whiteToMove ? 48 + f : 8 + f;
        if (!squareCentric.IsEmpty(target) || !squareCentric.IsEmpty(origin) ||
            !holds(pawn, Opponent(ColorToMove()), Pawn)) {
            enPassantTargetFile = 8;
        }
    } else {
        enPassantTargetFile = 8;
    }

    zobristKey = ZobristHashing::GetZobristKey(*this);
    boardStateHistory.clear();
    boardStateHistory.push_back(zobristKey);
}

std::string Position::GetFEN() const {
    static constexpr char LETTERS[6] = {'p', 'n', 'b', 'r', 'q', 'k'};
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int square = rank * 8 + file;
            if (squareCentric.IsEmpty(square)) {
                ++empty;
                continue;
            }
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = LETTERS[squareCentric.pieces[square] % 6];
            text +=
                squareCentric.Holds(square, White) ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (rank > 0) text += '/';
    }
    text += WhiteToMove() ? " w" : " b";
    if (castlingRights == 0) {
        text += " -";
    } else {
        text += ' ';
        if (castlingRights & 4) text += 'K';
        if (castlingRights & 8) text += 'Q';
        if (castlingRights & 1) text += 'k';
        if (castlingRights & 2) text += 'q';
    }
    if (enPassantTargetFile >= 8) {
        text += " -";
    } else {
        text += ' ';
        text += static_cast<char>('a' + enPassantTargetFile);
        text += WhiteToMove() ? '6' : '3';
    }
    text += ' ';
    text += std::to_string(halfmoveClock);
    text += ' ';
    text += std::to_string(fullmoveNumber);
    return text;
}

// A position can only recur after reversible moves, so only the keys since the last pawn move or
// capture are compared (at most halfmoveClock of them). Keys carry no side-to-move term, so only
// every second earlier key (the same side to move as the new one) may count. Called before the
// new key is pushed: the last entry is the position the move was made from.
//
// The rules count two positions as the same unless an en-passant capture is possible in one of
// them, while the key carries the en-passant file after every double push (stored keys, the
// opening book's among them, rely on that). Only the oldest position of the window can carry a
// file: it is the one right after the pawn move (or the position set up). So it counts as well
// when it differs from the new key by nothing but a file no legal capture can use.
bool Position::IsRepetition(std::uint64_t key) const {
    const std::size_t size = boardStateHistory.size();
    const std::size_t window = std::min<std::size_t>(halfmoveClock, size);
    int seen = 0;
    for (std::size_t back = 2; back <= window; back += 2) {
        if (boardStateHistory[size - back] == key && ++seen >= 2) return true;
    }
    return seen == 1 && window >= 2 && window % 2 == 0 &&
           DiffersOnlyByUnusableEnPassant(size - window, key);
}

// Called from MakeMove before the new key is pushed and before the side to move changes: the
// side about to move is the one whose capture the earlier position's file allowed.
bool Position::DiffersOnlyByUnusableEnPassant(std::size_t index, std::uint64_t key) const {
    // historicMoveData[i] holds the state of the position the i-th recorded move left from; the
    // two stacks differ in length only after a set-up that kept the moves.
    const std::ptrdiff_t record = static_cast<std::ptrdiff_t>(index + historicMoveData.size()) -
                                  static_cast<std::ptrdiff_t>(boardStateHistory.size());
    if (record < 0) return false;
    const std::uint8_t file = HistoricMove::GetEnPassantTargetFile(historicMoveData[record]);
    if (file >= 8) return false;
    const std::uint64_t withoutFile = boardStateHistory[index] ^
                                      ZobristHashing::enPassantTargetFile[file] ^
                                      ZobristHashing::enPassantTargetFile[8];
    // Same key but for the file: the earlier placement is the present one.
    return withoutFile == key && !CanCaptureEnPassant(file, Opponent(ColorToMove()));
}

// Whether a pawn of `color` (colour index) could legally take en passant on `file` here: a pawn
// beside the double-pushed one, and its own king not left attacked once both pawns are gone.
bool Position::CanCaptureEnPassant(int file, PlayerColor color) const {
    const int target = file + (color == White ? 40 : 16);
    const int captured = file + (color == White ? 32 : 24);
    const PlayerColor them = Opponent(color);
    if ((bitboard.Of(them, Pawn) & (1ULL << captured)) == 0) return false;
    const auto& reverse = color == White ? PrecomputedMoveData::pawnAttacksBlack
                                         : PrecomputedMoveData::pawnAttacksWhite;
    std::uint64_t capturers = bitboard.Of(color, Pawn) & reverse[target];
    const std::uint64_t kingSet = bitboard.Of(color, King);
    if (capturers == 0 || kingSet == 0) return false;
    const int king = BitOps::BitScanForward(kingSet);
    const auto& ownPawnAttacks = color == White ? PrecomputedMoveData::pawnAttacksWhite
                                                : PrecomputedMoveData::pawnAttacksBlack;
    // A knight's check, or a pawn's other than the captured one, stays whatever the capture.
    if (PrecomputedMoveData::knightAttacks[king] & bitboard.Of(them, Knight)) return false;
    if (ownPawnAttacks[king] & bitboard.Of(them, Pawn) & ~(1ULL << captured)) return false;
    const std::uint64_t all = bitboard.Of(White, All) | bitboard.Of(Black, All);
    const std::uint64_t straight = bitboard.Of(them, Rook) | bitboard.Of(them, Queen);
    const std::uint64_t diagonal = bitboard.Of(them, Bishop) | bitboard.Of(them, Queen);
    while (capturers != 0) {
        const int from = BitOps::BitScanForward(capturers);
        capturers &= capturers - 1;
        const std::uint64_t occupied = all ^ (1ULL << from) ^ (1ULL << captured) ^ (1ULL << target);
        if (SliderAttacks::Rook(king, occupied) & straight) continue;
        if (SliderAttacks::Bishop(king, occupied) & diagonal) continue;
        return true;
    }
    return false;
}

void Position::MakeMove(std::uint16_t move) {
    const std::uint8_t from = Move::GetFrom(move);
    const std::uint8_t to = Move::GetTo(move);
    const std::uint8_t flag = Move::GetFlag(move);
    const std::uint8_t promoteTo = GetPromoteTo(flag);
    const PieceType moving = squareCentric.KindAt(from);
    const std::uint8_t capturedCode =
        squareCentric.IsEmpty(to) ? NO_PIECE : squareCentric.pieces[to];
    const PieceType captured = static_cast<PieceType>(capturedCode);  // only read by captures
    const std::uint8_t mover = sideToMove;  // 1 White: the key updates take the flag
    const bool white = mover == 1;
    if (flag == 6 || flag == 7) return;  // not a move

    moves.push_back(move);
    historicMoveData.push_back(HistoricMove::GenHistoricMove(enPassantTargetFile, castlingRights,
                                                             capturedCode, halfmoveClock));

    const PlayerColor color = ColorToMove();

    std::uint64_t key = zobristKey;
    const std::uint8_t oldRights = castlingRights;
    std::uint8_t rights = oldRights;
    bool pawnAdvance = false;
    switch (flag) {
        case Move::quietMove:
            BitboardUtility::StandardMove(bitboard, color, from, to, moving);
            SquareCentricUtility::MakeStandardMove(squareCentric, color, from, to, moving);
            ZobristHashing::UpdateEnPassantTargetFile(key, enPassantTargetFile, 8);
            enPassantTargetFile = 8;
            ++halfmoveClock;
            ZobristHashing::Update(key, mover, from, to, moving);
            if (moving == Pawn) {
                halfmoveClock = 0;
                pawnAdvance = true;
            } else if (moving == Rook) {
                if (white) {
                    if (from == Squares::a1) rights &= ~WHITE_QUEEN_SIDE;
                    if (from == Squares::h1) rights &= ~WHITE_KING_SIDE;
                } else {
                    if (from == Squares::a8) rights &= ~BLACK_QUEEN_SIDE;
                    if (from == Squares::h8) rights &= ~BLACK_KING_SIDE;
                }
            } else if (moving == King) {
                rights &= white ? 3 : 12;
            }
            break;
        case Move::doublePawnPush:
            BitboardUtility::StandardMove(bitboard, color, from, to, moving);
            SquareCentricUtility::MakeStandardMove(squareCentric, color, from, to, moving);
            ZobristHashing::UpdateEnPassantTargetFile(key, enPassantTargetFile, to & 7);
            enPassantTargetFile = to & 7;
            ZobristHashing::Update(key, mover, from, to, moving);
            halfmoveClock = 0;
            pawnAdvance = true;
            break;
        case Move::kingCastle:
        case Move::queenCastle:
            // The key keeps the old en-passant term and takes the rights term of rights 0, while
            // the position keeps the opponent's rights; stored keys are computed the same way.
            BitboardUtility::CastleMove(bitboard, color, flag == Move::kingCastle ? 1 : 0);
            SquareCentricUtility::MakeCastleMove(squareCentric, color,
                                                 flag == Move::kingCastle ? 1 : 0);
            ++halfmoveClock;
            enPassantTargetFile = 8;
            ZobristHashing::Update(key, mover, flag == Move::kingCastle ? 1 : 0);
            ZobristHashing::UpdateCastlingRights(key, oldRights, 0);
            rights &= white ? 3 : 12;
            castlingRights = rights;
            zobristKey = key;
            break;
        case Move::capture:
            BitboardUtility::StandardMove(bitboard, color, from, to, moving, captured);
            SquareCentricUtility::MakeStandardMove(squareCentric, color, from, to, moving);
            ZobristHashing::UpdateEnPassantTargetFile(key, enPassantTargetFile, 8);
            enPassantTargetFile = 8;
            halfmoveClock = 0;
            ZobristHashing::Update(key, mover, from, to, moving, captured, false);
            if (moving == King) rights &= white ? 3 : 12;
            if (white) {
                if (to == Squares::h8) rights &= ~BLACK_KING_SIDE;
                if (to == Squares::a8) rights &= ~BLACK_QUEEN_SIDE;
                if (from == Squares::a1) rights &= ~WHITE_QUEEN_SIDE;
                if (from == Squares::h1) rights &= ~WHITE_KING_SIDE;
            } else {
                if (to == Squares::a1) rights &= ~WHITE_QUEEN_SIDE;
                if (to == Squares::h1) rights &= ~WHITE_KING_SIDE;
                if (from == Squares::h8) rights &= ~BLACK_KING_SIDE;
                if (from == Squares::a8) rights &= ~BLACK_QUEEN_SIDE;
            }
            break;
        case Move::epCapture:
            BitboardUtility::EnpassantMove(bitboard, color, from, to);
            SquareCentricUtility::MakeEnpassantMove(squareCentric, color, from, to);
            ZobristHashing::UpdateEnPassantTargetFile(key, enPassantTargetFile, 8);
            enPassantTargetFile = 8;
            halfmoveClock = 0;
            ZobristHashing::Update(key, mover, from, to, moving, Pawn, true);
            break;
        default: {  // promotions, 8..15
            const auto promoted = static_cast<PieceType>(promoteTo);
            if (flag & 4)
                BitboardUtility::PromotionMove(bitboard, color, from, to, promoted, captured);
            else
                BitboardUtility::PromotionMove(bitboard, color, from, to, promoted);
            SquareCentricUtility::MakePromotionMove(squareCentric, color, from, to, promoted);
            ZobristHashing::UpdateEnPassantTargetFile(key, enPassantTargetFile, 8);
            enPassantTargetFile = 8;
            halfmoveClock = 0;
            if (flag & 4) {
                if (white) {
                    if (to == Squares::h8) rights &= ~BLACK_KING_SIDE;
                    if (to == Squares::a8) rights &= ~BLACK_QUEEN_SIDE;
                } else {
                    if (to == Squares::a1) rights &= ~WHITE_QUEEN_SIDE;
                    if (to == Squares::h1) rights &= ~WHITE_KING_SIDE;
                }
            }
            ZobristHashing::Update(key, mover, from, to, moving, promoted, (flag & 4) != 0,
                                   captured);
            break;
        }
    }
    if (flag != Move::kingCastle && flag != Move::queenCastle) {
        if (rights != oldRights) ZobristHashing::UpdateCastlingRights(key, oldRights, rights);
        castlingRights = rights;
        zobristKey = key;
    }
    // Only a capture or a promotion changes the material; any form of either can leave too little.
    if ((flag & (Move::capture | Move::knightPromotion)) != 0) CheckForInsufficientMaterial();

    if (!pawnAdvance && halfmoveClock >= 100) {
        gameState = GameState::FiftyMoveRule;
    } else if (IsRepetition(zobristKey)) {
        gameState = GameState::Repetition;
    }

    boardStateHistory.push_back(zobristKey);
    if (!white) ++fullmoveNumber;
    sideToMove ^= 1;
}

void Position::UnmakeMove(std::uint16_t move) {
    if (Move::GetFlag(move) == 6 || Move::GetFlag(move) == 7) return;  // never made
    moves.pop_back();
    const std::uint32_t record = historicMoveData.back();
    historicMoveData.pop_back();
    const std::uint8_t from = Move::GetFrom(move);
    const std::uint8_t to = Move::GetTo(move);
    const std::uint8_t flag = Move::GetFlag(move);
    const PieceType moving = squareCentric.KindAt(to);
    const auto captured = static_cast<PieceType>(HistoricMove::GetCapturedPiece(record));

    sideToMove ^= 1;
    if (!WhiteToMove()) --fullmoveNumber;
    boardStateHistory.pop_back();

    const PlayerColor color = ColorToMove();
    switch (flag) {
        case Move::quietMove:
        case Move::doublePawnPush:
            BitboardUtility::StandardMove(bitboard, color, from, to, moving);
            SquareCentricUtility::UnmakeStandardMove(squareCentric, color, from, to, moving);
            break;
        case Move::kingCastle:
        case Move::queenCastle:
            BitboardUtility::CastleMove(bitboard, color, flag == Move::kingCastle ? 1 : 0);
            SquareCentricUtility::UnmakeCastleMove(squareCentric, color,
                                                   flag == Move::kingCastle ? 1 : 0);
            break;
        case Move::capture:
            BitboardUtility::StandardMove(bitboard, color, from, to, moving, captured);
            SquareCentricUtility::UnmakeStandardMove(squareCentric, color, from, to, moving,
                                                     captured);
            break;
        case Move::epCapture:
            BitboardUtility::EnpassantMove(bitboard, color, from, to);
            SquareCentricUtility::UnmakeEnpassantMove(squareCentric, color, from, to);
            break;
        default: {
            const auto promoted = static_cast<PieceType>(GetPromoteTo(flag));
            if (flag & 4) {
                BitboardUtility::PromotionMove(bitboard, color, from, to, promoted, captured);
                SquareCentricUtility::UnmakePromotionMove(squareCentric, color, from, to, captured);
            } else {
                BitboardUtility::PromotionMove(bitboard, color, from, to, promoted);
                SquareCentricUtility::UnmakePromotionMove(squareCentric, color, from, to);
            }
            break;
        }
    }

    castlingRights = HistoricMove::GetCastlingRights(record);
    enPassantTargetFile = HistoricMove::GetEnPassantTargetFile(record);
    halfmoveClock = HistoricMove::GetHalfmoveClock(record);
    zobristKey = boardStateHistory.back();
    gameState = GameState::OnGoing;
}

void Position::TakeBack(bool isTwoStep) {
    // Without a clock or without enough moves and times there is nothing to give back.
    const std::size_t steps = isTwoStep ? 2 : 1;
    if (!clock || timeTakenPerMove.size() < steps || moves.size() < steps) return;
    clock->StopClock();
    clock->ResetClock();
    const float increment = static_cast<float>(clock->timeIncrement);
    const float last = timeTakenPerMove[timeTakenPerMove.size() - 1] - increment;
    clock->AddTime(!WhiteToMove(), last);  // White to move now: the time goes back to Black
    if (isTwoStep) {
        const float before = timeTakenPerMove[timeTakenPerMove.size() - 2] - increment;
        clock->AddTime(WhiteToMove(), before);
    }
    timeTakenPerMove.resize(timeTakenPerMove.size() - steps);
    UnmakeMove(moves.back());
    if (isTwoStep) UnmakeMove(moves.back());
    if (!isTwoStep) clock->whitesTurn = !clock->whitesTurn;
    clock->StartClock();
}

void Position::InitClock(std::int32_t initTime, std::int32_t timeIncrement,
                         Stopwatch::TimeSource timeSource) {
    useClock = true;
    clock.emplace(initTime, timeIncrement, this, std::move(timeSource));
    clock->StartClock();
}

bool Position::PlayerInCheck() const {
    const PlayerColor color = ColorToMove();
    const int king = BitOps::BitScanForward(bitboard.Of(color, King));
    return SquareAttackedBy(king, Opponent(color));
}

bool Position::SquareAttackedBy(int attackedSquare, PlayerColor attackerColor) const {
    return BitboardUtility::SquareAttackedBy(bitboard, squareCentric, attackedSquare & 63,
                                             attackerColor);
}

void Position::CheckForInsufficientMaterial() {
    const auto mating = [this](PlayerColor c) {
        return bitboard.Of(c, Pawn) | bitboard.Of(c, Rook) | bitboard.Of(c, Queen);
    };
    if ((mating(White) | mating(Black)) != 0) return;
    const std::uint64_t minor = bitboard.Of(White, Knight) | bitboard.Of(White, Bishop) |
                                bitboard.Of(Black, Knight) | bitboard.Of(Black, Bishop);
    if ((minor & (minor - 1)) == 0) gameState = GameState::InsufficientMaterial;
}

bool Position::IsMaterialSufficient(bool whiteSide) const {
    const PlayerColor c = whiteSide ? White : Black;
    if ((bitboard.Of(c, Pawn) | bitboard.Of(c, Rook) | bitboard.Of(c, Queen)) != 0) return true;
    return BitOps::PopulationCount(bitboard.Of(c, Knight) | bitboard.Of(c, Bishop)) >= 2;
}

std::string Position::GetPGN() const {
    const auto start = FEN::TryParse(initialFEN);
    if (!start) {
        DevLog("GetPGN: the position's initial FEN \"" + initialFEN + "\" cannot be read");
        return {};
    }
    Position replay;
    replay.LoadFEN(*start);
    std::string text;
    for (const std::uint16_t move : moves) {
        text += Move::ConvertUshortToPNG(move, replay);
        text += ' ';
        replay.MakeMove(move);
    }
    switch (replay.gameState) {
        case GameState::OnGoing:
            break;
        case GameState::Checkmate:
        case GameState::OutOfTime:
            text += replay.WhiteToMove() ? "0-1" : "1-0";
            break;
        default:
            text += "1/2-1/2";
            break;
    }
    return text;
}

}  // namespace chess
