#include "controls/FMEdit.h"

#include "platform/MessageHandler.h"

#include <QKeyEvent>
#include <QTimer>

#include <climits>

FMEdit::FMEdit(QWidget* parent) : QLineEdit(parent) {}

void FMEdit::SetValidChars(const QString& chars) {
    m_sValidChars = chars;
    m_bFilter = true;
}

void FMEdit::SetMax(quint32 max) {
    m_nMax = max;
    m_bMax = true;
}

bool FMEdit::IsAllowed(QChar c) const {
    return m_sValidChars.contains(c);
}

bool FMEdit::IsValid() const {
    if (!m_bFilter)
        return true;
    const QString t = text();
    for (QChar c : t)
        if (!IsAllowed(c))
            return false;
    return true;
}

int FMEdit::ToInt(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    long long value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

void FMEdit::CheckMax() {
    // Compared unsigned: a negative value counts as above the ceiling.
    if (static_cast<quint32>(ToInt(text())) > m_nMax)
        setText(QString::number(static_cast<int>(m_nMax)));
}

void FMEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Ctrl with a letter is a control character (copy, cut, paste), whatever text it carries.
    const Qt::KeyboardModifiers mods = event->modifiers();
    bool control = typed.isEmpty() || ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier));
    for (QChar c : typed)
        control = control || c.unicode() < 0x20 || c.unicode() == 0x7F;
    bool allowed = !m_bFilter || control;
    if (!allowed) {
        allowed = true;
        for (QChar c : typed)
            allowed = allowed && IsAllowed(c);
    }
    if (allowed) {
        QLineEdit::keyPressEvent(event);
    } else {
        event->accept();
        MessageBeep(-1);
    }
    if (m_bMax && !typed.isEmpty())
        CheckMax();
}

void FMEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!m_bFilter)
        return;
    const QString t = text();
    bool refused = false;
    for (int i = 0; i < t.size(); ++i) {
        if (IsAllowed(t.at(i)))
            continue;
        setSelection(i, static_cast<int>(t.size()) - i);
        MessageBeep(-1);
        refused = true;
    }
    // The focus comes back once the change that took it away is over.
    if (refused)
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}
