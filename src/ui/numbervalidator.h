#pragma once

#include <QValidator>

// Keeps anything but a Turkish-written number out of a number editor: digits,
// "," before the decimals, "." between thousands and a leading "-". Text that
// could still become a number ("-", "1.") is intermediate; letters and other
// characters are refused.
class NumberValidator : public QValidator
{
    Q_OBJECT
public:
    explicit NumberValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    // The same check without a position, for tests and callers without an editor.
    static State check(const QString &input);
};
