/*
 * Lays out a card for choosing puzzle motifs and a difficulty, and passes the result to onPlay.
 * Build creates the controls from the motif list, sets them from the starting choice and attaches
 * the handlers, which edit choice_ as the player taps. An empty theme list stands for "Any", and
 * OnMotif and OnAny keep the toggles in step with that. Play hands over a copy of the choice;
 * Cancel just hides the popup.
 */
#include "puzzles/CustomPuzzlePopup.h"

#include <algorithm>

namespace chess {

using namespace platform;

namespace {

constexpr float ROW = 96.0f;
// Two a row across the card; the longest motif names ("Discovered attack") fit beside their
// switch at this size.
constexpr Vec2 TOGGLE_SIZE{410.0f, 80.0f};
// The two columns are 450 apart, so toggles 410 wide leave 40 between them; rows of 96 leave 16
// between toggles 80 high.
constexpr float TOGGLE_COLUMN = 225.0f;
constexpr float TOGGLE_FONT = 30.0f;

}  // namespace

CustomPuzzlePopup::CustomPuzzlePopup(std::vector<Motif> motifs, PuzzleChoice start)
    : motifs_(std::move(motifs)), choice_(std::move(start)) {}

void CustomPuzzlePopup::Build(App&) {
    // One more toggle than motifs, rounded up to pairs: 4 motifs make 5 toggles and (4 + 2) / 2 =
    // 3 rows, so the card is 640 + 3 * 96 = 928 high.
    const size_t rows = (motifs_.size() + 2) / 2;  // "Any" and the motifs, two a row
    const float height = 640.0f + ROW * static_cast<float>(rows);
    Quad* card = MakeCard(height, "Custom puzzle");
    const float top = -height * 0.5f + 150.0f;
    auto* motifsTitle = card->Add<Text>("custom_puzzle_popup Motifs", "Motifs", 36.0f);
    motifsTitle->position = {0.0f, top};
    auto place = [&](Node& node, size_t slot) {
        // Even slots go left and odd ones right: slot 3 is the right one of the second row, 96
        // below the first.
        node.position = {slot % 2 == 0 ? -TOGGLE_COLUMN : TOGGLE_COLUMN,
                         top + 80.0f + ROW * static_cast<float>(slot / 2)};
    };
    togAny = card->Add<Toggle>("togAny", TOGGLE_SIZE, "Any");
    togAny->label->fontSize = TOGGLE_FONT;
    place(*togAny, 0);
    for (size_t i = 0; i < motifs_.size(); ++i) {
        auto* toggle =
            card->Add<Toggle>(std::string("tog ") + motifs_[i].theme, TOGGLE_SIZE, motifs_[i].name);
        toggle->label->fontSize = TOGGLE_FONT;
        place(*toggle, i + 1);
        // Kept in the order of motifs_, since the handlers use one index for both.
        motifToggles.push_back(toggle);
    }
    const float difficultyY = top + 80.0f + ROW * static_cast<float>(rows) + 30.0f;
    auto* difficulty = card->Add<Text>("custom_puzzle_popup Difficulty", "Difficulty", 36.0f);
    difficulty->position = {0.0f, difficultyY};
    const Vec2 small{270.0f, 100.0f};
    btnEasier = AddButton("btnEasier", "Easier", {-290.0f, difficultyY + 100.0f}, false, small);
    btnAsRated = AddButton("btnAsRated", "As rated", {0.0f, difficultyY + 100.0f}, false, small);
    btnHarder = AddButton("btnHarder", "Harder", {290.0f, difficultyY + 100.0f}, false, small);
    auto* btnCancel = AddButton("btnCancel", "Cancel", {-200.0f, height * 0.5f - 100.0f}, false);
    btnPlay = AddButton("btnPlay", "Play", {200.0f, height * 0.5f - 100.0f}, true);

    for (size_t i = 0; i < motifs_.size(); ++i) {
        const bool chosen = std::find(choice_.themes.begin(), choice_.themes.end(),
                                      motifs_[i].theme) != choice_.themes.end();
        motifToggles[i]->SetIsOn(chosen, false);
        motifToggles[i]->onValueChanged = [this, i](bool on) { OnMotif(i, on); };
    }
    // Themes the pool no longer holds are dropped with the choice.
    choice_.themes.clear();
    for (size_t i = 0; i < motifs_.size(); ++i)
        if (motifToggles[i]->isOn) choice_.themes.emplace_back(motifs_[i].theme);
    // When every starting theme was dropped, the list is empty and the choice becomes "Any".
    togAny->SetIsOn(choice_.themes.empty(), false);
    togAny->onValueChanged = [this](bool on) { OnAny(on); };
    btnEasier->onClick = [this] { ChooseOffset(PuzzleChoice::EASIER); };
    btnAsRated->onClick = [this] { ChooseOffset(0); };
    btnHarder->onClick = [this] { ChooseOffset(PuzzleChoice::HARDER); };
    ChooseOffset(choice_.offset);
    btnCancel->onClick = [this] { Hide(); };
    btnPlay->onClick = [this] {
        // Copied before Hide, and the kind is set on the copy, so choice_ keeps its own.
        PuzzleChoice chosen = choice_;
        chosen.kind = PuzzleChoice::Kind::Custom;
        Hide();
        if (onPlay) onPlay(chosen);
    };
}

// Only the sign picks the marked button, while the exact offset is kept in the choice. Build calls
// this with the starting offset to mark the first one.
void CustomPuzzlePopup::ChooseOffset(int offset) {
    choice_.offset = offset;
    // The chosen difficulty is filled, the others are outlines.
    auto mark = [](Button* button, bool chosen) {
        button->normalColor = chosen ? palette::ACCENT : Color(0, 0, 0, 0);
        button->pressedColor = chosen ? palette::ACCENT : Color(1, 1, 1, 0.08f);
    };
    mark(btnEasier, offset < 0);
    mark(btnAsRated, offset == 0);
    mark(btnHarder, offset > 0);
}

void CustomPuzzlePopup::OnMotif(size_t index, bool on) {
    const std::string theme = motifs_[index].theme;
    auto& themes = choice_.themes;
    // Removing first keeps a theme from being listed twice; a newly chosen one goes to the end.
    themes.erase(std::remove(themes.begin(), themes.end(), theme), themes.end());
    if (on) themes.push_back(theme);
    togAny->SetIsOn(themes.empty(), false);
}

void CustomPuzzlePopup::OnAny(bool on) {
    if (!on && choice_.themes.empty()) {
        // Nothing chosen is "any": it stays on.
        togAny->SetIsOn(true, false);
        return;
    }
    // Turning "Any" off while motifs are chosen leaves them as they are.
    if (!on) return;
    choice_.themes.clear();
    for (Toggle* toggle : motifToggles) toggle->SetIsOn(false, false);
}

}  // namespace chess
