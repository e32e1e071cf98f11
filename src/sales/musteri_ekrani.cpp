/*
 * Shows the customer-facing window for a CustomerDisplayModel and keeps it in step with the model.
 * The constructor builds six centred labels and reruns showModel on each changed signal. The
 * window deletes itself when the model is destroyed. showModel picks the texts the current mode
 * shows and hides each empty label. customerScreen and showOn put the window on a screen other
 * than the cashier's.
 */
#include "musteri_ekrani.h"

#include "customerdisplay.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Every label is centred, wraps and takes no focus; only size and weight differ.
QLabel *label(const QString &name, int points, bool bold, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFocusPolicy(Qt::NoFocus);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSize(points);
    f.setBold(bold);
    l->setFont(f);
    return l;
}
} // namespace

TFrm_Musteri_Ekrani::TFrm_Musteri_Ekrani(CustomerDisplayModel *model, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_model(model)
{
    setObjectName(QStringLiteral("Frm_Musteri_Ekrani"));
    setWindowTitle(QStringLiteral("Müşteri Ekranı"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // An open customer window does not keep the application running once the windows that count
    // for quitting are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TFrm_Musteri_Ekrani { background:#101820; } "
                                 "QLabel { color:white; }"));

    lbUrun = label(QStringLiteral("lbUrun"), 28, true, this);
    lbSatir = label(QStringLiteral("lbSatir"), 24, false, this);
    lbToplam = label(QStringLiteral("lbToplam"), 54, true, this);
    lbToplam->setStyleSheet(QStringLiteral("color:#ffd000;"));
    lbOdenen = label(QStringLiteral("lbOdenen"), 30, false, this);
    lbParaUstu = label(QStringLiteral("lbParaUstu"), 40, true, this);
    lbKarsilama = label(QStringLiteral("lbKarsilama"), 36, true, this);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    for (QLabel *l : {lbUrun, lbSatir, lbToplam, lbOdenen, lbParaUstu, lbKarsilama})
        layout->addWidget(l);
    layout->addStretch();

    connect(model, &CustomerDisplayModel::changed, this, &TFrm_Musteri_Ekrani::showModel);
    // The window goes with its model, so showModel never reads a destroyed model.
    connect(model, &QObject::destroyed, this, &QObject::deleteLater);
    showModel();
}

QScreen *TFrm_Musteri_Ekrani::customerScreen(const QWidget *cashierWindow)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // With fewer than two screens there is nowhere else to show it, and the caller gets nullptr.
    if (screens.size() < 2)
        return nullptr;
    // A cashier window without a screen counts as being on the primary screen.
    const QScreen *cashier = cashierWindow && cashierWindow->screen()
                                 ? cashierWindow->screen()
                                 : QGuiApplication::primaryScreen();
    for (QScreen *s : screens)
        if (s != cashier)
            return s;
    return nullptr;
}

void TFrm_Musteri_Ekrani::showOn(QScreen *screen)
{
    // With nullptr the window is shown where it is, neither moved nor resized.
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    show();
}

void TFrm_Musteri_Ekrani::showModel()
{
    using Mode = CustomerDisplayModel::Mode;
    // Sale shows name, line and total; Paid shows line, total, paid, change and greeting; Greeting
    // shows line and greeting only.
    const Mode mode = m_model->mode();
    lbUrun->setText(mode == Mode::Sale ? m_model->lineName() : QString());
    lbSatir->setText(m_model->lineText());
    lbToplam->setText(mode == Mode::Greeting ? QString() : m_model->totalText());
    lbOdenen->setText(mode == Mode::Paid ? m_model->paidText() : QString());
    lbParaUstu->setText(mode == Mode::Paid ? m_model->changeText() : QString());
    lbKarsilama->setText(mode == Mode::Sale ? QString() : m_model->greeting());
    // A hidden empty label takes no room, so the remaining ones stay centred between the layout's
    // stretches.
    for (QLabel *l : {lbUrun, lbSatir, lbToplam, lbOdenen, lbParaUstu, lbKarsilama})
        l->setVisible(!l->text().isEmpty());
}
