// Short sounds for the controls (a button's hover and click sounds): a
// WAV file of PCM samples played on a sound device without waiting for
// it to end.
//
// A machine without a sound device can't play anything: the player says
// so (kNoDevice) and never pretends it did.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

class SoundPlayer {
public:
    enum class Result {
        kPlayed,    // handed to the device, playing
        kNoDevice,  // no sound device could be opened
        kBadFile,   // missing, unreadable or not a PCM WAV file
    };

    virtual ~SoundPlayer() = default;
    virtual Result Play(const QString &wavPath) = 0;

    // The player on the default ALSA device, one for the whole program.
    static SoundPlayer &Default();
};

// PCM samples of a WAV file, as a device takes them.
struct WavSound {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed little-endian)
    std::vector<unsigned char> frames;
};
// Reads a RIFF WAVE file of 8- or 16-bit PCM, 1 or 2 channels; false for
// anything else.
bool ReadWavFile(const std::string &path, WavSound &sound);

// Plays on the named ALSA device ("default" normally). One sound at a
// time: a new one waits for the one before it to end.
std::unique_ptr<SoundPlayer> MakeAlsaSoundPlayer(const std::string &device = "default");
