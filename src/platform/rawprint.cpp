/*
 * Sends a byte array to a CUPS queue as one raw job and turns CUPS failures into Turkish messages.
 * send checks that the queue exists, creates a job, streams the bytes as a single document and
 * then finishes it. Every step uses the default CUPS connection, so reason() must read
 * cupsLastError right after the call that failed. defaultQueue asks CUPS for the name of its
 * default destination.
 */
#include "rawprint.h"

#include <cups/cups.h>

namespace {

// Maps the status of the last CUPS call to a message, with related statuses sharing one text. Any
// other status is shown in hex, so a status of 0x0400 reads "IPP durumu 400".
QString reason(const QString &queue)
{
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("\"%1\" yazıcı kuyruğu bulunamadı").arg(queue);
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("\"%1\" yazıcı kuyruğu iş kabul etmiyor").arg(queue);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        return QStringLiteral("\"%1\" yazıcı kuyruğuna yazdırma izni yok").arg(queue);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL:
        // No queue name in this text, since the print server itself could not be reached.
        return QStringLiteral("yazdırma sistemine (CUPS) ulaşılamadı");
    default:
        return QStringLiteral("\"%1\" yazıcı kuyruğuna gönderilemedi (IPP durumu %2)")
            .arg(queue)
            .arg(int(cupsLastError()), 0, 16);
    }
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString RawPrint::defaultQueue()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // With a null name and a null instance, cupsGetDest picks the default destination from the
    // list.
    const cups_dest_t *dest = cupsGetDest(nullptr, nullptr, count, dests);
    const QString name = dest ? QString::fromUtf8(dest->name) : QString();
    // The name is copied into a QString first because it points into the list freed here.
    cupsFreeDests(count, dests);
    return name;
}

bool RawPrint::send(const QString &queue, const QByteArray &bytes, const QString &title,
                    QString *error)
{
    if (error)
        error->clear();
    // A blank name, which is what defaultQueue gives when there is no default, fails before any
    // CUPS call.
    if (queue.trimmed().isEmpty()) {
        setError(error, QStringLiteral("yazıcı kuyruğu belirtilmemiş ve varsayılan yazıcı yok"));
        return false;
    }
    // CUPS gets the trimmed name, while the messages quote the queue as it was passed.
    const QByteArray name = queue.trimmed().toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    // An unknown queue is said as such rather than as a failed job.
    if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr)) {
        cupsFreeDests(1, dest);
    } else {
        // Only an unreachable service is told apart here; every other lookup failure reads as an
        // unknown queue.
        const bool unreachable = cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        setError(error, unreachable
                            ? QStringLiteral("yazdırma sistemine (CUPS) ulaşılamadı")
                            : QStringLiteral("\"%1\" yazıcı kuyruğu bulunamadı").arg(queue));
        return false;
    }
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0,
                                  nullptr);
    // A job id of 0 means CUPS created no job.
    if (job == 0) {
        setError(error, reason(queue));
        return false;
    }
    // The last argument, 1, marks this as the last document of the job.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(),
                          CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The message is taken before cancelling, because cupsCancelJob2 makes its own request and
        // would replace cupsLastError.
        setError(error, reason(queue));
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return false;
    }
    const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                              size_t(bytes.size()))
                         == HTTP_STATUS_CONTINUE;
    // The document is finished even after a failed write, so the request is ended before any
    // cancel.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    // Statuses up to IPP_STATUS_OK_CONFLICTING count as success, so substituted or conflicting
    // attributes do not fail the job.
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        setError(error, reason(queue));
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return false;
    }
    return true;
}
