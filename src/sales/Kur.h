#pragma once

#include <QDialog>
#include <optional>

class KeyButton;
class NumberEdit;
class QPushButton;

// The daily rate dialog: the dollar and euro rates of the single KUR row,
// typed or fetched from the central bank's page with "Kur Al", stored with
// "Tamam". Not modal and always on top; each opening makes a new one.
class TFrm_Kur : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Kur(QWidget *parent = nullptr);
    ~TFrm_Kur() override;

    // Creates and shows a new dialog. It frees itself when it closes, or at
    // the latest when lifetimeOwner (the sales screen) is destroyed.
    static TFrm_Kur *open(QWidget *lifetimeOwner);

    NumberEdit *edusd;
    NumberEdit *edeuro;
    QPushButton *btnKurAl;
    KeyButton *btnIptal;
    KeyButton *btnTamam;

public slots:
    // "Kur Al": fetch the page and put its rates into the row, not yet stored.
    void fetchRates();
    // "Tamam" (F2): store the rates and close.
    void store();
    // "İptal" (F3): discard every change since the last store and close.
    void discard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void showRates();
    void typed(const QString &field, double value);
    void startEditing();
    void rememberStoredRates();
    // Refuses a rate that is not positive; asks before storing one that
    // moved by more than half from the stored one.
    bool confirmRates();

    bool m_loading = false;
    std::optional<double> m_storedUsd; // as stored when the dialog opened
    std::optional<double> m_storedEuro;
};

extern TFrm_Kur *Frm_Kur;
