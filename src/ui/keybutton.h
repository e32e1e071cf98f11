#pragma once

#include <QPushButton>

// A large two-line button: the caption in bold over a second line, usually
// the button's key ("SATIŞI BİTİR" over "(F2)"), optionally with a picture
// above both. text() is the caption alone.
class KeyButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KeyButton(QWidget *parent = nullptr);
    KeyButton(const QString &caption, const QString &keyText, QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    QString keyText() const { return m_keyText; }
    void setKeyText(const QString &keyText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont captionFont() const;
    QFont keyFont() const;

    QString m_keyText;
};
