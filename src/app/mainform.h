#pragma once

#include "baskettotals.h"
#include "query.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class DataGrid;
class DataSet;
class KeyButton;
class NumberEdit;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

// The sales screen and hub of the program: who is logged in, the receipt
// number, the clock, the barcode and quantity fields, the basket with its
// total, the point-of-sale buttons and the menus that open every other screen.
class TFrm_Ana_Form : public QMainWindow
{
    Q_OBJECT
public:
    using Opener = std::function<void(TFrm_Ana_Form *)>;

    explicit TFrm_Ana_Form(QWidget *parent = nullptr);
    ~TFrm_Ana_Form() override;

    // The command map: screens built elsewhere register how they open, by the
    // command's caption ("Ürün Tanımları", "ÜRÜN SEÇ", "SATIŞI BİTİR", ...).
    // Menu items without a registered screen are shown disabled.
    static void registerScreen(const QString &command, Opener opener);
    // Pieces that join every new main window at the end of its construction
    // (the counter's drawer and customer display), by name, once each.
    static void registerExtension(const QString &name, Opener attach);
    static bool isGuarded(const QString &command);
    // Runs a command as the menus, buttons and keys do: rights check first.
    void runCommand(const QString &command);
    QAction *menuAction(const QString &command) const { return m_actions.value(command); }

    // The basket totals (sums of TUTAR, ISKONTO and SATIR_TUTAR), read from
    // the database.
    void Toplam();
    double totalGross() const;
    double totalDiscount() const;
    double totalToPay() const;

    // Opens the basket if it is closed.
    void openBasket();
    // Whether TMP_SATIS holds lines: the basket's rows once it is open, the
    // totals while it is still closed (lines left from an earlier run).
    bool basketHasLines() const;
    // Appends and posts one basket line with the clock, receipt number,
    // direction and cashier of this window. A line the shop must never book
    // (see BasketLimits) or one of the other direction than the basket's is
    // refused with a message: false, and nothing changes.
    bool addBasketLine(const QVariant &stokId, const QString &barcode, double quantity,
                       double price);
    // Empties TMP_SATIS and re-reads the basket and totals.
    void emptyBasket();
    // The payment screen booked the sale, which emptied this till's lines in
    // the database: the list and the total show the empty basket without
    // reading it back.
    void basketBooked();
    // Logged-in user's rights check; shows "Yetkiniz Yok !" when refused.
    static bool hasRights();

    // The basket dataset and its query objects.
    DataSet *Tbl_TmpSatis;
    Query Tbl_Toplam;
    Query Tbl_Stok;

    QLabel *lb_kullanici;
    QLabel *lb_fisno;
    QLabel *lb_tarih;
    QLabel *lb_saat;
    QLineEdit *Ed_Barkod;
    NumberEdit *Ed_Miktar;
    QLineEdit *Ed_Toplam;
    QLabel *lb_iade;
    DataGrid *Grid;
    KeyButton *btnUrunSec;
    KeyButton *btnUrunIade;
    KeyButton *btnUrunIptal;
    KeyButton *btnMiktar;
    KeyButton *btnFiyat;
    KeyButton *btnFiyatGor;
    KeyButton *btnSatisiBitir;
    KeyButton *btnSatisIptal;
    KeyButton *btnCekmece;
    QLabel *logo;
    QTimer *Timer1;

public slots:
    void barkodOkut();
    void toggleReturnMode();
    void cancelLine();
    void cancelSale();
    void openQuantityDialog();
    void openPriceDialog();
    void exitProgram();
    void tick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    QWidget *buildHeader();
    QWidget *buildEntryStrip();
    QWidget *buildMiddle();
    QWidget *buildBottom();
    void setupBasket();
    void updateButtons();
    // After a line is posted or deleted: the sums of the lines the basket
    // holds, when it holds them all; else the database's.
    void lineTotals();
    void showTotals(const BasketTotals &totals);
    void setReturnMode(bool on);
    void followLeftoverDirection();
    QString lineRefusal(double quantity, double price);
    bool openBasketIfLines();
    void moveBasketLine(int step);
    void barcodeRefused();
    bool handleKey(int key);
    void startUp();
    void plainBarcode(const QString &text);
    bool specialBarcode(const QString &text, int flag);
    QVariantMap findProduct(const QString &barcode);
    double quantityFieldValue() const;
    void resetEntry();
    void connectCommand(KeyButton *button, const QString &command);

    QHash<QString, QAction *> m_actions;
    BasketTotals m_totals;
    bool m_started = false;
    bool m_exiting = false;
};

extern TFrm_Ana_Form *Frm_Ana_Form;
