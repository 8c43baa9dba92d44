#pragma once

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace chess::platform {

// Sound by id. The clips are synthesised at start-up (no sound files ship with the app):
// "move-self", "move-opponent", "capture", "castle", "promote", "move-check", "collected", and
// a quiet music loop. The effects and music switches mute their part. Without an audio device
// (a headless run) sounds are only counted; every played id is kept for tests.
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

    static const std::vector<std::string>& ClipIds();
    // One clip as mono 16-bit samples at the given rate ("music" for the loop).
    static std::vector<short> Synthesize(const std::string& id, int sampleRate);

private:
    struct Clip {
        std::vector<short> samples;  // interleaved for the device's channels
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::string, Clip> clips_;
    bool device_ = false;
    bool effectsOn_ = true;
    bool musicOn_ = true;
    bool musicPlaying_ = false;
    bool musicWanted_ = false;
    std::vector<std::string> history_;
    std::vector<std::string> unknown_;
};

}  // namespace chess::platform
