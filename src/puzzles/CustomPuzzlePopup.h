#pragma once

#include <functional>
#include <vector>

#include "platform/Popups.h"
#include "platform/Widgets.h"
#include "puzzles/PuzzleChoice.h"
#include "puzzles/PuzzlePool.h"

namespace chess {

// Custom puzzles: "Any" or some of the motifs the pool holds, and a difficulty (easier, as
// rated, harder); "Play" hands the choice on.
class CustomPuzzlePopup : public platform::Popup {
public:
    static constexpr const char* ID = "custom_puzzle_popup";

    CustomPuzzlePopup(std::vector<Motif> motifs, PuzzleChoice start);
    void Build(platform::App& app) override;

    std::function<void(const PuzzleChoice&)> onPlay;
    platform::Toggle* togAny = nullptr;
    std::vector<platform::Toggle*> motifToggles;
    platform::Button* btnEasier = nullptr;
    platform::Button* btnAsRated = nullptr;
    platform::Button* btnHarder = nullptr;
    platform::Button* btnPlay = nullptr;

private:
    void ChooseOffset(int offset);
    // "Any" stands for no motif: on when none is chosen, and choosing one turns it off.
    void OnMotif(size_t index, bool on);
    void OnAny(bool on);

    std::vector<Motif> motifs_;
    PuzzleChoice choice_;
};

}  // namespace chess
