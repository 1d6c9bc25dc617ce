#include "controls/SpinAnexo.h"

#include "controls/FMEdit.h"

#include <QLineEdit>

#include <algorithm>

CSpinAnexo::CSpinAnexo(QLineEdit* anexo, int minimo, int maximo, QWidget* parent)
    : QAbstractSpinBox(parent), m_pAnexo(anexo), m_nMin(minimo), m_nMax(maximo) {
    // Only the arrows show: the number is the attached box's.
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    lineEdit()->setReadOnly(true);
    setFixedWidth(20);
    setFocusPolicy(Qt::NoFocus);
    if (m_pAnexo)
        connect(m_pAnexo, &QLineEdit::textChanged, this, [this] { update(); });
    AlargaAnexo();
}

void CSpinAnexo::SetRange(int minimo, int maximo) {
    m_nMin = minimo;
    m_nMax = maximo;
    AlargaAnexo();
}

void CSpinAnexo::AlargaAnexo() {
    if (!m_pAnexo)
        return;
    // Every number of the range can be typed as well as reached with the arrows.
    const int caracteres =
        static_cast<int>(std::max(QString::number(m_nMin).size(), QString::number(m_nMax).size()));
    if (auto* edit = qobject_cast<FMEdit*>(m_pAnexo))
        edit->AlargaPara(caracteres);
    else if (m_pAnexo->maxLength() < caracteres)
        m_pAnexo->setMaxLength(caracteres);
}

int CSpinAnexo::Valor() const {
    return m_pAnexo ? FMEdit::ToInt(m_pAnexo->text()) : 0;
}

void CSpinAnexo::stepBy(int steps) {
    if (!m_pAnexo || !m_pAnexo->isEnabled())
        return;
    // Added wide: the box may hold a value up to INT_MAX (FMEdit::ToInt).
    const long long valor = std::clamp(static_cast<long long>(Valor()) + steps,
                                       static_cast<long long>(m_nMin), static_cast<long long>(m_nMax));
    const QString texto = QString::number(valor);
    // A number the box cannot hold is not written.
    if (texto.size() > m_pAnexo->maxLength())
        return;
    m_pAnexo->setText(texto);
}

QAbstractSpinBox::StepEnabled CSpinAnexo::stepEnabled() const {
    if (!m_pAnexo || !m_pAnexo->isEnabled())
        return StepNone;
    StepEnabled e = StepNone;
    if (Valor() < m_nMax)
        e |= StepUpEnabled;
    if (Valor() > m_nMin || m_pAnexo->text().isEmpty())
        e |= StepDownEnabled;
    return e;
}

QSize CSpinAnexo::sizeHint() const {
    return QSize(20, QAbstractSpinBox::sizeHint().height());
}
