/*
 * Builds a form for editing the values of one subject assignment and checks them when the user
 * confirms. The constructor copies the caller's values into the members and the boxes; accept()
 * reads the boxes back into the same members, which the getters return. Filling the room list,
 * refusing a box and checking hours against lessons are shared with CDlgDiscTurmaEx. The members
 * are overwritten while the checks are still running, so read them only after the dialog has ended
 * as accepted.
 */
#include "assignui/DlgAlterarDisc.h"

#include "assignui/DlgDiscTurmaEx.h"
#include "controls/CamposParametros.h"
#include "controls/FMEdit.h"
#include "model/SalaHorario.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace CP = CamposParametros;

namespace {

QLineEdit* SoLeitura(int id, const QString& texto) {
    auto* e = new QLineEdit(texto);
    e->setObjectName(QString::number(id));
    e->setReadOnly(true);
    return e;
}

} // namespace

CDlgAlterarDisc::CDlgAlterarDisc(QWidget* parent, TabHora* tab, const QString& disciplina, LessonType tipo,
                                 const QString& nomeTurno, double horas, int numAulas, int alunos, bool opcao,
                                 SalaHorario* sala)
    : QDialog(parent), m_pTabHora(tab), m_pSala(sala), m_nAlunos(alunos), m_nNumAulas(numAulas),
      m_dHoras(horas), m_bOpcao(opcao) {
    setWindowTitle(QStringLiteral("Alterar Disciplina"));
    const QString ponto = CP::SeparadorDecimal();
    m_pHoras = CP::Decimal(this, 1003, 4, ponto);
    m_pAulas = CP::Numero(this, 1004, 3);
    m_pAlunos = CP::Numero(this, 1002, 3);
    m_pOpcao = CP::Caixa(this, 1072, QString(), opcao);
    m_pSalas = new QComboBox;
    m_pSalas->setObjectName(QStringLiteral("1008"));
    m_pSalas->setEditable(true);
    m_pSalas->setInsertPolicy(QComboBox::NoInsert);
    m_pSalas->setMinimumWidth(120);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Disciplina:"), SoLeitura(1005, disciplina.trimmed()));
    campos->addRow(QStringLiteral("Tipo Aula:"), SoLeitura(1006, tipo.GetSufixoCurto()));
    campos->addRow(QStringLiteral("Turno:"), SoLeitura(1001, nomeTurno.trimmed()));
    campos->addRow(QStringLiteral("&Total Horas:"), m_pHoras);
    campos->addRow(QStringLiteral("Nº &Aulas:"), m_pAulas);
    campos->addRow(QStringLiteral("&Opção:"), m_pOpcao);
    campos->addRow(QStringLiteral("Nº A&lunos:"), m_pAlunos);
    campos->addRow(QStringLiteral("&Sala Preferencial:"), m_pSalas);

    QDialogButtonBox* botoes = CamposParametros::OkCancelar(this);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addWidget(botoes);

    // The stored values whole, however long (the boxes widen for them).
    m_pAlunos->MostraValor(alunos);
    // A zero for lessons or hours is not written to its box, while the number of students is
    // passed on whatever it is. accept() refuses zero for both.
    if (numAulas != 0)
        m_pAulas->MostraValor(numAulas);
    if (horas != 0.0)
        m_pHoras->MostraDecimal(horas, 2);
    // The list must be filled before the room is looked up in it. A room that is not listed gives
    // index -1, which leaves no item selected.
    CDlgDiscTurmaEx::PreencheSalas(m_pSalas, m_pTabHora);
    if (sala)
        m_pSalas->setCurrentIndex(m_pSalas->findText(sala->GetNome()));
}

// Each failed check returns before QDialog::accept(), so the dialog stays open with what the user
// typed.
void CDlgAlterarDisc::accept() {
    m_bOpcao = m_pOpcao->isChecked();
    m_dHoras = CP::LeDecimal(m_pHoras->text());
    if (m_dHoras <= 0.0)
        return CDlgDiscTurmaEx::Recusa(m_pHoras, QStringLiteral("<Horas-Total>"));
    m_nAlunos = FMEdit::ToInt(m_pAlunos->text());
    m_nNumAulas = FMEdit::ToInt(m_pAulas->text());
    if (m_nNumAulas <= 0)
        return CDlgDiscTurmaEx::Recusa(m_pAulas, QStringLiteral("<Nº Aulas>"));
    if (!CDlgDiscTurmaEx::AceitaValores(m_pTabHora, m_dHoras, m_nNumAulas, m_pHoras, m_pAulas))
        return;
    // Only a room picked from the list counts: a typed text that matches no item gives none.
    const int i = m_pSalas->currentIndex();
    // Typing over a picked item leaves currentIndex() on that item, so the item's text is compared
    // with the box as well. With item 2 picked and its text then altered, the index is still 2 but
    // the texts differ, and no room is kept.
    m_pSala = (i >= 0 && m_pSalas->itemText(i) == m_pSalas->currentText() && m_pTabHora)
                  ? m_pTabHora->GetSalaHorario(m_pSalas->itemText(i))
                  : nullptr;
    QDialog::accept();
}
