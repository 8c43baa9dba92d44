// match: plays two engines against each other from balanced openings, both colours, several
// games at once, refereed by the rules core, and reports the score, the Elo difference with its
// error margin, and a PGN file of the games.
//
//   match --engine1 PATH [--proto1 uci|xboard] [--option1 NAME=VALUE]... [--name1 NAME]
//         --engine2 PATH [--proto2 ...] [--option2 ...] [--name2 NAME]
//         (--movetime MS | --nodes N | --depth N) [--games N] [--concurrency N]
//         [--openings FILE] [--pgn FILE]
//
// An engine path may carry arguments ("prog -x"). An opening file holds one line per opening:
// coordinate moves from the start position. An engine that crashes, does not answer in time or
// plays an illegal move loses that game; the match goes on.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineProcess.h"
#include "Openings.h"
#include "rules/FEN.h"
#include "rules/GameOutcome.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace match {
namespace {

using Clock = std::chrono::steady_clock;

struct EngineSetup {
    std::string command;
    bool xboard = false;
    std::vector<std::pair<std::string, std::string>> options;
    std::string name;
};

// Zero means the limit is not set; main insists on at least one.
struct Limit {
    int movetime = 0;  // ms
    long nodes = 0;
    int depth = 0;
};

// Balanced openings as coordinate moves from the start position.
const char* BUILT_IN_OPENINGS[] = {
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",           "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
    "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6", "e2e4 c7c5 g1f3 b8c6 d2d4 c5d4 f3d4",
    "e2e4 e7e6 d2d4 d7d5 b1c3 g8f6",           "e2e4 c7c6 d2d4 d7d5 b1c3 d5e4 c3e4",
    "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6",           "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6",
    "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6",           "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6",
    "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4",           "c2c4 e7e5 b1c3 g8f6 g1f3 b8c6",
    "g1f3 d7d5 g2g3 g8f6 f1g2 e7e6",           "e2e4 d7d6 d2d4 g8f6 b1c3 g7g6",
    "e2e4 e7e5 g1f3 g8f6 f3e5 d7d6 e5f3 f6e4", "d2d4 f7f5 g2g3 g8f6 f1g2 e7e6",
    "e2e4 g7g6 d2d4 f8g7 b1c3 d7d6",           "c2c4 c7c5 b1c3 b8c6 g2g3 g7g6",
    "e2e4 e7e5 f2f4 e5f4 g1f3 g7g5",           "d2d4 d7d5 c1f4 g8f6 e2e3 e7e6",
    "e2e4 c7c5 b1c3 b8c6 g2g3 g7g6",           "d2d4 g8f6 g1f3 e7e6 c1g5 c7c5",
    "e2e4 e7e5 g1f3 b8c6 d2d4 e5d4 f3d4",      "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5",
};

// Standard algebraic notation for the PGN file.
std::string San(chess::Position& pos, std::uint16_t move) {
    // Squares count from a1 = 0, so from % 8 is the file and from / 8 the rank. The move must not
    // have been played on pos yet, since the moving piece is read from its starting square.
    const int from = chess::Move::GetFrom(move), to = chess::Move::GetTo(move);
    const std::uint8_t flag = chess::Move::GetFlag(move);
    std::string s;
    if (flag == chess::Move::kingCastle) {
        s = "O-O";
    } else if (flag == chess::Move::queenCastle) {
        s = "O-O-O";
    } else {
        const int piece = pos.squareCentric.pieces[from];
        // Flags from 12 up are promotions that also capture.
        const bool capture =
            flag == chess::Move::capture || flag == chess::Move::epCapture || flag >= 12;
        if (piece == 0) {
            // Piece 0 is the pawn, which has no letter; a capture names its file instead, as in
            // "exd5".
            if (capture) s += char('a' + from % 8);
        } else {
            s += "PNBRQK"[piece];
            bool sameFile = false, sameRank = false, other = false;
            chess::MoveGenerator gen;
            // Only legal moves are compared, so a pinned piece that cannot reach the square does
            // not force a longer notation.
            for (std::uint16_t m : gen.GenerateLegalMoves(pos, pos.ColorToMove())) {
                const int f = chess::Move::GetFrom(m);
                if (m != move && chess::Move::GetTo(m) == to && f != from &&
                    pos.squareCentric.pieces[f] == piece) {
                    other = true;
                    sameFile |= f % 8 == from % 8;
                    sameRank |= f / 8 == from / 8;
                }
            }
            // The file is preferred, then the rank, then the whole square. Knights on b1 and f3
            // that both reach d2 give "Nbd2"; rooks on a1 and a5 that both reach a3 share the
            // file, so the rank decides: "R1a3".
            if (other) {
                if (!sameFile)
                    s += char('a' + from % 8);
                else if (!sameRank)
                    s += char('1' + from / 8);
                else
                    s += chess::SquareName(from);
            }
        }
        if (capture) s += 'x';
        s += chess::SquareName(to);
        // Bit 8 marks a promotion and the low two bits choose the piece: flag 15 is a capture with
        // 15 & 3 = 3, which adds "=Q".
        if (flag & 8) {
            s += '=';
            s += "NBRQ"[flag & 3];
        }
    }
    // The move is played to see whether the other side is in check and has a reply, then taken
    // back, so the caller gets pos unchanged. Stalemate gets no mark, because "#" also needs a
    // check.
    pos.MakeMove(move);
    chess::MoveGenerator gen;
    const bool none = gen.GenerateLegalMoves(pos, pos.ColorToMove()).empty();
    if (pos.PlayerInCheck()) s += none ? "#" : "+";
    pos.UnmakeMove(move);
    return s;
}

// One engine in one game: start, new game, answer a move request.
class Player {
public:
    Player(const EngineSetup& setup, const Limit& limit) : setup(setup), limit(limit) {}
    // The kill follows "quit" without a wait, so an engine that ignores the command cannot hold up
    // the match.
    ~Player() {
        process.Send("quit");
        process.Kill();
    }

    // Brings the engine to the point where it can be asked for a move. On failure error holds the
    // reason, which PlayGame puts after "White " or "Black " as the game's termination.
    bool Start(std::string& error) {
        if (!process.Start(SplitWords(setup.command))) {
            error = "cannot start " + setup.command;
            return false;
        }
        // One deadline covers the whole UCI handshake: if uciok takes 7 seconds, 3 are left for
        // readyok.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        if (setup.xboard) {
            process.Send("xboard");
            process.Send("protover 2");
            // Features until done=1 (or a short wait for engines that never say it).
            const auto shortDeadline = Clock::now() + std::chrono::seconds(2);
            while (auto line = process.ReadLine(shortDeadline)) {
                if (line->find("usermove=1") != std::string::npos) usermove = true;
                if (line->find("done=1") != std::string::npos) break;
            }
            // Silence is accepted from an xboard engine, but a closed output is not; this tells
            // the two apart after the loop.
            if (process.Exited()) {
                error = "engine exited during start-up";
                return false;
            }
            for (const auto& [name, value] : setup.options)
                process.Send("option " + name + "=" + value);
            process.Send("new");
            // Force mode keeps the engine from answering moves by itself, so it plays only when
            // Think sends "go".
            process.Send("force");
            process.Send("post");
            return true;
        }
        process.Send("uci");
        if (!WaitFor("uciok", deadline)) {
            error = "no uciok";
            return false;
        }
        for (const auto& [name, value] : setup.options)
            process.Send("setoption name " + name + " value " + value);
        process.Send("ucinewgame");
        process.Send("isready");
        if (!WaitFor("readyok", deadline)) {
            error = "no readyok";
            return false;
        }
        return true;
    }

    // moves: the whole game so far. Returns the engine's move text, or nothing with error set.
    std::optional<std::string> Think(const std::vector<std::string>& moves, std::string& error,
                                     long& spentMs) {
        const auto start = Clock::now();
        // The allowance is generous, so only an engine far over its time loses: a movetime of 100
        // ms allows 2300 ms. Without a movetime, for depth or nodes, it is two minutes.
        const auto deadline =
            start + std::chrono::milliseconds(limit.movetime ? limit.movetime * 3 + 2000 : 120000);
        std::optional<std::string> answer;
        if (setup.xboard) {
            // Stay in force mode; give the moves not yet told, then "go" for one move.
            for (size_t i = told; i < moves.size(); ++i)
                process.Send((usermove ? "usermove " : "") + moves[i]);
            // After a six-move opening White is first told moves 0 to 5, and its own answer then
            // raises told to 7. At its next turn moves holds 8 entries, so only entry 7, the
            // opponent's reply, is sent.
            told = moves.size();
            if (limit.depth) {
                process.Send("sd " + std::to_string(limit.depth));
            } else {
                // A clock of 40 moves in 40 x movetime, refilled every 40 moves.
                const long cs = std::max<long>(
                    1, long(limit.movetime) * long(40 - (moves.size() / 2) % 40) / 10);
                // moves counts both sides' moves, so half of it is the number of full moves
                // played. The level is sent at the start of each 40-move period, and also on the
                // first request, since an opening may already have used up some moves.
                if ((moves.size() / 2) % 40 == 0 || !levelSent) {
                    // For a movetime of 100 ms this is 4 seconds, sent as "level 40 0:04 0".
                    const long total = long(limit.movetime) * 40 / 1000;
                    process.Send("level 40 " + std::to_string(total / 60) + ":" +
                                 (total % 60 < 10 ? "0" : "") + std::to_string(total % 60) + " 0");
                    levelSent = true;
                }
                // The time is in hundredths of a second: with a movetime of 100 ms it is 400 at
                // the start of a period and 100 * 30 / 10 = 300 after ten full moves. Both sides
                // are told the same clock.
                process.Send("time " + std::to_string(cs));
                process.Send("otim " + std::to_string(cs));
            }
            process.Send("go");
            while (auto line = process.ReadLine(deadline)) {
                const auto w = SplitWords(*line);
                // Other output, such as the thinking lines that "post" asks for, is read and
                // dropped until a move or a refusal appears.
                if (w.size() >= 2 && w[0] == "move") {
                    answer = w[1];
                    break;
                }
                if (w.size() >= 1 && (w[0] == "resign" || w[0] == "Illegal" || w[0] == "Error")) {
                    error = "said: " + *line;
                    return std::nullopt;
                }
            }
            // Back to force mode, or the engine would start thinking as soon as it is told the
            // opponent's next move.
            process.Send("force");
            if (answer) ++told;  // its own move is known to it
        } else {
            // UCI engines get the whole game with each request, so told is not needed on this
            // path.
            std::string pos = "position startpos";
            if (!moves.empty()) {
                pos += " moves";
                for (const auto& m : moves) pos += " " + m;
            }
            process.Send(pos);
            // Only one limit is sent: movetime goes before nodes, and nodes before depth.
            if (limit.movetime)
                process.Send("go movetime " + std::to_string(limit.movetime));
            else if (limit.nodes)
                process.Send("go nodes " + std::to_string(limit.nodes));
            else
                process.Send("go depth " + std::to_string(limit.depth));
            while (auto line = process.ReadLine(deadline)) {
                const auto w = SplitWords(*line);
                if (w.size() >= 2 && w[0] == "bestmove") {
                    answer = w[1];
                    break;
                }
            }
        }
        spentMs = long(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        // Exited is true only if reading met the end of the output, which separates an engine that
        // is gone from one that is merely slow.
        if (!answer) error = process.Exited() ? "crashed" : "no move in time";
        return answer;
    }

private:
    // A line counts when it begins with the word; the lines before it, such as the id and option
    // lines of a UCI engine, are dropped.
    bool WaitFor(const std::string& word, Clock::time_point deadline) {
        while (auto line = process.ReadLine(deadline))
            if (line->rfind(word, 0) == 0) return true;
        return false;
    }
    // Both references must outlive the player; PlayGame passes on objects that main keeps until
    // its workers are joined.
    const EngineSetup& setup;
    const Limit& limit;
    EngineProcess process;
    bool usermove = false;
    bool levelSent = false;
    // How many moves of the game an xboard engine already knows, counting its own.
    size_t told = 0;
};

struct GameRecord {
    int round = 0;
    bool engine1White = true;
    std::string result;       // "1-0", "0-1", "1/2-1/2"
    std::string termination;  // why it ended
    std::vector<std::string> san;
    std::string opening;
    long spent[2] = {0, 0};  // ms of thinking, engine1 and engine2
    int moves[2] = {0, 0};
};

// Plays one game from start to finish on the calling thread with two fresh engine processes, which
// end when the players go out of scope. The position kept here is the referee: an engine's answer
// counts only if FindMove matches it to a move.
GameRecord PlayGame(int round, const EngineSetup& e1, const EngineSetup& e2, const Limit& limit,
                    const std::string& opening, bool engine1White) {
    GameRecord g;
    g.round = round;
    g.engine1White = engine1White;
    g.opening = opening;
    chess::Position pos;
    std::vector<std::string> moves;
    for (const std::string& text : SplitWords(opening)) {
        const std::uint16_t m = FindMove(pos, text);
        // An opening move that cannot be matched ends the opening there; the moves before it
        // stand.
        if (!m) break;
        g.san.push_back(San(pos, m));
        pos.MakeMove(m);
        moves.push_back(chess::Move::ToCoordinateText(m));
    }
    Player p1(e1, limit), p2(e2, limit);
    Player* white = engine1White ? &p1 : &p2;
    Player* black = engine1White ? &p2 : &p1;
    std::string error;
    // Returns a copy of the record as it is now, so whatever should appear in it must be stored
    // before the call.
    auto lose = [&](bool whiteLoses, const std::string& why) {
        g.result = whiteLoses ? "0-1" : "1-0";
        g.termination = why;
        return g;
    };
    if (!white->Start(error)) return lose(true, "White " + error);
    if (!black->Start(error)) return lose(false, "Black " + error);
    for (int ply = 0; ply < 1000; ++ply) {
        const bool whiteToMove = pos.WhiteToMove();
        // Judged before an engine is asked, so a finished position is never sent out, not even one
        // reached by the opening.
        if (const chess::GameOutcome end = chess::JudgeOutcome(pos); end.IsOver()) {
            // The side to move is the one that has been mated, so it loses.
            if (end.reason == chess::GameOutcome::Reason::Checkmate)
                return lose(whiteToMove, whiteToMove ? "Black mates" : "White mates");
            g.result = "1/2-1/2";
            g.termination = end.ReasonText();
            return g;
        }
        Player* mover = whiteToMove ? white : black;
        long spent = 0;
        const auto answer = mover->Think(moves, error, spent);
        const int who = (mover == &p1) ? 0 : 1;
        // Time is booked by engine and not by colour, so the totals stay comparable when the
        // engines swap sides.
        g.spent[who] += spent;
        ++g.moves[who];
        const char* side = whiteToMove ? "White" : "Black";
        if (!answer) return lose(whiteToMove, std::string(side) + " " + error);
        const std::uint16_t m = FindMove(pos, *answer);
        if (!m) return lose(whiteToMove, std::string(side) + " illegal move " + *answer);
        // San needs the position before the move, so it comes ahead of MakeMove.
        g.san.push_back(San(pos, m));
        pos.MakeMove(m);
        // The engines are sent the text made from the matched move, not the answer as the engine
        // wrote it.
        moves.push_back(chess::Move::ToCoordinateText(m));
    }
    // A game that uses up all 1000 plies after its opening is scored as a draw.
    g.result = "1/2-1/2";
    g.termination = "move limit";
    return g;
}

std::string Pgn(const GameRecord& g, const EngineSetup& e1, const EngineSetup& e2,
                const std::string& date) {
    std::ostringstream out;
    const std::string& w = g.engine1White ? e1.name : e2.name;
    const std::string& b = g.engine1White ? e2.name : e1.name;
    out << "[Event \"match\"]\n[Site \"local\"]\n[Date \"" << date << "\"]\n[Round \"" << g.round
        << "\"]\n"
        << "[White \"" << w << "\"]\n[Black \"" << b << "\"]\n[Result \"" << g.result << "\"]\n"
        << "[Termination \"" << g.termination << "\"]\n\n";
    std::string line;
    for (size_t i = 0; i < g.san.size(); ++i) {
        // The number and White's move form one token, so a line break cannot part them: entry 0
        // becomes "1. e4", entry 1 just "e5".
        std::string token = (i % 2 == 0 ? std::to_string(i / 2 + 1) + ". " : "") + g.san[i];
        // The joining space is not counted, so a line of moves can reach 79 characters.
        if (line.size() + token.size() > 78) {
            out << line << "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + token;
    }
    line += (line.empty() ? "" : " ") + g.result;
    out << line << "\n\n";
    return out.str();
}

// The usual logistic Elo formula: a score of 0.5 gives 0 and 0.75 gives about +191.
double EloFromScore(double s) {
    // Scores of 0 and 1 would divide by zero or take the logarithm of zero; the clamp limits the
    // result to about 2400 either way.
    s = std::clamp(s, 1e-6, 1 - 1e-6);
    return -400.0 * std::log10(1.0 / s - 1.0);
}

int Usage() {
    std::cerr
        << "usage: match --engine1 PATH [--proto1 uci|xboard] [--option1 NAME=VALUE]... [--name1 "
           "NAME]\n"
           "             --engine2 PATH [--proto2 uci|xboard] [--option2 NAME=VALUE]... [--name2 "
           "NAME]\n"
           "             (--movetime MS | --nodes N | --depth N) [--games N] [--concurrency N]\n"
           "             [--openings FILE] [--pgn FILE]\n";
    return 2;
}

}  // namespace
}  // namespace match

int main(int argc, char** argv) {
    using namespace match;
    signal(SIGPIPE, SIG_IGN);  // a dead engine must not take the match with it
    EngineSetup e[2];
    Limit limit;
    int games = 20, concurrency = 1;
    std::string pgnPath = "match.pgn", openingsPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read the value as
        // an option.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "missing value after " << a << "\n";
                std::exit(Usage());
            }
            return argv[++i];
        };
        auto number = [&](long lo, long hi) {
            const std::string v = next();
            try {
                size_t used = 0;
                const long n = std::stol(v, &used);
                // The whole text must be used up: "10x" stops after two of three characters and is
                // refused. Text that is no number, or is too large for a long, throws and ends in
                // the same message.
                if (used == v.size() && n >= lo && n <= hi) return n;
            } catch (...) {
            }
            std::cerr << a << " needs a number from " << lo << " to " << hi << "\n";
            std::exit(Usage());
        };
        if (a == "--engine1" || a == "--engine2")
            e[a.back() - '1'].command = next();
        else if (a == "--name1" || a == "--name2")
            e[a.back() - '1'].name = next();
        else if (a == "--proto1" || a == "--proto2") {
            const std::string p = next();
            if (p != "uci" && p != "xboard") return Usage();
            e[a.back() - '1'].xboard = p == "xboard";
        } else if (a == "--option1" || a == "--option2") {
            const std::string o = next();
            const size_t eq = o.find('=');
            if (eq == std::string::npos) return Usage();
            // Split at the first '=', so the value may contain more of them. The option's last
            // character picks the engine: '1' gives index 0, '2' gives index 1.
            e[a.back() - '1'].options.emplace_back(o.substr(0, eq), o.substr(eq + 1));
        } else if (a == "--movetime")
            limit.movetime = int(number(1, 3600000));
        else if (a == "--nodes")
            limit.nodes = number(1, 1L << 40);
        else if (a == "--depth")
            limit.depth = int(number(1, 100));
        else if (a == "--games")
            games = int(number(1, 100000));
        else if (a == "--concurrency")
            concurrency = int(number(1, 64));
        else if (a == "--pgn")
            pgnPath = next();
        else if (a == "--openings")
            openingsPath = next();
        else
            return Usage();
    }
    if (e[0].command.empty() || e[1].command.empty()) return Usage();
    if (!limit.movetime && !limit.nodes && !limit.depth) return Usage();
    for (int k = 0; k < 2; ++k) {
        // "prog -x" is named "prog".
        if (e[k].name.empty()) e[k].name = SplitWords(e[k].command)[0];
        if (e[k].xboard && limit.nodes) {
            std::cerr << "xboard engines take --movetime or --depth\n";
            return 2;
        }
    }
    // Two builds with the same name could not be told apart in the results or the PGN file.
    if (e[0].name == e[1].name) e[1].name += " (2)";
    std::vector<std::string> openings;
    if (!openingsPath.empty()) {
        std::ifstream in(openingsPath);
        if (!in) {
            std::cerr << "cannot read " << openingsPath << "\n";
            return 2;
        }
        std::string error;
        std::optional<std::vector<std::string>> read = ReadOpenings(in, openingsPath, error);
        if (!read) {
            std::cerr << error << "\n";
            return 2;
        }
        openings = std::move(*read);
    } else {
        for (const char* o : BUILT_IN_OPENINGS) openings.emplace_back(o);
    }
    if (openings.empty()) return Usage();

    char date[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y.%m.%d", std::localtime(&now));
    // One slot per game, filled by index, so the PGN file is in round order however the games
    // finish.
    std::vector<GameRecord> records(static_cast<size_t>(games));
    std::atomic<int> nextGame{0};
    std::mutex printMutex;
    int wins = 0, draws = 0, losses = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < concurrency; ++t) {
        // The workers use main's local variables by reference, which holds because they are joined
        // before those variables are read or go away.
        workers.emplace_back([&] {
            // fetch_add hands each number out once, so no game is played twice, and a worker ends
            // when its number reaches games.
            for (int i; (i = nextGame.fetch_add(1)) < games;) {
                // Each opening twice, the engines swapping colours.
                const GameRecord g =
                    PlayGame(i + 1, e[0], e[1], limit, openings[size_t(i / 2) % openings.size()],
                             i % 2 == 0);
                // Taken after the game, so games run in parallel while the tallies and the printed
                // line stay consistent with each other.
                std::lock_guard<std::mutex> lock(printMutex);
                records[size_t(i)] = g;
                // With engine 1 as Black, "0-1" makes both sides of the comparison false and so
                // counts as its win. A draw would do the same, hence the extra test.
                const bool e1Won = (g.result == "1-0") == g.engine1White && g.result != "1/2-1/2";
                if (g.result == "1/2-1/2")
                    ++draws;
                else if (e1Won)
                    ++wins;
                else
                    ++losses;
                std::printf("game %d: %s %s %s (%s)  [%s %d-%d-%d]\n", g.round,
                            (g.engine1White ? e[0] : e[1]).name.c_str(), g.result.c_str(),
                            (g.engine1White ? e[1] : e[0]).name.c_str(), g.termination.c_str(),
                            e[0].name.c_str(), wins, draws, losses);
                std::fflush(stdout);
            }
        });
    }
    for (auto& w : workers) w.join();

    std::ofstream pgn(pgnPath);
    long spent[2] = {0, 0};
    int moves[2] = {0, 0};
    for (const GameRecord& g : records) {
        pgn << Pgn(g, e[0], e[1], date);
        for (int k = 0; k < 2; ++k) {
            spent[k] += g.spent[k];
            moves[k] += g.moves[k];
        }
    }
    const int n = wins + draws + losses;
    // At least one game is required and each is counted once, so n is not zero. With 10 wins, 4
    // draws and 6 losses the score is 12 / 20 = 0.6.
    const double score = (wins + 0.5 * draws) / n;
    // Error margin: 95 % interval of the mean game score, mapped to Elo.
    const double var = (wins * std::pow(1 - score, 2) + draws * std::pow(0.5 - score, 2) +
                        losses * std::pow(score, 2)) /
                       n;
    // In the same example the variance is (1.6 + 0.04 + 2.16) / 20 = 0.19, and the margin 1.96 *
    // sqrt(0.19 / 20) is about 0.19.
    const double margin = 1.96 * std::sqrt(var / n);
    const double elo = EloFromScore(score);
    // Elo is not linear in the score, so the two ends are converted separately and half their
    // distance is shown. The example runs from about -64 to +231 and prints as "+70 +/- 148".
    const double eloMargin = (EloFromScore(std::min(score + margin, 1.0)) -
                              EloFromScore(std::max(score - margin, 0.0))) /
                             2;
    std::printf("\n%s vs %s: %d games, +%d =%d -%d, score %.1f %%\n", e[0].name.c_str(),
                e[1].name.c_str(), n, wins, draws, losses, 100 * score);
    if (n > 0 && (score == 0.0 || score == 1.0)) {
        // Without a single draw or loss on one side the difference has no finite estimate.
        std::printf("Elo difference: not measurable (score %s)\n", score == 1.0 ? "100 %" : "0 %");
    } else {
        std::printf("Elo difference: %+.0f +/- %.0f (95 %%)\n", elo, eloMargin);
    }
    // An engine that was never asked for a move has no average, and the test avoids a division by
    // zero. Opening moves are not counted.
    for (int k = 0; k < 2; ++k)
        if (moves[k])
            std::printf("%s: %.0f ms per move on average\n", e[k].name.c_str(),
                        double(spent[k]) / moves[k]);
    std::printf("PGN: %s\n", pgnPath.c_str());
    return 0;
}
