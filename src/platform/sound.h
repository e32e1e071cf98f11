#pragma once

#include <QString>
#include <functional>

// Short sounds such as the "not found" signal of barcode entry.
class Sound
{
public:
    enum class Result {
        Started, // handed to the audio device; plays on while the caller goes on
        Beeped,  // no file, no audio device or an unusable file: the system beep
    };

    // Starts playing a wav file and returns at once. Without the file or an
    // audio output, the system's default beep sounds instead. A file that
    // turns out to be unplayable while loading also falls back to the beep.
    static Result playAsync(const QString &wavPath);

    // Replaces the system beep, so tests can see the fallback happen.
    // An empty function restores the system beep.
    static void setBeepHandlerForTests(std::function<void()> handler);

private:
    friend class SoundPlayer;
    static void beep();
};
