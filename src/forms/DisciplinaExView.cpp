/*
 * Edits the subjects of the store: acronym, name, code, final term and, for each lesson type, a
 * box paired with a list of room types. Index i ties together a row of the Tipos table, a box, a
 * list and lesson type i + 1. OnCaixa keeps each pair in step, and is called by the user's click
 * as well as by the methods that clear the form or open it for editing. ShowFields fills the
 * controls from the cursor's record and Grava turns them back into the cursor's arguments.
 */
#include "forms/DisciplinaExView.h"

#include "controls/FMEdit.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/TSala.h"
#include "pickers/DlgSelDisc.h"
#include "platform/MessageHandler.h"
#include "reports/ListaDiscView.h"
#include "reports/ListaTabela.h"
#include "store/OrvoCursorDisc.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Per lesson type: the box and its id, the room-type list's label and id.
struct STipo {
    // The texts are UTF-8 and are converted with fromUtf8 where the controls are built; the two
    // ids become object names.
    const char* caixa;
    int idCaixa;
    const char* rotulo;
    int idLista;
};
// The order is binding: row i describes lesson type i + 1, the number ShowFields passes to
// GetTipoSala, and Grava takes rows 0 and 1 as theory and practice. A row moved here would attach
// its label to another type.
const STipo Tipos[CDisciplinaExView::NumTipos] = {
    {"Teóricas", 1010, "Teórica:", 1007},
    {"Práticas", 1011, "Prática:", 1008},
    {"Teo. / Prát.", 1013, "Teo./Prát. :", 1015},
    {"Laboratoriais", 1014, "Laboratório:", 1016},
    {"Seminário", 1017, "Seminário:", 1009},
    {"Estágio", 1018, "Estágio:", 1021},
    {"Orient. Tutorial", 1019, "Orient. Tutorial:", 1022},
    {"Trab. Campo", 1020, "Trab. Campo:", 1023},
};

// Shared by the acronym and the code. Accented letters are not among them, while the space,
// brackets, underscore and hyphen are; the name field has no such limit.
const char* const CaracteresSigla = "0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM []_-";

// An entry of a list; a refused one says so.
bool Acrescenta(QComboBox* combo, const QString& sigla) {
    // addItem returns nothing, so a refusal is seen by the count not growing. A QComboBox ignores
    // additions once it holds its maximum count.
    const int antes = combo->count();
    combo->addItem(sigla);
    if (combo->count() > antes)
        return true;
    ShowErrorBox(QStringLiteral("Valor negativo "), sigla, QString());
    return false;
}

} // namespace

CDisciplinaExView::CDisciplinaExView(CFramePrincipal* mainFrame, QWidget* parent)
    : COrvoFormView(mainFrame, parent) {
    SetFormatoContador(QStringLiteral("%d de %d [ Disciplina ]"));
    m_pSigla = AdicionaCampo(QStringLiteral("Sigla:"), true);
    m_pSigla->setObjectName(QStringLiteral("1001"));
    m_pSigla->SetValidChars(QLatin1String(CaracteresSigla));
    m_pNome = AdicionaCampo(QStringLiteral("Nome:"));
    m_pNome->setObjectName(QStringLiteral("1002"));
    m_pCodigo = AdicionaCampo(QStringLiteral("Código:"), true);
    m_pCodigo->setObjectName(QStringLiteral("1003"));
    m_pCodigo->SetValidChars(QLatin1String(CaracteresSigla));
    SetKeyField(m_pSigla);

    auto* tipos = new QWidget(this);
    auto* caixa = new QHBoxLayout(tipos);
    caixa->setContentsMargins(0, 0, 0, 0);
    auto* grupoAulas = new QGroupBox(QStringLiteral("Aulas"), tipos);
    auto* caixaAulas = new QVBoxLayout(grupoAulas);
    auto* grupoSalas = new QGroupBox(QStringLiteral("Tipo de Sala"), tipos);
    auto* grelhaSalas = new QGridLayout(grupoSalas);
    // Each pass makes one pair: for i = 2, the box "1013" and, in grid row 2, the list "1015" with
    // its label.
    for (int i = 0; i < NumTipos; ++i) {
        m_pCaixas[i] = new QCheckBox(QString::fromUtf8(Tipos[i].caixa), grupoAulas);
        m_pCaixas[i]->setObjectName(QString::number(Tipos[i].idCaixa));
        caixaAulas->addWidget(m_pCaixas[i]);
        m_pTiposSala[i] = new QComboBox(grupoSalas);
        m_pTiposSala[i]->setObjectName(QString::number(Tipos[i].idLista));
        grelhaSalas->addWidget(new QLabel(QString::fromUtf8(Tipos[i].rotulo), grupoSalas), i, 0);
        grelhaSalas->addWidget(m_pTiposSala[i], i, 1);
        // Only the user's click: a record shown leaves the lists as they are.
        connect(m_pCaixas[i], &QCheckBox::clicked, this, [this, i] { OnCaixa(i); });
    }
    caixa->addWidget(grupoAulas);
    caixa->addWidget(grupoSalas, 1);
    AdicionaLinha(QString(), tipos);
    m_pEpocaFim = new QComboBox(this);
    m_pEpocaFim->setObjectName(QStringLiteral("1012"));
    // Editable so that a term can be typed, or the text erased to mean no final term; NoInsert
    // keeps typed text from becoming an entry of the list.
    m_pEpocaFim->setEditable(true);
    m_pEpocaFim->setInsertPolicy(QComboBox::NoInsert);
    AdicionaLinha(QStringLiteral("Época Final:"), m_pEpocaFim);
    resize(440, 420);
}

// The unchecked cast relies on OnInitialUpdate having installed an OrvoCursorDisc.
OrvoCursorDisc* CDisciplinaExView::Cursor() const {
    return static_cast<OrvoCursorDisc*>(GetCursor());
}

void CDisciplinaExView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    TabHora* tab = GetTabHora();
    SetCursor(std::make_unique<OrvoCursorDisc>(tab));
    LimitaCampo(m_pSigla, QStringLiteral("Sigla"));
    LimitaCampo(m_pNome, QStringLiteral("Nome"));
    LimitaCampo(m_pCodigo, QStringLiteral("Codigo"));
    // The lists are filled before OnPrimeiro because ShowFields selects a room type or term by
    // finding its text among the entries.
    if (tab) {
        // In the store's order; a refused entry skips the remaining lists for that room type.
        for (const auto& tipo : tab->GetTiposSala())
            for (QComboBox* lista : m_pTiposSala)
                if (!tipo || !Acrescenta(lista, tipo->GetSigla()))
                    break;
        for (const auto& epoca : tab->GetEpocas())
            if (epoca)
                Acrescenta(m_pEpocaFim, epoca->GetSigla());
    }
    OnPrimeiro();
}

// Unticking a box also drops the chosen room type, which Grava would otherwise still write, as it
// looks at the list and not at the box. The list can be used just while its box is ticked.
void CDisciplinaExView::OnCaixa(int indice) {
    if (!m_pCaixas[indice]->isChecked())
        m_pTiposSala[indice]->setCurrentIndex(-1);
    m_pTiposSala[indice]->setEnabled(m_pCaixas[indice]->isChecked());
}

void CDisciplinaExView::ClearFields() {
    for (FMEdit* campo : {m_pSigla, m_pNome, m_pCodigo})
        campo->clear();
    for (int i = 0; i < NumTipos; ++i) {
        m_pCaixas[i]->setChecked(false);
        m_pTiposSala[i]->setCurrentIndex(-1);
        // setChecked does not raise clicked, so the list has to be brought into step with the box
        // by hand.
        OnCaixa(i);
    }
    m_pEpocaFim->setCurrentIndex(-1);
    m_pEpocaFim->clearEditText();
}

// Relies on cleared controls: a lesson type without a room type, or a subject without a final
// term, is passed over and not reset here.
bool CDisciplinaExView::ShowFields() {
    const Disciplina* d = Cursor() ? Cursor()->GetActual() : nullptr;
    if (!d)
        return false;
    m_pSigla->setText(d->GetSigla());
    m_pNome->setText(d->GetNome());
    m_pCodigo->setText(d->GetCodigo());
    if (const TEpoca* fim = d->GetEpocaFim())
        m_pEpocaFim->setCurrentIndex(m_pEpocaFim->findText(fim->GetSigla(), Qt::MatchFixedString));
    // A box is ticked because the subject has a room type for that lesson type. For i = 3,
    // GetTipoSala(4) selects the laboratory room and ticks "Laboratoriais".
    for (int i = 0; i < NumTipos; ++i)
        if (const TSala* tipo = d->GetTipoSala(i + 1)) {
            m_pTiposSala[i]->setCurrentIndex(
                m_pTiposSala[i]->findText(tipo->GetSigla(), Qt::MatchFixedString));
            m_pCaixas[i]->setChecked(true);
        }
    return true;
}

// The name takes no part in the test; the acronym and the code, the two fields limited to
// CaracteresSigla, must both be valid.
bool CDisciplinaExView::FieldsValid() const {
    return m_pSigla->IsValid() && m_pCodigo->IsValid();
}

// Serves both a new subject and a changed one, as novo tells. Without a cursor or store there is
// nothing to write and the result is true; otherwise it is the cursor's answer.
bool CDisciplinaExView::Grava(bool novo) {
    TabHora* tab = GetTabHora();
    if (!Cursor() || !tab)
        return true;
    TabHora::TiposSalaDisciplina tipos;
    // A list with no choice has index -1 and gives an empty string, so each of the types has its
    // place in tipos whether used or not.
    for (int i = 0; i < NumTipos; ++i)
        tipos[static_cast<size_t>(i)] =
            m_pTiposSala[i]->currentIndex() >= 0 ? m_pTiposSala[i]->currentText() : QString();
    const QString siglaFim = m_pEpocaFim->currentText().trimmed();
    // An empty or blank text means no final term and is passed as null, without a search in the
    // store.
    TEpoca* fim = siglaFim.isEmpty() ? nullptr : tab->GetEpocaPorSigla(siglaFim);
    // Theory and practice go to the cursor as 1 or 0 besides their room types.
    const int teorica = m_pCaixas[0]->isChecked() ? 1 : 0;
    const int pratica = m_pCaixas[1]->isChecked() ? 1 : 0;
    if (novo)
        return Cursor()->Insere(m_pSigla->text().trimmed(), m_pNome->text().trimmed(), teorica, pratica,
                                tipos, nullptr, fim, m_pCodigo->text());
    return Cursor()->Altera(m_pSigla->text(), m_pNome->text().trimmed(), teorica, pratica, tipos, nullptr,
                            fim, m_pCodigo->text());
}

void CDisciplinaExView::SetReadOnly(bool readOnly) {
    for (FMEdit* campo : {m_pSigla, m_pNome, m_pCodigo})
        campo->setReadOnly(readOnly);
    if (readOnly) {
        for (QCheckBox* c : m_pCaixas)
            c->setEnabled(false);
        for (int i = 0; i < 4; ++i)
            m_pTiposSala[i]->setEnabled(false);
        m_pEpocaFim->setEnabled(false);
        return;
    }
    for (QCheckBox* c : m_pCaixas)
        c->setEnabled(true);
    m_pEpocaFim->setEnabled(true);
    // Enables the lists whose boxes are ticked and empties the others, so editing starts with each
    // pair in step.
    for (int i = 0; i < NumTipos; ++i)
        OnCaixa(i);
    m_pSigla->setFocus(Qt::OtherFocusReason);
}

void CDisciplinaExView::OnProcurar() {
    QString sigla, nome, inicial, epoca, final_;
    TDlgSelDisc picker(this, GetTabHora(), &sigla, &nome, &inicial, &epoca, &final_, false);
    // The picker fills these strings through their addresses, and the lambda reads them by
    // reference when it runs, not when it is made. The search uses three of the five; the term and
    // the final term are not passed on.
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla, nome); });
}

void CDisciplinaExView::OnListar() {
    SFiltrosLista f;
    TDlgSelDisc picker(this, GetTabHora(), &f.sigla, &f.nome, &f.primeira, &f.epoca, &f.ultima, true);
    ListaCom(picker, [&] {
        // The filter object goes whole to the report, and its values also as a list in an order of
        // its own: the final term comes before the name, unlike in the picker's arguments.
        AbreLista(ListaDiscView::Constroi(GetTabHora(), f), {f.sigla, f.primeira, f.ultima, f.nome, f.epoca});
    });
}
