/*
 * Adds the start of night hours and the night credits to the option page for teachers. The option
 * table goes to the base class, which fills, compares and writes those switches, and calls LeExtra
 * and EscreveExtra for the two further fields. The list of slots is read from the database at each
 * filling, and the entry shown is remembered so that an untouched one is not written.
 */
#include "termsetup/ServicDocPage.h"

#include "controls/FMEdit.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "formscore/VerificaCampos.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLocale>

// Each entry gives the control's number, its text, and the getter and setter of its value; the
// entries with a second number and text become radio pairs. After the table come the legend's box,
// 1014, and the controls that follow it: the pair 1021 and 1022, and the box 1015.
CServicDocPage::CServicDocPage(TabHora* tabHora, QWidget* parent)
    : CPaginaOpcoes(tabHora, QStringLiteral("Docentes"),
                    {{1072, "&Contabilização das horas não lectivas", &TEpoca::GetContabilizacao_Horas_Extra,
                      &TEpoca::SetContabilizacao_Horas_Extra},
                     {1014, "Legenda das horas não letivas", &TEpoca::GetLegenda_Docentes,
                      &TEpoca::SetLegenda_Docentes},
                     {1021, "Flutuante", &TEpoca::GetLeg_Docentes_Fixa, &TEpoca::SetLeg_Docentes_Fixa, 1022,
                      "Fixa no fim da página"},
                     {1015, "Igual para todos os docentes", &TEpoca::GetLeg_Docentes_Igual_Todos,
                      &TEpoca::SetLeg_Docentes_Igual_Todos},
                     {1010, "Horas Extraordinárias", &TEpoca::GetHoras_Extraordinarias,
                      &TEpoca::SetHoras_Extraordinarias},
                     {1011, "Grau Académico", &TEpoca::GetGrau_Academico, &TEpoca::SetGrau_Academico},
                     {1020, "Horas Contratadas", &TEpoca::GetHoras_Efectivas, &TEpoca::SetHoras_Efectivas,
                      1019, "Horas Efetivas"},
                     {1096, "Tempos não letivos", &TEpoca::GetTempos_Nao_Lectivos_Docentes,
                      &TEpoca::SetTempos_Nao_Lectivos_Docentes}},
                    1014, {1021, 1022, 1015}, parent) {
    m_pInicioNoite = new QComboBox(this);
    m_pInicioNoite->setObjectName(QStringLiteral("1007"));
    m_pCreditos = new FMEdit(this);
    m_pCreditos->setObjectName(QStringLiteral("1001"));
    // The decimal sign is that of the user's locale, the same one the value is shown with.
    m_pCreditos->SetValidChars(QStringLiteral("0123456789") + QLocale().decimalPoint());
    m_pCreditos->SetComprimento(5);
    m_pRotuloNoite = new QLabel(QStringLiteral("Inicio Horário &Noturno:"), this);
    m_pRotuloNoite->setObjectName(QStringLiteral("1012"));
    // The buddy lets the letter marked in the label move the focus to the field.
    m_pRotuloNoite->setBuddy(m_pInicioNoite);
    m_pRotuloCreditos = new QLabel(QStringLiteral("C&réditos Noturnos:"), this);
    m_pRotuloCreditos->setObjectName(QStringLiteral("1013"));
    m_pRotuloCreditos->setBuddy(m_pCreditos);
    auto* form = new QFormLayout;
    form->addRow(m_pRotuloNoite, m_pInicioNoite);
    form->addRow(m_pRotuloCreditos, m_pCreditos);
    if (auto* corpo = qobject_cast<QBoxLayout*>(GetCorpo())) {
        corpo->addLayout(form);
        corpo->addStretch();
    }
    // These signals also fire while LeExtra fills the fields; the base's filling flag keeps them
    // from marking the page.
    connect(m_pInicioNoite, &QComboBox::currentIndexChanged, this, [this] { SetModificado(true); });
    connect(m_pCreditos, &QLineEdit::textChanged, this, [this] { SetModificado(true); });
    // Called here and not in the base constructor, because the fields that LeExtra fills exist
    // only now, and a virtual call from the base would not reach this class's LeExtra.
    OnInitDialog();
}

void CServicDocPage::LeExtra() {
    const TEpoca* epoca = GetEpoca();
    // Without a term, or with a consolidated one, these fields and the box 1072 show their values
    // but cannot be edited.
    const bool aberta = epoca && !epoca->IsConsolidada();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRotuloNoite, m_pInicioNoite, m_pRotuloCreditos,
                                                      m_pCreditos, GetBotao(1072)})
        w->setEnabled(aberta);
    m_pCreditos->MostraDecimal(epoca ? epoca->GetCreditos_Noite() : 0.0, 2);
    m_pInicioNoite->clear();
    // The list is rebuilt at each filling; the empty entry at index 0 stands for no slot.
    m_pInicioNoite->addItem(QString());
    if (!epoca || !GetTabHora())
        return;
    int escolhida = 0;
    try {
        CADORecordset rs(GetTabHora()->GetDatabase());
        // The slot names are looked up under the number the term gives for its table of names,
        // which need not be the term's own number.
        rs.Open(QStringLiteral("SELECT Hora, Nomehora FROM Horas WHERE NumEpoca=? ORDER BY Hora"),
                {epoca->GetIndiceTabNomeHoras()});
        for (; !rs.IsEof(); rs.MoveNext()) {
            int hora = 0;
            QString nome;
            rs.GetFieldValueInt(QStringLiteral("Hora"), hora);
            rs.GetFieldValueString(QStringLiteral("Nomehora"), nome);
            m_pInicioNoite->addItem(nome);
            // The entry just added is the last one: if the second row read matches, the list holds
            // three entries with the empty one, and the index is 2.
            if (hora == epoca->GetInicio_Noite())
                escolhida = m_pInicioNoite->count() - 1;
        }
    } catch (const CADOException& e) {
        // After a failed read the page still opens with the entries read so far. The entry then
        // shown is remembered below, so leaving it alone does not overwrite the term's value.
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
    m_pInicioNoite->setCurrentIndex(escolhida);
    m_nInicioNoiteMostrado = escolhida;
}

// Runs inside the save started by OnApply and sets values on the term passed in, not on the one
// GetEpoca returns. An index of -1, nothing chosen, counts as 0.
void CServicDocPage::EscreveExtra(TEpoca& epoca) {
    // The slot is stored by its place in the list: the empty entry is 0. A slot left as shown
    // keeps the term's value (one that names no slot shows the empty entry).
    if (m_pInicioNoite->currentIndex() != m_nInicioNoiteMostrado)
        epoca.SetInicio_Noite(std::max(0, m_pInicioNoite->currentIndex()));
    // Written only when the user changed them: the box shows them in the user's locale.
    if (m_pCreditos->IsAlterado())
        epoca.SetCreditos_Noite(VerificaCampos::LeDecimal(m_pCreditos->text()));
}
