/*
 * Runs timed animations on nodes. The public starters fill in a Tween record and pass it to Add,
 * which queues it without touching the node. Tick then advances the queued records: it waits out
 * the delay, reads the start value, turns elapsed time into progress and has Apply compute and
 * Write store the value for the tween's shape. Positions, scales and opacities are packed into
 * Color, so one from/to pair serves each property. Finished and killed tweens are only marked
 * done, and the next Tick removes them.
 */
#include "platform/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace chess::platform {

// Input outside 0..1 is clamped, and each curve maps 0 to 0 and 1 to 1. InOutQuad joins two
// parabolas at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    }
    return t;
}

namespace {
// Only r and g carry data, so the way back through ToVec drops b and a.
Color FromVec(Vec2 v) { return {v.x, v.y, 0, 0}; }
Vec2 ToVec(const Color& c) { return {c.r, c.g}; }
}  // namespace

// Ids count up from 1, which leaves 0 free to mean no tween. The weak token is how later code
// learns that the node is gone before it follows the raw pointer. An earlier tween on the same
// property is not replaced: both write on each tick and the later one in the list wins.
TweenId Tweens::Add(Tween tween, Node& node) {
    tween.id = nextId_++;
    tween.node = &node;
    tween.token = node.AliveToken();
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

TweenId Tweens::Move(Node& node, Vec2 to, float duration, Options options) {
    Tween t;
    t.property = Property::Position;
    t.to = FromVec(to);
    t.duration = duration;
    t.options = std::move(options);
    return Add(std::move(t), node);
}

TweenId Tweens::Scale(Node& node, Vec2 to, float duration, Options options) {
    Tween t;
    t.property = Property::Scale;
    t.to = FromVec(to);
    t.duration = duration;
    t.options = std::move(options);
    return Add(std::move(t), node);
}

TweenId Tweens::Fade(Node& node, float toOpacity, float duration, Options options) {
    Tween t;
    t.property = Property::Opacity;
    // Opacity travels in r alone, matching Read and Write.
    t.to = Color(toOpacity, 0, 0, 0);
    t.duration = duration;
    t.options = std::move(options);
    return Add(std::move(t), node);
}

TweenId Tweens::Colour(Node& node, Color to, float duration, Options options) {
    Tween t;
    t.property = Property::Colour;
    t.to = to;
    t.duration = duration;
    t.options = std::move(options);
    return Add(std::move(t), node);
}

TweenId Tweens::PunchScale(Node& node, Vec2 punch, float duration, int vibrato, float elasticity,
                           Options options) {
    Tween t;
    t.property = Property::Scale;
    t.shape = Shape::Punch;
    t.punch = punch;
    // With zero swings the phase in Apply would stay at 0 and the scale would not move.
    t.vibrato = std::max(1, vibrato);
    t.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    t.duration = duration;
    t.options = std::move(options);
    return Add(std::move(t), node);
}

TweenId Tweens::ShakeScale(Node& node, float duration, float strength, int vibrato,
                           float randomness, bool endless, Options options) {
    return Shake(Property::Scale, node, duration, strength, vibrato, randomness, endless,
                 std::move(options));
}

TweenId Tweens::ShakePosition(Node& node, float duration, float strength, int vibrato,
                              float randomness, bool endless, Options options) {
    return Shake(Property::Position, node, duration, strength, vibrato, randomness, endless,
                 std::move(options));
}

// Common part of both shakes. No target is set, because a shake works only from the start value
// and its random offset.
TweenId Tweens::Shake(Property property, Node& node, float duration, float strength, int vibrato,
                      float randomness, bool endless, Options options) {
    Tween t;
    t.property = property;
    t.shape = Shape::Shake;
    t.strength = strength;
    // Tick divides by this to get the time between offsets, so it must not be 0.
    t.vibrato = std::max(1, vibrato);
    t.randomness = randomness;
    t.endless = endless;
    t.duration = duration;
    t.options = std::move(options);
    return Add(std::move(t), node);
}

TweenId Tweens::Jump(Node& node, Vec2 to, float power, int jumps, float duration, Options options) {
    Tween t;
    t.property = Property::Position;
    t.shape = Shape::Jump;
    t.to = FromVec(to);
    t.power = power;
    // Zero jumps would flatten the path into a straight move.
    t.jumps = std::max(1, jumps);
    t.duration = duration;
    t.options = std::move(options);
    return Add(std::move(t), node);
}

// Follows tween.node without checking it, so callers test the token first. Write has the same
// precondition.
Color Tweens::Read(const Tween& tween) const {
    const Node& node = *tween.node;
    switch (tween.property) {
        case Property::Position:
            return FromVec(node.position);
        case Property::Scale:
            return FromVec(node.scale);
        case Property::Opacity:
            return Color(node.opacity, 0, 0, 0);
        case Property::Colour:
            return node.color;
    }
    return {};
}

void Tweens::Write(Tween& tween, Color value) {
    Node& node = *tween.node;
    switch (tween.property) {
        case Property::Position:
            node.position = ToVec(value);
            break;
        case Property::Scale:
            node.scale = ToVec(value);
            break;
        case Property::Opacity:
            node.opacity = value.r;
            break;
        case Property::Colour:
            node.color = value;
            break;
    }
}

// Takes raw progress, not eased. The end tests use t >= 1 and store the exact target or rest
// value, so no rounding from Lerp or sin is left on the node.
void Tweens::Apply(Tween& tween, float t) {
    const float eased = ApplyEase(tween.options.ease, t);
    switch (tween.shape) {
        case Shape::Straight:
            Write(tween, t >= 1.0f ? tween.to : Lerp(tween.from, tween.to, eased));
            break;
        case Shape::Punch: {
            // A damped swing: full strength at first, fading to rest; each half swing past the
            // rest value is scaled by the elasticity.
            const float phase = eased * static_cast<float>(tween.vibrato) * 3.14159265f;
            // With vibrato 10 and eased 0.05 the phase is half of pi, so the swing is 1 * 0.95. At
            // eased 0.15 it is -0.85, which an elasticity of 0.5 reduces to -0.425.
            float swing = std::sin(phase) * (1.0f - eased);
            if (swing < 0) swing *= tween.elasticity;
            if (t >= 1.0f) swing = 0.0f;
            Write(tween, Color(tween.from.r + tween.punch.x * swing,
                               tween.from.g + tween.punch.y * swing, 0, 0));
            break;
        }
        case Shape::Shake: {
            // An endless shake keeps full strength; otherwise the offset shrinks to nothing as
            // progress reaches 1.
            const float fade = tween.endless ? 1.0f : 1.0f - eased;
            Write(tween, Color(tween.from.r + tween.shakeOffset.x * fade,
                               tween.from.g + tween.shakeOffset.y * fade, 0, 0));
            if (t >= 1.0f && (!tween.endless || tween.done))
                Write(tween, tween.from);  // killed: back to rest
            break;
        }
        case Shape::Jump: {
            const Vec2 a = ToVec(tween.from), b = ToVec(tween.to);
            const Vec2 along = Lerp(a, b, eased);
            // The fraction left by fmod is the place within the current arc. With 2 jumps, eased
            // 0.25 gives hop 0.5, the top of the first arc, and eased 0.5 gives 0, the landing
            // between the arcs. Height is subtracted because y grows downwards.
            const float hop = std::fmod(eased * static_cast<float>(tween.jumps), 1.0f);
            const float height = t >= 1.0f ? 0.0f : tween.power * std::sin(hop * 3.14159265f);
            Write(tween, t >= 1.0f ? tween.to : Color(along.x, along.y - height, 0, 0));
            break;
        }
    }
}

// An unknown or finished id does nothing. Without complete, the property stays at its last written
// value and no completion is called. With it, the tween jumps to its end, even during its delay,
// and the completion runs at once instead of at the end of a Tick.
void Tweens::Kill(TweenId id, bool complete) {
    for (Tween& tween : tweens_) {
        if (tween.id != id || tween.done) continue;
        // Set before Apply, which needs it to bring an endless shake back to rest.
        tween.done = true;
        if (complete && !tween.token.expired()) {
            // A tween still waiting has no start value yet, and a punch or shake would otherwise
            // end on the default Color.
            if (!tween.started) tween.from = Read(tween);
            Apply(tween, 1.0f);
            if (tween.options.onComplete) tween.options.onComplete();
        }
    }
}

// Works from ids gathered up front; one that a completion kills in the meantime is skipped by
// Kill's done test.
void Tweens::KillAll(const Node& node, bool complete) {
    std::vector<TweenId> ids;
    for (const Tween& tween : tweens_) {
        if (tween.node == &node && !tween.done) ids.push_back(tween.id);
    }
    for (TweenId id : ids) Kill(id, complete);
}

// Drops the records at once, with no end values and no completions.
void Tweens::KillEverything() { tweens_.clear(); }

// A tween still waiting out its delay counts as running.
bool Tweens::IsRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) {
        return t.id == id && !t.done && !t.token.expired();
    });
}

// The token is tested as well as the address, since a new node may occupy the memory of a
// destroyed one.
size_t Tweens::Count(const Node& node) const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(),
        [&node](const Tween& t) { return t.node == &node && !t.done && !t.token.expired(); }));
}

void Tweens::Tick(float gameDelta, float realDelta) {
    std::vector<std::function<void()>> completions;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = tweens_[i];
        if (tween.done) continue;
        // Must come before Read and Apply, which follow the node pointer.
        if (tween.token.expired()) {
            tween.done = true;
            continue;
        }
        float delta = tween.options.clock == TimeKind::Real ? realDelta : gameDelta;
        if (tween.options.delay > 0.0f) {
            // Time beyond the delay is carried into the animation: a delay of 0.10 and a delta of
            // 0.25 leave 0.15 to play in this tick.
            tween.options.delay -= delta;
            if (tween.options.delay > TIME_EPSILON) continue;
            delta = -tween.options.delay;
            tween.options.delay = 0.0f;
        }
        if (!tween.started) {
            tween.started = true;
            // Read after the delay, so the tween starts from wherever the node is by then.
            tween.from = Read(tween);
        }
        tween.elapsed += delta;
        if (tween.shape == Shape::Shake) {
            // A new random offset `vibrato` times a second.
            tween.shakeTimer -= delta;
            // The timer starts at 0, so the first active tick picks an offset. At most one is
            // picked per tick, however long the frame.
            if (tween.shakeTimer <= 0.0f) {
                tween.shakeTimer = 1.0f / static_cast<float>(tween.vibrato);
                // Randomness 90 gives a spread of 0.5, so the angle lies within a quarter turn
                // either side of the x axis, and the random sign on x covers the other half. The
                // floor of 0.05 keeps a little vertical movement at randomness 0.
                const float spread = tween.randomness / 180.0f;
                const float angle =
                    random_.Range(-3.14159265f, 3.14159265f) * std::max(spread, 0.05f);
                const float length = tween.strength * random_.Range(0.3f, 1.0f);
                tween.shakeOffset = {
                    std::cos(angle) * length * (random_.Value() < 0.5f ? -1.0f : 1.0f),
                    std::sin(angle) * length};
            }
        }
        // Wrapping keeps progress below 1, so this branch never completes by itself; it lasts
        // until a kill or the node's end.
        if (tween.endless && tween.duration > 0.0f) {
            tween.elapsed = std::fmod(tween.elapsed, tween.duration);
            Apply(tween, tween.elapsed / tween.duration);
            continue;
        }
        // A duration of zero or less finishes on its first active tick. Being within TIME_EPSILON
        // of the end also counts as exactly 1.
        const float t = tween.duration > 0.0f && tween.elapsed < tween.duration - TIME_EPSILON
                            ? tween.elapsed / tween.duration
                            : 1.0f;
        Apply(tween, t);
        if (t >= 1.0f) {
            tween.done = true;
            // Copied, because the record is erased before the completion is called.
            if (tween.options.onComplete) completions.push_back(tween.options.onComplete);
        }
    }
    // Erase first, then call back: completions may start or kill tweens, which can reallocate the
    // list, so the loop over it must be over.
    std::erase_if(tweens_, [](const Tween& t) { return t.done || t.token.expired(); });
    for (auto& completion : completions) completion();
}

}  // namespace chess::platform
