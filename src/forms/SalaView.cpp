/*
 * Shows and edits rooms by moving values between five controls and an OrvoCursorSala. The
 * constructor only builds the controls; OnInitialUpdate then creates the cursor, fills the lists
 * and shows the first record. From there the record controller calls ShowFields, FieldsValid,
 * InsertFields and UpdateFields. Room type and term are shown by their siglas; at a save the type
 * goes out as its sigla, while the term is first resolved to a TEpoca.
 */
#include "forms/SalaView.h"

#include "controls/FMEdit.h"
#include "model/Epoca.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "pickers/DlgSelSala.h"
#include "reports/ListaSalaView.h"
#include "store/OrvoCursorSala.h"
#include "store/TabHora.h"

#include <QComboBox>

CSalaView::CSalaView(CFramePrincipal* mainFrame, QWidget* parent) : COrvoFormView(mainFrame, parent) {
    m_pSigla = AdicionaCampo(QStringLiteral("Sigla :"), true, true);
    m_pSigla->setObjectName(QStringLiteral("1001"));
    m_pCapacidade = AdicionaCampo(QStringLiteral("Capacidade :"), true);
    m_pCapacidade->setObjectName(QStringLiteral("1002"));
    m_pCapacidade->SetValidChars(QStringLiteral("0123456789"));
    m_pCapacidade->SetComprimento(4);
    m_pTipo = new QComboBox(this);
    m_pTipo->setObjectName(QStringLiteral("1007"));
    AdicionaLinha(QStringLiteral("Tipo de Sala:"), m_pTipo, true);
    m_pCodigo = AdicionaCampo(QStringLiteral("Código :"), true, true);
    m_pCodigo->setObjectName(QStringLiteral("1003"));
    m_pEpocaFim = new QComboBox(this);
    m_pEpocaFim->setObjectName(QStringLiteral("1009"));
    m_pEpocaFim->setEditable(true);
    m_pEpocaFim->setInsertPolicy(QComboBox::NoInsert);
    AdicionaLinha(QStringLiteral("Época Final:"), m_pEpocaFim);
    SetKeyField(m_pSigla);
    SetFormatoContador(QStringLiteral("%d de %d [ Sala ]"));
    setMinimumWidth(322);
}

// The downcast holds because OnInitialUpdate sets an OrvoCursorSala; before that call the result
// is null.
OrvoCursorSala* CSalaView::Cursor() const {
    return static_cast<OrvoCursorSala*>(GetCursor());
}

void CSalaView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    SetCursor(std::make_unique<OrvoCursorSala>(GetTabHora()));
    std::vector<std::pair<QString, QVariant>> tipos;
    for (const auto& t : GetTabHora()->GetTiposSala())
        if (t)
            tipos.emplace_back(t->GetSigla(), QVariant());
    PreencheOrdenado(m_pTipo, std::move(tipos));
    PreencheEpocas(m_pEpocaFim);
    LimitaCampo(m_pSigla, QStringLiteral("Sigla"));
    LimitaCampo(m_pCodigo, QStringLiteral("Codigo"));
    // Comes last: ShowFields picks list entries by their text, so both lists must be filled before
    // the first record is shown.
    OnPrimeiro();
}

// The controller has cleared the controls before this call, so returning false leaves a blank
// form.
bool CSalaView::ShowFields() {
    const Sala* s = Cursor()->GetActual();
    if (!s)
        return false;
    m_pSigla->setText(s->GetSigla());
    SelecionaExacto(m_pTipo, s->GetTipo() ? s->GetTipo()->GetSigla() : QString());
    m_pCapacidade->MostraValor(s->GetCapacidade());
    m_pCodigo->setText(s->GetCodigo());
    SelecionaExacto(m_pEpocaFim, s->GetEpocaFim() ? s->GetEpocaFim()->GetSigla() : QString());
    return true;
}

// The code must pass its character check as well as the sigla; when either fails, the controller
// skips the write but lets the command go on.
bool CSalaView::FieldsValid() const {
    return COrvoFormView::FieldsValid() && m_pCodigo->IsValid();
}

// With no item chosen the index is -1 and the type goes out as an empty sigla.
QString CSalaView::TipoEscolhido() const {
    return m_pTipo->currentIndex() >= 0 ? m_pTipo->currentText().trimmed() : QString();
}

bool CSalaView::InsertFields() {
    return Cursor()->Insere(m_pSigla->text().trimmed(), TipoEscolhido(), FMEdit::ToInt(m_pCapacidade->text()),
                            nullptr, EpocaPorSigla(m_pEpocaFim->currentText()), m_pCodigo->text());
}

bool CSalaView::UpdateFields() {
    return Cursor()->Altera(m_pSigla->text(), TipoEscolhido(), FMEdit::ToInt(m_pCapacidade->text()), nullptr,
                            EpocaPorSigla(m_pEpocaFim->currentText()), m_pCodigo->text());
}

void CSalaView::OnProcurar() {
    QString sigla, tipo, inicial, epoca, final_;
    TDlgSelSala picker(this, GetTabHora(), &sigla, &tipo, &inicial, &epoca, &final_, false);
    // The strings are captured by reference because the search runs only after OK, when the
    // picker's choices are known.
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla, tipo); });
}

void CSalaView::OnListar() {
    SFiltrosLista f;
    TDlgSelSala picker(this, GetTabHora(), &f.sigla, &f.tipoSala, &f.primeira, &f.epoca, &f.ultima, true);
    ListaCom(picker, [&] {
        AbreLista(ListaSalaView::Constroi(GetTabHora(), f),
                  {f.sigla, f.primeira, f.ultima, f.tipoSala, f.epoca});
    });
}
