/*
 * Ties two text fields to a record that subclasses read and write. ShowFields fills them through
 * LeRegisto, while InsertFields and UpdateFields hand their texts to Insere and Altera and return
 * the answer unchanged. The sigla is registered as the form's key field.
 */
#include "forms/FormSiglaView.h"

#include "controls/FMEdit.h"

CFormSiglaView::CFormSiglaView(CFramePrincipal* mainFrame, const QString& rotuloSigla,
                               const QString& rotuloDescricao, const QString& contador, QWidget* parent)
    : COrvoFormView(mainFrame, parent) {
    m_pSigla = AdicionaCampo(rotuloSigla, true, true);
    m_pSigla->setObjectName(QStringLiteral("1001"));
    m_pDescricao = AdicionaCampo(rotuloDescricao);
    m_pDescricao->setObjectName(QStringLiteral("1002"));
    SetKeyField(m_pSigla);
    SetFormatoContador(contador);
    setMinimumWidth(322);
}

void CFormSiglaView::LimitaCampos(const QString& colunaSigla, const QString& colunaDescricao) {
    LimitaCampo(m_pSigla, colunaSigla);
    LimitaCampo(m_pDescricao, colunaDescricao);
}

bool CFormSiglaView::ShowFields() {
    // Read into locals first, so a failed LeRegisto leaves both fields untouched.
    QString sigla, descricao;
    if (!LeRegisto(sigla, descricao))
        return false;
    m_pSigla->setText(sigla);
    m_pDescricao->setText(descricao);
    return true;
}

bool CFormSiglaView::InsertFields() {
    return Insere(m_pSigla->text().trimmed(), m_pDescricao->text().trimmed());
}

bool CFormSiglaView::UpdateFields() {
    return Altera(m_pSigla->text(), m_pDescricao->text().trimmed());
}
