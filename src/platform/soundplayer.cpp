#include "soundplayer.h"

#include "sound.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject *parent) : QObject(parent) {}

SoundPlayer *SoundPlayer::instance()
{
    // Owned by the application object, so it goes away with it.
    static QPointer<SoundPlayer> player;
    if (!player)
        player = new SoundPlayer(QCoreApplication::instance());
    return player;
}

bool SoundPlayer::play(const QString &wavPath)
{
    if (!m_effect || m_path != wavPath) {
        delete m_effect;
        m_effect = new QSoundEffect(this);
        m_path = wavPath;
        connect(m_effect, &QSoundEffect::statusChanged, this, &SoundPlayer::onStatusChanged);
        m_effect->setSource(QUrl::fromLocalFile(wavPath));
    }
    if (m_effect->status() == QSoundEffect::Error) {
        // Forget it: the file may be replaced by a good one later.
        m_effect->deleteLater();
        m_effect = nullptr;
        m_path.clear();
        return false;
    }
    // Before loading has finished this only marks the effect to play once
    // loaded; either way it never waits.
    m_effect->play();
    return true;
}

void SoundPlayer::onStatusChanged()
{
    auto *effect = qobject_cast<QSoundEffect *>(sender());
    if (!effect || effect != m_effect || effect->status() != QSoundEffect::Error)
        return;
    m_effect->deleteLater();
    m_effect = nullptr;
    m_path.clear();
    Sound::beep();
}
