/*
 * Computes sound effects and a music loop from recipes and plays them through SDL_mixer, so no
 * audio files are loaded. Define records a recipe; Open learns the device's rate and channel count
 * and then turns the recipes into clips, while a Define after that makes its clip at once.
 * Synthesize mixes the tones as doubles in a Synth, whose Finish turns the mix into 16-bit
 * samples. Without a device, Play still keeps its history but makes no sound.
 */
#include "platform/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace chess::platform {
namespace {

constexpr double PI = 3.14159265358979;
constexpr int MUSIC_CHANNEL = 0;

// A mono mixing buffer of fixed length. Each tone adds to what is there, so tones may overlap, and
// whatever runs past the end is cut off.
struct Synth {
    int rate;
    std::vector<double> out;

    explicit Synth(int sampleRate, double seconds)
        : rate(sampleRate), out(static_cast<size_t>(seconds * sampleRate), 0.0) {}

    // A plucked, slightly wooden tone: a few harmonics under an exponential decay, with a
    // pitch that drops a little at the start like a struck piece.
    void Knock(double start, double frequency, double decay, double gain, double drop = 0.15) {
        const size_t first = static_cast<size_t>(start * rate);
        for (size_t i = first; i < out.size(); ++i) {
            const double t = static_cast<double>(i - first) / rate;
            // With drop 0.15 the pitch starts 15 % high and is within 1 % after 50 ms, as exp(-3)
            // is about 0.05.
            const double f = frequency * (1.0 + drop * std::exp(-t * 60.0));
            const double env = std::exp(-t / decay) * std::min(1.0, t * 2000.0);
            const double phase = 2 * PI * f * t;
            out[i] +=
                gain * env *
                (std::sin(phase) + 0.35 * std::sin(2.01 * phase) + 0.12 * std::sin(3.7 * phase));
        }
    }
    // A short filtered noise burst: the click of wood on wood.
    void Click(double start, double length, double gain, uint32_t seed) {
        const size_t first = static_cast<size_t>(start * rate);
        const size_t count = static_cast<size_t>(length * rate);
        double low = 0.0;
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            // Unsigned overflow wraps, so one seed gives the same noise on every run. The upper 24
            // bits are then scaled to the range from -1 up to but not including 1.
            seed = seed * 1664525u + 1013904223u;
            const double noise =
                static_cast<double>(seed >> 8) / static_cast<double>(1 << 24) * 2.0 - 1.0;
            low += 0.35 * (noise - low);
            const double env = 1.0 - static_cast<double>(i) / count;
            out[first + i] += gain * low * env * env;
        }
    }
    // A soft bell-like note.
    void Bell(double start, double frequency, double length, double gain) {
        const size_t first = static_cast<size_t>(start * rate);
        for (size_t i = first; i < out.size(); ++i) {
            const double t = static_cast<double>(i - first) / rate;
            if (t > length) break;
            // Rises over 2.5 ms, then falls to exp(-5), about 0.7 %, at the full length, so the
            // break above cuts off almost nothing.
            const double env = std::exp(-t * 5.0 / length) * std::min(1.0, t * 400.0);
            const double phase = 2 * PI * frequency * t;
            out[i] +=
                gain * env *
                (std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.15 * std::sin(4.07 * phase));
        }
    }
    std::vector<short> Finish() const {
        // Starting above zero keeps the division below valid for a silent buffer.
        double peak = 1e-9;
        for (double v : out) peak = std::max(peak, std::abs(v));
        // Only loud mixes are scaled: a peak of 1.8 gives a factor of 0.5, while a peak of 0.5
        // would give 1.8 and is capped at 1, so quiet clips stay quiet.
        const double scale = std::min(1.0, 0.9 / peak) * 32767.0;
        std::vector<short> samples(out.size());
        const size_t fade = std::min<size_t>(out.size(), static_cast<size_t>(rate * 0.01));
        for (size_t i = 0; i < out.size(); ++i) {
            double v = out[i] * scale;
            // The last 10 ms fall in a straight line to nearly zero, so a clip cut off mid-tone
            // does not end in a click.
            if (i + fade >= out.size()) v *= static_cast<double>(out.size() - i) / fade;
            samples[i] = static_cast<short>(std::clamp(v, -32767.0, 32767.0));
        }
        return samples;
    }
};

}  // namespace

std::vector<short> Sound::Synthesize(const ClipRecipe& recipe, int rate) {
    Synth s(rate, recipe.seconds);
    for (const Tone& tone : recipe.tones) {
        switch (tone.kind) {
            case Tone::Kind::Knock:
                s.Knock(tone.start, tone.frequency, tone.length, tone.gain, tone.drop);
                break;
            case Tone::Kind::Click:
                s.Click(tone.start, tone.length, tone.gain, tone.seed);
                break;
            case Tone::Kind::Bell:
                s.Bell(tone.start, tone.frequency, tone.length, tone.gain);
                break;
        }
    }
    return s.Finish();
}

ClipRecipe Sound::MusicRecipe() {
    // Eight seconds of slow, quiet chords (C, A minor, F, G) that loop without a seam.
    ClipRecipe music{8.0, {}};
    const double chords[4][3] = {{261.63, 329.63, 392.0},
                                 {220.0, 261.63, 329.63},
                                 {174.61, 220.0, 261.63},
                                 {196.0, 246.94, 293.66}};
    for (int c = 0; c < 4; ++c) {
        // Each chord starts 2 s after the one before and rings for 2 s, so the fourth ends at 8 s,
        // the clip's length.
        for (double f : chords[c]) music.tones.push_back({Tone::Kind::Bell, c * 2.0, f, 2.0, 0.25});
        // Half the frequency puts the chord's first note an octave lower as a bass.
        music.tones.push_back({Tone::Kind::Bell, c * 2.0, chords[c][0] / 2, 2.0, 0.3});
    }
    return music;
}

void Sound::Define(const std::string& id, ClipRecipe recipe) {
    if (recipes_.count(id) == 0) ids_.push_back(id);
    // Must run before the move below, which may leave recipe empty. While no device is open the
    // recipe is only stored, and Open makes the clip.
    if (device_) MakeClip(id, recipe);
    recipes_[id] = std::move(recipe);
}

void Sound::MakeClip(const std::string& id, const ClipRecipe& recipe) {
    auto old = clips_.find(id);
    if (old != clips_.end()) {
        // The chunk goes first because it points into the samples that the erase frees.
        if (old->second.chunk != nullptr) Mix_FreeChunk(old->second.chunk);
        clips_.erase(old);
    }
    const std::vector<short> mono = Synthesize(recipe, rate_);
    Clip clip;
    clip.samples.reserve(mono.size() * static_cast<size_t>(channels_));
    for (short v : mono) {
        // Repeats each sample for all channels: with two, a, b becomes a, a, b, b.
        for (int c = 0; c < channels_; ++c) clip.samples.push_back(v);
    }
    // Mix_QuickLoad_RAW keeps a pointer to the samples: they stay in the map, whose nodes never
    // move.
    Clip& stored = clips_[id] = std::move(clip);
    stored.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.samples.data()),
                                     static_cast<Uint32>(stored.samples.size() * sizeof(short)));
}

Sound::~Sound() { Close(); }

bool Sound::Open() {
    if (device_) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("No audio: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log(std::string("No audio device: ") + Mix_GetError());
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // MakeClip produces native 16-bit samples, which a device opened in another format would
    // misread.
    if (format != AUDIO_S16SYS || channels < 1) {
        Log("Audio device format not supported; sounds are off");
        Mix_CloseAudio();
        return false;
    }
    Mix_AllocateChannels(16);
    // Reserving keeps Mix_PlayChannel(-1) from giving this channel to an effect, which leaves 15
    // for effects.
    Mix_ReserveChannels(1);  // channel 0 plays the music loop
    rate_ = rate;
    channels_ = channels;
    for (const auto& [id, recipe] : recipes_) MakeClip(id, recipe);
    MakeClip("music", MusicRecipe());
    if (clips_["music"].chunk != nullptr)
        Mix_VolumeChunk(clips_["music"].chunk, MIX_MAX_VOLUME / 5);
    device_ = true;
    if (musicWanted_) PlayMusic();
    return true;
}

void Sound::Close() {
    if (!device_) return;
    // Playback has to end before the chunks, and then their samples, are freed.
    Mix_HaltChannel(-1);
    for (auto& [id, clip] : clips_) {
        if (clip.chunk != nullptr) Mix_FreeChunk(clip.chunk);
    }
    clips_.clear();
    Mix_CloseAudio();
    device_ = false;
    musicPlaying_ = false;
}

bool Sound::Has(const std::string& id) const { return recipes_.count(id) > 0; }

void Sound::Play(const std::string& id) {
    if (!Has(id)) {
        if (std::find(unknown_.begin(), unknown_.end(), id) == unknown_.end()) {
            unknown_.push_back(id);
            Log("No sound named " + id);
        }
        return;
    }
    if (!effectsOn_) return;
    // Recorded before the device test, so the history fills even without sound output, but not
    // while effects are off.
    history_.push_back(id);
    if (!device_) return;
    auto it = clips_.find(id);
    if (it != clips_.end() && it->second.chunk != nullptr) Mix_PlayChannel(-1, it->second.chunk, 0);
}

void Sound::PlayMusic() {
    musicWanted_ = true;
    if (!musicOn_ || musicPlaying_) return;
    musicPlaying_ = true;
    if (!device_) return;
    auto it = clips_.find("music");
    if (it != clips_.end() && it->second.chunk != nullptr)
        Mix_PlayChannel(MUSIC_CHANNEL, it->second.chunk, -1);
}

void Sound::StopMusic() {
    musicWanted_ = false;
    musicPlaying_ = false;
    if (device_) Mix_HaltChannel(MUSIC_CHANNEL);
}

void Sound::SetMusicOn(bool on) {
    musicOn_ = on;
    if (!on) {
        // StopMusic also clears musicWanted_; restoring it lets a later SetMusicOn(true) bring the
        // music back.
        const bool wanted = musicWanted_;
        StopMusic();
        musicWanted_ = wanted;
    } else if (musicWanted_) {
        PlayMusic();
    }
}

}  // namespace chess::platform
