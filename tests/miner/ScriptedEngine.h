#pragma once

#include <map>
#include <string>
#include <vector>

#include "UciAnalyser.h"

namespace miner::testing {

// An engine that answers from a table: the lines of a position (by its FEN without the move
// counters) for one "go" command, or for any command when none is given. Positions it does not
// know have no lines.
class ScriptedEngine : public Analyser {
public:
    void Set(const std::string& fen, std::vector<Line> lines, const std::string& go = "") {
        table[Key(fen)][go] = std::move(lines);
    }
    std::vector<Line> Analyse(const std::string& fen, int multiPV, const std::string& go) override {
        ++searches;
        const auto position = table.find(Key(fen));
        if (position == table.end()) return {};
        auto it = position->second.find(go);
        if (it == position->second.end()) it = position->second.find("");
        if (it == position->second.end()) return {};
        std::vector<Line> lines = it->second;
        if (lines.size() > size_t(multiPV)) lines.resize(size_t(multiPV));
        return lines;
    }
    void SetOption(const std::string& name, const std::string& value) override {
        options.push_back(name + "=" + value);
    }
    void NewGame() override { ++newGames; }

    static std::string Key(const std::string& fen) {
        size_t cut = 0;
        for (int fields = 0; fields < 4 && cut != std::string::npos; ++fields)
            cut = fen.find(' ', cut + 1);
        return fen.substr(0, cut);
    }

    std::map<std::string, std::map<std::string, std::vector<Line>>> table;
    std::vector<std::string> options;
    int searches = 0;
    int newGames = 0;
};

}  // namespace miner::testing
