/*
 * Builds a modal dialog that turns a range of worksheet rows into product records. Spin boxes give
 * the worksheet column of each field and the first and last row, and a category list gives the key
 * every product gets. A table previews the range through ImportPreview, refreshed on every spin
 * box change and every file read, and the chosen file lives in m_reader. aktar() validates the
 * settings, makes sure the file is read and unchanged since, converts all rows with
 * StockImport::collect, asks for confirmation, then writes them in one Transaction under a
 * cancellable progress dialog before announcing the save and closing.
 */
#include "stokexcel.h"

#include "datamodul.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "importpreview.h"
#include "msg.h"
#include "stok_kart.h"
#include "transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at that dialog,
// so destroying an older dialog never forgets a newer one.
TFrm_Stok_Excel *Frm_Stok_Excel = nullptr;

namespace {

// Every lookup goes through the data module's category table, so the list's model, the ID sort key
// and categoryId() all read the same dataset and the same row numbering.
DataSet *categories()
{
    return Frm_DataModule->Tbl_Stok_Grup;
}

// Each spin box gets its object name, range and start value in one place; the fixed width of 80
// keeps the grid's second column aligned.
QSpinBox *spin(QWidget *parent, int minimum, int maximum, int value, const QString &name)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(minimum, maximum);
    s->setValue(value);
    s->setFixedWidth(80);
    s->setAlignment(Qt::AlignRight);
    return s;
}

// The category list's one column, under the heading the user reads.
class CategoryProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Only the horizontal display text is replaced; every other role and the vertical header fall
    // through to the source model unchanged.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Aktarım yapılacak ürün kategori seçiniz.");
        return QSortFilterProxyModel::headerData(section, o, role);
    }
};

// The hourglass while the import runs, whatever way it ends.
class WaitCursor
{
public:
    // setOverrideCursor pushes onto Qt's cursor stack, so each instance pops exactly once in its
    // destructor, even when the import returns early or throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The dialog lives on this stack frame: exec() blocks until Kapat or a successful aktar ends it,
// and leaving the frame runs the destructor that clears Frm_Stok_Excel.
void TFrm_Stok_Excel::open(QWidget *parent)
{
    TFrm_Stok_Excel dialog(parent);
    dialog.exec();
}

TFrm_Stok_Excel::TFrm_Stok_Excel(QWidget *parent) : QDialog(parent)
{
    Frm_Stok_Excel = this;
    setObjectName(QStringLiteral("Frm_Stok_Excel"));
    setWindowTitle(QStringLiteral("Excel'den Veri Al"));
    // With CustomizeWindowHint and only WindowTitleHint the title bar has no system buttons, so
    // the dialog is left through Kapat (reject) or a successful aktar (accept).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Categories: a flat list in key order; its current row is the category
    // every imported product gets.
    m_categoryProxy = new CategoryProxy(this);
    // Sorting compares EditRole values, so when the ID field is numeric the keys order as numbers
    // (2 before 10) and not as displayed text.
    m_categoryProxy->setSortRole(Qt::EditRole);
    m_categoryProxy->setSourceModel(categories());
    m_categories = new QTreeView(this);
    m_categories->setObjectName(QStringLiteral("TreeList"));
    m_categories->setModel(m_categoryProxy);
    m_categories->setRootIsDecorated(false);
    m_categories->setUniformRowHeights(true);
    m_categories->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_categories->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_categories->setSelectionMode(QAbstractItemView::SingleSelection);
    m_categories->setFixedWidth(220);

    auto *panel = new QGroupBox(this);
    auto *grid = new QGridLayout(panel);
    auto *intro = new QLabel(QStringLiteral("Aktarım yapılacak alanların\n"
                                            "excel'deki kolon numaralarını giriniz."),
                             panel);
    grid->addWidget(intro, 0, 0, 1, 2);
    // One object name per StockImport field, in Field order, because the loop below indexes this
    // array with the same f it passes to StockImport::Field.
    static const char *const names[StockImport::FieldCount] = {
        "ed_barkod", "ed_stokadi", "ed_birim", "ed_kdv", "ed_alis", "ed_satis"};
    int row = 1;
    for (int f = 0; f < StockImport::FieldCount; ++f) {
        // Column numbers up to the widest worksheet (16384 columns).
        QSpinBox *s = spin(panel, -1, 16384, -1, QString::fromLatin1(names[f]));
        // The position in m_columns equals the Field value; settings() and columnEditor() both
        // index it that way.
        m_columns.append(s);
        auto *label = new QLabel(StockImport::fieldLabel(StockImport::Field(f))
                                     + QStringLiteral(" :"),
                                 panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(s, row, 1);
        ++row;
    }
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 2);
    // Rows run from 1 up to 1048576, the row count of the largest worksheet; both spin boxes start
    // at 1.
    m_firstRow = spin(panel, 1, 1048576, 1, QStringLiteral("ed_ilksatir"));
    m_lastRow = spin(panel, 1, 1048576, 1, QStringLiteral("ed_sonsatir"));
    const QString rowLabels[2] = {QStringLiteral("Aktarım Yapılacak\nBaşlanğıç Satır No :"),
                                  QStringLiteral("Aktarım Yapılacak\nBitiş Satır No :")};
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(rowLabels[i], panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(i == 0 ? m_firstRow : m_lastRow, row, 1);
        ++row;
    }
    // The stretch below the last row keeps the labels and spin boxes packed at the top of the
    // group box.
    grid->setRowStretch(row, 1);

    // The chosen file and the preview of what it gives.
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("ed_dosya"));
    m_file->setReadOnly(true);
    m_file->setFocusPolicy(Qt::NoFocus);
    m_dosya = new QPushButton(QStringLiteral("Dosya Seç..."), this);
    m_dosya->setObjectName(QStringLiteral("btnDosya"));
    m_fileInfo = new QLabel(this);
    m_preview = new ImportPreview(this);
    m_previewView = new QTableView(this);
    m_previewView->setObjectName(QStringLiteral("Onizleme"));
    m_previewView->setModel(m_preview);
    m_previewView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_previewView->setFocusPolicy(Qt::NoFocus);
    m_previewView->verticalHeader()->hide();
    m_previewView->verticalHeader()->setDefaultSectionSize(20);
    m_previewView->horizontalHeader()->setStretchLastSection(true);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Dosya :"), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_dosya);

    auto *top = new QHBoxLayout;
    top->addWidget(m_categories);
    top->addWidget(panel, 1);

    m_aktar = new QPushButton(QStringLiteral("Excel'den Aktar"), this);
    m_aktar->setObjectName(QStringLiteral("btnAktar"));
    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    m_kapat->setObjectName(QStringLiteral("btnKapat"));
    // With autoDefault off, Return in a spin box never clicks a button; no button takes the focus,
    // so the tab chain below stays among the inputs.
    for (QPushButton *b : {m_dosya, m_aktar, m_kapat}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    auto *bar = new QHBoxLayout;
    bar->addWidget(
        new QLabel(QStringLiteral("Not : Aktarım yapılmayacak kolonları -1 olarak değiştiriniz."),
                   this));
    bar->addStretch();
    bar->addWidget(m_aktar);
    bar->addWidget(m_kapat);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fileRow);
    layout->addWidget(m_fileInfo);
    layout->addWidget(m_previewView, 1);
    layout->addLayout(bar);
    setFixedSize(760, 600);

    QWidget *previous = nullptr;
    // The tab chain runs through the field columns in Field order, then the first and last row,
    // and ends on the category list.
    for (QWidget *w : m_columns + QList<QSpinBox *>{m_firstRow, m_lastRow}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, m_categories);

    EnterAsTab::install(this);
    // The category list is excluded from what EnterAsTab::install sets up for the rest of the
    // dialog.
    EnterAsTab::setOptOut(m_categories);
    // Any column or row change reaches refreshPreview at once, so the preview always reflects the
    // current spin box values.
    for (QSpinBox *s : m_columns + QList<QSpinBox *>{m_firstRow, m_lastRow})
        connect(s, &QSpinBox::valueChanged, this, &TFrm_Stok_Excel::refreshPreview);
    connect(m_aktar, &QPushButton::clicked, this, &TFrm_Stok_Excel::aktar);
    connect(m_dosya, &QPushButton::clicked, this, &TFrm_Stok_Excel::chooseFile);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::reject);
    // No file is read yet, so this first refresh only puts the prompt text in m_fileInfo and gives
    // the preview a null source.
    refreshPreview();
}

TFrm_Stok_Excel::~TFrm_Stok_Excel()
{
    // Cleared only while the global still points here, so a newer dialog stays reachable after an
    // older one goes.
    if (Frm_Stok_Excel == this)
        Frm_Stok_Excel = nullptr;
}

void TFrm_Stok_Excel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Opening the category table runs under ErrorDisplay::guard, so a failing open is shown to the
    // user instead of leaving showEvent.
    ErrorDisplay::guard([] {
        if (!categories()->isOpen())
            categories()->open();
    });
    // fieldIndex gives -1 for a missing field; a missing KATEGORI hides every column and qMax
    // falls back to column 0 for the current index, a missing ID skips sorting.
    const int key = categories()->fieldIndex(QStringLiteral("ID"));
    const int name = categories()->fieldIndex(QStringLiteral("KATEGORI"));
    for (int c = 0; c < m_categoryProxy->columnCount(); ++c)
        m_categories->setColumnHidden(c, c != name);
    if (key >= 0)
        m_categoryProxy->sort(key, Qt::AscendingOrder);
    // A category already chosen survives a second show; only an empty choice falls back to the
    // first row of the sorted list.
    if (!m_categories->currentIndex().isValid() && m_categoryProxy->rowCount() > 0)
        m_categories->setCurrentIndex(m_categoryProxy->index(0, qMax(0, name)));
    m_columns.first()->setFocus();
    // Selecting the -1 lets the user type a column number straight over it.
    m_columns.first()->selectAll();
}

// Reads the spin boxes as they stand, in Field order, with -1 columns passed through unchanged.
StockImport::Settings TFrm_Stok_Excel::settings() const
{
    StockImport::Settings s;
    for (int f = 0; f < StockImport::FieldCount; ++f)
        s.columns[f] = m_columns.at(f)->value();
    s.firstRow = m_firstRow->value();
    s.lastRow = m_lastRow->value();
    return s;
}

QVariant TFrm_Stok_Excel::categoryId() const
{
    const QModelIndex current = m_categories->currentIndex();
    if (!current.isValid())
        return {};
    // The dataset is addressed by source row, so the sorted proxy row is mapped back first; after
    // sorting by ID, proxy row 0 may be source row 3.
    const int row = m_categoryProxy->mapToSource(current).row();
    return categories()->value(row, QStringLiteral("ID"));
}

void TFrm_Stok_Excel::refreshPreview()
{
    // A reader whose format is Unknown holds no workbook, so the preview gets a null source and
    // the label asks for a file.
    const bool read = m_reader.format() != SpreadsheetReader::Format::Unknown;
    m_preview->setSource(read ? &m_reader : nullptr, settings());
    if (!read) {
        m_fileInfo->setText(QStringLiteral("Önizleme için dosya seçiniz."));
        return;
    }
    // The third count is taken from the preview after setSource, so it is the number of rows in
    // the chosen range, not in the whole sheet.
    m_fileInfo->setText(QStringLiteral("Dosyada %1 satır, %2 kolon var. Önizleme: aktarım "
                                       "aralığındaki %3 satır.")
                            .arg(m_reader.rowCount())
                            .arg(m_reader.columnCount())
                            .arg(m_preview->rowCount()));
}

bool TFrm_Stok_Excel::setFileName(const QString &path)
{
    QString error;
    const bool ok = m_reader.read(path, &error);
    // The modification time is stored even when the read fails; ensureFileRead compares the file
    // against it before an import.
    m_readAt = QFileInfo(path).lastModified();
    // A failed read empties the field, so no name shows for a file the reader does not hold.
    m_file->setText(ok ? QDir::toNativeSeparators(path) : QString());
    // The preview is refreshed before the warning, so the dialog behind the message already
    // matches the reader.
    refreshPreview();
    if (!ok)
        Msg::warning(error);
    return ok;
}

bool TFrm_Stok_Excel::chooseFile()
{
    QFileDialog dialog(this, QStringLiteral("Aç"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(SpreadsheetReader::fileFilters());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A second choice opens in the folder of the file read before.
    if (!m_reader.path().isEmpty())
        dialog.setDirectory(QFileInfo(m_reader.path()).absolutePath());
    // A cancelled dialog returns false without touching the reader, so the previous file and
    // preview stay.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return setFileName(dialog.selectedFiles().constFirst());
}

bool TFrm_Stok_Excel::ensureFileRead()
{
    // With no workbook read, aktar() asks for one here and goes on only if it could be read.
    if (m_reader.format() == SpreadsheetReader::Format::Unknown)
        return chooseFile();
    // A file changed since it was read is read again, so what is written is
    // what the preview shows now.
    const QFileInfo info(m_reader.path());
    // If the file was deleted, lastModified is an invalid time that differs from m_readAt, so
    // setFileName runs, fails, warns and returns false.
    if (info.lastModified() != m_readAt)
        return setFileName(m_reader.path());
    return true;
}

// Steps run in order and any failure stops before the database is touched: row check, settings
// check, file check, conversion of every row, confirmation, then the write. True only when rows
// were written and not cancelled.
bool TFrm_Stok_Excel::aktar()
{
    if (m_firstRow->cleanText().trimmed().isEmpty() || m_firstRow->value() <= 0) {
        Msg::warning(QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !"), QString());
        return false;
    }
    const StockImport::Settings s = settings();
    // An empty text means the settings are usable; otherwise the text is the message shown.
    const QString bad = StockImport::checkSettings(s);
    if (!bad.isEmpty()) {
        Msg::warning(bad);
        return false;
    }
    if (!ensureFileRead())
        return false;

    // Every cell is converted before anything is written.
    QList<StockImport::Row> rows;
    QString error;
    // collect fills rows only when every cell converted; on failure its message is shown with the
    // note that no product was saved.
    if (!StockImport::collect(m_reader, s, &rows, &error)) {
        Msg::warning(error + QStringLiteral("\nHiçbir ürün kaydedilmedi."));
        return false;
    }
    // An empty result skips the question and goes straight to the write with no rows.
    if (!rows.isEmpty()
        && !Msg::ask(QStringLiteral("%1 satır ürün olarak aktarılacak. Devam edilsin mi?")
                         .arg(rows.size()))) {
        return false;
    }

    StockImport::Result result;
    bool written = false;
    {
        // This block ends the wait cursor and the progress dialog before any message box below
        // appears.
        WaitCursor wait;
        // The bar runs from 0 to the number of rows; it appears only if the import lasts longer
        // than 300 ms.
        QProgressDialog progress(QStringLiteral("Ürünler aktarılıyor..."),
                                 QStringLiteral("İptal"), 0, int(rows.size()), this);
        progress.setWindowTitle(windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(300);
        // Without auto reset and auto close, reaching the maximum leaves the dialog and its
        // cancelled state as they are for the last check in step.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        QElapsedTimer sinceShown;
        sinceShown.start();
        // Called by StockImport::write between rows; importing is emitted on every call, and
        // returning false, once the user pressed İptal, tells the write to stop.
        auto step = [&](int done, int total) {
            emit importing(done, total);
            // The window is redrawn a few times a second, not on every row.
            if (done == 0 || done == total || sinceShown.elapsed() >= 100) {
                progress.setValue(done);
                sinceShown.restart();
            }
            return !progress.wasCanceled();
        };
        Transaction tr(Frm_DataModule->IBDatabase);
        // guard gives false when the write threw, having shown the error; result is filled only by
        // a write that returned.
        written = ErrorDisplay::guard(
            [&] { result = StockImport::write(&tr, rows, categoryId(), step); });
        // Commits only when the transaction is still active after the write; the write may already
        // have ended it.
        if (tr.isActive())
            tr.commit();
    }
    if (!written)
        return false;
    // A cancelled write reports that nothing was saved and keeps the dialog open.
    if (result.cancelled) {
        Msg::info(QStringLiteral("Aktarım iptal edildi; hiçbir ürün kaydedilmedi."));
        return false;
    }
    Msg::info(StockImport::completionText(result));
    // Other screens hear through StokKartEvents that products were saved, then accept() closes the
    // dialog.
    emit StokKartEvents::instance()->saved();
    accept();
    return true;
}
