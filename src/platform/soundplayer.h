#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// Keeps one loaded sound effect per file for the whole run, so repeated
// signals neither reload the file nor pile up players.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    static SoundPlayer *instance();

    // False when the effect is known to be unusable already.
    bool play(const QString &wavPath);

private:
    explicit SoundPlayer(QObject *parent);
    void onStatusChanged();

    QSoundEffect *m_effect = nullptr;
    QString m_path;
};
