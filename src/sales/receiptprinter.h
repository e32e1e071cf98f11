#pragma once

#include <QString>
#include <functional>

class QAbstractItemModel;
class QWidget;
class ReportEngine;

// The sale receipt: the template "Rapor/Satis_Fisi.fr3" over the basket
// ("Fr_Rapor") and the logged-in company ("Fr_Firma"), printed on the
// default printer without a dialog or shown in the preview.
class ReceiptPrinter
{
public:
    // How the prepared receipt reaches paper: the report object's own
    // default printer unless replaced (tests print to a PDF file).
    using PrintFunction = std::function<bool(ReportEngine &engine, QString *error)>;

    static QString templateFile();

    // Binds both datasets and loads the template (a missing file is no error).
    static void prepare(ReportEngine &engine, QAbstractItemModel *basket,
                        QAbstractItemModel *companies);
    // Prints what prepare() set up; false with the reason when nothing was printed.
    static bool print(ReportEngine &engine, QString *error);
    static void preview(ReportEngine &engine, QWidget *parent);

    // An empty function goes back to the default printer.
    static void setPrintFunction(PrintFunction function);
};
