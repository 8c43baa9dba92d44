#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Routines.h"

namespace chess::platform {

class Node;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };
float ApplyEase(Ease ease, float t);

using TweenId = uint64_t;

struct TweenOptions {
    Ease ease = Ease::Linear;
    TimeKind clock = TimeKind::Game;
    float delay = 0.0f;
    std::function<void()> onComplete;
};

// Animations of a node's position, scale, opacity or colour over time. A tween reads its start
// value when it starts, lands exactly on its end value and then calls its completion. It dies
// with its node. Tweens run on game time unless set to real time.
class Tweens {
public:
    explicit Tweens(Random& random) : random_(random) {}

    using Options = TweenOptions;

    TweenId Move(Node& node, Vec2 to, float duration, Options options = {});
    TweenId Scale(Node& node, Vec2 to, float duration, Options options = {});
    TweenId Fade(Node& node, float toOpacity, float duration, Options options = {});
    TweenId Colour(Node& node, Color to, float duration, Options options = {});
    // Swings the scale away from its value and back: `punch` is the largest offset, `vibrato`
    // the number of swings, `elasticity` 0..1 how far each swing goes past the rest value.
    TweenId PunchScale(Node& node, Vec2 punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f, Options options = {});
    // Shakes the scale randomly around its value; endless repeats forever (until killed).
    TweenId ShakeScale(Node& node, float duration, float strength, int vibrato = 10,
                       float randomness = 90.0f, bool endless = false, Options options = {});
    TweenId ShakePosition(Node& node, float duration, float strength, int vibrato = 10,
                          float randomness = 90.0f, bool endless = false, Options options = {});
    // Moves to `to` along `jumps` arcs of height `power` (upwards on screen); the ease shapes
    // the progress along the way.
    TweenId Jump(Node& node, Vec2 to, float power, int jumps, float duration, Options options = {});

    void Kill(TweenId id, bool complete = false);
    void KillAll(const Node& node, bool complete = false);
    void KillEverything();
    bool IsRunning(TweenId id) const;
    size_t Count(const Node& node) const;

    void Tick(float gameDelta, float realDelta);

private:
    enum class Property { Position, Scale, Opacity, Colour };
    enum class Shape { Straight, Punch, Shake, Jump };
    struct Tween {
        TweenId id = 0;
        Node* node = nullptr;
        std::weak_ptr<void> token;
        Property property = Property::Position;
        Shape shape = Shape::Straight;
        Options options;
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool started = false;
        bool endless = false;
        bool done = false;
        Color from, to;  // vectors use r, g; opacity uses r
        Vec2 punch;
        int vibrato = 10;
        float elasticity = 1.0f;
        float strength = 0.0f;
        float randomness = 90.0f;
        float power = 0.0f;
        int jumps = 1;
        Vec2 shakeOffset;
        float shakeTimer = 0.0f;
    };
    TweenId Shake(Property property, Node& node, float duration, float strength, int vibrato,
                  float randomness, bool endless, Options options);
    TweenId Add(Tween tween, Node& node);
    void Apply(Tween& tween, float t);
    Color Read(const Tween& tween) const;
    void Write(Tween& tween, Color value);

    Random& random_;
    std::vector<Tween> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace chess::platform
