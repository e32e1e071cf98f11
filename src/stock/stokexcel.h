#pragma once

#include "spreadsheetreader.h"
#include "stockimport.h"

#include <QDateTime>
#include <QDialog>

class ImportPreview;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class QTreeView;

// "Excel'den Veri Al": creates products from the first worksheet of a
// workbook (.xls, .xlsx, .ods, .csv). The user gives the worksheet column of
// each field, the first and last row and one category for every product.
// Once the file is chosen the rows of the range are previewed as they will
// be written. The import converts every cell before writing anything, skips
// empty rows and commits all products together, or none.
class TFrm_Stok_Excel : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Stok_Excel(QWidget *parent = nullptr);
    ~TFrm_Stok_Excel() override;

    // Creates the dialog, shows it modally and frees it.
    static void open(QWidget *parent);

    // Reads a workbook as if chosen in the open dialog; false (and a message
    // shown) when it cannot be read.
    bool setFileName(const QString &path);
    QString fileName() const { return m_reader.path(); }
    const SpreadsheetReader &sheet() const { return m_reader; }

    QSpinBox *columnEditor(StockImport::Field field) const { return m_columns.at(field); }
    QSpinBox *edFirstRow() const { return m_firstRow; }
    QSpinBox *edLastRow() const { return m_lastRow; }
    QTreeView *categoryList() const { return m_categories; }
    QTableView *previewView() const { return m_previewView; }
    ImportPreview *preview() const { return m_preview; }
    QPushButton *btnAktar() const { return m_aktar; }
    QPushButton *btnDosya() const { return m_dosya; }
    QPushButton *btnKapat() const { return m_kapat; }

    StockImport::Settings settings() const;
    // The key of the chosen category; null when the list has none.
    QVariant categoryId() const;

public slots:
    // "Excel'den Aktar"; true when products were written (the dialog closes).
    bool aktar();
    // "Dosya Seç": the open dialog; true when a file was read.
    bool chooseFile();

signals:
    // Between the products written: done of total.
    void importing(int done, int total);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshPreview();
    bool ensureFileRead();

    QTreeView *m_categories;
    QSortFilterProxyModel *m_categoryProxy;
    QList<QSpinBox *> m_columns;
    QSpinBox *m_firstRow;
    QSpinBox *m_lastRow;
    QLineEdit *m_file;
    QLabel *m_fileInfo;
    QTableView *m_previewView;
    ImportPreview *m_preview;
    QPushButton *m_dosya;
    QPushButton *m_aktar;
    QPushButton *m_kapat;
    SpreadsheetReader m_reader;
    QDateTime m_readAt; // the file's modification time when read
};

extern TFrm_Stok_Excel *Frm_Stok_Excel;
