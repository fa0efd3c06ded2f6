/*
 * Turns a key press into a short sound that is computed, not loaded. The virtual key and the
 * user's options give a resource name, the name picks a tone from a table, and the tone is
 * rendered as a complete WAVE in memory. The player parses those bytes again and hands the samples
 * to a worker thread, which writes them to PulseAudio so that the caller does not wait. Caller and
 * worker share one pending sound, a generation counter and two flags, all guarded by one mutex.
 */
#include "KeySounds.h"

#include "main/options/OptionsFile.h"

#include <QApplication>
#include <QHash>
#include <QtEndian>

#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace keysounds {

TKeySoundOptions ReadKeySoundOptions() {
    using options::OptionId;
    const win::TIniFile ini = options::OpenOptions();
    TKeySoundOptions o;
    o.on = options::ReadBool(ini, OptionId::ChickUseSSL2);
    o.backspace = options::ReadBool(ini, OptionId::ChickSnd1);
    o.enter = options::ReadBool(ini, OptionId::ChickSnd2);
    o.other = options::ReadBool(ini, OptionId::ChickSnd3);
    o.set = options::ReadInt(ini, OptionId::ChickSndSyle);
    return o;
}

QString KeySoundResource(int vk, const TKeySoundOptions& o) {
    // Mouse buttons, cancel, clear, shift keys, pause, input-method keys, Escape, Page Up,
    // Page Down and the Windows keys make no sound.
    static constexpr int kSilent[] = {1, 2, 3, 4, 12, 16, 17, 18, 19, 21, 23, 24, 25, 27, 28, 29, 30, 31, 33, 34, 91, 92};
    if (std::find(std::begin(kSilent), std::end(kSilent), vk) != std::end(kSilent) || !o.on) return QString();
    // Sets count from 0 in the options and from 1 in the names, so Enter with set 1 gives KEYENT2.
    // The sum is done in 64 bits, as the largest int plus one would overflow.
    const QString number = QString::number(static_cast<qint64>(o.set) + 1);
    if (vk == 8) return o.backspace ? QStringLiteral("KEYBAC") + number : QString();
    if (vk == 13) return o.enter ? QStringLiteral("KEYENT") + number : QString();
    return o.other ? QStringLiteral("KEYPR") + number : QString();
}

namespace {

constexpr int kRate = 22050;

// A short decaying tone: the clicks of the two sound sets and the progress chime.
QByteArray synthesize(double frequency, int milliseconds, double decay, double noise) {
    // A 25 ms tone has 22050 * 25 / 1000 = 551 samples, which take 1102 bytes.
    const int samples = kRate * milliseconds / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    // The fixed seed makes the noise, and so the bytes of a given tone, the same on each call.
    quint32 seed = 12345;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / kRate;
        seed = seed * 1103515245u + 12345u;
        const double white = double((seed >> 16) & 0x7fff) / 16384.0 - 1.0;
        // The noise share mixes a sine with white noise, and the exponential fades both. With a
        // decay of 180 about 1% of the level is left after 25 ms, so the end does not click.
        const double v = std::exp(-t * decay) * ((1 - noise) * std::sin(2 * M_PI * frequency * t) + noise * white);
        qToLittleEndian<qint16>(qint16(std::clamp(v, -1.0, 1.0) * 12000), pcm.data() + 2 * i);
    }
    QByteArray wave("RIFF");
    const auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wave.append(b, 4); };
    const auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wave.append(b, 2); };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + quint32(pcm.size()));
    wave.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    wave.append("data");
    u32(quint32(pcm.size()));
    return wave + pcm;
}

struct Pcm {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    QByteArray data;
};

// The format and samples of a PCM RIFF WAVE; rate 0 when it is not one.
Pcm parseWave(const QByteArray& w) {
    Pcm pcm;
    if (w.size() < 12 || !w.startsWith("RIFF") || w.mid(8, 4) != "WAVE") return pcm;
    qsizetype at = 12;
    bool haveFormat = false;
    while (at + 8 <= w.size()) {
        const QByteArray id = w.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(w.constData() + at + 4);
        at += 8;
        // A chunk that claims more bytes than remain rejects the whole wave. The reads below rely
        // on this check, together with the minimum of 16 for the format chunk.
        if (size > quint32(w.size() - at)) return {};
        if (id == "fmt " && size >= 16) {
            const char* f = w.constData() + at;
            if (qFromLittleEndian<quint16>(f) != 1) return {};
            pcm.channels = qFromLittleEndian<quint16>(f + 2);
            pcm.rate = int(qFromLittleEndian<quint32>(f + 4));
            pcm.bits = qFromLittleEndian<quint16>(f + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            pcm.data = w.mid(at, size);
            const bool ok = (pcm.bits == 8 || pcm.bits == 16) && pcm.channels >= 1 && pcm.channels <= 2 &&
                            pcm.rate > 0 && pcm.rate <= 192000;
            return ok ? pcm : Pcm{};
        }
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes moves on by 6.
        at += size + (size & 1);
    }
    return {};
}

class PulsePlayer : public ISoundPlayer {
public:
    // The join happens after the lock is released, because the worker needs the mutex to see
    // stop_. The other members must outlive the thread.
    ~PulsePlayer() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }
    void PlayWave(const QByteArray& wave) override {
        Pcm pcm = parseWave(wave);
        if (pcm.rate == 0) return;
        {
            std::lock_guard lock(mutex_);
            if (noDevice_) return;
            // There is one slot and no queue: a sound the worker has not fetched yet is replaced.
            // The raised generation tells it to drop the one it is playing.
            pending_ = std::move(pcm);
            ++generation_;
        }
        // The thread starts with the first playable wave. worker_ is not covered by the mutex, so
        // calls must come from one thread.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wake_.notify_all();
    }
    void PlayDefault() override { QApplication::beep(); }

private:
    void run() {
        pa_simple* stream = nullptr;
        pa_sample_spec spec{};
        for (;;) {
            Pcm pcm;
            quint64 generation = 0;
            {
                std::unique_lock lock(mutex_);
                // The condition also looks at pending_, so a sound stored before the worker begins
                // to wait is not missed.
                wake_.wait(lock, [&] { return stop_ || pending_.rate != 0; });
                if (stop_) break;
                pcm = std::move(pending_);
                pending_ = Pcm{};
                generation = generation_;
            }
            const pa_sample_spec want{pcm.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, uint32_t(pcm.rate),
                                      uint8_t(pcm.channels)};
            // The stream stays open between sounds and is replaced just when the sample format,
            // rate or channel count differs.
            if (stream && (want.format != spec.format || want.rate != spec.rate || want.channels != spec.channels)) {
                pa_simple_free(stream);
                stream = nullptr;
            }
            if (!stream) {
                spec = want;
                int error = 0;
                stream = pa_simple_new(nullptr, "Orvik.1", PA_STREAM_PLAYBACK, nullptr, "key sound", &spec, nullptr,
                                       nullptr, &error);
                if (!stream) {
                    // No sound server: stay silent from now on.
                    std::lock_guard lock(mutex_);
                    noDevice_ = true;
                    continue;
                }
            }
            // Small pieces, so that a new sound cuts this one.
            const qsizetype piece = qsizetype(pcm.rate) * pcm.channels * (pcm.bits / 8) / 100;
            bool cut = false;
            for (qsizetype at = 0; at < pcm.data.size() && !cut; at += piece) {
                int error = 0;
                if (pa_simple_write(stream, pcm.data.constData() + at, size_t(std::min(piece, pcm.data.size() - at)),
                                    &error) < 0)
                    break;
                std::lock_guard lock(mutex_);
                cut = stop_ || generation_ != generation;
            }
            int error = 0;
            // Drops what the server has buffered but not played; otherwise the rest of the old
            // sound would delay the new one.
            if (cut) pa_simple_flush(stream, &error);
        }
        if (stream) pa_simple_free(stream);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    Pcm pending_;
    quint64 generation_ = 0;
    bool stop_ = false;
    bool noDevice_ = false;
};

} // namespace

QByteArray WaveResource(const QString& name) {
    struct Tone { double frequency; int ms; double decay; double noise; };
    static const QHash<QString, Tone> tones = {
        {QStringLiteral("KEYPR1"), {2200, 25, 180, 0.6}},  {QStringLiteral("KEYPR2"), {1400, 30, 140, 0.2}},
        {QStringLiteral("KEYBAC1"), {1500, 35, 120, 0.6}}, {QStringLiteral("KEYBAC2"), {900, 40, 100, 0.2}},
        {QStringLiteral("KEYENT1"), {1000, 60, 70, 0.5}},  {QStringLiteral("KEYENT2"), {600, 70, 60, 0.2}},
        {QStringLiteral("INFO_COMPR"), {880, 250, 12, 0.0}},
    };
    const auto it = tones.constFind(name.toUpper());
    if (it == tones.constEnd()) return QByteArray();
    return synthesize(it->frequency, it->ms, it->decay, it->noise);
}

void PlayResource(ISoundPlayer& player, const QString& name) {
    const QByteArray wave = WaveResource(name);
    // A name outside the tone table, such as KEYPR3 for set 2, ends in the default beep.
    if (wave.isEmpty()) player.PlayDefault();
    else player.PlayWave(wave);
}

std::unique_ptr<ISoundPlayer> CreateSystemSoundPlayer() { return std::make_unique<PulsePlayer>(); }

} // namespace keysounds
