/*
 * Reads one chess game from PGN text and writes one back, with helpers for the clock and
 * evaluation commands in comments. Reading walks the text token by token and plays every main-line
 * move on its own position, so each move is resolved and checked where it occurs, and the first
 * problem ends the import with a message. Writing replays the moves in the same way, because the
 * notation of a move depends on the position before it. Moves and comments run in parallel, the
 * comment at an index belonging to the move at that index.
 */
#include "rules/Pgn.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/MoveSanReader.h"
#include "rules/Position.h"

namespace chess {
namespace {

// The order here is the order in which WritePgn puts out these tags.
constexpr std::array<std::string_view, 7> SEVEN_TAG_ROSTER = {"Event", "Site",  "Date",  "Round",
                                                              "White", "Black", "Result"};
constexpr std::size_t LINE_LIMIT = 79;
// Characters of a token or tag quoted in a message: enough to find it, never a screenful.
constexpr std::size_t QUOTE_LIMIT = 40;

std::string DefaultTagValue(std::string_view name) { return name == "Date" ? "????.??.??" : "?"; }

// The counterpart of the unescaping in ReadTag. Line breaks become spaces because ReadTag ends a
// value at a newline, and an unescaped quote would end it too early.
std::string Escaped(std::string_view value) {
    std::string text;
    for (const char c : value) {
        if (c == '\n' || c == '\r') {
            text += ' ';
            continue;
        }
        if (c == '\\' || c == '"') text += '\\';
        text += c;
    }
    return text;
}

// Appended piece by piece: GCC 12 warns falsely about overlap in a chain of "+".
void AppendTag(std::string& text, std::string_view name, std::string_view value) {
    text.append("[").append(name).append(" \"").append(Escaped(value)).append("\"]\n");
}

std::string Trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

bool IsResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// These characters end a token without a space before them, so "Nf3{good}" splits into a move and
// a comment.
bool IsDelimiter(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '{' || c == '}' || c == '(' ||
           c == ')' || c == ';' || c == '[' || c == ']';
}

// The move text as our reader takes it: suffix marks and the en-passant note dropped, castling
// with zeros and promotions without "=" written the usual way. Empty when it holds characters
// no move has.
std::string NormalisedMove(std::string_view token) {
    std::string text(token);
    while (!text.empty() && (text.back() == '!' || text.back() == '?')) text.pop_back();
    // The length test keeps a token that is nothing but the note from becoming empty; "exd6e.p."
    // becomes "exd6".
    if (text.size() > 4 && text.ends_with("e.p.")) text.resize(text.size() - 4);
    if (text == "0-0" || text == "0-0+" || text == "0-0#" || text.starts_with("0-0-0")) {
        for (char& c : text) c = c == '0' ? 'O' : c;
    }
    // An empty result makes the caller report the token with its general message instead of
    // passing it on to ReadSanMove.
    for (const char c : text) {
        if (std::string_view("abcdefghKQRBNPx12345678=+#O-").find(c) == std::string_view::npos)
            return {};
    }
    // e8Q -> e8=Q
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '+' || text[end - 1] == '#')) --end;
    // Here end lies before any check signs. For "e8Q+" it is 3, the letter before it is Q and the
    // one before that 8, so the text becomes "e8=Q+". The first character must be a file, which
    // limits this to pawn moves.
    if (end >= 3 && text.find('=') == std::string::npos &&
        std::string_view("QRBN").find(text[end - 1]) != std::string_view::npos &&
        (text[end - 2] == '8' || text[end - 2] == '1') && text[0] >= 'a' && text[0] <= 'h')
        text = text.substr(0, end - 1) + '=' + text.substr(end - 1);
    return text;
}

// Walks the text as a sequence of PGN tokens.
class PgnReader {
public:
    // Only a view is kept, so the text has to outlive the reader. The position advances with the
    // moves, so a reader serves for one call of Read.
    explicit PgnReader(std::string_view text) : text_(text) {}

    // Returns the first game of the text: it stops at a result token, at the tags of a following
    // game or at the end. The game is put into the result only at the very end, so every early
    // return carries an error and no half-read game.
    PgnReadResult Read() {
        PgnReadResult out;
        PgnGame game;
        bool resultSeen = false;
        while (!resultSeen) {
            SkipSpace();
            if (at_ >= text_.size()) break;
            const char c = text_[at_];
            // The percent sign hides a line only in the first column; elsewhere it is an ordinary
            // character.
            if (c == '%' && (at_ == 0 || text_[at_ - 1] == '\n')) {
                SkipLine();
            } else if (c == '[') {
                if (!game.moves.empty()) break;  // the next game's tags
                if (!ReadTag(game, out.error)) return out;
            } else if (c == '{') {
                const std::size_t open = at_;
                if (!SkipComment(out.error)) return out;
                // A comment after a move of the main line belongs to that move.
                if (!game.moves.empty()) {
                    // ReadMoveToken appends a comment slot with each move, so back() is the slot
                    // of the last move. Comments before the first move have no slot and are
                    // dropped.
                    std::string& comment = game.comments.back();
                    if (!comment.empty()) comment += ' ';
                    // By now at_ is one past the closing brace, so taking 2 off the distance
                    // leaves the inner text: for "{ab}" at 0 it is 4 - 0 - 2 = 2 characters.
                    comment += Trimmed(text_.substr(open + 1, at_ - open - 2));
                }
            } else if (c == ';') {
                SkipLine();
            } else if (c == '(') {
                // Side lines are skipped whole, so only the main line reaches position_.
                if (!SkipVariation(out.error)) return out;
            } else if (c == ')' || c == '}' || c == ']') {
                out.error = Bad(std::string_view(&text_[at_], 1), "closes nothing");
                return out;
            } else if (c == '$') {
                ++at_;
                while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
                    ++at_;
            } else {
                const std::string_view token = ReadToken();
                // Results are tested before moves, because "1-0" starts with a digit and would
                // otherwise be refused as a move.
                if (IsResult(token)) {
                    game.result = std::string(token);
                    resultSeen = true;
                } else if (!ReadMoveToken(token, game, out.error)) {
                    return out;
                }
            }
        }
        if (!resultSeen) {
            // A game that just ends without a result token takes the result from its tag, but only
            // if the tag holds one of the four valid values.
            if (const auto tag = game.Tag("Result"); tag && IsResult(*tag)) game.result = *tag;
        }
        if (game.moves.empty()) {
            out.error = game.tags.empty() ? "No PGN game was found in the text."
                                          : "The PGN game has no moves.";
            return out;
        }
        if (!IsStandardStart(game, out.error)) return out;
        game.comments.resize(game.moves.size());
        out.game = std::move(game);
        return out;
    }

private:
    // Games are replayed from the initial position, in standard chess.
    static bool IsStandardStart(const PgnGame& game, std::string& error) {
        // A FEN tag is accepted when it merely spells out the normal start.
        if (const auto fen = game.Tag("FEN"); fen && !IsInitialPosition(*fen)) {
            error = "The game starts from a set-up position ([FEN \"" +
                    PgnTextToShow(*fen, QUOTE_LIMIT) +
                    "\"]); only games from the initial position can be imported.";
            return false;
        }
        if (const auto variant = game.Tag("Variant");
            variant && *variant != "Standard" && *variant != "standard" && *variant != "chess") {
            error = "Only standard chess can be imported, not [Variant \"" +
                    PgnTextToShow(*variant, QUOTE_LIMIT) + "\"].";
            return false;
        }
        return true;
    }

    static bool IsInitialPosition(std::string_view fen) {
        // Placement, side, castling and en passant; the counters do not matter.
        std::size_t end = 0;
        // Finds the fourth space, or the end of the text when there are fewer fields, so a FEN
        // without its two counters still compares equal to the start position.
        for (int field = 0; field < 4 && end != std::string_view::npos; ++field)
            end = fen.find(' ', end == 0 ? 0 : end + 1);
        const std::string_view start = Position::START_FEN;
        return fen.substr(0, end) == start.substr(0, start.rfind(" 0 1"));
    }

    static std::string Bad(std::string_view token, std::string_view why) {
        return "Cannot import the PGN: \"" + PgnTextToShow(token, QUOTE_LIMIT) + "\" " +
               std::string(why) + ".";
    }

    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    }
    void SkipLine() {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    }
    // May return an empty view when it starts on a delimiter. Read calls it only after its other
    // branches have dealt with every delimiter, so there at least one character is consumed and
    // the loop moves on; ReadTag rejects an empty name.
    std::string_view ReadToken() {
        const std::size_t begin = at_;
        while (at_ < text_.size() && !IsDelimiter(text_[at_])) ++at_;
        return text_.substr(begin, at_ - begin);
    }
    bool SkipComment(std::string& error) {
        // Brace comments do not nest: the first closing brace ends the comment, whatever was
        // opened inside it.
        const std::size_t close = text_.find('}', at_);
        if (close == std::string_view::npos) {
            error = Bad(text_.substr(at_, 20), "opens a comment that is never closed");
            return false;
        }
        at_ = close + 1;
        return true;
    }
    // Starts on the opening parenthesis, so depth becomes 1 at once and returns to 0 at its
    // partner: "(a (b) c)" runs through 1, 2, 1, 0. Comments are skipped as units, so parentheses
    // inside them are not counted.
    bool SkipVariation(std::string& error) {
        const std::size_t open = at_;
        int depth = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '{') {
                if (!SkipComment(error)) return false;
                continue;
            }
            if (c == ';') {
                SkipLine();
                continue;
            }
            ++at_;
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return true;
        }
        error = Bad(text_.substr(open, 20), "opens a variation that is never closed");
        return false;
    }
    bool ReadTag(PgnGame& game, std::string& error) {
        const std::size_t open = at_;
        ++at_;
        SkipSpace();
        const std::string_view name = ReadToken();
        SkipSpace();
        std::string value;
        bool closed = false;
        if (!name.empty() && at_ < text_.size() && text_[at_] == '"') {
            ++at_;
            // Stopping at the line end keeps a missing quote from swallowing the moves that
            // follow.
            while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\n') {
                // Steps over a backslash, so the character after it is taken literally, even a
                // quote.
                if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
                value += text_[at_++];
            }
            if (at_ < text_.size() && text_[at_] == '"') {
                ++at_;
                SkipSpace();
                closed = at_ < text_.size() && text_[at_] == ']';
            }
        }
        if (!closed) {
            // The message quotes from the opening bracket to the end of that line, wherever in the
            // tag reading stopped.
            const std::size_t lineEnd = text_.find('\n', open);
            error =
                Bad(text_.substr(open, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                         : lineEnd - open),
                    "is not a tag pair");
            return false;
        }
        ++at_;
        game.tags.emplace_back(std::string(name), std::move(value));
        return true;
    }
    // Plays one move token, or passes over a bare move number. A true return does not mean that a
    // move was made. On failure neither the position nor the move list has changed.
    bool ReadMoveToken(std::string_view token, PgnGame& game, std::string& error) {
        // Move numbers: "12.", "12...", or glued to the move as in "12.Nf3".
        std::size_t digits = 0;
        while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])))
            ++digits;
        std::size_t dots = digits;
        while (dots < token.size() && token[dots] == '.') ++dots;
        // Digits are dropped only when dots follow or nothing does. "12.Nf3" has 2 digits and dots
        // up to 3, leaving "Nf3", while "0-0" has one digit and no dot, so castling written with
        // zeros survives.
        if (digits > 0 && (dots > digits || dots == token.size())) token.remove_prefix(dots);
        if (token.empty() || token.find_first_not_of('.') == std::string_view::npos) return true;

        // Tested before the first move, since a game from another start would otherwise fail with
        // a misleading message about an illegal move.
        if (game.moves.empty() && !IsStandardStart(game, error)) return false;
        // Two moves share a number: after 5 moves this is 5 / 2 + 1 = 3, with Black to move.
        const int moveNumber = static_cast<int>(game.moves.size() / 2 + 1);
        const std::string who = position_.WhiteToMove() ? "White" : "Black";
        const std::string where = "(move " + std::to_string(moveNumber) + ", " + who + ")";
        if (!endedBy_.empty()) {
            error = Bad(token, where + " comes after the game ended by " + endedBy_);
            return false;
        }
        // The default reason, used when normalising leaves nothing; ReadSanMove replaces it with
        // its own.
        std::string why = "is not a move in standard notation";
        const std::string normal = NormalisedMove(token);
        const std::optional<SanMove> san = normal.empty() ? std::nullopt : ReadSanMove(normal, why);
        if (!san) {
            error = Bad(token, where + " " + why);
            return false;
        }
        const MoveList named = MovesNamedBySan(*san, position_);
        if (named.size() > 1) {
            error = Bad(token, where + " could be more than one move");
            return false;
        }
        if (named.empty()) {
            // Worked out only after a failure: with no legal move at all the game was already
            // over, and the message says so instead of calling this move illegal.
            const bool noMove =
                generator_.GenerateLegalMoves(position_, position_.ColorToMove()).empty();
            const std::string ending = !noMove                     ? ""
                                       : position_.PlayerInCheck() ? "checkmate"
                                                                   : "stalemate";
            error =
                Bad(token, where + (ending.empty() ? " is not a legal move"
                                                   : " comes after the game ended by " + ending));
            return false;
        }
        // The move is made before the game state is read, because endedBy_ must describe the
        // position after it. The next token with a move is then refused if a draw rule has ended
        // the game.
        position_.MakeMove(named[0]);
        game.moves.push_back(named[0]);
        game.comments.emplace_back();
        endedBy_ = RuleEnding(position_.gameState);
        return true;
    }

    // The draws the rules end a game with as a move is made.
    static std::string RuleEnding(Position::GameState state) {
        switch (state) {
            case Position::GameState::Repetition:
                return "threefold repetition";
            case Position::GameState::FiftyMoveRule:
                return "the fifty-move rule";
            case Position::GameState::InsufficientMaterial:
                return "insufficient material";
            // Other states count as the game going on. Checkmate and stalemate need no case, as
            // ReadMoveToken recognises them by the empty move list.
            default:
                return {};
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    // Must start as the initial position, the only start IsStandardStart lets through.
    Position position_;
    MoveGenerator generator_;
    std::string endedBy_;  // how the rules ended the game so far; empty while it goes on
};

// The words of a comment as the writer lays them out: split at any whitespace, except that a
// command such as "[%clk 0:04:58]" stays one word, since readers find it only on one line. A
// brace would end the comment early and becomes a parenthesis.
std::vector<std::string> CommentWords(std::string_view comment) {
    std::vector<std::string> words;
    bool inCommand = false;
    std::size_t at = 0;
    while (at < comment.size()) {
        while (at < comment.size() && IsSpace(comment[at])) ++at;
        if (at == comment.size()) break;
        std::size_t end = at;
        while (end < comment.size() && !IsSpace(comment[end])) ++end;
        std::string word(comment.substr(at, end - at));
        for (char& c : word) c = c == '}' ? ')' : c;
        // The flag is set only after a word has been pushed, so back() exists. "[%clk" opens a
        // command, and "0:04:58]" is joined to it with one space.
        if (inCommand)
            words.back() += ' ' + word;
        else
            words.push_back(word);
        // Opening is tested before closing, so a command complete in one word sets the flag and
        // clears it again.
        if (word.starts_with("[%")) inCommand = true;
        if (word.find(']') != std::string::npos) inCommand = false;
        at = end;
    }
    return words;
}

// Appends words to lines of at most LINE_LIMIT characters.
class LineWriter {
public:
    void Word(std::string_view word) {
        // The 1 is the joining space: 75 characters and a word of 3 make 79 and still fit, a word
        // of 4 starts a new line. Words are never split, so one longer than the limit gets a line
        // of its own that exceeds it.
        if (!line_.empty() && line_.size() + 1 + word.size() > LINE_LIMIT) {
            text_ += line_ + "\n";
            line_.clear();
        }
        if (!line_.empty()) line_ += ' ';
        line_ += word;
    }
    std::string Finish() { return text_ + line_ + "\n"; }

private:
    std::string text_;
    std::string line_;
};

}  // namespace

// With duplicate tags the first one wins. The value is copied, so it stays valid when the game
// changes.
std::optional<std::string> PgnGame::Tag(std::string_view name) const {
    for (const auto& [tag, value] : tags) {
        if (tag == name) return value;
    }
    return std::nullopt;
}

// The moves must be playable in order from the initial position, as they are replayed without any
// test.
std::string WritePgn(const PgnGame& game) {
    std::string text;
    for (const std::string_view name : SEVEN_TAG_ROSTER) {
        // The result comes from game.result and not from a stored tag, so the tag and the token at
        // the end of the moves agree.
        const std::optional<std::string> value =
            name == "Result" ? std::optional<std::string>(game.result) : game.Tag(name);
        AppendTag(text, name, value && !value->empty() ? *value : DefaultTagValue(name));
    }
    for (const auto& [name, value] : game.tags) {
        bool roster = false;
        for (const std::string_view r : SEVEN_TAG_ROSTER) roster = roster || name == r;
        // Roster tags were written above; writing them again here would duplicate them.
        if (!roster) AppendTag(text, name, value);
    }
    text += "\n";

    LineWriter lines;
    Position position;
    bool afterComment = false;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        // The number stays on the line of its move.
        const std::string number = std::to_string(i / 2 + 1);
        // The notation has to be made before MakeMove, since it describes the move from the
        // position in which it is played.
        const std::string san = Move::ConvertUshortToSAN(game.moves[i], position);
        // Black's move carries a number only after a comment has interrupted the line: index 5
        // gives 5 / 2 + 1 = 3 and so "3... " before the move. Number and move go in as one word so
        // that no line break can separate them.
        if (i % 2 == 0)
            lines.Word(number + ". " + san);
        else if (afterComment)
            lines.Word(number + "... " + san);
        else
            lines.Word(san);
        position.MakeMove(game.moves[i]);
        // The comment list may be shorter than the move list; moves beyond its end count as
        // uncommented.
        const std::string_view comment =
            i < game.comments.size() ? std::string_view(game.comments[i]) : std::string_view();
        afterComment = !comment.empty();
        if (afterComment) {
            // Braces are passed as words of their own and so get spaces around the comment, which
            // Read trims off again.
            lines.Word("{");
            for (const std::string& word : CommentWords(comment)) lines.Word(word);
            lines.Word("}");
        }
    }
    lines.Word(game.result);
    return text + lines.Finish();
}

PgnReadResult ReadPgn(std::string_view text) { return PgnReader(text).Read(); }

// Makes foreign text fit for a message. The limit counts characters, not bytes.
std::string PgnTextToShow(std::string_view text, std::size_t limit) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx. They are not counted and never trigger
        // the cut, so no character is split. With limit 2, "abc" becomes "ab..." while "ab" stays
        // whole.
        const bool continuation = (c & 0xC0) == 0x80;
        if (!continuation && characters++ == limit) {
            shown += "...";
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            shown += ' ';
        } else if (c == '<') {
            shown += "\xE2\x80\xB9";  // U+2039, looks like "<" and opens no tag of the renderer
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::optional<std::int64_t> ReadPgnClock(std::string_view comment) {
    // Writers may put any whitespace, a line break too, after the command's name.
    std::size_t tag = comment.find("[%clk");
    // The name must be followed by whitespace, so a longer command that merely starts with these
    // letters is passed over and the search goes on.
    while (tag != std::string_view::npos &&
           (tag + 5 >= comment.size() || !IsSpace(comment[tag + 5])))
        tag = comment.find("[%clk", tag + 1);
    if (tag == std::string_view::npos) return std::nullopt;
    std::string_view rest = comment.substr(tag + 5);
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    std::int64_t parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        std::size_t digits = 0;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
            ++digits;
        // Six digits at most keep std::stoll from throwing and the milliseconds far inside 64
        // bits.
        if (digits == 0 || digits > 6) return std::nullopt;
        parts[i] = std::stoll(std::string(rest.substr(0, digits)));
        rest.remove_prefix(digits);
        // Hours, minutes and seconds are all required; a missing colon after either of the first
        // two gives no clock.
        if (i < 2) {
            if (rest.empty() || rest[0] != ':') return std::nullopt;
            rest.remove_prefix(1);
        }
    }
    if (parts[1] > 59 || parts[2] > 59) return std::nullopt;
    // For "0:04:58" this is (0 + 240 + 58) * 1000 = 298000. Text after the seconds is not looked
    // at.
    return (parts[0] * 3600 + parts[1] * 60 + parts[2]) * 1000;
}

std::string PgnClockComment(std::int64_t remainingMs) {
    // Part seconds are cut off and a negative time counts as zero: 298999 ms is written as
    // 0:04:58.
    const std::int64_t seconds = remainingMs > 0 ? remainingMs / 1000 : 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "[%%clk %lld:%02lld:%02lld]",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return buffer;
}

std::string PgnEvalComment(std::int32_t centipawns) {
    char buffer[48];
    // The doubled percent sign prints one. Hundredths become pawns with two decimals, so -35 gives
    // "[%eval -0.35]".
    std::snprintf(buffer, sizeof buffer, "[%%eval %.2f]", centipawns / 100.0);
    return buffer;
}

std::string PgnMateComment(std::int32_t mateInMoves) {
    // The sign is kept, so -3 gives "[%eval #-3]".
    return "[%eval #" + std::to_string(mateInMoves) + "]";
}

}  // namespace chess
