/*
 * Edits one spacing rule at a time from those the assignment document holds. ShowFields copies the
 * document's current rule into the widgets and into m_Lista, a working list of shared subjects
 * with their classes; the tree is a picture of that list, rebuilt by PreencheArvore after
 * additions and trimmed in step with it on deletion. Nothing reaches the document until Grava
 * gathers the list and the fields and calls its insert or update. The sign of the days value
 * carries the mode: negative means the lessons must be kept close, zero or more means they are
 * spread apart.
 */
#include "forms/EspacoDiscExView.h"

#include "assign/AtribDoc.h"
#include "controls/FMEdit.h"
#include "controls/SpinAnexo.h"
#include "controls/TreeGroup.h"
#include "forms/DialogosFormsAtrib.h"
#include "model/DiscTurmas.h"
#include "model/Epoca.h"
#include "model/EspacoDiscEx.h"
#include "model/TurmaHorario.h"
#include "reports/CEspacoDiscExListaView.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The accepted characters leave out the minus sign, so a negative number of days, which marks a
// keep-close rule, comes from the mode chosen and not from typing.
FMEdit* CampoNumero(QWidget* parent, const char* id) {
    auto* campo = new FMEdit(parent);
    campo->setObjectName(QLatin1String(id));
    campo->SetValidChars(QStringLiteral("0123456789"));
    campo->SetComprimento(2);
    campo->setMaximumWidth(50);
    return campo;
}

} // namespace

// The table's callbacks hold the raw doc pointer, so the document has to outlive their use. With
// no document the table reports 0 records and index -1, and selecting or deleting does nothing.
CEspacoDiscExView::CEspacoDiscExView(CFramePrincipal* mainFrame, CAtribDoc* doc, QWidget* parent)
    : COrvoAtribFormView(mainFrame, doc, parent),
      m_Tabela([doc] { return doc ? static_cast<int>(doc->GetEspacos().size()) : 0; },
               [doc] { return doc ? doc->GetIndiceEspaco() : -1; },
               [doc](int i) {
                   if (doc)
                       doc->SetIndiceEspaco(i);
               },
               [doc] {
                   if (doc)
                       doc->DeleteEspacamento();
               }) {
    SetTabela(&m_Tabela);
    SetFormatoContador(QStringLiteral("%d de %d [ Espaçamentos entre Disciplinas ]"));
    m_pDisciplina = new QPushButton(QStringLiteral("&Disciplina:"), this);
    m_pDisciplina->setObjectName(QStringLiteral("32804"));
    m_pArvore = new CTreeGroup(this);
    m_pArvore->setObjectName(QStringLiteral("1049"));
    ApagaComDelete(m_pArvore, [this] { ApagaSeleccionado(); });
    m_pArvore->setHeaderHidden(true);
    m_pSoTurma = new QCheckBox(QStringLiteral("Só na mesma &turma"), this);
    m_pSoTurma->setObjectName(QStringLiteral("1072"));
    m_pAlmoco = new QCheckBox(QStringLiteral("&Intervalo do Almoço"), this);
    m_pAlmoco->setObjectName(QStringLiteral("1073"));
    // Hidden explicitly, so it stays hidden when the form is shown. It still holds state:
    // ShowFields ticks it for a stored lunch rule and Grava reads it back.
    m_pAlmoco->hide();

    auto* grupoModo = new QGroupBox(QStringLiteral("As aulas devem :"), this);
    auto* caixaModo = new QVBoxLayout(grupoModo);
    m_pEspacar = new QRadioButton(QStringLiteral("Espaçarem-se"), grupoModo);
    m_pEspacar->setObjectName(QStringLiteral("1081"));
    m_pAproximar = new QRadioButton(QStringLiteral("Approximarem-se"), grupoModo);
    m_pAproximar->setObjectName(QStringLiteral("1082"));
    caixaModo->addWidget(m_pEspacar);
    caixaModo->addWidget(m_pAproximar);

    auto* grupoValores = new QGroupBox(QStringLiteral("Devem ser espaçadas de:"), this);
    auto* grelha = new QGridLayout(grupoValores);
    m_pRotuloDias = new QLabel(QStringLiteral("Dias:"), grupoValores);
    m_pRotuloHoras = new QLabel(QStringLiteral("Tempos Letivos:"), grupoValores);
    m_pRotuloMaximo = new QLabel(QStringLiteral("Máximo Tempos Letivos:"), grupoValores);
    m_pDias = CampoNumero(grupoValores, "1002");
    m_pHoras = CampoNumero(grupoValores, "1003");
    m_pMaximo = CampoNumero(grupoValores, "1004");
    // The 0 to 0 ranges are placeholders; OnInitialUpdate sets the real ones once the current term
    // can be asked for its days and hours.
    m_pSpinDias = new CSpinAnexo(m_pDias, 0, 0, grupoValores);
    m_pSpinHoras = new CSpinAnexo(m_pHoras, 0, 0, grupoValores);
    m_pSpinMaximo = new CSpinAnexo(m_pMaximo, 0, 0, grupoValores);
    m_pSpinDias->setObjectName(QStringLiteral("1047"));
    m_pSpinHoras->setObjectName(QStringLiteral("1048"));
    m_pSpinMaximo->setObjectName(QStringLiteral("1050"));
    grelha->addWidget(m_pRotuloDias, 0, 0);
    grelha->addWidget(m_pDias, 0, 1);
    grelha->addWidget(m_pSpinDias, 0, 2);
    grelha->addWidget(m_pRotuloHoras, 1, 0);
    grelha->addWidget(m_pHoras, 1, 1);
    grelha->addWidget(m_pSpinHoras, 1, 2);
    grelha->addWidget(m_pRotuloMaximo, 2, 0);
    grelha->addWidget(m_pMaximo, 2, 1);
    grelha->addWidget(m_pSpinMaximo, 2, 2);
    grelha->setColumnStretch(3, 1);

    auto* direita = new QWidget(this);
    auto* caixaDireita = new QVBoxLayout(direita);
    caixaDireita->setContentsMargins(0, 0, 0, 0);
    caixaDireita->addWidget(m_pSoTurma);
    caixaDireita->addWidget(m_pAlmoco);
    caixaDireita->addWidget(grupoModo);
    caixaDireita->addWidget(grupoValores);
    caixaDireita->addStretch(1);
    auto* esquerda = new QWidget(this);
    auto* caixaEsquerda = new QVBoxLayout(esquerda);
    caixaEsquerda->setContentsMargins(0, 0, 0, 0);
    caixaEsquerda->addWidget(m_pDisciplina, 0, Qt::AlignLeft);
    caixaEsquerda->addWidget(m_pArvore, 1);
    auto* corpo = new QWidget(this);
    auto* caixa = new QHBoxLayout(corpo);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(esquerda, 1);
    caixa->addWidget(direita);
    AdicionaLinha(QString(), corpo);

    // These are clicked signals, which setChecked does not emit. Code that ticks a box itself must
    // therefore call OnAlmoco, OnSoTurma or MostraAproximar when it also wants their effects, as
    // ShowFields does.
    connect(m_pDisciplina, &QPushButton::clicked, this, &CEspacoDiscExView::OnDisciplina);
    connect(m_pSoTurma, &QCheckBox::clicked, this, &CEspacoDiscExView::OnSoTurma);
    connect(m_pAlmoco, &QCheckBox::clicked, this, &CEspacoDiscExView::OnAlmoco);
    connect(m_pEspacar, &QRadioButton::clicked, this, [this] { MostraAproximar(false); });
    connect(m_pAproximar, &QRadioButton::clicked, this, [this] { MostraAproximar(true); });
    MostraAproximar(false);
    resize(560, 320);
}

// The spin limits are the largest distances possible within the term: 5 days and 8 marked hours
// give 0 to 4 days and 0 to 7 hours. Without a timetable or a term both counts fall back to 1,
// which leaves only 0. The ranges are set before OnPrimeiro, so they are in place when the first
// rule is shown.
void CEspacoDiscExView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    const TabHora* tab = GetTabHora();
    const TEpoca* epoca = tab ? tab->GetCurrentEpoca() : nullptr;
    const int dias = epoca ? epoca->GetNumero_Dias() : 1;
    const int horas = epoca ? epoca->GetNumHorasMarcadas() : 1;
    m_pSpinDias->SetRange(0, std::max(0, dias - 1));
    m_pSpinHoras->SetRange(0, std::max(0, horas - 1));
    m_pSpinMaximo->SetRange(0, std::max(0, horas - 1));
    m_pEspacar->setChecked(true);
    OnPrimeiro();
}

// Only visibility changes here. Values in the hidden fields remain, and Grava picks the ones to
// read from the radio buttons, not from what is visible.
void CEspacoDiscExView::MostraAproximar(bool aproximar) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRotuloMaximo, m_pMaximo, m_pSpinMaximo})
        w->setVisible(aproximar);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRotuloDias, m_pDias, m_pSpinDias, m_pRotuloHoras,
                                                      m_pHoras, m_pSpinHoras})
        w->setVisible(!aproximar);
}

void CEspacoDiscExView::ClearFields() {
    m_pArvore->clear();
    m_Lista.Limpa();
    m_pDias->clear();
    m_pHoras->clear();
    m_pMaximo->clear();
    m_pAlmoco->setChecked(false);
    m_pSoTurma->setChecked(false);
    m_pAproximar->setChecked(false);
    // The two radio buttons share a parent and exclude each other. Qt does not let the checked one
    // of such a pair be unchecked directly, so it is this line that really moves the choice back.
    m_pEspacar->setChecked(true);
}

// Returns false when there is no document, no current rule or no spacing stored under the rule's
// number. Members are added to m_Lista without emptying it, so ClearFields must have run first or
// those of the former rule could remain.
bool CEspacoDiscExView::ShowFields() {
    CAtribDoc* doc = GetAtribDoc();
    const EspacoDiscEx* regra = doc ? doc->GetEspacoActual() : nullptr;
    int dias = 0;
    int horas = 0;
    if (!regra || !doc->GetEspacamento(regra->GetNumero(), dias, horas))
        return false;
    m_pDias->MostraValor(dias);
    m_pHoras->MostraValor(horas);
    // The same stored number serves both modes, so it goes into both fields and the sign of dias
    // decides which is seen. With dias 2 and horas 1 the form shows 2 days and 1 hour; with dias
    // -1 and horas 3 it shows a maximum of 3.
    m_pMaximo->MostraValor(horas);
    m_pAproximar->setChecked(dias < 0);
    m_pEspacar->setChecked(dias >= 0);
    MostraAproximar(dias < 0);
    if (regra->IsAlmoco()) {
        m_pAlmoco->setChecked(true);
        OnAlmoco();
    }
    // This comes after the lunch flag and OnSoTurma unticks that box, so a rule stored with both
    // flags is shown with only this one ticked.
    if (regra->IsSoTurma()) {
        m_pSoTurma->setChecked(true);
        OnSoTurma();
    }
    for (const DiscAtrib* disc : regra->GetMembros())
        m_Lista.Adiciona(disc);
    PreencheArvore();
    // Depends on the number of entries in m_Lista, so it has to follow the loop that fills it.
    ActualizaSoTurma();
    return true;
}

// With a single entry the box is ticked and locked. When a second entry joins, the box is unlocked
// but keeps its tick until the user clears it. The tick set here does not run OnSoTurma, so the
// lunch box is left alone.
void CEspacoDiscExView::ActualizaSoTurma() {
    if (m_Lista.IsUmaSoEntrada()) {
        m_pSoTurma->setChecked(true);
        m_pSoTurma->setEnabled(false);
    } else if (!IsReadOnly()) {
        m_pSoTurma->setEnabled(true);
    }
}

void CEspacoDiscExView::PreencheArvore() {
    // The selection is kept across the refill: the item of the same text (a class under the same
    // shared subject).
    const QTreeWidgetItem* antes = m_pArvore->currentItem();
    // The texts are copied out because clear() deletes the items, after which antes must not be
    // used.
    const QString texto = antes ? antes->text(0) : QString();
    const QString pai = antes && antes->parent() ? antes->parent()->text(0) : QString();
    m_pArvore->clear();
    const QIcon imagemDisc = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon imagemTurma = style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItem* seleccionar = nullptr;
    for (const DiscTurmas* entrada : m_Lista.GetEntradas()) {
        auto* raiz = new QTreeWidgetItem(m_pArvore, {entrada->GetNome()});
        raiz->setIcon(0, imagemDisc);
        for (const TurmaHorario* turma : entrada->GetTurmas()) {
            auto* filho = new QTreeWidgetItem(raiz, {turma->GetNome()});
            filho->setIcon(0, imagemTurma);
            // A class name can occur under several subjects, so the parent's text must match too:
            // with 10A selected under Física, the 10A under Química is not picked.
            if (!pai.isEmpty() && pai == entrada->GetNome() && texto == turma->GetNome())
                seleccionar = filho;
        }
        raiz->sortChildren(0, Qt::AscendingOrder);
        if (pai.isEmpty() && !texto.isEmpty() && texto == entrada->GetNome())
            seleccionar = raiz;
    }
    m_pArvore->sortItems(0, Qt::AscendingOrder);
    m_pArvore->expandAll();
    if (seleccionar)
        m_pArvore->setCurrentItem(seleccionar);
    if (m_pArvore->isEnabled())
        m_pArvore->setFocus(Qt::OtherFocusReason);
}

// The tree is drawn from m_Lista, so the list is extended first. The document's rule is unchanged
// until the record is saved.
void CEspacoDiscExView::AdicionaDiscAtribs(const std::vector<DiscAtrib*>& discs) {
    for (const DiscAtrib* disc : discs)
        m_Lista.Adiciona(disc);
    ActualizaSoTurma();
    PreencheArvore();
}

void CEspacoDiscExView::OnDisciplina() {
    if (IsReadOnly() || !GetAtribDoc())
        return;
    // When the picker gives no choice, the list and the tree stay as they were.
    if (const auto discs = CDialogosFormsAtrib::Get().EscolheDiscAtribs(GetAtribDoc(), this))
        AdicionaDiscAtribs(*discs);
}

// Rows are tied to m_Lista by their texts alone, so these are copied before the item is deleted
// and then used to remove the matching entry. Tree and list must change together, because Grava
// reads only the list.
void CEspacoDiscExView::ApagaSeleccionado() {
    QTreeWidgetItem* item = m_pArvore->currentItem();
    if (!item)
        return;
    if (QTreeWidgetItem* pai = item->parent()) {
        const QString turma = item->text(0);
        const QString descricao = pai->text(0);
        delete item;
        m_Lista.RemoveTurma(descricao, turma);
        ActualizaSoTurma();
        // A destroyed tree item takes itself out of its parent, so the count no longer includes
        // it. Removing the only class of a subject gives 0 here, and the subject's row goes as
        // well.
        if (pai->childCount() == 0)
            delete pai;
    } else {
        const QString descricao = item->text(0);
        // Deleting a top-level item also deletes its class rows.
        delete item;
        m_Lista.RemoveEntradas(descricao);
        ActualizaSoTurma();
    }
}

// The same-class and lunch options exclude each other: ticking this one clears and locks the
// other, and OnAlmoco does the same in the opposite direction.
void CEspacoDiscExView::OnSoTurma() {
    if (m_pSoTurma->isChecked()) {
        m_pAlmoco->setChecked(false);
        m_pAlmoco->setEnabled(false);
    } else {
        m_pAlmoco->setEnabled(true);
    }
}

// A lunch rule works with 0 days and in spread mode, so both are forced and locked while the hours
// stay open. Unticking unlocks the controls but does not bring back the former days or mode.
void CEspacoDiscExView::OnAlmoco() {
    const bool almoco = m_pAlmoco->isChecked();
    if (almoco) {
        m_pDias->setText(QStringLiteral("0"));
        m_pAproximar->setChecked(false);
        m_pEspacar->setChecked(true);
        MostraAproximar(false);
        m_pSoTurma->setChecked(false);
    }
    m_pDias->setEnabled(!almoco);
    m_pAproximar->setEnabled(!almoco);
    m_pSoTurma->setEnabled(!almoco);
}

// Shared by insert and update. Without a document there is nothing to write and the result is
// true, so the caller does not take it for a refusal.
bool CEspacoDiscExView::Grava(bool novo) {
    CAtribDoc* doc = GetAtribDoc();
    if (!doc)
        return true;
    std::vector<DiscAtrib*> membros;
    // The working list holds entries with their classes; the document turns them into the
    // assignments that the rule stores.
    doc->CollectDiscAtribs(m_Lista.GetEntradas(), membros);
    const bool aproximar = !m_pEspacar->isChecked();
    // The inverse of ShowFields. Keep-close with a maximum of 3 is written as dias -1 and horas 3;
    // spread by 2 days and 1 hour is written as 2 and 1.
    const int dias = aproximar ? -1 : FMEdit::ToInt(m_pDias->text());
    const int horas = FMEdit::ToInt(aproximar ? m_pMaximo->text() : m_pHoras->text());
    const bool almoco = m_pAlmoco->isChecked();
    const bool soTurma = m_pSoTurma->isChecked();
    // Set only when both hold: the rule is limited to the class and its list is a single entry.
    const bool mesmaDisciplina = soTurma && m_Lista.IsUmaSoEntrada();
    if (novo)
        return doc->InsertEspacamento(membros, dias, horas, almoco, soTurma, mesmaDisciplina);
    // An update with no current rule writes nothing and counts as done.
    return !doc->GetEspacoActual() ||
           doc->UpdateEspacamento(membros, dias, horas, almoco, soTurma, mesmaDisciplina);
}

void CEspacoDiscExView::SetReadOnly(bool readOnly) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pDisciplina, m_pArvore, m_pEspacar, m_pAproximar, m_pSpinDias,
                                         m_pSpinHoras, m_pSpinMaximo, m_pSoTurma, m_pAlmoco, m_pDias})
        w->setEnabled(!readOnly);
    for (FMEdit* campo : {m_pDias, m_pHoras, m_pMaximo})
        campo->setReadOnly(readOnly);
    // Must follow the loop, which has just enabled the same-class box when editing starts: a rule
    // with a single entry needs it locked again.
    ActualizaSoTurma();
    if (!readOnly)
        m_pArvore->setFocus(Qt::OtherFocusReason);
}

// Built from the rules in the document, so changes not yet saved in the form do not appear in the
// list.
void CEspacoDiscExView::OnListar() {
    if (GetAtribDoc())
        AbreListaAtrib(
            QStringLiteral("Lista - Espaçamentos entre Disciplinas"),
            CEspacoDiscExListaView::Constroi(GetTabHora(), GetAtribDoc()->GetEspacos(), GetAtribDoc()));
}
