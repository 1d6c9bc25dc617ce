/*
 * Gathers the values of a new subject assignment and checks them before it closes. Choosing a
 * subject runs MudaDisciplina, which sets up the lesson type buttons from what that subject
 * admits, and edits in the text fields run ActualizaOk, which tests only that something is filled
 * in. The ranges are left to accept: it reads the fields into the members one by one and stops at
 * the first refused value, so the members are complete only after the dialog has been accepted.
 * The static helpers work on the widgets passed to them and need no instance.
 */
#include "assignui/DlgDiscTurmaEx.h"

#include "controls/CamposParametros.h"
#include "controls/ColadorPt.h"
#include "controls/FMEdit.h"
#include "framework/FramePrincipal.h"
#include "model/Disciplina.h"
#include "model/SalaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/RegrasCarga.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace CP = CamposParametros;

namespace {

// Index i stands for lesson type i + 1, both in MudaDisciplina and in accept: "Laboratório" is
// index 3 and type 4. Reordering the texts would change the type that is stored.
const char* const kTipos[] = {"Teórica",   "Prática", "Teo./Pra.",        "Laboratório",
                              "Seminário", "Estágio", "Orient. Tutorial", "Trab. Campo"};

// The list is taken by value, so the caller's own stays unsorted; siglas that compare equal keep
// the order they came in.
QStringList Ordenada(QStringList lista) {
    std::stable_sort(lista.begin(), lista.end(), CColadorPt::Antes);
    return lista;
}

} // namespace

void CDlgDiscTurmaEx::PreencheSalas(QComboBox* salas, TabHora* tab) {
    QStringList siglas;
    if (const CSolucaoHorario* sol = tab ? tab->GetSolucao() : nullptr)
        for (const SalaHorario* s : sol->GetSalas())
            siglas << s->GetNome();
    salas->addItems(Ordenada(siglas));
    // Filling an empty combo box selects its first entry, so the selection is removed to open
    // without a preferred room.
    salas->setCurrentIndex(-1);
}

// The dialog stays open after this, because the caller returns without accepting; the selected
// text is replaced by the next thing typed.
void CDlgDiscTurmaEx::Recusa(QLineEdit* campo, const QString& nome) {
    ShowErrorBox(QStringLiteral("Valor impossivel. "), nome, QString());
    campo->setFocus();
    campo->selectAll();
}

bool CDlgDiscTurmaEx::AceitaValores(TabHora* tab, double horas, int numAulas, QLineEdit* campoHoras,
                                    QLineEdit* campoAulas) {
    const TEpoca* epoca = tab ? tab->GetCurrentEpoca() : nullptr;
    // Without a current term there is no load to judge against, and the values pass.
    if (!epoca)
        return true;
    switch (CRegrasCarga::CampoRecusado(numAulas, horas, *epoca)) {
    case CRegrasCarga::ECampo::Horas:
        Recusa(campoHoras, QStringLiteral("<Horas-Total>"));
        return false;
    case CRegrasCarga::ECampo::NumAulas:
    case CRegrasCarga::ECampo::Duracao:
        // Lessons longer than a day: too few of them for the hours.
        Recusa(campoAulas, QStringLiteral("<Nº Aulas>"));
        return false;
    case CRegrasCarga::ECampo::Nenhum:
        break;
    }
    return true;
}

CDlgDiscTurmaEx::CDlgDiscTurmaEx(QWidget* parent, TabHora* tab, CFramePrincipal* frame)
    : QDialog(parent), m_pTabHora(tab), m_pFrame(frame) {
    setWindowTitle(QStringLiteral("Atribuir Disciplina"));
    const QString ponto = CP::SeparadorDecimal();

    m_pDisciplinas = new QComboBox;
    m_pDisciplinas->setObjectName(QStringLiteral("1007"));
    m_pDisciplinas->setMinimumWidth(120);
    m_pTurno = new FMEdit;
    m_pTurno->setObjectName(QStringLiteral("1001"));
    m_pTurno->SetValidChars(CP::Digitos() +
                            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    m_pTurno->SetComprimento(5);
    m_pAlunos = CP::Numero(this, 1002, 3);
    m_pHoras = CP::Decimal(this, 1003, 4, ponto);
    m_pAulas = CP::Numero(this, 1004, 3);
    m_pOpcao = CP::Caixa(this, 1072, QString());
    m_pSalas = new QComboBox;
    m_pSalas->setObjectName(QStringLiteral("1008"));
    m_pSalas->setEditable(true);
    m_pSalas->setInsertPolicy(QComboBox::NoInsert);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Disciplina:"), m_pDisciplinas);
    campos->addRow(QStringLiteral("Turno:"), m_pTurno);
    campos->addRow(QStringLiteral("Nº Alunos:"), m_pAlunos);
    campos->addRow(QStringLiteral("Total Horas:"), m_pHoras);
    campos->addRow(QStringLiteral("Nº Aulas:"), m_pAulas);
    campos->addRow(QStringLiteral("Disciplina Opção:"), m_pOpcao);
    campos->addRow(QStringLiteral("Sala Preferencial:"), m_pSalas);

    auto* tipos = new QGroupBox(QStringLiteral("Tipo Aula"));
    auto* grelhaTipos = new QGridLayout(tipos);
    // The buttons fill two columns of four from top to bottom: index 5 goes to row 1, column 1.
    for (int i = 0; i < 8; ++i) {
        m_Tipos[i] = new QRadioButton(QString::fromUtf8(kTipos[i]));
        m_Tipos[i]->setObjectName(QString::number(1017 + i));
        grelhaTipos->addWidget(m_Tipos[i], i % 4, i / 4);
    }

    QDialogButtonBox* botoes = CamposParametros::OkCancelar(this);
    m_pOk = BotaoOk(botoes);
    m_pOk->setEnabled(false);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addWidget(tipos);
    tudo->addWidget(botoes);

    QStringList siglas;
    if (m_pTabHora) {
        const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
        // Only subjects active in the current term are offered.
        for (const auto& d : m_pTabHora->GetDisciplinas())
            if (d->IsActiveInEpoca(epoca))
                siglas << d->GetSigla();
    }
    m_pDisciplinas->addItems(Ordenada(siglas));
    m_pDisciplinas->setCurrentIndex(-1);
    MudaDisciplina();
    PreencheSalas(m_pSalas, m_pTabHora);

    // Connected after the lists are filled, so that the index changes made while filling do not
    // run the slot.
    connect(m_pDisciplinas, &QComboBox::currentIndexChanged, this, &CDlgDiscTurmaEx::MudaDisciplina);
    for (FMEdit* e : {m_pTurno, m_pAlunos, m_pHoras, m_pAulas})
        connect(e, &QLineEdit::textChanged, this, &CDlgDiscTurmaEx::ActualizaOk);
}

// When the text finds no subject, the buttons and the status bar keep what they showed.
void CDlgDiscTurmaEx::MudaDisciplina() {
    Disciplina* d = m_pTabHora ? m_pTabHora->GetDisciplina(m_pDisciplinas->currentText()) : nullptr;
    if (!d)
        return;
    m_pDisciplina = d;
    if (m_pFrame)
        m_pFrame->SetPaneText(0, d->GetNome());
    // The first admitted type becomes the choice: for a subject that admits types 2 and 4, buttons
    // 1 and 3 are enabled and button 1 is checked.
    bool primeiro = true;
    for (int i = 0; i < 8; ++i) {
        QRadioButton* b = m_Tipos[i];
        // Exclusive buttons cannot all be unchecked: the group's exclusivity is lifted meanwhile.
        b->setAutoExclusive(false);
        // A type chosen for the previous subject must not stay checked on a button that is about
        // to be disabled, since accept reads the checked state alone.
        b->setChecked(false);
        const bool admite = d->TemTipoAula(i + 1);
        b->setEnabled(admite);
        if (admite && primeiro) {
            b->setChecked(true);
            primeiro = false;
        }
        b->setAutoExclusive(true);
    }
}

void CDlgDiscTurmaEx::ActualizaOk() {
    m_pOk->setEnabled(m_pDisciplinas->currentIndex() >= 0 && !m_pAlunos->text().isEmpty() &&
                      !m_pHoras->text().isEmpty() && !m_pAulas->text().isEmpty());
}

// Each value is tested on its own first, and the hours and lessons together afterwards, so the
// joint check works on positive numbers. A member may already hold a refused value when the method
// returns early.
void CDlgDiscTurmaEx::accept() {
    m_bOpcao = m_pOpcao->isChecked();
    m_sNomeTurno = m_pTurno->text().toUpper().trimmed();
    m_nAlunos = FMEdit::ToInt(m_pAlunos->text());
    // Zero students is accepted; only a negative number is refused.
    if (m_nAlunos < 0)
        return Recusa(m_pAlunos, QStringLiteral("<Nº Alunos>"));
    m_dHoras = CP::LeDecimal(m_pHoras->text());
    if (m_dHoras <= 0.0)
        return Recusa(m_pHoras, QStringLiteral("<Horas-Total>"));
    m_nNumAulas = FMEdit::ToInt(m_pAulas->text());
    if (m_nNumAulas < 1)
        return Recusa(m_pAulas, QStringLiteral("<Nº Aulas>"));
    // AceitaValores has already shown the box and selected the field when it gives false.
    if (!AceitaValores(m_pTabHora, m_dHoras, m_nNumAulas, m_pHoras, m_pAulas))
        return;
    // The room box can be typed in, so its text is looked up and not its index.
    m_pSala = m_pTabHora ? m_pTabHora->GetSalaHorario(m_pSalas->currentText()) : nullptr;
    m_sDisciplina = m_pDisciplinas->currentText();
    // Reset first, so that with no button checked the type is the default one and not that of an
    // earlier attempt. With button 4 checked it becomes LessonType(5).
    m_TipoAula = LessonType();
    for (int i = 0; i < 8; ++i) {
        if (m_Tipos[i]->isChecked()) {
            m_TipoAula = LessonType(i + 1);
            break;
        }
    }
    QDialog::accept();
}
