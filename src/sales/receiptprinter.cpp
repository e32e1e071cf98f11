/*
 * Prepares and outputs the sale receipt on a ReportEngine the caller supplies. prepare binds the
 * company and basket models and loads the template. print then hands the engine to an installed
 * PrintFunction if there is one, and otherwise to the engine's own print.
 */
#include "receiptprinter.h"

#include "reportengine.h"
#include "reportpaths.h"

namespace {
ReceiptPrinter::PrintFunction &printFunction()
{
    // Built on first use and empty until setPrintFunction stores one.
    static ReceiptPrinter::PrintFunction f;
    return f;
}
} // namespace

QString ReceiptPrinter::templateFile()
{
    return ReportPaths::reportFile(QStringLiteral("Satis_Fisi.fr3"));
}

void ReceiptPrinter::prepare(ReportEngine &engine, QAbstractItemModel *basket,
                             QAbstractItemModel *companies)
{
    engine.bind(QStringLiteral("Fr_Firma"), companies);
    engine.bind(QStringLiteral("Fr_Rapor"), basket);
    engine.load(templateFile());
}

bool ReceiptPrinter::print(ReportEngine &engine, QString *error)
{
    if (printFunction())
        return printFunction()(engine, error);
    const bool ok = engine.print();
    if (!ok && error)
        *error = engine.lastError();
    return ok;
}

void ReceiptPrinter::preview(ReportEngine &engine, QWidget *parent)
{
    engine.show(parent);
}

void ReceiptPrinter::setPrintFunction(PrintFunction function)
{
    printFunction() = std::move(function);
}
