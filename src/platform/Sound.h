#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace chess::platform {

// One tone of a synthesised clip: a struck, slightly wooden knock (its pitch drops by `drop` at
// the start), a short burst of filtered noise (a click; `seed` makes it repeatable), or a soft
// bell note. Times and lengths in seconds.
struct Tone {
    enum class Kind { Knock, Click, Bell };
    Kind kind;
    double start;
    double frequency;  // unused by a click
    double length;     // a knock's decay time, a click's or a bell's length
    double gain;
    double drop = 0.15;
    std::uint32_t seed = 0;
};
struct ClipRecipe {
    double seconds;
    std::vector<Tone> tones;
};

// Sound by id. No sound files ship with the app: the app defines its clips as recipes, which are
// synthesised when the audio device opens (or at once when it is open), beside a quiet music
// loop. The effects and music switches mute their part. Without an audio device (a headless run)
// sounds are only counted; every played id is kept for tests.
class Sound {
public:
    Sound() = default;
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Opens the audio device and makes the clips; false (and a log line) when there is no device.
    bool Open();
    void Close();
    bool HasDevice() const { return device_; }

    bool Has(const std::string& id) const;
    // Plays a clip when effects are on; unknown ids are logged once.
    void Play(const std::string& id);
    void PlayMusic();
    void StopMusic();
    bool MusicPlaying() const { return musicPlaying_; }
    void SetEffectsOn(bool on) { effectsOn_ = on; }
    void SetMusicOn(bool on);
    bool EffectsOn() const { return effectsOn_; }
    bool MusicOn() const { return musicOn_; }

    const std::vector<std::string>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

    // Adds or replaces a clip.
    void Define(const std::string& id, ClipRecipe recipe);
    // The defined ids, in the order of their definition.
    const std::vector<std::string>& ClipIds() const { return ids_; }
    // The recipe of a defined clip, or null.
    const ClipRecipe* Recipe(const std::string& id) const {
        auto it = recipes_.find(id);
        return it == recipes_.end() ? nullptr : &it->second;
    }
    // A clip as mono 16-bit samples at the given rate, normalised, with a short fade at its end.
    static std::vector<short> Synthesize(const ClipRecipe& recipe, int sampleRate);
    static ClipRecipe MusicRecipe();

private:
    struct Clip {
        std::vector<short> samples;  // interleaved for the device's channels
        Mix_Chunk* chunk = nullptr;
    };
    void MakeClip(const std::string& id, const ClipRecipe& recipe);

    std::map<std::string, ClipRecipe> recipes_;
    std::vector<std::string> ids_;
    std::map<std::string, Clip> clips_;
    int rate_ = 0;
    int channels_ = 0;
    bool device_ = false;
    bool effectsOn_ = true;
    bool musicOn_ = true;
    bool musicPlaying_ = false;
    bool musicWanted_ = false;
    std::vector<std::string> history_;
    std::vector<std::string> unknown_;
};

}  // namespace chess::platform
