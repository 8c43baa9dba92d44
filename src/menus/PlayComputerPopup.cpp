/*
 * Builds the card for a new game against the computer: five strength buttons in a row, each with
 * its measured rating where one is known. ShowStrength is the one place that marks a choice and
 * sets AiStrength, which NewGameData later reads. Build and OnShowing go through it directly,
 * while a tap goes through SetStrength, which also writes the choice to the database. Build has to
 * come first, since the other steps work on the buttons it collects in strengthButtons_.
 */
#include "menus/PlayComputerPopup.h"

#include "menus/DialogTexts.h"
#include "opponent/StrengthTable.h"
#include "persistence/DatabaseWork.h"
#include "persistence/GameSetups.h"
#include "rules/AppFolders.h"

namespace chess {

using namespace platform;

namespace {

constexpr float CARD_HEIGHT = 1200.0f;
constexpr const char* ESTIMATE_NOTE =
    "Measured ratings on a chess engine's calibrated scale, not club ratings";

}  // namespace

void PlayComputerPopup::Build(App&) {
    // Positions count from the middle of the card and grow downwards: -600 + 170 puts the heading
    // at -430.
    const float top = -CARD_HEIGHT * 0.5f + 170.0f;
    BuildCommon(CARD_HEIGHT, "Play computer", top + 210.0f);

    auto* heading = Card()->Add<Text>("Strength", "Strength", 30.0f, palette::TEXT_SECONDARY);
    heading->anchor = TextAnchor::MiddleLeft;
    heading->size = {820.0f, 40.0f};
    heading->position = {0.0f, top};

    // These names pair with the levels by index, and the fields below take buttons 0 to 4, so
    // STRENGTH_COUNT has to be exactly five.
    const char* names[] = {"btnBeginner", "btnEasy", "btnMedium", "btnHard", "btnMaster"};
    const float width = 162.0f;
    const float gap = 10.0f;
    const float total = 5 * width + 4 * gap;
    const auto estimates =
        ReadStrengthEstimates(GetAppFolders().readOnlyData / STRENGTH_ESTIMATES_FILE);
    for (int i = 0; i < STRENGTH_COUNT; ++i) {
        const StrengthLevel& level = *StrengthAt(i);
        auto* button = Card()->Add<Button>(names[i], Vec2{width, 100.0f}, std::string(level.name),
                                           normalColor);
        // A level without an estimate keeps its name in the middle of the button.
        if (auto found = estimates.find(std::string(level.code)); found != estimates.end()) {
            // The measured strength under the name, so the choice has a scale.
            button->label->position = {0.0f, -15.0f};
            auto* estimate = button->Add<Text>("Estimate", StrengthEstimateText(found->second),
                                               21.0f, palette::TEXT_SECONDARY);
            estimate->position = {0.0f, 24.0f};
        }
        // Centres the row: total is 5 * 162 + 4 * 10 = 850, so the first button sits at -425 + 81
        // = -344, and steps of 172 bring the last to 344.
        button->position = {-total * 0.5f + width * 0.5f + i * (width + gap), top + 85.0f};
        button->label->fontSize = 29.0f;
        auto* shine = button->Add<Quad>("Shine", button->size, Color(0, 0, 0, 0));
        shine->cornerRadius = palette::CORNER_RADIUS;
        shine->borderColor = palette::ACCENT;
        shine->borderWidth = 5.0f;
        // The handler runs long after this loop, so it keeps its own copy of the code.
        const std::string code(level.code);
        button->onClick = [this, code] { SetStrength(code); };
        strengthButtons_.push_back(button);
    }
    if (!estimates.empty()) {
        // Say what the figures are, so nobody takes them for a club rating.
        auto* note =
            Card()->Add<Text>("EstimateNote", ESTIMATE_NOTE, 21.0f, palette::TEXT_SECONDARY);
        note->size = {total, 30.0f};
        note->position = {0.0f, top + 158.0f};
    }
    btnBeginner = strengthButtons_[0];
    btnEasy = strengthButtons_[1];
    btnMedium = strengthButtons_[2];
    btnHard = strengthButtons_[3];
    btnMaster = strengthButtons_[4];
    shineBeginner = btnBeginner->Find("Shine");
    shineEasy = btnEasy->Find("Shine");
    shineMedium = btnMedium->Find("Shine");
    shineHard = btnHard->Find("Shine");
    shineMaster = btnMaster->Find("Shine");
    // Until the player's default is known only Beginner shines.
    ShowStrength("0");
}

// The stored code is checked before use, and an unknown one falls back to the first level.
// ShowStrength is used rather than SetStrength, so opening the popup writes nothing to the
// database.
void PlayComputerPopup::OnShowing(App&, const PopupData&) {
    ResetChoices();
    ReadDB();
    const std::string& stored = currentPlayerRecord.defaultDifficulty;
    ShowStrength(FindStrength(stored) != nullptr ? stored : std::string(StrengthAt(0)->code));
}

void PlayComputerPopup::ShowStrength(const std::string& code) {
    AiStrength = code;
    // The code's digit is the button's index: "3" gives 3, the Hard button. A code outside the row
    // leaves no button marked.
    const int chosen = code[0] - '0';
    for (int i = 0; i < static_cast<int>(strengthButtons_.size()); ++i) {
        Button* button = strengthButtons_[i];
        button->normalColor = i == chosen ? activeColor : normalColor;
        button->pressedColor = activeColor;
        button->Find("Shine")->active = i == chosen;
    }
}

void PlayComputerPopup::SetStrength(const std::string& code) {
    ShowStrength(code);
    // The menu acts for the first profile, so that is whose default strength changes.
    const std::string& name = currentPlayerRecord.userName;
    // The same name goes in as old and new, so only the strength changes.
    UpdatePlayer(name, name, AiStrength);
    currentPlayerRecord.defaultDifficulty = AiStrength;
}

void PlayComputerPopup::UpdatePlayer(const std::string& userName, const std::string& newUserName,
                                     const std::string& difficulty) {
    if (!TryWriting("storing the default strength", [&](PlayerDbWriter& writer) {
            writer.UpdatePlayers(userName, newUserName, difficulty);
        }))
        app_->popups().ShowToast(DialogTexts::databaseError);
}

ChessGameData PlayComputerPopup::NewGameData(bool isHumanWhite) const {
    return ComputerGameSetup(AiStrength, isHumanWhite, initialTime, timeIncrement,
                             currentPlayerRecord.userName);
}

}  // namespace chess
