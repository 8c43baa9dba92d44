#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EngineProcess.h"

namespace miner {

// One ranked line of an analysis: its first move and its score from the mover's side.
struct Line {
    std::string move;
    int cp = 0;    // when mate == 0
    int mate = 0;  // > 0: the mover mates in that many moves; < 0: the mover is mated
};

// What the mining asks of an engine; the tests answer it from a table of positions.
class Analyser {
public:
    virtual ~Analyser() = default;
    // Ranked lines of the position (best first) for the "go" command given.
    virtual std::vector<Line> Analyse(const std::string& fen, int multiPV,
                                      const std::string& go) = 0;
    virtual void SetOption(const std::string& name, const std::string& value) = 0;
    // Forgets what earlier searches learnt (hash and history).
    virtual void NewGame() = 0;

    std::vector<Line> AnalyseNodes(const std::string& fen, int multiPV, std::int64_t nodes) {
        return Analyse(fen, multiPV, "go nodes " + std::to_string(nodes));
    }
    std::vector<Line> AnalyseDepth(const std::string& fen, int multiPV, int depth) {
        return Analyse(fen, multiPV, "go depth " + std::to_string(depth));
    }
    std::vector<Line> AnalyseMovetime(const std::string& fen, int multiPV, int milliseconds) {
        return Analyse(fen, multiPV, "go movetime " + std::to_string(milliseconds));
    }
};

// A UCI engine child process kept for the whole run, one thread and a fixed hash, so that the
// same commands give the same answers.
class UciAnalyser : public Analyser {
public:
    bool Start(const std::string& program, std::string& error);
    std::vector<Line> Analyse(const std::string& fen, int multiPV, const std::string& go) override;
    void SetOption(const std::string& name, const std::string& value) override;
    void NewGame() override;

private:
    bool WaitReady();

    match::EngineProcess process;
    int multiPVSet = 1;
};

}  // namespace miner
