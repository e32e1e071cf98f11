// Printing without a dialog through a real CUPS queue: the default printer is
// a cups-pdf queue (scripts/cups-test-printer), and the printed job lands as a
// PDF file in cups-pdf's output folder.
#include "demodata.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "reportpreviewdialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

class TestReportPrintCups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void receiptLandsInTheQueue();
    void labelsLandInTheQueue();
    void printingFromThePreviewKeepsThePaper_data();
    void printingFromThePreviewKeepsThePaper();

private:
    QStringList pdfsIn(const QString &folder) const;
    QString waitForNewPdf(const QDateTime &since, const QString &nameHas = {}) const;

    QString m_outDir;
};

namespace {
// The default printer is a cups-pdf queue when its device is cups-pdf:/.
bool defaultIsCupsPdf(QString *why)
{
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        *why = "no default printer";
        return false;
    }
    QProcess p;
    p.start("lpstat", {"-v", name});
    if (!p.waitForFinished(10000)) {
        *why = "lpstat did not answer";
        return false;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (!out.contains("cups-pdf:/")) {
        *why = QString("the default printer %1 is not a cups-pdf queue").arg(name);
        return false;
    }
    return true;
}

// Share of dark pixels on the first page: the printed job is not blank.
double inkOnFirstPage(const QString &pdf)
{
    QTemporaryDir dir;
    QProcess p;
    p.start("pdftoppm", {"-r", "50", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                         dir.filePath("s")});
    if (!p.waitForFinished(30000))
        return 0;
    const QImage img(dir.filePath("s.png"));
    if (img.isNull())
        return 0;
    qint64 dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    return double(dark) / (img.width() * img.height());
}

// cups-pdf's "Out" folder from its configuration.
QString cupsPdfOutDir()
{
    QFile conf("/etc/cups/cups-pdf.conf");
    QString out = QDir::homePath() + "/PDF";
    if (conf.open(QIODevice::ReadOnly)) {
        static const QRegularExpression re("^Out\\s+(\\S+)\\s*$");
        for (const QString &line : QString::fromUtf8(conf.readAll()).split('\n')) {
            const auto m = re.match(line.trimmed());
            if (m.hasMatch())
                out = m.captured(1);
        }
    }
    out.replace("${HOME}", QDir::homePath());
    out.replace("${USER}", qEnvironmentVariable("USER", "root"));
    return out;
}
} // namespace

void TestReportPrintCups::initTestCase()
{
    QString why;
    if (!defaultIsCupsPdf(&why)) {
        // Try to set the queue up ourselves (as test.sh does before ctest).
        const QString script = DemoData::sourceDir() + "/scripts/cups-test-printer";
        if (QFileInfo(script).isExecutable()) {
            QProcess p;
            p.start(script, {});
            p.waitForFinished(60000);
            if (p.exitCode() != 0)
                why += "; " + QString::fromUtf8(p.readAllStandardError()).trimmed();
        }
        if (!defaultIsCupsPdf(&why))
            QSKIP(qPrintable("CUPS test printer unavailable: " + why
                             + " (run scripts/cups-test-printer as root)"));
    }
    m_outDir = cupsPdfOutDir();
    DemoData::applyFormats();
    ReportPaths::setProgramFolder(DemoData::sourceDir() + "/installation");
}

QStringList TestReportPrintCups::pdfsIn(const QString &folder) const
{
    QStringList files;
    QDirIterator it(folder, {"*.pdf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// cups-pdf names a file after the job's title and overwrites an older one of
// that name, so a printed file is one written since printing began.
QString TestReportPrintCups::waitForNewPdf(const QDateTime &since, const QString &nameHas) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        for (const QString &f : pdfsIn(m_outDir)) {
            const QFileInfo info(f);
            if (!nameHas.isEmpty() && !info.fileName().contains(nameHas))
                continue;
            if (info.lastModified() >= since && info.size() > 0) {
                QThread::msleep(500); // let cups-pdf finish writing
                return f;
            }
        }
        QThread::msleep(200);
    }
    return {};
}

void TestReportPrintCups::receiptLandsInTheQueue()
{
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine, false);
    QVERIFY(engine.load(ReportPaths::reportFile("Satis_Fisi.fr3")));
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY2(engine.print(), qPrintable(engine.lastError()));
    const QString printed = waitForNewPdf(since);
    QVERIFY2(!printed.isEmpty(), qPrintable("no new PDF in " + m_outDir));
    // cups-pdf redraws the job through Ghostscript, which keeps the pages
    // and the drawing but not always the text encoding: pages are checked.
    QCOMPARE(DemoData::pdfPageCount(printed), 1);
    const QSizeF size = DemoData::pdfPageSizeMm(printed);
    QVERIFY2(qAbs(size.width() - 80) < 1, qPrintable(QString::number(size.width())));
    const QSizeF expected = engine.prepare().pages.first().sizeMm;
    QVERIFY(qAbs(size.height() - expected.height()) < 1);
    QVERIFY(inkOnFirstPage(printed) > 0.03);
    QFile::remove(printed);
}

void TestReportPrintCups::labelsLandInTheQueue()
{
    auto list = DemoData::labelList({3});
    ReportEngine engine;
    engine.bind("Fr_FU", list.get());
    QVERIFY(engine.load(ReportPaths::labelFile(1)));
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY2(engine.print(), qPrintable(engine.lastError()));
    const QString printed = waitForNewPdf(since);
    QVERIFY2(!printed.isEmpty(), qPrintable("no new PDF in " + m_outDir));
    QCOMPARE(DemoData::pdfPageCount(printed), 3); // one page per copy on a roll
    const QSizeF size = DemoData::pdfPageSizeMm(printed);
    QVERIFY2(qAbs(size.width() - 40) < 1 && qAbs(size.height() - 30) < 1,
             qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
    QVERIFY(inkOnFirstPage(printed) > 0.05);
    QFile::remove(printed);
}

void TestReportPrintCups::printingFromThePreviewKeepsThePaper_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSizeF>("sizeMm"); // height 0: as long as the receipt
    QTest::newRow("80 mm receipt roll") << "Satis_Fisi.fr3" << QSizeF(80, 0);
    QTest::newRow("58 mm receipt roll") << "Satis_Fisi_58.fr3" << QSizeF(58, 0);
    QTest::newRow("40x30 label") << "Barkod/1.fr3" << QSizeF(40, 30);
    QTest::newRow("A4 landscape report") << "RpNolvar2.fr3" << QSizeF(297, 210);
}

// The print button of the preview opens the print dialog; accepting it
// prints on the template's paper, not the queue's default A4.
void TestReportPrintCups::printingFromThePreviewKeepsThePaper()
{
    QFETCH(QString, file);
    QFETCH(QSizeF, sizeMm);
    DemoData::Set data;
    ReportEngine engine;
    data.bindAll(engine, false);
    QVERIFY(engine.load(ReportPaths::reportFile(file)));
    ReportPreviewDialog preview(engine.prepare());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const double height = sizeMm.height() > 0 ? sizeMm.height()
                                              : preview.report().pages.first().sizeMm.height();

    bool answered = false;
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog != &preview && !answered) {
            answered = true;
            QTest::keyClick(dialog, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->accept();
        }
    });
    timer.start();
    // The queue is shared: the job is known by its title.
    const QString title = QStringLiteral("onizleme%1").arg(QDateTime::currentMSecsSinceEpoch());
    preview.printer()->setDocName(title);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    preview.printAction()->trigger();
    timer.stop();
    QVERIFY(answered);
    const QString printed = waitForNewPdf(since, title);
    QVERIFY2(!printed.isEmpty(), qPrintable("no new PDF in " + m_outDir));
    QSizeF size = DemoData::pdfPageSizeMm(printed);
    // cups-pdf stores a landscape job on upright paper of the same size,
    // its drawing turned a quarter: the paper is what is compared.
    if (sizeMm.width() > height && size.width() < size.height())
        size.transpose();
    QVERIFY2(qAbs(size.width() - sizeMm.width()) < 1 && qAbs(size.height() - height) < 1,
             qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
    QFile::remove(printed);
}

QTEST_MAIN(TestReportPrintCups)
#include "tst_reportprint_cups.moc"
