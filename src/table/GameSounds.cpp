/*
 * Defines the board's sounds by name, each as a short mix of clicks, knocks and bells that the
 * sound system makes from numbers, so no sound files are named here.
 */
#include "table/GameSounds.h"

namespace chess {

void DefineGameSounds(platform::Sound& sound) {
    using Kind = platform::Tone::Kind;
    // The player's own move knocks at 620 and the opponent's at 430, so the two can be told apart
    // by ear.
    sound.Define(
        "move-self",
        {0.16, {{Kind::Click, 0, 0, 0.012, 0.6, 0.15, 7}, {Kind::Knock, 0, 620, 0.035, 1.0}}});
    sound.Define(
        "move-opponent",
        {0.18, {{Kind::Click, 0, 0, 0.012, 0.5, 0.15, 11}, {Kind::Knock, 0, 430, 0.045, 1.0}}});
    // Heavier: a longer click and a lower knock with a second, higher one.
    sound.Define("capture", {0.26,
                             {{Kind::Click, 0, 0, 0.03, 1.0, 0.15, 3},
                              {Kind::Knock, 0, 300, 0.06, 1.0, 0.3},
                              {Kind::Knock, 0.018, 760, 0.03, 0.5}}});
    // Two pieces set down one after the other.
    sound.Define("castle", {0.3,
                            {{Kind::Click, 0, 0, 0.012, 0.5, 0.15, 5},
                             {Kind::Knock, 0, 560, 0.035, 0.9},
                             {Kind::Click, 0.11, 0, 0.012, 0.5, 0.15, 9},
                             {Kind::Knock, 0.11, 500, 0.04, 0.9}}});
    // Three bells, each starting 0.09 after the one before and higher than it.
    sound.Define("promote", {0.55,
                             {{Kind::Bell, 0.0, 523.25, 0.35, 0.7},
                              {Kind::Bell, 0.09, 659.25, 0.35, 0.7},
                              {Kind::Bell, 0.18, 783.99, 0.37, 0.8}}});
    // The same 620 knock as move-self, a little softer, with two bells that start together 0.05
    // later.
    sound.Define("move-check", {0.4,
                                {{Kind::Click, 0, 0, 0.012, 0.6, 0.15, 13},
                                 {Kind::Knock, 0, 620, 0.035, 0.8},
                                 {Kind::Bell, 0.05, 880.0, 0.3, 0.6},
                                 {Kind::Bell, 0.05, 1318.5, 0.25, 0.35}}});
}

}  // namespace chess
