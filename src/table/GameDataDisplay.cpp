/*
 * Fills the two name and clock rows beside a board and places the thinking mark. Names and times
 * are addressed by player or colour, and four small helpers map them to the upper or lower row
 * from the board's orientation. Start stores the board those helpers read, so it must run before
 * names or times are set. With a clock, a timer then calls UpdateTimeDisplay, which refreshes
 * texts, colours and frames.
 */
#include "table/GameDataDisplay.h"

#include <cmath>
#include <cstdio>

#include "opponent/StrengthTable.h"
#include "persistence/GameRecordEncoding.h"
#include "rules/Clock.h"
#include "table/Board.h"

namespace chess {

platform::Text* GameDataDisplay::PlayerName() const {
    // Equal flags mean the human sits at the bottom: a human playing Black with Black at the
    // bottom compares false with false and gets the lower row.
    return board->whiteHumman == board->whiteBottom ? lowerUsername : upperUsername;
}

platform::Text* GameDataDisplay::OpponentName() const {
    return board->whiteHumman == board->whiteBottom ? upperUsername : lowerUsername;
}

platform::Quad* GameDataDisplay::Box(bool white) const {
    return white == board->whiteBottom ? lowerTimeDisplayImage : upperTimeDisplayImage;
}

platform::Text* GameDataDisplay::TimeText(bool white) const {
    return white == board->whiteBottom ? lowerTimeDisplay : upperTimeDisplay;
}

void GameDataDisplay::Start(Board& boardView, std::function<Clock*()> source) {
    // Only the address is kept, so the board must outlive its use here.
    board = &boardView;
    clockSource = std::move(source);
    Clock* centralClock = clockSource ? clockSource() : nullptr;
    if (board->useClock && centralClock != nullptr) {
        clock = centralClock;
        for (bool white : {true, false}) {
            // Colours go with the side rather than the row, so they stay right when Black is at
            // the bottom.
            Box(white)->color = white ? whiteTimeDisplayColor : blackTimeDisplayColor;
            TimeText(white)->color = white ? whiteTimeDisplayFontColor : blackTimeDisplayFontColor;
        }
        if (uatoSetNames) {
            OpponentName()->text = "AI";
            PlayerName()->text = "You";
        }
        if (autoUpdateTimeDisplay) {
            SetTime(static_cast<float>(clock->initialTime), static_cast<float>(clock->initialTime));
            // A resumed game shows its own times at once.
            UpdateTimeDisplay();
            // The timer runs until UpdateTimeDisplay returns false, which happens once the source
            // has no clock.
            app.routines.Every(this, 0.1f, platform::TimeKind::Real,
                               [this] { return UpdateTimeDisplay(); });
        }
    } else {
        // Without a clock the boxes stay empty and out of the way.
        if (upperTimeDisplayImage != nullptr) upperTimeDisplayImage->active = false;
        if (lowerTimeDisplayImage != nullptr) lowerTimeDisplayImage->active = false;
        if (uatoSetNames) {
            OpponentName()->text = "AI";
            PlayerName()->text = "You";
        }
    }
    SetThingking(false);
}

void GameDataDisplay::SetAiName(const std::string& code) {
    OpponentName()->text = StrengthNameForGame(code);
}

void GameDataDisplay::SetHumanName(const std::string& name) { PlayerName()->text = name; }

void GameDataDisplay::SetThingking(bool isThinking) {
    // Two independent reasons can show the mark, so clearing one does not hide it while the other
    // still holds.
    hintThinking_ = isThinking;
    ShowThinking();
}

void GameDataDisplay::SetComputerThinking(bool isThinking) {
    if (computerThinking_ == isThinking) return;
    computerThinking_ = isThinking;
    ShowThinking();
}

void GameDataDisplay::ShowThinking() {
    if (thinking == nullptr) return;
    thinking->active = hintThinking_ || computerThinking_;
    // Before Start the mark can be switched on or off, but there is no orientation yet to choose a
    // row by.
    if (board == nullptr) return;
    // On the row of the side that thinks (the mark's parent spans the canvas).
    const platform::Text* name = computerThinking_ ? OpponentName() : PlayerName();
    // When both flags are set, the computer's row wins. Only y changes.
    if (name != nullptr) thinking->position.y = name->CanvasPosition().y;
}

bool GameDataDisplay::ThinkingShown() const { return thinking != nullptr && thinking->active; }

void GameDataDisplay::SetTime(float whitesTime, float blackTime) {
    SetTime(true, whitesTime);
    SetTime(false, blackTime);
}

void GameDataDisplay::SetTime(bool white, float time) {
    platform::Text* text = TimeText(white);
    text->text = FormatTime(time);
    const platform::Color normal = white ? whiteTimeDisplayFontColor : blackTimeDisplayFontColor;
    // The normal colour is set again on each call, so a time that climbs back above the limit
    // loses its warning colour.
    text->color = time < LOW_TIME_MS ? lowTimeColor : normal;
}

std::string GameDataDisplay::FormatTime(float time) {
    // A fallen flag reads 0:00 rather than a negative time.
    const double t = std::max(0.0, static_cast<double>(time) / 1000.0);
    // The input is in milliseconds: 61500 gives 61.5 seconds, so 1 minute and 1.5 seconds, rounded
    // to "1:02". A half goes to the even second, so 62500 reads "1:02" as well.
    long minutes = static_cast<long>(std::trunc(t / 60.0));
    long seconds =
        static_cast<long>(std::nearbyint(t - 60.0 * static_cast<double>(minutes)));  // half to even
    // Rounding can reach a full minute: 119600 leaves 59.6 seconds after 1 minute, which rounds to
    // 60 and has to read "2:00", not "1:60".
    if (seconds == 60) {
        seconds = 0;
        ++minutes;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", minutes, seconds);
    return buffer;
}

void GameDataDisplay::Brighten() {
    // The running clock is drawn at full strength with an accent frame (a dimmed dark box alone
    // hardly differs from a lit one); the waiting one is dimmed, except when its time is low or
    // gone, so a lost-on-time "0:00" stays readable.
    const auto [white, black] = clock->GetCurrentTimes();
    for (bool side : {true, false}) {
        // While the stopwatch stands still neither side counts as running, so both boxes lose
        // their frame.
        const bool running = clock->stopwatch.IsRunning() && clock->whitesTurn == side;
        const bool low = (side ? white : black) < LOW_TIME_MS;
        platform::Quad* box = Box(side);
        // Opacity and frame are written for both boxes on each tick, so the look moves across when
        // the turn passes.
        box->opacity = running || low ? 1.0f : 0.55f;
        box->borderColor = running ? platform::palette::ACCENT : platform::Color(0, 0, 0, 0);
        box->borderWidth = running ? 6.0f : 0.0f;
    }
}

bool GameDataDisplay::UpdateTimeDisplay() {
    // Asked for again on each tick, so a replaced clock is picked up and one that is gone is not
    // used any more.
    clock = clockSource ? clockSource() : nullptr;
    if (clock == nullptr) return false;
    const auto [white, black] = clock->GetCurrentTimes();
    SetTime(white, black);
    Brighten();
    return true;
}

}  // namespace chess
