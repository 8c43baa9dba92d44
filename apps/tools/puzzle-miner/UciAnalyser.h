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

// A UCI engine child process kept for the whole run, one thread and a fixed hash, so that the
// same commands give the same answers.
class UciAnalyser {
public:
    bool Start(const std::string& program, std::string& error);
    // Ranked lines of the position (best first), searched to a node budget or a depth.
    std::vector<Line> AnalyseNodes(const std::string& fen, int multiPV, std::int64_t nodes);
    std::vector<Line> AnalyseDepth(const std::string& fen, int multiPV, int depth);
    std::vector<Line> AnalyseMovetime(const std::string& fen, int multiPV, int milliseconds);
    void NewGame();

private:
    std::vector<Line> Analyse(const std::string& fen, int multiPV, const std::string& go);
    bool WaitReady();

    match::EngineProcess process;
    int multiPVSet = 1;
};

}  // namespace miner
