/*
 * Talks to a UCI engine over its input and output and turns its info lines into ranked scores.
 * Start has to succeed first: it shakes hands, sets the fixed options and waits until the engine
 * is ready. After that each Analyse sends a position and a go command and reads until bestmove, so
 * no output of one search is left for the next.
 */
#include "UciAnalyser.h"

#include <sstream>

namespace miner {

namespace {

using Clock = match::EngineProcess::Clock;

// "info depth 9 ... multipv 2 score cp -12 ... pv e2e4 e7e5": fills the line at its rank.
void ReadInfo(const std::string& text, std::vector<Line>& lines) {
    std::istringstream in(text);
    std::string word;
    // Stays 1 when the text carries no multipv field.
    int rank = 1;
    Line line;
    bool scored = false, bound = false;
    while (in >> word) {
        if (word == "multipv") {
            in >> rank;
        } else if (word == "score") {
            std::string kind;
            int value = 0;
            in >> kind >> value;
            if (kind == "mate") {
                line.mate = value;
                // Nearer mates lie further from 0: mate 3 becomes 99997 and mate -3 becomes
                // -99997.
                line.cp = value > 0 ? 100000 - value : -100000 - value;
            } else {
                line.cp = value;
            }
            scored = true;
        } else if (word == "lowerbound" || word == "upperbound") {
            bound = true;
        } else if (word == "pv") {
            in >> line.move;
            // The words after the first move are the rest of the variation and must not be read as
            // fields.
            break;
        }
    }
    // A bound is not an exact score, so the last exact line of that rank is kept instead.
    if (!scored || bound || line.move.empty() || rank < 1) return;
    if (lines.size() < size_t(rank)) lines.resize(size_t(rank));
    // Later reports overwrite earlier ones, which leaves the last exact result of each rank.
    lines[size_t(rank - 1)] = line;
}

}  // namespace

bool UciAnalyser::Start(const std::string& program, std::string& error) {
    if (!process.Start({program})) {
        error = "cannot start " + program;
        return false;
    }
    process.Send("uci");
    // One deadline for the whole handshake, not for each line the engine prints.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto line = process.ReadLine(deadline);
        if (!line) {
            error = "no uciok from " + program;
            return false;
        }
        if (*line == "uciok") break;
    }
    process.Send("setoption name Threads value 1");
    process.Send("setoption name Hash value 32");
    if (!WaitReady()) {
        error = "no readyok from " + program;
        return false;
    }
    return true;
}

void UciAnalyser::NewGame() {
    process.Send("ucinewgame");
    // Waiting here keeps the time spent clearing out of the next search.
    WaitReady();
}

bool UciAnalyser::WaitReady() {
    process.Send("isready");
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (const auto line = process.ReadLine(deadline))
        if (*line == "readyok") return true;
    return false;
}

// Sends without waiting. MultiPV belongs to Analyse: set through here, it would leave `multiPVSet`
// out of step with the engine.
void UciAnalyser::SetOption(const std::string& name, const std::string& value) {
    process.Send("setoption name " + name + " value " + value);
}

std::vector<Line> UciAnalyser::Analyse(const std::string& fen, int multiPV, const std::string& go) {
    // Sent only on a change; `multiPVSet` starts at 1, the usual UCI default.
    if (multiPV != multiPVSet) {
        process.Send("setoption name MultiPV value " + std::to_string(multiPV));
        multiPVSet = multiPV;
    }
    process.Send("position fen " + fen);
    process.Send(go);
    std::vector<Line> lines;
    const auto deadline = Clock::now() + std::chrono::minutes(2);
    // Also ends when ReadLine returns nothing, and then the lines gathered so far are returned.
    while (const auto text = process.ReadLine(deadline)) {
        if (text->rfind("info ", 0) == 0) ReadInfo(*text, lines);
        if (text->rfind("bestmove", 0) == 0) break;
    }
    // Ranks that a search never filled (fewer legal moves than asked) are dropped.
    std::vector<Line> ranked;
    for (const Line& l : lines)
        if (!l.move.empty()) ranked.push_back(l);
    return ranked;
}

}  // namespace miner
