/*
 * Tests Sound::playAsync, which plays a wav file and falls back to a beep when it cannot. init
 * installs a handler that counts beeps so no real sound is made, and cleanup removes it. An
 * unusable path returns Beeped at once; a malformed file may instead return Started when an audio
 * device exists, and beep later when loading fails. A valid file returns Started with a device and
 * Beeped without one.
 */
#include "sound.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A mono 16-bit PCM wav of the given length, silent.
QByteArray wav(int milliseconds)
{
    const quint32 rate = 8000;
    // Two bytes per sample at 8000 samples a second, so 300 ms gives 8000*2*300/1000 = 4800 data
    // bytes.
    const quint32 dataBytes = rate * 2 * quint32(milliseconds) / 1000;
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out += "RIFF";
    // The RIFF size counts everything after this field: 36 bytes of header that follow plus the
    // sample data.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Byte rate and block align for one 16-bit channel: rate*2 bytes a second and 2 bytes per
    // frame.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    out += QByteArray(int(dataBytes), '\0');
    return out;
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fallsBackToBeep_data();
    void fallsBackToBeep();
    void playableFile();
    void systemBeepIsHarmless();

private:
    QString writeFile(const QString &name, const QByteArray &data);
    QTemporaryDir m_dir;
    int m_beeps = 0;
};

QString TestSound::writeFile(const QString &name, const QByteArray &data)
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return f.fileName();
}

void TestSound::init()
{
    QVERIFY(m_dir.isValid());
    m_beeps = 0;
    Sound::setBeepHandlerForTests([this] { ++m_beeps; });
}

void TestSound::cleanup()
{
    Sound::setBeepHandlerForTests({});
}

void TestSound::fallsBackToBeep_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty path") << "empty";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("not a wav") << "garbage";
}

void TestSound::fallsBackToBeep()
{
    QFETCH(QString, kind);
    QString path;
    if (kind == QLatin1String("missing"))
        path = m_dir.filePath(QStringLiteral("hata.wav"));
    else if (kind == QLatin1String("folder"))
        path = m_dir.path();
    else if (kind == QLatin1String("garbage"))
        path = writeFile(QStringLiteral("hata.wav"), QByteArray("RIFF\x04\0\0\0junk", 12));

    const Sound::Result result = Sound::playAsync(path);
    if (kind == QLatin1String("garbage") && result == Sound::Result::Started) {
        // Only an audio device finds out while loading; the beep follows.
        QTRY_COMPARE(m_beeps, 1);
        return;
    }
    QCOMPARE(result, Sound::Result::Beeped);
    QCOMPARE(m_beeps, 1);
}

void TestSound::playableFile()
{
    const QString path = writeFile(QStringLiteral("hata.wav"), wav(300));
    QVERIFY(!path.isEmpty());
    // The expected result depends on whether an output device exists, so the test runs on machines
    // with and without audio.
    const bool haveDevice = !QMediaDevices::audioOutputs().isEmpty();

    // Twice in a row, as when two unknown codes are scanned quickly.
    for (int i = 0; i < 2; ++i) {
        const Sound::Result result = Sound::playAsync(path);
        QCOMPARE(result, haveDevice ? Sound::Result::Started : Sound::Result::Beeped);
    }
    // The wait lets a deferred beep from a failed load arrive before the count is checked.
    QTest::qWait(100);
    QCOMPARE(m_beeps, haveDevice ? 0 : 2);
}

void TestSound::systemBeepIsHarmless()
{
    // With no handler the real beep runs, so the counter has to stay at zero.
    Sound::setBeepHandlerForTests({});
    // The real system beep on whatever platform the test runs on.
    QCOMPARE(Sound::playAsync(m_dir.filePath(QStringLiteral("yok.wav"))), Sound::Result::Beeped);
    QCOMPARE(m_beeps, 0);
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
