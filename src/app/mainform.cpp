/*
 * Runs the till's sales window. The constructor builds a toolbar whose commands open screens
 * registered by name, an entry strip with barcode and quantity fields, the basket grid over
 * Tbl_TmpSatis, which holds this till's TMP_SATIS lines, and a bottom bar. It then previews keys
 * for the whole application. A scan runs barkodOkut, then specialBarcode or plainBarcode,
 * findProduct and addBasketLine; a posted line is committed, and the total is refreshed through
 * lineTotals or Toplam, showTotals and updateButtons. The global Satis_Yonu holds the direction, 2
 * for sale and 1 for return, and a basket takes lines of one direction only.
 */
#include "mainform.h"

#include "barkod_okut.h"
#include "basketlimits.h"
#include "capslock.h"
#include "datagrid.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "dataset.h"
#include "errordisplay.h"
#include "formats.h"
#include "globals.h"
#include "gridtableview.h"
#include "inifile.h"
#include "keybutton.h"
#include "msg.h"
#include "numberedit.h"
#include "opaquepaint.h"
#include "programpaths.h"
#include "satir_giris.h"
#include "sound.h"
#include "yetki.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// Cleared by the destructor only while it still points at this window.
TFrm_Ana_Form *Frm_Ana_Form = nullptr;

// A function-local static is built on first use, so screens can register before any window exists.
static QHash<QString, TFrm_Ana_Form::Opener> &screenRegistry()
{
    static QHash<QString, TFrm_Ana_Form::Opener> registry;
    return registry;
}

// A second registration under the same command replaces the first.
void TFrm_Ana_Form::registerScreen(const QString &command, Opener opener)
{
    screenRegistry().insert(command, std::move(opener));
}

// A QMap, so the constructor attaches extensions in the order of their names.
static QMap<QString, TFrm_Ana_Form::Opener> &extensionRegistry()
{
    static QMap<QString, TFrm_Ana_Form::Opener> registry;
    return registry;
}

void TFrm_Ana_Form::registerExtension(const QString &name, Opener attach)
{
    extensionRegistry().insert(name, std::move(attach));
}

// The commands that need rights. runCommand checks hasRights for these commands and no others,
// matching exact captions.
bool TFrm_Ana_Form::isGuarded(const QString &command)
{
    static const QStringList guarded = {
        QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("Şirketim"), QStringLiteral("Ayarlar"),
        QStringLiteral("Ürün Tanımları"), QStringLiteral("Ürün Hareketler"),
        QStringLiteral("Ürün Mevcut Listesi"), QStringLiteral("Barkod Yazdır"),
        QStringLiteral("Ürün Hızlı Güncelleme"), QStringLiteral("Hızlı Fiyat Değişiklik"),
        QStringLiteral("Gün Sonu Özet Rapor"), QStringLiteral("Günlük Satış Raporu"),
        QStringLiteral("Satış Raporu (Kategori)"), QStringLiteral("Günlük Satış Raporu Detaylı"),
        QStringLiteral("FİYAT"), QStringLiteral("Çekmece Aç"),
        QStringLiteral("Hızlı Para Tuşları"), QStringLiteral("Yedekle"),
        QStringLiteral("Geri Yükle")};
    return guarded.contains(command);
}

bool TFrm_Ana_Form::hasRights()
{
    return Yetki::check();
}

// A simple drawn logo for the bottom bar: the maker's name in a rounded box.
static QPixmap makerLogo()
{
    // Drawn on a transparent pixmap so that only the rounded box shows on the dark bottom bar.
    QPixmap pm(150, 44);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xF2, 0x9B, 0x1D));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 148, 42), 8, 8);
    QFont f(QStringLiteral("DejaVu Sans"), 15, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 150, 30), Qt::AlignCenter, QStringLiteral("Kovisa"));
    QFont s(QStringLiteral("DejaVu Sans"), 7);
    p.setFont(s);
    p.drawText(QRectF(0, 26, 150, 16), Qt::AlignCenter, QStringLiteral("YAZILIM · NOLVAR"));
    return pm;
}

static QString makerWebAddress()
{
    const QString v = IniFile::read(ProgramPaths::settingsDir() + QStringLiteral("/Nolvar.ini"),
                                    QStringLiteral("PROGRAM"), QStringLiteral("Web Adresi"));
    // An empty or missing setting falls back to the built-in address.
    return v.isEmpty() ? QStringLiteral("https://www.kovisa.com.tr") : v;
}

TFrm_Ana_Form::TFrm_Ana_Form(QWidget *parent) : QMainWindow(parent)
{
    Frm_Ana_Form = this;
    setObjectName(QStringLiteral("Frm_Ana_Form"));
    setWindowTitle(QStringLiteral("Kovisa Yazılım - Nolvar (Barkodlu Satış) 1.0.1.3"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Three transactions are used: basket lines post through Tr_Satis, totals and whole-basket
    // deletes run through Tr_List, and product lookups go through Tr_Tmp. The basket exists before
    // the widgets because buildMiddle binds the grid to it.
    Tbl_TmpSatis = new DataSet(Frm_DataModule->Tr_Satis, this);
    Tbl_Toplam.setTransaction(Frm_DataModule->Tr_List);
    Tbl_Stok.setTransaction(Frm_DataModule->Tr_Tmp);
    Tbl_Stok.setSql(QStringLiteral("SELECT * FROM STOK WHERE BARKOD=:P1"));
    setupBasket();

    buildMenus();
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildEntryStrip());
    lb_iade = new QLabel(QStringLiteral("ÜRÜN İADE İŞLEMİ"), central);
    lb_iade->setObjectName(QStringLiteral("lb_iade"));
    lb_iade->setAlignment(Qt::AlignCenter);
    lb_iade->setStyleSheet(QStringLiteral(
        "background:#c00000; color:white; font-weight:bold; font-size:16pt; padding:4px;"));
    lb_iade->hide();
    layout->addWidget(lb_iade);
    layout->addWidget(buildMiddle(), 1);
    layout->addWidget(buildBottom());
    setCentralWidget(central);
    setFixedSize(1000, 700);

    // The one-second tick keeps the date and time labels current; addBasketLine stamps each new
    // line by parsing them.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrm_Ana_Form::tick);
    Timer1->start();

    // Program-wide number settings: Turkish separators from here on.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    if (!CapsLock::isOn())
        CapsLock::switchOn();

    // The line commands start disabled; once the basket is known, updateButtons sets them from
    // basketHasLines.
    btnUrunIptal->setEnabled(false);
    btnMiktar->setEnabled(false);
    btnFiyat->setEnabled(false);
    btnSatisiBitir->setEnabled(false);
    btnSatisIptal->setEnabled(false);
    btnUrunSec->setEnabled(true);
    btnUrunIade->setEnabled(true);
    btnFiyatGor->setEnabled(true);

    // Installed on the application, so the keys of every widget pass through eventFilter; the
    // destructor removes it.
    qApp->installEventFilter(this);
    // Extensions attach last, when every widget and the basket exist.
    for (const Opener &attach : std::as_const(extensionRegistry()))
        attach(this);
}

TFrm_Ana_Form::~TFrm_Ana_Form()
{
    qApp->removeEventFilter(this);
    if (Frm_Ana_Form == this)
        Frm_Ana_Form = nullptr;
}

void TFrm_Ana_Form::setupBasket()
{
    // The LEFT JOIN keeps a line even when its product row is gone, with the product columns
    // empty. The refresh SQL re-reads a single line by ID, which brings back its derived amounts
    // and product columns after a post.
    const QString join = QStringLiteral(
        "SELECT\n    tmp_satis.*,\n    stok.barkod,\n    stok.birim,\n    stok.stok_adi\n"
        "from tmp_satis\n   LEFT join stok on (tmp_satis.stok_id = stok.id)\n");
    // Only this till's lines: every till on the shop database has its own basket.
    Tbl_TmpSatis->setSelectSql(join + QStringLiteral("where tmp_satis.kasa = :KASA\n"
                                                     "order by tmp_satis.id"));
    // The till name is bound once here, so every select of the basket asks for this till's lines.
    Tbl_TmpSatis->setParam(QStringLiteral("KASA"), Kasa_Adi);
    Tbl_TmpSatis->setRefreshSql(join + QStringLiteral("where tmp_satis.id = :ID"));
    Tbl_TmpSatis->setTable(
        QStringLiteral("TMP_SATIS"), QStringLiteral("GEN_TMP_SATIS_ID"),
        {QStringLiteral("STOK_ID"), QStringLiteral("TARIH"), QStringLiteral("SAAT"),
         QStringLiteral("MIKTAR"), QStringLiteral("TUTAR"), QStringLiteral("FIYAT"),
         QStringLiteral("EVRAK_NO"), QStringLiteral("GIRIS_CIKIS"), QStringLiteral("ISLEM_YERI"),
         QStringLiteral("KULLANICI"), QStringLiteral("ISK_ORAN"), QStringLiteral("ISKONTO"),
         QStringLiteral("SATIR_FIYAT"), QStringLiteral("SATIR_TUTAR"), QStringLiteral("KASA")});
    // Every posted or deleted line is made durable at once, then the totals follow.
    auto commitAndTotal = [this] {
        // commitRetaining makes the line durable while keeping the transaction, and with it the
        // open basket, alive.
        try {
            Frm_DataModule->Tr_Satis->commitRetaining();
        } catch (...) {
            // The change did not reach the database (disk full, server gone)
            // and the transaction has ended: show what the database holds.
            try {
                Tbl_TmpSatis->fullRefresh();
                Toplam();
            } catch (...) {
            }
            // The rethrow travels back through post into addBasketLine, which cancels the line and
            // rethrows again, up to the ErrorDisplay guard around the scan.
            throw;
        }
        // On success the totals come from the loaded lines when possible.
        lineTotals();
    };
    connect(Tbl_TmpSatis, &DataSet::afterPost, this, commitAndTotal);
    connect(Tbl_TmpSatis, &DataSet::afterDelete, this, commitAndTotal);
    // afterPost is connected twice; Qt runs connections in the order they were made, so the
    // buttons update after the commit and the totals.
    connect(Tbl_TmpSatis, &DataSet::currentRowChanged, this, &TFrm_Ana_Form::updateButtons);
    connect(Tbl_TmpSatis, &DataSet::afterOpen, this, &TFrm_Ana_Form::updateButtons);
    connect(Tbl_TmpSatis, &DataSet::afterPost, this, &TFrm_Ana_Form::updateButtons);
}

void TFrm_Ana_Form::buildMenus()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("BarManager"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, bar);
    bar->toggleViewAction()->setVisible(false);

    // An action is enabled only if a screen was registered under its caption before this window
    // was built; the caption is also its object name and its key in m_actions.
    auto addCommand = [this](QMenu *menu, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(caption);
        m_actions.insert(caption, a);
        a->setEnabled(screenRegistry().contains(caption));
        connect(a, &QAction::triggered, this, [this, caption] { runCommand(caption); });
    };
    // With separatorBeforeLastTwo, a separator goes in front of the item at size - 2: for the six
    // items of Tanımlar that is index 4, before Kullanıcı Tanımları.
    auto addDropDown = [&](const QString &caption, QStyle::StandardPixmap icon,
                           const QStringList &items, bool separatorBeforeLastTwo) {
        auto *button = new QToolButton(bar);
        button->setText(caption);
        button->setToolTip(caption);
        button->setObjectName(caption);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        for (int i = 0; i < items.size(); ++i) {
            if (separatorBeforeLastTwo && i == items.size() - 2)
                menu->addSeparator();
            addCommand(menu, items.at(i));
        }
        button->setMenu(menu);
        bar->addWidget(button);
        return button;
    };
    addDropDown(QStringLiteral("Ürünler"), QStyle::SP_FileDialogDetailedView,
                {QStringLiteral("Ürün Tanımları"), QStringLiteral("Ürün Hareketler"),
                 QStringLiteral("Ürün Mevcut Listesi"), QStringLiteral("Barkod Yazdır"),
                 QStringLiteral("Ürün Hızlı Güncelleme"), QStringLiteral("Hızlı Fiyat Değişiklik")},
                false);
    bar->addSeparator();
    addDropDown(QStringLiteral("Rapor"), QStyle::SP_FileDialogContentsView,
                {QStringLiteral("Gün Sonu Özet Rapor"), QStringLiteral("Günlük Satış Raporu"),
                 QStringLiteral("Günlük Satış Raporu Detaylı"), QStringLiteral("Satış Raporu (Kategori)")},
                false);
    bar->addSeparator();
    // Ayarlar is a plain button, not a drop-down; its QAction carries the enabled state and the
    // command, and a click on the button triggers the action.
    auto *settings = new QToolButton(bar);
    settings->setText(QStringLiteral("Ayarlar"));
    settings->setToolTip(QStringLiteral("Ayarlar"));
    settings->setObjectName(QStringLiteral("Ayarlar"));
    settings->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    settings->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto *settingsAction = new QAction(QStringLiteral("Ayarlar"), settings);
    settingsAction->setEnabled(screenRegistry().contains(QStringLiteral("Ayarlar")));
    m_actions.insert(QStringLiteral("Ayarlar"), settingsAction);
    connect(settingsAction, &QAction::triggered, this, [this] { runCommand(QStringLiteral("Ayarlar")); });
    connect(settings, &QToolButton::clicked, settingsAction, &QAction::trigger);
    // The button copies the action's enabled state once, at build time.
    settings->setEnabled(settingsAction->isEnabled());
    bar->addWidget(settings);
    QToolButton *definitions = addDropDown(
        QStringLiteral("Tanımlar"), QStyle::SP_DirHomeIcon,
        {QStringLiteral("Özel Barkod Tanımları"), QStringLiteral("Günlük Kur Girişi"),
         QStringLiteral("Çıktı Tasarla"), QStringLiteral("Hızlı Para Tuşları"),
         QStringLiteral("Kullanıcı Tanımları"),
         QStringLiteral("Şirketim")},
        true);
    // Backups sit with the other administration commands.
    definitions->menu()->addSeparator();
    // Appended after the separator, so the Tanımlar menu ends with the backup pair.
    addCommand(definitions->menu(), QStringLiteral("Yedekle"));
    addCommand(definitions->menu(), QStringLiteral("Geri Yükle"));
    // The expanding spacer pushes the exit button to the right end of the bar.
    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    auto *exitButton = new QToolButton(bar);
    exitButton->setText(QStringLiteral("Programdan Çıkış"));
    exitButton->setToolTip(QStringLiteral("Programdan Çıkış"));
    exitButton->setObjectName(QStringLiteral("Programdan Çıkış"));
    exitButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exitButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(exitButton, &QToolButton::clicked, this, &TFrm_Ana_Form::exitProgram);
    bar->addWidget(exitButton);
}

static QLabel *headerLabel(const QString &text, QWidget *parent, bool bold = true)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(11);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QWidget *TFrm_Ana_Form::buildHeader()
{
    auto *w = new QWidget(this);
    w->setAutoFillBackground(true);
    w->setStyleSheet(QStringLiteral("background:#ffffe1;"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(10, 6, 10, 6);
    h->addWidget(headerLabel(QStringLiteral("KULLANICI :"), w));
    // The name comes from the user row that login located; with the table closed the label stays
    // empty.
    DataSet *users = Frm_DataModule_Firma->Tbl_Kullanicilar;
    lb_kullanici = headerLabel(users->isOpen() ? users->value(QStringLiteral("KULLANICI_ADI")).toString()
                                               : QString(),
                               w, false);
    lb_kullanici->setObjectName(QStringLiteral("lb_kullanici"));
    h->addWidget(lb_kullanici);
    h->addStretch();
    h->addWidget(headerLabel(QStringLiteral("FİŞ NO :"), w));
    // The "..." placeholders stay until startUp sets the receipt number and tick sets the date and
    // time.
    lb_fisno = headerLabel(QStringLiteral("..."), w, false);
    lb_fisno->setObjectName(QStringLiteral("lb_fisno"));
    lb_fisno->setMinimumWidth(80);
    h->addWidget(lb_fisno);
    h->addSpacing(20);
    h->addWidget(headerLabel(QStringLiteral("TARİH :"), w));
    lb_tarih = headerLabel(QStringLiteral("..."), w, false);
    lb_tarih->setObjectName(QStringLiteral("lb_tarih"));
    lb_tarih->setMinimumWidth(95);
    h->addWidget(lb_tarih);
    lb_saat = headerLabel(QStringLiteral("..."), w, false);
    lb_saat->setObjectName(QStringLiteral("lb_saat"));
    lb_saat->setMinimumWidth(75);
    h->addWidget(lb_saat);
    return w;
}

QWidget *TFrm_Ana_Form::buildEntryStrip()
{
    auto *w = new QWidget(this);
    w->setAutoFillBackground(true);
    // The entry fields repaint with every scan: plain square frames that fill
    // every pixel cost far less than the style's rounded, smoothed ones, and
    // let the strip behind them stay unpainted.
    w->setStyleSheet(QStringLiteral(
        "QWidget#EntryStrip { background:white; }"
        "QLineEdit#Ed_Barkod, QLineEdit#Ed_Miktar { background:white; color:black;"
        " border:1px solid #8c8c8c; padding:0 2px; }"
        "QLineEdit#Ed_Barkod:focus, QLineEdit#Ed_Miktar:focus { border:1px solid #3874d8; }"));
    w->setObjectName(QStringLiteral("EntryStrip"));
    auto *g = new QGridLayout(w);
    g->setContentsMargins(10, 8, 10, 8);
    g->setHorizontalSpacing(10);

    g->addWidget(headerLabel(QStringLiteral("BARKOD OKUT : (F5)"), w), 0, 0);
    Ed_Barkod = new QLineEdit(w);
    Ed_Barkod->setObjectName(QStringLiteral("Ed_Barkod"));
    Ed_Barkod->setMaxLength(50);
    QFont bf = Ed_Barkod->font();
    bf.setPointSize(16);
    bf.setBold(true);
    Ed_Barkod->setFont(bf);
    Ed_Barkod->setMinimumHeight(40);
    Ed_Barkod->setFocusPolicy(Qt::ClickFocus); // the Tab key passes it by
    g->addWidget(Ed_Barkod, 1, 0);
    // Success always ends in resetEntry, which empties the field, so text still there after the
    // guard means the scan was refused or an error was thrown.
    connect(Ed_Barkod, &QLineEdit::returnPressed, this, [this] {
        ErrorDisplay::guard([this] { barkodOkut(); });
        // A code that was not taken stays in the field, selected, so the
        // cashier reads it and the next scan replaces it instead of joining it.
        if (!Ed_Barkod->text().isEmpty())
            barcodeRefused();
    });

    g->addWidget(headerLabel(QStringLiteral("MİKTAR : (F6)"), w), 0, 1);
    Ed_Miktar = new NumberEdit(quantityFormat(), w);
    Ed_Miktar->setObjectName(QStringLiteral("Ed_Miktar"));
    Ed_Miktar->setFont(bf);
    Ed_Miktar->setMinimumHeight(40);
    Ed_Miktar->setFixedWidth(140);
    // The quantity starts at 1, the value resetEntry restores after each line.
    Ed_Miktar->setValue(1);
    g->addWidget(Ed_Miktar, 1, 1);
    // Enter in the quantity field sends the focus back to the barcode field, so the typed quantity
    // applies to the next scan.
    connect(Ed_Miktar, &QLineEdit::returnPressed, this, [this] { Ed_Barkod->setFocus(); });

    btnUrunSec = new KeyButton(QStringLiteral("ÜRÜN SEÇ"), QStringLiteral("(F10)"), w);
    btnUrunSec->setObjectName(QStringLiteral("btnUrunSec"));
    btnUrunIade = new KeyButton(QStringLiteral("ÜRÜN İADE"), QStringLiteral("(F7)"), w);
    btnUrunIade->setObjectName(QStringLiteral("btnUrunIade"));
    for (KeyButton *b : {btnUrunSec, btnUrunIade}) {
        // The buttons take no focus, so a click leaves the cursor in the barcode field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(110, 56);
    }
    g->addWidget(btnUrunSec, 0, 2, 2, 1);
    g->addWidget(btnUrunIade, 0, 3, 2, 1);
    connectCommand(btnUrunSec, QStringLiteral("ÜRÜN SEÇ"));
    // ÜRÜN İADE does not go through runCommand, so it needs no rights.
    connect(btnUrunIade, &QPushButton::clicked, this,
            [this] { ErrorDisplay::guard([this] { toggleReturnMode(); }); });

    Ed_Toplam = new QLineEdit(w);
    Ed_Toplam->setObjectName(QStringLiteral("Ed_Toplam"));
    // Disabled so that the total is for display only; the trailing space keeps the figure off the
    // right edge.
    Ed_Toplam->setEnabled(false);
    Ed_Toplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Ed_Toplam->setStyleSheet(QStringLiteral(
        "QLineEdit { background:#d00000; color:white; font-family:Impact, 'DejaVu Sans Condensed';"
        " font-size:32px; font-weight:bold; border:none; padding:2px 8px; }"));
    Ed_Toplam->setMinimumHeight(64);
    Ed_Toplam->setText(NumberFormat::formatNumber(0, 2) + QLatin1Char(' '));
    g->addWidget(Ed_Toplam, 0, 4, 2, 1);
    for (QLineEdit *e : {Ed_Barkod, static_cast<QLineEdit *>(Ed_Miktar), Ed_Toplam})
        OpaquePaint::keep(e);
    // The barcode column takes three parts of the spare width and the total takes two.
    g->setColumnStretch(0, 3);
    g->setColumnStretch(4, 2);
    return w;
}

QWidget *TFrm_Ana_Form::buildMiddle()
{
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(6, 6, 6, 6);
    auto *column = new QVBoxLayout;
    btnUrunIptal = new KeyButton(QStringLiteral("ÜRÜN İPTAL"), QStringLiteral("(F9)"), w);
    btnUrunIptal->setObjectName(QStringLiteral("btnUrunIptal"));
    btnMiktar = new KeyButton(QStringLiteral("MİKTAR"), QStringLiteral("(F12)"), w);
    btnMiktar->setObjectName(QStringLiteral("btnMiktar"));
    btnFiyat = new KeyButton(QStringLiteral("FİYAT"), QStringLiteral("(F8)"), w);
    btnFiyat->setObjectName(QStringLiteral("btnFiyat"));
    btnFiyatGor = new KeyButton(QStringLiteral("FİYAT GÖR"), QStringLiteral("(F11)"), w);
    btnFiyatGor->setObjectName(QStringLiteral("btnFiyatGor"));
    for (KeyButton *b : {btnUrunIptal, btnMiktar, btnFiyat, btnFiyatGor}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(130, 64);
        column->addWidget(b);
    }
    column->addStretch();
    h->addLayout(column);
    // ÜRÜN İPTAL and MİKTAR call their handlers directly, while FİYAT goes through runCommand and
    // therefore through the rights check.
    connect(btnUrunIptal, &QPushButton::clicked, this,
            [this] { ErrorDisplay::guard([this] { cancelLine(); }); });
    connect(btnMiktar, &QPushButton::clicked, this,
            [this] { ErrorDisplay::guard([this] { openQuantityDialog(); }); });
    connect(btnFiyat, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("FİYAT")); });
    connectCommand(btnFiyatGor, QStringLiteral("FİYAT GÖR"));

    Grid = new DataGrid(w);
    Grid->setObjectName(QStringLiteral("Grid"));
    auto column_ = [](const QString &field, const QString &caption, int width, ColumnKind kind) {
        GridColumn c;
        c.field = field;
        c.caption = caption;
        c.width = width;
        c.kind = kind;
        return c;
    };
    // The footer of the name column counts rows, and the footer of the amount column sums TUTAR.
    GridColumn name = column_(QStringLiteral("STOK_ADI"), QStringLiteral("STOK ADI"), 287, ColumnKind::Text);
    name.footer = FooterKind::Count;
    name.footerPattern = QStringLiteral("Satır :, 0");
    GridColumn unit = column_(QStringLiteral("BIRIM"), QStringLiteral("BİRİM"), 65, ColumnKind::Text);
    unit.focusable = false;
    GridColumn amount = column_(QStringLiteral("TUTAR"), QString(), 115, ColumnKind::Money);
    amount.footer = FooterKind::Sum;
    Grid->setColumns({name, column_(QStringLiteral("MIKTAR"), QStringLiteral("MİKTAR"), 91, ColumnKind::Quantity),
                      unit, column_(QStringLiteral("FIYAT"), QStringLiteral("FİYAT"), 120, ColumnKind::Money),
                      amount});
    Grid->setModel(Tbl_TmpSatis);
    Grid->setRowSelect(true);
    // The grid is read only; quantity and price change through the dialogs that work on the
    // current line.
    Grid->setReadOnly(true);
    Grid->setFooterVisible(true);
    Grid->setHeaderHeight(25);
    Grid->setFitColumnsToWidth(true);
    QFont gf = Grid->font();
    gf.setPointSize(11);
    Grid->setFont(gf);
    // Grid and dataset follow each other's current row. The inequality checks stop each update
    // from echoing back, and row -1 is ignored.
    connect(Grid, &DataGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != Tbl_TmpSatis->currentRow())
            ErrorDisplay::guard([this, row] { Tbl_TmpSatis->setCurrentRow(row); });
    });
    connect(Tbl_TmpSatis, &DataSet::currentRowChanged, this, [this](int row) {
        if (row >= 0 && Grid->currentRow() != row)
            Grid->setCurrentRow(row);
    });
    h->addWidget(Grid, 1);
    return w;
}

QWidget *TFrm_Ana_Form::buildBottom()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("BottomBar"));
    w->setAutoFillBackground(true);
    w->setStyleSheet(QStringLiteral("QWidget#BottomBar { background:#404040; }"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(10, 6, 10, 6);
    logo = new QLabel(w);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(makerLogo());
    logo->setCursor(Qt::PointingHandCursor);
    // The filter turns a click on the logo into opening the web address.
    logo->installEventFilter(this);
    h->addWidget(logo);
    h->addStretch();
    btnSatisiBitir = new KeyButton(QStringLiteral("SATIŞI BİTİR"), QStringLiteral("(F2)"), w);
    btnSatisiBitir->setObjectName(QStringLiteral("btnSatisiBitir"));
    btnSatisIptal = new KeyButton(QStringLiteral("SATIŞ İPTAL"), QStringLiteral("(F3)"), w);
    btnSatisIptal->setObjectName(QStringLiteral("btnSatisIptal"));
    btnCekmece = new KeyButton(QStringLiteral("Çekmece Aç"), QStringLiteral("(F4)"), w);
    btnCekmece->setObjectName(QStringLiteral("btnCekmece"));
    btnCekmece->setFocusPolicy(Qt::NoFocus);
    btnCekmece->setMinimumSize(110, 60);
    h->addWidget(btnCekmece);
    // Çekmece Aç and SATIŞI BİTİR go through runCommand; only Çekmece Aç is in the guarded list.
    connectCommand(btnCekmece, QStringLiteral("Çekmece Aç"));
    for (KeyButton *b : {btnSatisiBitir, btnSatisIptal}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(150, 60);
        h->addWidget(b);
    }
    connectCommand(btnSatisiBitir, QStringLiteral("SATIŞI BİTİR"));
    connect(btnSatisIptal, &QPushButton::clicked, this,
            [this] { ErrorDisplay::guard([this] { cancelSale(); }); });
    return w;
}

void TFrm_Ana_Form::connectCommand(KeyButton *button, const QString &command)
{
    // The command is captured by value, so each button keeps its own caption.
    connect(button, &QPushButton::clicked, this, [this, command] { runCommand(command); });
}

void TFrm_Ana_Form::runCommand(const QString &command)
{
    // A guarded command stops silently when hasRights fails.
    if (isGuarded(command) && !hasRights())
        return;
    // Nothing to pay for: no payment screen, no receipt number used.
    if (command == QStringLiteral("SATIŞI BİTİR") && !basketHasLines()) {
        Ed_Barkod->setFocus();
        return;
    }
    // Inside the guard, FİYAT opens the price dialog and returns before the registry is consulted.
    // ÜRÜN SEÇ opens the basket first, so its screen finds the lines loaded. Any command with no
    // registered opener does nothing.
    ErrorDisplay::guard([this, command] {
        if (command == QStringLiteral("FİYAT")) {
            openPriceDialog();
            return;
        }
        if (command == QStringLiteral("ÜRÜN SEÇ"))
            openBasket();
        const auto opener = screenRegistry().value(command);
        if (opener)
            opener(this);
    });
    // The focus returns to the barcode field for these three commands even after an error, because
    // the guard has caught it.
    if (command == QStringLiteral("ÜRÜN SEÇ") || command == QStringLiteral("FİYAT GÖR")
        || command == QStringLiteral("SATIŞI BİTİR"))
        Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Runs once; later shows only center nothing and start nothing.
    if (m_started)
        return;
    m_started = true;
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // startUp runs under the guard, so a database failure is shown and the window still appears.
    ErrorDisplay::guard([this] { startUp(); });
}

void TFrm_Ana_Form::startUp()
{
    // Every start begins in the sale direction; followLeftoverDirection may switch it.
    Satis_Yonu = 2;
    Ed_Barkod->setFocus();
    // The labels stamp new lines: fill them now rather than at the first tick.
    tick();
    // The transactions start before any table of the shop database is read.
    Frm_DataModule->startTransactions();
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    Frm_DataModule->Para_Ondalik();
    Frm_DataModule->Miktar_Ondalik();
    Ed_Miktar->setValue(1);
    // Toplam has to come before followLeftoverDirection: the basket is still closed, so
    // basketHasLines answers from the sums that Toplam has just fetched.
    Toplam();
    followLeftoverDirection();
    // Lines left from before (a crash, the exit command, a lost connection)
    // are shown at once, so the list always matches the total beside it.
    openBasketIfLines();
    // An empty basket still shows its columns.
    Tbl_TmpSatis->describe();
    // The receipt number is fetched last; addBasketLine writes it into the EVRAK_NO of each line.
    lb_fisno->setText(Frm_DataModule->Fis_No());
}

void TFrm_Ana_Form::followLeftoverDirection()
{
    // Lines left from an earlier run decide the direction: a basket of
    // returns goes on in return mode, so sale and return lines never mix.
    if (!basketHasLines())
        return;
    // The oldest line (lowest ID) of this till decides, read through Tr_Tmp: GIRIS_CIKIS 1 turns
    // return mode on, and any other value leaves the sale direction.
    Query first(Frm_DataModule->Tr_Tmp,
                QStringLiteral("SELECT FIRST 1 GIRIS_CIKIS FROM TMP_SATIS WHERE KASA = :KASA "
                               "ORDER BY ID"));
    first.setParam(QStringLiteral("KASA"), Kasa_Adi);
    setReturnMode(first.scalar().toInt() == 1);
}

void TFrm_Ana_Form::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    // addBasketLine parses these labels as dd.MM.yyyy and HH:mm:ss, so formatDate and formatTime
    // must keep producing those forms.
    lb_tarih->setText(formatDate(now.date()));
    lb_saat->setText(formatTime(now.time()));
}

void TFrm_Ana_Form::Toplam()
{
    // Tbl_Toplam is shared with the delete statements, so its SQL and parameter are set afresh
    // each time.
    Tbl_Toplam.close();
    Tbl_Toplam.setSql(QStringLiteral(
        "Select Sum(Tutar) AS Tutar,sum(iskonto) as iskonto,sum(satir_tutar) as toplam From TMP_SATIS "
        "where KASA = :KASA"));
    Tbl_Toplam.setParam(QStringLiteral("KASA"), Kasa_Adi);
    Tbl_Toplam.exec();
    // A sum query always answers one row, even over no lines; fromQuery reads that row, where
    // empty sums mean an empty basket.
    Tbl_Toplam.next(); // stays on its one row
    showTotals(BasketTotals::fromQuery(Tbl_Toplam));
}

void TFrm_Ana_Form::lineTotals()
{
    // The basket's rows are this till's lines as the database derived them
    // (each posted line is read back), so their sums are the database's,
    // without asking it again. Rows not fetched yet leave that to the database.
    if (Tbl_TmpSatis->isOpen() && Tbl_TmpSatis->allFetched() && !Tbl_TmpSatis->isEditing()) {
        // ofLines may give no answer, and the totals are then asked of the database.
        if (const std::optional<BasketTotals> sums = BasketTotals::ofLines(*Tbl_TmpSatis)) {
            showTotals(*sums);
            return;
        }
    }
    Toplam();
}

void TFrm_Ana_Form::showTotals(const BasketTotals &totals)
{
    m_totals = totals;
    const QString text = NumberFormat::formatNumber(totals.gross, 2) + QLatin1Char(' ');
    // An unchanged total leaves the field untouched, while updateButtons still runs every time.
    if (Ed_Toplam->text() != text)
        Ed_Toplam->setText(text);
    updateButtons();
}

double TFrm_Ana_Form::totalGross() const { return m_totals.gross; }
double TFrm_Ana_Form::totalDiscount() const { return m_totals.discount; }
double TFrm_Ana_Form::totalToPay() const { return m_totals.toPay; }

bool TFrm_Ana_Form::basketHasLines() const
{
    // An open basket answers from its rows; a closed one answers from the last sums.
    if (Tbl_TmpSatis->isOpen())
        return !Tbl_TmpSatis->isEmpty();
    // The sums of an empty TMP_SATIS are empty; a line always has its TUTAR.
    return m_totals.hasLines;
}

void TFrm_Ana_Form::updateButtons()
{
    const bool lines = basketHasLines();
    // Return mode can be toggled only over an empty basket, and the line and sale commands work
    // only with lines; ÜRÜN SEÇ, FİYAT GÖR and Çekmece Aç are not changed here.
    btnUrunIade->setEnabled(!lines);
    btnMiktar->setEnabled(lines);
    btnFiyat->setEnabled(lines);
    btnUrunIptal->setEnabled(lines);
    btnSatisiBitir->setEnabled(lines);
    btnSatisIptal->setEnabled(lines);
}

void TFrm_Ana_Form::openBasket()
{
    // Opens once; later calls keep the loaded rows and the current line.
    if (!Tbl_TmpSatis->isOpen())
        Tbl_TmpSatis->open();
}

bool TFrm_Ana_Form::openBasketIfLines()
{
    if (!basketHasLines())
        return false;
    // After opening, the rows decide, since the sums may be out of date.
    openBasket();
    return !Tbl_TmpSatis->isEmpty();
}

void TFrm_Ana_Form::moveBasketLine(int step)
{
    if (!openBasketIfLines())
        return;
    // With no current line, either step goes to the first line; otherwise Down moves on and Up
    // moves back.
    if (Tbl_TmpSatis->currentRow() < 0)
        Tbl_TmpSatis->first();
    else if (step > 0)
        Tbl_TmpSatis->next();
    else
        Tbl_TmpSatis->prior();
}

QString TFrm_Ana_Form::lineRefusal(double quantity, double price)
{
    // A basket holds one direction only: sale lines or return lines.
    if (!Tbl_TmpSatis->isEmpty()) {
        // The direction of the first line stands for the whole basket. For example, a sale line
        // (2) while Satis_Yonu is 1 refuses the new return line with the first message.
        const int direction = Tbl_TmpSatis->value(0, QStringLiteral("GIRIS_CIKIS")).toInt();
        if (direction == 2 && Satis_Yonu == 1)
            return QStringLiteral("Sepette satış satırları var: iade satırı eklenemez. Önce "
                                  "satışı bitirin ya da iptal edin.");
        if (direction == 1 && Satis_Yonu == 2)
            return QStringLiteral("Sepette iade satırları var: satış satırı eklenemez. Önce "
                                  "iadeyi bitirin ya da iptal edin.");
    }
    // Once the direction matches, BasketLimits decides from the quantity, the price and the
    // current gross total.
    return BasketLimits::lineError(quantity, price, totalGross());
}

double TFrm_Ana_Form::quantityFieldValue() const
{
    // An empty quantity field counts as 1.
    return Ed_Miktar->isEmpty() ? 1.0 : Ed_Miktar->value();
}

QVariantMap TFrm_Ana_Form::findProduct(const QString &barcode)
{
    // The query is closed before and after each lookup, so it never stays open between scans; an
    // empty map means no product has that barcode.
    Tbl_Stok.close();
    Tbl_Stok.setParam(QStringLiteral("P1"), barcode);
    Tbl_Stok.exec();
    QVariantMap row;
    if (Tbl_Stok.next()) {
        for (int i = 0; i < Tbl_Stok.fieldCount(); ++i)
            row.insert(Tbl_Stok.fieldName(i), Tbl_Stok.value(i));
    }
    Tbl_Stok.close();
    return row;
}

bool TFrm_Ana_Form::addBasketLine(const QVariant &stokId, const QString &barcode, double quantity,
                                  double price)
{
    // The stamp comes from the labels on screen, so a line carries the time the cashier saw.
    // Before the first tick the labels hold "...", and the parse fails with a ConversionError.
    const QDate day = QDate::fromString(lb_tarih->text(), QStringLiteral("dd.MM.yyyy"));
    if (!day.isValid())
        throw ConversionError(QStringLiteral("'%1' geçerli bir tarih değil.").arg(lb_tarih->text()));
    const QTime time = QTime::fromString(lb_saat->text(), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        throw ConversionError(QStringLiteral("'%1' geçerli bir saat değil.").arg(lb_saat->text()));
    // The basket is opened before lineRefusal, which reads its first row.
    openBasket();
    const QString refused = lineRefusal(quantity, price);
    if (!refused.isEmpty()) {
        Msg::warning(refused);
        return false;
    }
    // A refusal has already returned false without appending anything. post fires afterPost, which
    // commits the line and refreshes the totals.
    Tbl_TmpSatis->append();
    try {
        Tbl_TmpSatis->setValue(QStringLiteral("TARIH"), day);
        Tbl_TmpSatis->setValue(QStringLiteral("SAAT"), time);
        Tbl_TmpSatis->setValue(QStringLiteral("EVRAK_NO"), lb_fisno->text());
        Tbl_TmpSatis->setValue(QStringLiteral("BARKOD"), barcode);
        Tbl_TmpSatis->setValue(QStringLiteral("STOK_ID"), stokId);
        Tbl_TmpSatis->setValue(QStringLiteral("MIKTAR"), quantity);
        Tbl_TmpSatis->setValue(QStringLiteral("FIYAT"), price);
        Tbl_TmpSatis->setValue(QStringLiteral("GIRIS_CIKIS"), Satis_Yonu);
        Tbl_TmpSatis->setValue(QStringLiteral("KASA"), Kasa_Adi);
        // The line records the full name of the user located at login.
        Tbl_TmpSatis->setValue(QStringLiteral("KULLANICI"),
                               Frm_DataModule_Firma->Tbl_Kullanicilar->value(QStringLiteral("ADI_SOYADI")));
        Tbl_TmpSatis->post();
    } catch (...) {
        // No half-made line stays in the basket.
        Tbl_TmpSatis->cancel();
        throw;
    }
    return true;
}

void TFrm_Ana_Form::resetEntry()
{
    // Ready for the next scan: an empty code, quantity 1 and the focus back in the field.
    Ed_Barkod->clear();
    Ed_Miktar->setValue(1);
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::barcodeRefused()
{
    Ed_Barkod->setFocus();
    Ed_Barkod->selectAll();
}

void TFrm_Ana_Form::barkodOkut()
{
    // A pasted code may bring a trailing blank or line break along.
    const QString text = BarkodOkut::withoutTrailingSpace(Ed_Barkod->text());
    // The field is rewritten only when trimming changed the text.
    if (text != Ed_Barkod->text())
        Ed_Barkod->setText(text);
    if (text.isEmpty())
        return;
    if (!BarkodOkut::isReadable(text)) {
        Msg::warning(QStringLiteral("Barkod okunamadı: %1").arg(text));
        return;
    }
    openBasket();
    // The flag picks a special-barcode definition from Tbl_Ozel_Barkod, which is opened on first
    // use; locate leaves that definition as the current row for specialBarcode.
    const int flag = BarkodOkut::flagOf(text);
    DataSet *defs = Frm_DataModule->Tbl_Ozel_Barkod;
    if (!defs->isOpen())
        defs->open();
    if (defs->locate(QStringLiteral("ISARET_KODU"), flag)) {
        specialBarcode(text, flag);
        return;
    }
    // A code whose flag matches no definition is looked up as it stands.
    plainBarcode(text);
}

bool TFrm_Ana_Form::specialBarcode(const QString &text, int)
{
    DataSet *defs = Frm_DataModule->Tbl_Ozel_Barkod;
    SpecialBarcodeDef def;
    // The fields come from the row that barkodOkut located, so this must run right after that
    // locate.
    def.fiyatMiktar = defs->value(QStringLiteral("FIYAT_MIKTAR")).toInt();
    def.pluLength = defs->value(QStringLiteral("PLU_UZUNLUK")).toInt();
    def.numberLength = defs->value(QStringLiteral("FM_UZUNLUK")).toInt();
    def.decimals = defs->value(QStringLiteral("ONDALIK_UZUNLUK")).toInt();
    SpecialBarcode parsed;
    if (!BarkodOkut::parseSpecial(text, def, parsed)) {
        Msg::info(QStringLiteral("Barkod bilgisi özel barkod tanımına uygun değil."));
        Ed_Barkod->setFocus();
        return false;
    }
    const QVariantMap product = findProduct(parsed.productCode);
    if (product.isEmpty()) {
        Msg::warning(QStringLiteral("Ürün Bulunamadı !"));
        Ed_Barkod->setFocus();
        return false;
    }
    // FIYAT_MIKTAR 1 reads the embedded number as the quantity, 2 reads it as the price, and any
    // other value uses neither. For example, with 1 and a number of 0.750 the line is 0.750 at the
    // product's SATIS_FIYAT.
    const double quantity = def.fiyatMiktar == 1 ? parsed.number : quantityFieldValue();
    const double price = def.fiyatMiktar == 2 ? parsed.number
                                              : product.value(QStringLiteral("SATIS_FIYAT")).toDouble();
    // The line stores the product code taken from inside the barcode, not the full scanned text.
    if (!addBasketLine(product.value(QStringLiteral("ID")), parsed.productCode, quantity, price))
        return false;
    resetEntry();
    return true;
}

void TFrm_Ana_Form::plainBarcode(const QString &text)
{
    const QVariantMap product = findProduct(text);
    if (product.isEmpty()) {
        // Only the plain path plays the not-found sound before the warning.
        Sound::playAsync(ProgramPaths::soundFile());
        Msg::warning(QStringLiteral("Ürün Bulunamadı !"));
        Ed_Barkod->setFocus();
        return;
    }
    if (!addBasketLine(product.value(QStringLiteral("ID")), text, quantityFieldValue(),
                       product.value(QStringLiteral("SATIS_FIYAT")).toDouble()))
        return;
    // The posted line was read back with its derived amounts and product
    // columns: the rest of the basket has not changed, so it is not re-read.
    resetEntry();
}

void TFrm_Ana_Form::toggleReturnMode()
{
    // The direction changes only over an empty basket, so lines never mix.
    if (!basketHasLines())
        setReturnMode(!lb_iade->isVisible());
    // The focus returns to the barcode field whether or not the mode changed.
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::setReturnMode(bool on)
{
    // The label's visibility is the mode that toggleReturnMode reads; the button caption names the
    // mode the next press switches to.
    lb_iade->setVisible(on);
    btnUrunIade->setCaption(on ? QStringLiteral("ÜRÜN SATIŞ") : QStringLiteral("ÜRÜN İADE"));
    Satis_Yonu = on ? 1 : 2;
}

void TFrm_Ana_Form::cancelLine()
{
    if (!openBasketIfLines())
        return;
    if (!Msg::ask(QStringLiteral("Seçili Ürünü İptal Etmek İstiyor musunuz ?"), QStringLiteral("Uyarı"),
                  Msg::Icon::Warning))
        return;
    // Removes the current line; afterDelete commits the change and refreshes the totals.
    Tbl_TmpSatis->remove();
    updateButtons();
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::emptyBasket()
{
    Tbl_Toplam.close();
    // One statement deletes all of this till's lines through Tr_List; the basket is then reopened
    // empty and the totals fetched again.
    Tbl_Toplam.setSql(QStringLiteral("Delete From TMP_SATIS where KASA = :KASA"));
    Tbl_Toplam.setParam(QStringLiteral("KASA"), Kasa_Adi);
    Tbl_Toplam.exec();
    Frm_DataModule->Tr_List->commitRetaining();
    Tbl_TmpSatis->close();
    Tbl_TmpSatis->open();
    Toplam();
}

void TFrm_Ana_Form::basketBooked()
{
    // Clears the loaded rows without asking the database and shows zero totals, which also
    // disables the line commands.
    Tbl_TmpSatis->clearRows();
    // An empty basket has no sums, as the totals query would answer.
    Tbl_Toplam.close();
    showTotals(BasketTotals{});
}

void TFrm_Ana_Form::cancelSale()
{
    if (!openBasketIfLines())
        return;
    if (!Msg::ask(QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"), QStringLiteral("Uyarı"),
                  Msg::Icon::Warning))
        return;
    emptyBasket();
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::openQuantityDialog()
{
    if (openBasketIfLines()) {
        // Both dialogs work on the basket's current line; the focus returns to the barcode field
        // however they close.
        TFrm_MiktarGiris dialog(Tbl_TmpSatis, this);
        dialog.exec();
    }
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::openPriceDialog()
{
    if (openBasketIfLines()) {
        TFrm_FiyatGiris dialog(Tbl_TmpSatis, this);
        dialog.exec();
    }
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::exitProgram()
{
    if (!Msg::ask(QStringLiteral("Programdan çıkmak istiyor musunuz?"), QStringLiteral("Bilgi"),
                  Msg::Icon::Information))
        return;
    // m_exiting lets closeEvent skip its own question. Because the database is closed before
    // close(), closeEvent finds the basket closed and leaves the lines in place.
    m_exiting = true;
    // Closing the connection closes the basket first: its lines stay for the next start.
    ErrorDisplay::guard([] { Frm_DataModule->IBDatabase->close(); });
    close();
}

void TFrm_Ana_Form::closeEvent(QCloseEvent *event)
{
    // The close box and Alt+F4 ask first, as the exit command does, while
    // the basket holds lines.
    if (!m_exiting && basketHasLines()
        && !Msg::ask(QStringLiteral("Programdan çıkmak istiyor musunuz?"), QStringLiteral("Bilgi"),
                     Msg::Icon::Information)) {
        event->ignore();
        return;
    }
    // Satis_Yonu 0 is neither direction. If the basket is still open, as after the close box, this
    // till's lines are deleted and committed.
    Satis_Yonu = 0;
    if (Tbl_TmpSatis->isOpen())
        ErrorDisplay::guard([this] {
            Tbl_Toplam.close();
            Tbl_Toplam.setSql(QStringLiteral("Delete From TMP_SATIS where KASA = :KASA"));
            Tbl_Toplam.setParam(QStringLiteral("KASA"), Kasa_Adi);
            Tbl_Toplam.exec();
            Frm_DataModule->Tr_List->commitRetaining();
        });
    event->accept();
}

bool TFrm_Ana_Form::handleKey(int key)
{
    // Each listed key is consumed even when its command does nothing. F7, F8 and F12 follow the
    // enabled state of their buttons, while F9 and F3 rely on openBasketIfLines.
    switch (key) {
    case Qt::Key_F5:
        Ed_Barkod->setFocus();
        return true;
    case Qt::Key_F6:
        Ed_Miktar->setFocus();
        Ed_Miktar->selectAll();
        return true;
    case Qt::Key_F10:
        runCommand(QStringLiteral("ÜRÜN SEÇ"));
        return true;
    case Qt::Key_F7:
        if (btnUrunIade->isEnabled())
            ErrorDisplay::guard([this] { toggleReturnMode(); });
        return true;
    case Qt::Key_F8:
        if (btnFiyat->isEnabled())
            runCommand(QStringLiteral("FİYAT"));
        return true;
    case Qt::Key_F12:
        if (btnMiktar->isEnabled())
            ErrorDisplay::guard([this] { openQuantityDialog(); });
        return true;
    case Qt::Key_F9:
        ErrorDisplay::guard([this] { cancelLine(); });
        return true;
    case Qt::Key_F11:
        runCommand(QStringLiteral("FİYAT GÖR"));
        return true;
    case Qt::Key_F2:
        runCommand(QStringLiteral("SATIŞI BİTİR"));
        return true;
    case Qt::Key_F3:
        ErrorDisplay::guard([this] { cancelSale(); });
        return true;
    case Qt::Key_F4:
        runCommand(QStringLiteral("Çekmece Aç"));
        return true;
    default:
        return false;
    }
}

bool TFrm_Ana_Form::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the logo opens the address from Nolvar.ini with the system's handler for it.
    if (watched == logo && event->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(makerWebAddress()));
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Key preview: the window sees its keys before the focused control,
        // but not those of dialogs opened over it.
        auto *w = static_cast<QWidget *>(watched);
        // Keys are previewed only for widgets of this window, and only while no modal dialog is
        // open.
        if (w->window() == this && !QApplication::activeModalWidget()) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // Up and Down in the barcode field walk the basket, so the line
            // commands reach any line from the keyboard.
            if (watched == Ed_Barkod && ke->modifiers() == Qt::NoModifier
                && (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)) {
                // Down is +1 and Up is -1; the key is consumed, so the field's own handling never
                // sees it.
                const int step = ke->key() == Qt::Key_Down ? 1 : -1;
                ErrorDisplay::guard([this, step] { moveBasketLine(step); });
                return true;
            }
            // Only keys with no modifier, or with just the keypad modifier, go to handleKey; with
            // Ctrl, Alt or Shift the key goes on to the control.
            if (ke->modifiers() == Qt::NoModifier || ke->modifiers() == Qt::KeypadModifier)
                if (handleKey(ke->key()))
                    return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
