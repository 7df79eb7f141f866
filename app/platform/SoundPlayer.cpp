/*
 * Reads a WAV file into memory and plays it on a background thread. Play parses the file and sets
 * up the device on the caller's thread, so those failures come back as its result, then hands
 * samples and device to a thread that writes, drains and closes. The one thread handle, playing_,
 * is joined through Wait before it is reused or destroyed.
 */
#include "SoundPlayer.h"

#include <alsa/asoundlib.h>

#include <QFile>

#include <cstring>
#include <mutex>
#include <thread>

namespace {

uint32_t Le32(const unsigned char *p)
{
    // Lowest byte first: 44 AC 00 00 in hex gives 68 + 172 * 256 = 44100.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const unsigned char *p) { return uint16_t(p[0] | p[1] << 8); }

// ALSA reports every failed open on standard error; a missing device is
// an answer the caller handles, not something to print.
void QuietAlsaErrors(const char *, int, const char *, int, const char *, ...) {}

class AlsaSoundPlayer : public SoundPlayer {
public:
    explicit AlsaSoundPlayer(std::string device) : device_(std::move(device))
    {
        // The ALSA error handler is global to the process, so one installation covers all players.
        static std::once_flag quiet;
        std::call_once(quiet, [] { snd_lib_error_set_handler(QuietAlsaErrors); });
    }
    // Destroying a joinable std::thread ends the program, so destruction blocks until the sound is
    // over.
    ~AlsaSoundPlayer() override { Wait(); }

    Result Play(const QString &wavPath) override
    {
        // Shared with the playing thread, which still needs the samples after Play has returned.
        auto sound = std::make_shared<WavSound>();
        if (!ReadWavFile(QFile::encodeName(wavPath).toStdString(), *sound))
            return Result::kBadFile;
        // The device is opened here, so that "no device" is known at once;
        // only the writing of the samples goes to the background.
        snd_pcm_t *pcm = nullptr;
        if (snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0)
            return Result::kNoDevice;
        const snd_pcm_format_t format = sound->bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        // The last two arguments let ALSA resample and ask for a latency of 500000 microseconds,
        // half a second.
        if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(sound->channels),
                               unsigned(sound->sampleRate), 1, 500000) < 0) {
            snd_pcm_close(pcm);
            return Result::kNoDevice;
        }
        // Assigning over a thread that is still joinable would end the program.
        Wait();
        playing_ = std::thread([pcm, sound] {
            // A frame holds one sample per channel: 16-bit stereo takes 2 * 2 = 4 bytes, so 10
            // bytes of data play as 2 frames and the rest is dropped.
            const size_t frameBytes = size_t(sound->channels) * size_t(sound->bitsPerSample / 8);
            const unsigned char *p = sound->frames.data();
            snd_pcm_uframes_t left = sound->frames.size() / frameBytes;
            while (left > 0) {
                snd_pcm_sframes_t n = snd_pcm_writei(pcm, p, left);
                // Recovers from an underrun or a suspend. Success returns 0, so p and left stay
                // put and the same frames are written again; another error ends the loop.
                if (n < 0)
                    n = snd_pcm_recover(pcm, int(n), 1);
                if (n < 0)
                    break;
                p += size_t(n) * frameBytes;
                left -= snd_pcm_uframes_t(n);
            }
            // Lets the buffered samples play out; closing at once would cut off the end.
            snd_pcm_drain(pcm);
            snd_pcm_close(pcm);
        });
        return Result::kPlayed;
    }

private:
    void Wait()
    {
        if (playing_.joinable())
            playing_.join();
    }

    std::string device_;
    std::thread playing_;
};

}  // namespace

bool ReadWavFile(const std::string &path, WavSound &sound)
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    // Button sounds are short; a huge file is no button sound.
    constexpr qint64 kMaxBytes = 16 << 20;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        return false;
    const QByteArray bytes = file.readAll();
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t size = size_t(bytes.size());
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (size_t pos = 12; pos + 8 <= size;) {
        const uint32_t chunk = Le32(b + pos + 4);
        const size_t body = pos + 8;
        // Compared by subtraction, which can't wrap: the loop condition guarantees body <= size.
        if (chunk > size - body)
            return false;
        // The fields read below end at byte 16 of the chunk, hence the minimum length.
        if (std::memcmp(b + pos, "fmt ", 4) == 0 && chunk >= 16) {
            const int tag = Le16(b + body);
            sound.channels = Le16(b + body + 2);
            sound.sampleRate = int(Le32(b + body + 4));
            sound.bitsPerSample = Le16(b + body + 14);
            haveFormat = tag == 1 && (sound.channels == 1 || sound.channels == 2) &&
                         (sound.bitsPerSample == 8 || sound.bitsPerSample == 16) && sound.sampleRate >= 1000 &&
                         sound.sampleRate <= 192000;
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            // The format must come before the samples; the first data chunk decides the result,
            // and an empty one fails.
            if (!haveFormat)
                return false;
            sound.frames.assign(b + body, b + body + chunk);
            return !sound.frames.empty();
        }
        // Chunks are padded to an even length.
        pos = body + chunk + (chunk & 1);
    }
    return false;
}

std::unique_ptr<SoundPlayer> MakeAlsaSoundPlayer(const std::string &device)
{
    return std::make_unique<AlsaSoundPlayer>(device);
}

SoundPlayer &SoundPlayer::Default()
{
    // Created on first use and destroyed at program exit, where the destructor may wait for a last
    // sound.
    static std::unique_ptr<SoundPlayer> player = MakeAlsaSoundPlayer();
    return *player;
}
