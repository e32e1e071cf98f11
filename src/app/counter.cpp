#include "counter.h"

#include "cashdrawer.h"
#include "countersettings.h"
#include "customerdisplay.h"
#include "mainform.h"
#include "musteri_ekrani.h"
#include "saleevents.h"

#include <QLineEdit>

void attachCounter(TFrm_Ana_Form *main)
{
    QObject::connect(SaleEvents::instance(), &SaleEvents::saleCompleted, main,
                     [] { CashDrawer::afterSale(); });
    attachCustomerDisplay(main);
}

void attachCustomerDisplay(TFrm_Ana_Form *main)
{
    if (main->findChild<CustomerDisplayModel *>())
        return;
    const CounterSettings::Display settings = CounterSettings::display();
    if (!settings.enabled)
        return;
    QScreen *screen = TFrm_Musteri_Ekrani::customerScreen(main);
    if (!screen)
        return;
    auto *model = new CustomerDisplayModel(main);
    model->setObjectName(QStringLiteral("CustomerDisplayModel"));
    model->setGreeting(settings.greeting);
    model->follow(main->Tbl_TmpSatis, [main] { return main->totalToPay(); });
    // The totals are re-read after the lines (a discount): follow them too.
    QObject::connect(main->Ed_Toplam, &QLineEdit::textChanged, model,
                     &CustomerDisplayModel::refresh);
    QObject::connect(SaleEvents::instance(), &SaleEvents::saleCompleted, model,
                     &CustomerDisplayModel::saleCompleted);
    // A window of its own on the customer's screen; it goes with the model.
    auto *window = new TFrm_Musteri_Ekrani(model);
    window->showOn(screen);
}
