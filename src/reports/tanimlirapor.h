#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QTreeView;
class ReportEngine;

// "Çıktı Tasarla": picks a template file (*.fr3), starting in "Rapor/Barkod"
// for label templates (Tasarim_Modu 1) or "Rapor" for reports (2), and opens
// it in the designer or the preview of the shared report object. In label
// mode the label print list is re-read and bound before either.
class TFRMTANIMLIRAPOR : public QDialog
{
    Q_OBJECT
public:
    using LabelBinder = std::function<void(ReportEngine &)>;

    // Without an engine and binder, those of the report data module are used.
    explicit TFRMTANIMLIRAPOR(QWidget *parent = nullptr, ReportEngine *engine = nullptr,
                              LabelBinder labelBinder = {});
    ~TFRMTANIMLIRAPOR() override;

    // Creates the browser, shows it modally and frees it; Tasarim_Modu is
    // set by the caller before.
    static void execute(QWidget *parent);

    QString WPath; // the program's folder with a trailing separator, set on show

    QString currentFolder() const { return m_folder; }
    void setFolder(const QString &folder);
    // The template file names offered, in list order.
    QStringList files() const;
    // What the list shows for each: the name and the template's kind or size.
    QStringList shownTexts() const;
    QTreeView *folderTree() const { return m_tree; }
    // The chosen file's full path; empty when none is chosen.
    QString selectedFile() const;
    void selectFile(const QString &fileName);

    void design();  // " &Tasarla"
    void preview(); // "&Yazdır"

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool prepareEngine();
    void fillFiles();
    void showFolderInTree();

    ReportEngine *m_engine;
    LabelBinder m_binder;
    QString m_folder;
    QComboBox *m_drives;
    QTreeView *m_tree;
    QFileSystemModel *m_dirs;
    QLabel *m_path;
    QListWidget *m_files;
    QFileSystemWatcher *m_watcher;
    bool m_started = false;
};

extern TFRMTANIMLIRAPOR *FRMTANIMLIRAPOR;
