/*
 * Edits the open term's titles, slots per hour and lunch break in one form and stores them with a
 * single call. OnInitDialog fills the widgets from the term, and ActualizaTempos rebuilds the
 * lunch lists from slots passed in. The end list is derived from the start list by PreencheFim, so
 * the start has to be set first. Lunch slots travel as 1-based numbers in the item data, not as
 * list positions. OnApply checks everything before it writes, and m_bObrigatorioMostrado tells it
 * whether an unticked box means "unchanged" or "removed".
 */
#include "termsetup/ConfigPage.h"

#include "controls/FMEdit.h"
#include "controls/SpinAnexo.h"
#include "formscore/VerificaCampos.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {
// The buddy gives the label's "&" shortcut a target: the key moves the focus to that widget.
QLabel* Rotulo(const QString& texto, int id, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QString::number(id));
    l->setBuddy(buddy);
    return l;
}
} // namespace

CConfigPage::CConfigPage(TabHora* tabHora, QWidget* parent)
    : CPaginaDesig(tabHora, QStringLiteral("Época"), parent) {
    m_pTitulo = new FMEdit(this);
    m_pTitulo->setObjectName(QStringLiteral("1001"));
    m_pSubTitulo = new FMEdit(this);
    m_pSubTitulo->setObjectName(QStringLiteral("1002"));
    m_pTemposHora = new FMEdit(this);
    m_pTemposHora->setObjectName(QStringLiteral("1003"));
    m_pTemposHora->SetValidChars(QStringLiteral("0123456789") + QLocale().decimalPoint());
    m_pTemposHora->SetComprimento(5);
    m_pRotuloTempos = Rotulo(QStringLiteral("Tempos por &Hora:"), 1012, m_pTemposHora, this);
    auto* cima = new QFormLayout;
    cima->addRow(Rotulo(QStringLiteral("&Titulo:"), 1056, m_pTitulo, this), m_pTitulo);
    cima->addRow(Rotulo(QStringLiteral("&Subtitulo:"), 1057, m_pSubTitulo, this), m_pSubTitulo);
    cima->addRow(m_pRotuloTempos, m_pTemposHora);

    auto* grupo = new QGroupBox(QStringLiteral("Definição da Interrupção para Almoço"), this);
    m_pObrigatorio = new QCheckBox(QStringLiteral("&Obrigatório"), grupo);
    m_pObrigatorio->setObjectName(QStringLiteral("1072"));
    m_pDuracao = new FMEdit(grupo);
    m_pDuracao->setObjectName(QStringLiteral("1004"));
    m_pDuracao->SetValidChars(QStringLiteral("0123456789"));
    m_pSpin = new CSpinAnexo(m_pDuracao, 1, 1, grupo);
    m_pSpin->setObjectName(QStringLiteral("1047"));
    m_pRotuloDuracao = Rotulo(QStringLiteral("&Duração:"), 1013, m_pDuracao, grupo);
    m_pUnidade = new QLabel(QStringLiteral("Tempos Lectivos"), grupo);
    m_pUnidade->setObjectName(QStringLiteral("1016"));
    m_pInicio = new QComboBox(grupo);
    m_pInicio->setObjectName(QStringLiteral("1078"));
    m_pRotuloInicio = Rotulo(QStringLiteral("&Inicio do período de almoço:"), 1014, m_pInicio, grupo);
    m_pFim = new QComboBox(grupo);
    m_pFim->setObjectName(QStringLiteral("1080"));
    m_pRotuloFim = Rotulo(QStringLiteral("&Fim do período de almoço:"), 1015, m_pFim, grupo);
    auto* g = new QGridLayout(grupo);
    g->addWidget(m_pObrigatorio, 0, 0, 1, 4);
    g->addWidget(m_pRotuloDuracao, 1, 0);
    g->addWidget(m_pDuracao, 1, 1);
    g->addWidget(m_pSpin, 1, 2);
    g->addWidget(m_pUnidade, 1, 3);
    g->addWidget(m_pRotuloInicio, 2, 0);
    g->addWidget(m_pInicio, 2, 1, 1, 3);
    g->addWidget(m_pRotuloFim, 3, 0);
    g->addWidget(m_pFim, 3, 1, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cima);
    layout->addWidget(grupo);
    layout->addStretch();

    // textChanged is sent for text set by code as well, so filling the boxes also calls
    // SetModificado(true). The methods that fill them therefore set the flag again at their end.
    for (FMEdit* e : {m_pTitulo, m_pSubTitulo, m_pTemposHora, m_pDuracao})
        connect(e, &QLineEdit::textChanged, this, [this] { SetModificado(true); });
    connect(m_pFim, &QComboBox::currentIndexChanged, this, [this] { SetModificado(true); });
    // activated is sent for the user's choice and not for setCurrentIndex, so code that changes
    // the start must call PreencheFim itself. It is also sent when the same start is picked again,
    // which puts the end back to the first slot offered.
    connect(m_pInicio, &QComboBox::activated, this, &CConfigPage::OnSelInicioAlmoco);
    connect(m_pObrigatorio, &QCheckBox::clicked, this, &CConfigPage::OnObrigatorio);
    // Stays last: it writes to every widget made above.
    OnInitDialog();
}

void CConfigPage::OnInitDialog() {
    CPaginaDesig::OnInitDialog();
    const TEpoca* epoca = GetEpoca();
    SetAPreencher(true);
    // The upper bound is the term's number of slots, held at 1 or more so that a missing or empty
    // term still gives a valid range.
    m_pSpin->SetRange(1, std::max(1, epoca ? epoca->GetNumero_Horas() : 1));
    // Time slots per hour change the grid: only while no lesson is placed.
    bool temposLivres = false;
    if (epoca && !epoca->IsConsolidada()) {
        const TabHora* tab = GetTabHora();
        temposLivres = true;
        // The classes the assignment document holds out of the solution count too.
        if (tab)
            for (const TemHorario* horario : tab->GetHorariosEpoca())
                if (const auto* turma = dynamic_cast<const TurmaHorario*>(horario))
                    temposLivres = temposLivres && !turma->HasAulas();
        // Days count from 1. The loop stops at the first day with lessons and is skipped when a
        // class above already has some.
        for (int d = 1; temposLivres && d <= epoca->GetNumero_Dias(); ++d)
            temposLivres = tab->HasAulasDia(d) == 0;
    }
    m_pRotuloTempos->setEnabled(temposLivres);
    m_pTemposHora->setEnabled(temposLivres);
    m_pObrigatorio->setEnabled(epoca && !epoca->IsConsolidada());
    m_pTemposHora->MostraDecimal(epoca ? epoca->GetTempos_Hora() : 0.0, 2);
    m_pTitulo->MostraValor(epoca ? epoca->GetTitulo() : QString());
    m_pSubTitulo->MostraValor(epoca ? epoca->GetSubTitulo() : QString());
    // A lunch exists when its duration is above zero; a start or an end stored with duration 0
    // leaves the box unticked.
    const bool obrigatorio = epoca && epoca->GetDuracao_Almoco() > 0;
    m_pObrigatorio->setChecked(obrigatorio);
    m_bObrigatorioMostrado = obrigatorio;
    m_pInicio->clear();
    // The item data keeps the slot number because slots that are not teaching slots are skipped.
    // With 1, 2 and 4 marked, slot 4 sits at index 2 but carries 4.
    for (int i = 1; epoca && i <= epoca->GetNumero_Horas(); ++i)
        if (epoca->IsHoraMarcada(i))
            m_pInicio->addItem(epoca->GetNomeHora(i), i);
    ActivaAlmoco(obrigatorio);
    if (obrigatorio) {
        m_pDuracao->MostraValor(epoca->GetDuracao_Almoco());
        m_pInicio->setCurrentIndex(m_pInicio->findData(epoca->GetInicio_Almoco()));
        // The end list must exist before the stored end is looked up in it. findData gives -1 for
        // a slot not offered, which leaves the list without a choice.
        PreencheFim();
        m_pFim->setCurrentIndex(m_pFim->findData(epoca->GetFim_Almoco()));
    } else {
        m_pInicio->setCurrentIndex(-1);
        m_pFim->clear();
        m_pDuracao->MostraValor(QString());
    }
    SetAPreencher(false);
    // Comes after the last widget is filled, since the fill itself triggers the change handlers.
    SetModificado(false);
}

void CConfigPage::ActivaAlmoco(bool activo) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRotuloInicio, m_pInicio, m_pRotuloFim, m_pFim,
                                                      m_pUnidade, m_pSpin, m_pDuracao, m_pRotuloDuracao})
        w->setEnabled(activo);
}

// Copies the starts from the chosen one onwards, itself included, so a window may be a single slot
// and an end cannot precede its start. With starts 1, 2, 4, 5 and 4 chosen, the end list holds 4
// and 5 with 4 selected. Without a start the list stays empty.
void CConfigPage::PreencheFim() {
    m_pFim->clear();
    const int inicio = m_pInicio->currentIndex();
    if (inicio < 0)
        return;
    for (int i = inicio; i < m_pInicio->count(); ++i)
        m_pFim->addItem(m_pInicio->itemText(i), m_pInicio->itemData(i));
    m_pFim->setCurrentIndex(0);
}

void CConfigPage::ActualizaTempos(const QStringList& nomes, const std::vector<bool>& lectivos) {
    // The choices are kept as slot numbers, with 0 for none, because clearing the lists loses them
    // and the indexes may differ afterwards.
    const int inicio = m_pInicio->currentIndex() >= 0 ? m_pInicio->currentData().toInt() : 0;
    const int fim = m_pFim->currentIndex() >= 0 ? m_pFim->currentData().toInt() : 0;
    const bool modificada = IsModified();
    SetAPreencher(true);
    m_pInicio->clear();
    // A slot without an entry in lectivos counts as not teaching and is left out.
    for (int i = 0; i < nomes.size(); ++i)
        if (static_cast<size_t>(i) < lectivos.size() && lectivos[static_cast<size_t>(i)])
            m_pInicio->addItem(nomes[i], i + 1);
    m_pSpin->SetRange(1, std::max(1, static_cast<int>(nomes.size())));
    m_pInicio->setCurrentIndex(inicio > 0 ? m_pInicio->findData(inicio) : -1);
    PreencheFim();
    // Replaces the first slot that PreencheFim has just selected. If the window was 2 to 4 and
    // slot 4 is no longer a teaching slot, start 2 is found again but the search for 4 gives -1
    // and the end is left open.
    m_pFim->setCurrentIndex(fim > 0 ? m_pFim->findData(fim) : -1);
    SetAPreencher(false);
    const bool perdida =
        m_pObrigatorio->isChecked() && (m_pInicio->currentIndex() < 0 || m_pFim->currentIndex() < 0);
    // An earlier change by the user survives the rebuild, and a required lunch that lost a choice
    // marks the page so that OnApply does not return early and skip its check.
    SetModificado(modificada || perdida);
}

void CConfigPage::OnSelInicioAlmoco() {
    PreencheFim();
    SetModificado(true);
}

// Runs on the user's click, not on setChecked. Ticking proposes the first teaching slot as both
// start and end, with a duration of 1; unticking empties the three fields.
void CConfigPage::OnObrigatorio() {
    SetModificado(true);
    const bool obrigatorio = m_pObrigatorio->isChecked();
    ActivaAlmoco(obrigatorio);
    if (obrigatorio) {
        m_pInicio->setCurrentIndex(m_pInicio->count() > 0 ? 0 : -1);
        PreencheFim();
        m_pDuracao->setText(QStringLiteral("1"));
    } else {
        m_pInicio->setCurrentIndex(-1);
        m_pFim->setCurrentIndex(-1);
        m_pDuracao->clear();
    }
}

// Returns true when the values are stored or there is nothing to store, and false when a check or
// the write fails. A refusal comes before the write, so the term is left as it was and the page
// stays modified.
bool CConfigPage::OnApply() {
    TEpoca* epoca = GetEpoca();
    if (!IsModified() || !epoca || !GetTabHora())
        return true;
    // A lunch the user left off keeps what the term holds (a start or an end stored without a
    // lunch is not cleared by a change elsewhere on the page).
    int duracao = 0, inicio = 0, fim = 0;
    if (!m_pObrigatorio->isChecked() && !m_bObrigatorioMostrado) {
        duracao = epoca->GetDuracao_Almoco();
        inicio = epoca->GetInicio_Almoco();
        fim = epoca->GetFim_Almoco();
    } else if (m_pObrigatorio->isChecked()) {
        // Only slots the term has (a slot deleted on "Tempos" is no longer offered).
        if (m_pInicio->currentIndex() < 0 || m_pFim->currentIndex() < 0) {
            ShowMessageBox(QStringLiteral("Escolha o início e o fim do período de almoço entre os tempos "
                                          "lectivos da época."),
                           QString(), MB_ICONWARNING);
            return false;
        }
        inicio = m_pInicio->currentData().toInt();
        fim = m_pFim->currentData().toInt();
        // An empty answer means accepted; otherwise it is the message to show.
        const QString recusa = VerificaCampos::VerificaAlmoco(m_pDuracao->text(), inicio, fim);
        if (!recusa.isEmpty()) {
            ShowMessageBox(recusa, QString(), MB_ICONWARNING);
            return false;
        }
        duracao = m_pDuracao->ValorInt(epoca->GetDuracao_Almoco());
    }
    // Time slots per hour are written only when the user changed them (the box shows them in
    // the user's locale); what the term's load would not take is never written.
    double temposHora = epoca->GetTempos_Hora();
    if (m_pTemposHora->IsAlterado()) {
        if (const QString recusa = VerificaCampos::VerificaTemposHora(
                m_pTemposHora->text(), epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
            !recusa.isEmpty()) {
            ShowMessageBox(recusa, QString(), MB_ICONWARNING);
            return false;
        }
        temposHora = VerificaCampos::LeDecimal(m_pTemposHora->text());
    }
    // The titles as the user typed them, or as the term holds them when left alone.
    const QString titulo = m_pTitulo->IsAlterado() ? m_pTitulo->text() : epoca->GetTitulo();
    const QString subTitulo = m_pSubTitulo->IsAlterado() ? m_pSubTitulo->text() : epoca->GetSubTitulo();
    // All six values go in one call, so each must hold either the new or the stored value by now.
    if (!GetTabHora()->GravaEpocaActual(
            [&](TEpoca& e) { e.SetConfiguracao(temposHora, titulo, subTitulo, duracao, inicio, fim); }))
        return false;
    // The boxes now show what is stored.
    for (FMEdit* e : {m_pTemposHora, m_pDuracao, m_pTitulo, m_pSubTitulo})
        e->MostraValor(e->text());
    // The next OnApply compares with the lunch just stored: unticking it later then counts as a
    // removal.
    m_bObrigatorioMostrado = m_pObrigatorio->isChecked();
    // Follows the refill of the boxes, whose textChanged would mark the page again.
    SetModificado(false);
    return true;
}
