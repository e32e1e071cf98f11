/*
 * Plays a wav file through the shared SoundPlayer, or falls back to the system beep, which tests
 * may replace through a stored handler.
 */
#include "sound.h"

#include "soundplayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>

namespace {

std::function<void()> &beepHandler()
{
    // A function-local static, so the handler exists before any test sets it and every call sees
    // the same one.
    static std::function<void()> handler;
    return handler;
}

} // namespace

void Sound::setBeepHandlerForTests(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}

void Sound::beep()
{
    // A test handler, once set, takes the place of the system beep entirely.
    if (beepHandler()) {
        beepHandler()();
        return;
    }
    // The beep goes through the window system, which needs a GUI application.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

Sound::Result Sound::playAsync(const QString &wavPath)
{
    const QFileInfo info(wavPath);
    // Any failed check beeps at once: an empty path, a path that is not a readable file, no
    // application object for the player to belong to, or no audio output.
    if (wavPath.isEmpty() || !info.isFile() || !info.isReadable()
        || !QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty()) {
        beep();
        return Result::Beeped;
    }
    // The absolute path is passed so that the same file named by different relative paths reuses
    // the player's loaded effect.
    if (!SoundPlayer::instance()->play(info.absoluteFilePath())) {
        beep();
        return Result::Beeped;
    }
    return Result::Started;
}
