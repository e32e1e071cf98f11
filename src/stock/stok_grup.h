#pragma once

#include <QDialog>

class GuardedModel;
class QAction;
class QMenu;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

// "Kategori - İşlemler": the product categories (KATEGORI) as a flat tree,
// names edited in place. Changes collect in Tr_Tanim and are committed by
// "Kaydet" or rolled back by "Vazgeç"; a category that a product uses cannot
// be deleted.
class TFrm_Stok_Grup : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Stok_Grup(QWidget *parent = nullptr);
    ~TFrm_Stok_Grup() override;

    QTreeView *tree() const { return m_tree; }
    QAction *actionEkle() const { return m_ekle; }
    QAction *actionSil() const { return m_sil; }
    QPushButton *btnKaydet() const { return m_kaydet; }
    QPushButton *btnVazgec() const { return m_vazgec; }
    QPushButton *btnIslemler() const { return m_islemler; }
    // The tree row showing the category with this key, or -1.
    int treeRowOf(const QVariant &id) const;

public slots:
    void kategoriEkle();
    void kategoriSil();
    void kaydet();
    void vazgec();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyColumns();
    void syncCurrent();
    // The tree index showing a row of the category list.
    QModelIndex shownIndex(int row) const;

    GuardedModel *m_guard;
    QSortFilterProxyModel *m_proxy;
    QTreeView *m_tree;
    QMenu *m_menu;
    QAction *m_ekle;
    QAction *m_sil;
    QPushButton *m_islemler;
    QPushButton *m_kaydet;
    QPushButton *m_vazgec;
    bool m_leaving = false;
};

extern TFrm_Stok_Grup *Frm_Stok_Grup;
