#pragma once
// Key sounds: which WAVE resource a key press plays, the program's WAVE resources and the
// sound output behind an interface (PulseAudio; silent without a sound server).
#include <QByteArray>
#include <QString>

#include <memory>

namespace keysounds {

struct TKeySoundOptions {
    bool on = true;         // "Use_SSL2"
    bool backspace = true;  // "Snd_1"
    bool enter = true;      // "Snd_2"
    bool other = true;      // "Snd_3"
    int set = 0;            // "Snd_Syle"
};

// Read afresh from the options file each time.
TKeySoundOptions ReadKeySoundOptions();
// "KEYPR" + (set + 1) and the like; empty when the key plays nothing.
QString KeySoundResource(int virtualKey, const TKeySoundOptions& options);

// The program's WAVE resource of that name (RIFF WAVE bytes); empty when there is none.
QByteArray WaveResource(const QString& name);

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays asynchronously; a new sound cuts the one playing.
    virtual void PlayWave(const QByteArray& wave) = 0;
    virtual void PlayDefault() = 0;
};

// Plays the resource, or the default sound when there is no such resource.
void PlayResource(ISoundPlayer& player, const QString& name);

// The PulseAudio output; connects on the first sound.
std::unique_ptr<ISoundPlayer> CreateSystemSoundPlayer();

} // namespace keysounds
