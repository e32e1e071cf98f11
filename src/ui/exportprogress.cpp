/*
 * Wraps a QProgressDialog that stays hidden for the first moments of an export and is updated at
 * most every kRedrawMs milliseconds. Both reading and writing go through due, pump the event loop
 * when it allows, and report whether İptal was pressed.
 */
#include "exportprogress.h"

#include <QCoreApplication>

namespace {
constexpr int kShowAfterMs = 400;
constexpr int kRedrawMs = 100;
} // namespace

ExportProgress::ExportProgress(QWidget *parent)
    : m_dialog(new QProgressDialog(QStringLiteral("Excel'e aktarılıyor..."),
                                   QStringLiteral("İptal"), 0, 0, parent))
{
    m_dialog->setObjectName(QStringLiteral("ExportProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Excel'e Aktar"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->reset(); // not shown until the work takes a while
    m_started.start();
    m_lastDraw.start();
}

ExportProgress::~ExportProgress()
{
    delete m_dialog;
}

bool ExportProgress::due()
{
    if (m_lastDraw.elapsed() < kRedrawMs)
        return false;
    m_lastDraw.restart();
    if (!m_dialog->isVisible() && m_started.elapsed() >= kShowAfterMs)
        m_dialog->show();
    return true;
}

bool ExportProgress::reading(int rows)
{
    if (due()) {
        m_dialog->setLabelText(QStringLiteral("Satırlar okunuyor: %1").arg(rows));
        QCoreApplication::processEvents();
    }
    return !m_dialog->wasCanceled();
}

bool ExportProgress::writing(int done, int total)
{
    // done == total forces a last update, so the bar ends full even between redraws.
    if (due() || done == total) {
        // The first writing call switches the dialog from the reading label and the busy range
        // 0..0 to a determinate bar. Later calls skip this while total stays the same.
        if (m_dialog->maximum() != total) {
            m_dialog->setLabelText(QStringLiteral("Excel'e aktarılıyor..."));
            m_dialog->setRange(0, total);
        }
        m_dialog->setValue(done);
        QCoreApplication::processEvents();
    }
    return !m_dialog->wasCanceled();
}
