// Timed routines and tweens on their own clocks.
#include <gtest/gtest.h>

#include "platform/Node.h"
#include "platform/Routines.h"
#include "platform/Tweens.h"

namespace chess::platform::testing {
namespace {

// One tick at 60 frames a second, so a wait converts to a count of ticks: 0.5 s is 30 of them and
// 0.25 s is 15.
constexpr float FRAME = 1.0f / 60.0f;

// Tick takes the game step first and the real step second. Only the game step is scaled, so a
// timeScale of 0 holds game waits still while real waits run on.
void Frames(Routines& routines, int frames, float timeScale = 1.0f) {
    for (int i = 0; i < frames; ++i) routines.Tick(FRAME * timeScale, FRAME);
}

// The counter shows how far the coroutine has got: 1 before the game wait, 2 after it, 3 after the
// real wait and 4 at the end. It writes through steps, which must outlive the routine.
Routine CountSteps(int* steps, float gameWait, float realWait) {
    ++*steps;  // runs at once, up to the first wait
    co_await WaitSeconds(gameWait);
    ++*steps;
    co_await WaitRealSeconds(realWait);
    ++*steps;
    co_await NextFrame();
    ++*steps;
}

TEST(Routines, CoroutineWaitsOnGameThenRealTime) {
    Routines routines;
    int steps = 0;
    const int owner = 0;
    const RoutineId id = routines.Start(&owner, CountSteps(&steps, 0.5f, 0.25f));
    EXPECT_EQ(steps, 1);
    Frames(routines, 60, 0.0f);  // paused game time: the game wait does not move
    EXPECT_EQ(steps, 1);
    // 29 frames are about 0.483 s, one frame short of the wait; the 60 paused frames before them
    // added nothing.
    Frames(routines, 29);
    EXPECT_EQ(steps, 1);
    Frames(routines, 1);  // 30 frames = 0.5 s
    EXPECT_EQ(steps, 2);
    Frames(routines, 15, 0.0f);  // real time runs on under a paused time scale
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(routines.IsRunning(id));
    Frames(routines, 1);
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(routines.IsRunning(id));
}

TEST(Routines, CallbacksRepeatStopByOwnerAndDieWithTheirNode) {
    Routines routines;
    int ticks = 0, frames = 0, once = 0;
    const int owner = 0;
    // Returning true asks for another call. 60 frames make one second, so a period of 0.1 s gives
    // 10 ticks; the limit of 100 stays out of reach, which leaves StopAll to end this one.
    routines.Every(&owner, 0.1f, TimeKind::Real, [&] { return ++ticks < 100; });
    routines.EveryFrame(&owner, [&](float, float) { return ++frames < 3; });
    auto node = std::make_unique<Node>("owner");
    routines.After(*node, 0.05f, TimeKind::Game, [&] { ++once; });
    Frames(routines, 60);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(frames, 3);  // stopped itself
    EXPECT_EQ(once, 1);
    routines.StopAll(&owner);
    Frames(routines, 60);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(routines.Count(&owner), 0u);

    routines.After(*node, 0.05f, TimeKind::Game, [&] { ++once; });
    node.reset();  // the owner goes: its routine goes with it
    Frames(routines, 60);
    EXPECT_EQ(once, 1);
}

TEST(Routines, SceneRoutinesStopAndPersistentOnesStay) {
    Routines routines;
    int scene = 0, app = 0;
    const int owner = 0;
    routines.Every(&owner, FRAME, TimeKind::Real, [&] { return ++scene > 0; });
    // The flag counts at the moment a routine starts. The first one started without it and is
    // stopped before its first tick; the second started with it and ticks on all five frames.
    routines.SetPersistent(true);
    routines.Every(&owner, FRAME, TimeKind::Real, [&] { return ++app > 0; });
    routines.SetPersistent(false);
    routines.StopSceneRoutines();
    Frames(routines, 5);
    EXPECT_EQ(scene, 0);
    EXPECT_EQ(app, 5);
}

TEST(Routines, ARoutineMayStartAndStopOthersWhileRunning) {
    Routines routines;
    int started = 0;
    const int owner = 0;
    RoutineId other = routines.Every(&owner, FRAME, TimeKind::Real, [&] { return true; });
    routines.EveryFrame(&owner, [&](float, float) {
        routines.Stop(other);
        for (int i = 0; i < 50; ++i)
            routines.After(&owner, 0.0f, TimeKind::Real, [&] { ++started; });
        // Ending after one call keeps the total at 50; a second call would start 50 more.
        return false;
    });
    Frames(routines, 3);
    EXPECT_EQ(started, 50);
    EXPECT_FALSE(routines.IsRunning(other));
}

TEST(Easing, LinearAndInQuad) {
    EXPECT_FLOAT_EQ(ApplyEase(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    // Progress past the end is held at the end: 2.0 gives 1, not 4.
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 2.0f), 1.0f);
}

class TweensTest : public ::testing::Test {
protected:
    void Advance(float seconds, float timeScale = 1.0f) {
        // Adding 0.5 rounds to the nearest frame; without it a quotient just under 15 would be cut
        // to 14.
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i) tweens.Tick(FRAME * timeScale, FRAME);
    }
    Random random{1};
    Tweens tweens{random};
    Node node{"node"};
};

TEST_F(TweensTest, StraightTweensStartFromTheCurrentValueAndLandExactly) {
    node.position = {10, 20};
    bool done = false;
    tweens.Move(node, {110, 20}, 0.5f, {Ease::Linear, TimeKind::Game, 0.0f, [&] { done = true; }});
    tweens.Fade(node, 0.0f, 0.5f, {Ease::Linear, TimeKind::Real, 0.0f, {}});
    Advance(0.25f, 0.0f);  // game time paused: only the real-time fade moves
    EXPECT_EQ(node.position, (Vec2{10, 20}));
    EXPECT_NEAR(node.opacity, 0.5f, 0.02f);
    // The move has now had 0.25 s of its 0.5 s, so x is about 10 + 100 * 0.5 = 60, while the fade
    // has had its full 0.5 s of real time.
    Advance(0.25f);
    EXPECT_NEAR(node.position.x, 60.0f, 1.0f);
    EXPECT_FLOAT_EQ(node.opacity, 0.0f);
    Advance(0.3f);
    EXPECT_EQ(node.position, (Vec2{110, 20}));
    EXPECT_TRUE(done);
}

TEST_F(TweensTest, DelayedTweenReadsItsStartWhenItStarts) {
    node.opacity = 1.0f;
    tweens.Fade(node, 0.0f, 0.2f, {Ease::Linear, TimeKind::Game, 0.5f, {}});
    Advance(0.4f);
    node.opacity = 0.5f;  // changed before the tween starts
    // 0.6 s in all is 0.1 s into the fade, so it stands near 0.25 when it starts from 0.5.
    // Starting from the earlier 1.0 it would only have come down to about 0.5.
    Advance(0.2f);
    EXPECT_LT(node.opacity, 0.5f);
    Advance(0.2f);
    EXPECT_FLOAT_EQ(node.opacity, 0.0f);
}

TEST_F(TweensTest, PunchAndShakeReturnToRestAndJumpArcsUpwards) {
    node.scale = {1, 1};
    tweens.PunchScale(node, {0.5f, 0.5f}, 0.15f, 10, 1.0f);
    Advance(0.03f);
    EXPECT_NE(node.scale, (Vec2{1, 1}));
    Advance(0.2f);
    EXPECT_EQ(node.scale, (Vec2{1, 1}));

    const TweenId shake = tweens.ShakeScale(node, 0.55f, 1.0f, 10, 90.0f, true);
    Advance(2.0f);
    EXPECT_TRUE(tweens.IsRunning(shake));  // endless
    tweens.Kill(shake, true);
    EXPECT_EQ(node.scale, (Vec2{1, 1}));

    node.position = {0, 100};
    float highest = 100.0f;
    tweens.Jump(node, {300, 100}, 50.0f, 2, 0.5f, {Ease::InQuad, TimeKind::Game, 0.0f, {}});
    // 40 frames are about 0.67 s, past the end of the 0.5 s jump, so the loop sees the whole arc:
    // from y 100 up by 50, to about 50.
    for (int i = 0; i < 40; ++i) {
        tweens.Tick(FRAME, FRAME);
        highest = std::min(highest, node.position.y);
    }
    EXPECT_LT(highest, 60.0f);  // canvas y grows downwards: up is smaller
    EXPECT_EQ(node.position, (Vec2{300, 100}));
}

TEST_F(TweensTest, KillStopsAndKillWithCompleteJumpsToTheEnd) {
    auto other = std::make_unique<Node>("other");
    const TweenId a = tweens.Colour(node, Color(1, 0, 0), 1.0f);
    tweens.Scale(*other, {2, 2}, 1.0f);
    Advance(0.5f);
    tweens.Kill(a, true);
    EXPECT_EQ(node.color, Color(1, 0, 0));
    other.reset();  // its tween dies with it
    Advance(1.0f);
    EXPECT_EQ(tweens.Count(node), 0u);
}

}  // namespace
}  // namespace chess::platform::testing
