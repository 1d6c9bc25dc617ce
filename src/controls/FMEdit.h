#pragma once

#include <QLineEdit>

// A one-line edit box with two independent checks: a set of allowed characters, enforced key by
// key and again when the box loses the focus, and an integer ceiling, enforced after every key.
// A refused key sounds the simple beep and changes nothing; a value above the ceiling is
// replaced by the ceiling; leaving the box with a refused character (pasted, or set by the
// program) beeps once per such character, selects from the last of them to the end and keeps
// the focus. With neither check on, the box is a plain QLineEdit.
class FMEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FMEdit(QWidget* parent = nullptr);

    // Switches the character filter on with this set; a second call replaces the set.
    void SetValidChars(const QString& chars);
    // Switches the ceiling check on; the accepted range is 0 to max.
    void SetMax(quint32 max);
    // True without the filter; otherwise whether every character of the text is allowed.
    bool IsValid() const;

    // The usual decimal conversion of a text: blanks, a sign and the leading digits; 0 without.
    static int ToInt(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool IsAllowed(QChar c) const;
    void CheckMax();

    QString m_sValidChars;
    bool m_bFilter = false;
    bool m_bMax = false;
    quint32 m_nMax = 0;
};
