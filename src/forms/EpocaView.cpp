/*
 * Edits a term and the weeks of its calendar. The weeks on screen are owned by the form in
 * m_SubEpocas, and row i of the grid stands for element i of that vector, so a change to one goes
 * with the same change to the other. ShowFields fills both from the current term,
 * OnGerarCalendario replaces them and ApagaSemanasSeleccionadas thins them out. InsertFields and
 * UpdateFields hand them to the cursor, after the term itself. A consolidated term, or a week
 * opened as the term, restricts what can be edited.
 */
#include "forms/EpocaView.h"

#include "controls/FMEdit.h"
#include "controls/ListCtrlEx.h"
#include "formscore/VerificaCampos.h"
#include "framework/CommandTable.h"
#include "model/Epoca.h"
#include "pickers/DlgSelEpoca.h"
#include "platform/DateTime.h"
#include "platform/MessageHandler.h"
#include "reports/ListaEpocaView.h"
#include "store/OrvoCursorEpoca.h"
#include "store/TabHora.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// The form's width and its heights with the calendar hidden and shown.
constexpr int kLargura = 420;
constexpr int kAlturaFechada = 140;
constexpr int kAlturaAberta = 310;

CDateTime DeQDate(const QDate& d) {
    CDateTime c;
    c.SetDate(d.year(), d.month(), d.day());
    return c;
}

QDate ParaQDate(const CDateTime& c) {
    return c.GetStatus() == CDateTime::valid ? c.ToQDateTime().date() : QDate();
}

QString TextoData(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

FMEdit* CampoData(QWidget* parent, const char* id, int tamanho) {
    auto* campo = new FMEdit(parent);
    campo->setObjectName(QString::fromLatin1(id));
    campo->SetValidChars(QStringLiteral("0123456789"));
    campo->SetComprimento(tamanho);
    return campo;
}

QDateEdit* NovaData(QWidget* parent, const char* id, const QString& dica) {
    auto* data = new QDateEdit(parent);
    data->setObjectName(QString::fromLatin1(id));
    data->setCalendarPopup(true);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setToolTip(dica);
    return data;
}

} // namespace

CEpocaView::CEpocaView(CFramePrincipal* mainFrame, QWidget* parent) : COrvoFormView(mainFrame, parent) {
    auto* grelha = new QGridLayout(this);
    auto* rotuloSigla = new QLabel(QStringLiteral("Sigla:"), this);
    rotuloSigla->setObjectName(QStringLiteral("1056"));
    m_pSigla = new FMEdit(this);
    m_pSigla->setObjectName(QStringLiteral("1001"));
    m_pSigla->SetValidChars(kValidChars);
    rotuloSigla->setBuddy(m_pSigla);
    grelha->addWidget(rotuloSigla, 0, 0);
    grelha->addWidget(m_pSigla, 0, 1, 1, 3);

    // The start date: day, month and year, each under its label.
    m_pDia = CampoData(this, "1002", 2);
    m_pMes = CampoData(this, "1003", 2);
    m_pAno = CampoData(this, "1004", 4);
    const std::tuple<const char*, const char*, FMEdit*> partes[] = {
        {"Dia", "1057", m_pDia}, {"Mês", "1058", m_pMes}, {"Ano", "1059", m_pAno}};
    int coluna = 1;
    for (const auto& [texto, id, campo] : partes) {
        // UTF-8 because of the accent in "Mês"; the ids are plain ASCII.
        auto* rotulo = new QLabel(QString::fromUtf8(texto), this);
        rotulo->setObjectName(QString::fromLatin1(id));
        rotulo->setBuddy(campo);
        grelha->addWidget(rotulo, 1, coluna);
        grelha->addWidget(campo, 2, coluna++);
    }
    m_pEstadoEpoca = new QLabel(this);
    m_pEstadoEpoca->setObjectName(QStringLiteral("1012"));
    grelha->addWidget(m_pEstadoEpoca, 3, 0, 1, 3);
    m_pDetalhar = new QPushButton(QStringLiteral("&Detalhar >>"), this);
    m_pDetalhar->setObjectName(QStringLiteral("1042"));
    m_pDetalhar->setFocusPolicy(Qt::TabFocus);
    grelha->addWidget(m_pDetalhar, 3, 3);

    // The calendar, hidden until "&Detalhar >>".
    m_pRotuloInicio = new QLabel(QStringLiteral("Data Ínicio:"), this);
    m_pRotuloInicio->setObjectName(QStringLiteral("1141"));
    m_pInicio = NovaData(
        this, "1139",
        QStringLiteral("A Data de Ínicio deve ser de um dia correspondente ao primeiro dia do horário"));
    m_pRotuloInicio->setBuddy(m_pInicio);
    m_pRotuloFim = new QLabel(QStringLiteral("Data Fim:"), this);
    m_pRotuloFim->setObjectName(QStringLiteral("1142"));
    m_pFim =
        NovaData(this, "1140", QStringLiteral("A Data de Fim tem que ser mais recente que a Data de Ínicio"));
    m_pRotuloFim->setBuddy(m_pFim);
    grelha->addWidget(m_pRotuloInicio, 4, 0);
    grelha->addWidget(m_pInicio, 4, 1);
    grelha->addWidget(m_pRotuloFim, 4, 2);
    grelha->addWidget(m_pFim, 4, 3);
    m_pGrupo = new QGroupBox(QStringLiteral("Lista de Sub-Épocas (Calendário):"), this);
    m_pGrupo->setObjectName(QStringLiteral("1143"));
    m_pSemanas = new CListCtrlEx(m_pGrupo);
    m_pSemanas->setObjectName(QStringLiteral("1043"));
    m_pSemanas->AddColumn(QStringLiteral("Semana"));
    m_pSemanas->AddColumn(QStringLiteral("Data Ínicio"));
    m_pSemanas->SetMultipleSelection(true);
    m_pSemanas->header()->show();
    auto* lg = new QVBoxLayout(m_pGrupo);
    lg->addWidget(m_pSemanas);
    grelha->addWidget(m_pGrupo, 5, 0, 1, 4);
    m_pGerar = new QPushButton(QStringLiteral("Gerar &Calendário"), this);
    m_pGerar->setObjectName(QStringLiteral("1144"));
    m_pGerar->setToolTip(QStringLiteral("Apaga o calendário existente desta época"));
    grelha->addWidget(m_pGerar, 6, 3);
    grelha->setRowStretch(7, 1);
    grelha->setColumnStretch(1, 1);
    grelha->setColumnStretch(3, 1);
    // The calendar controls sit directly in the form's grid, with no panel of their own to hide,
    // so they are hidden one by one. Calendario can be called only now that its six pointers are
    // set.
    for (QWidget* w : Calendario())
        w->hide();

    connect(m_pDetalhar, &QPushButton::clicked, this, &CEpocaView::OnDetalhar);
    connect(m_pGerar, &QPushButton::clicked, this, &CEpocaView::OnGerarCalendario);
    ApagaComDelete(m_pSemanas, [this] { ApagaSemanasSeleccionadas(); });
    SetKeyField(m_pSigla);
    SetFormatoContador(QStringLiteral("%d de %d [ Época ]"));
    setMinimumSize(kLargura, kAlturaFechada);
}

// The one list behind hiding, showing, enabling and disabling; a new calendar control belongs
// here, with the array size raised. m_pSemanas is covered by m_pGrupo, its parent.
std::array<QWidget*, 6> CEpocaView::Calendario() const {
    return {m_pRotuloInicio, m_pInicio, m_pRotuloFim, m_pFim, m_pGrupo, m_pGerar};
}

CEpocaView::~CEpocaView() = default;

OrvoCursorEpoca* CEpocaView::Cursor() const {
    return static_cast<OrvoCursorEpoca*>(GetCursor());
}

bool CEpocaView::AbertaSemana() const {
    const TabHora* tab = GetTabHora();
    const TEpoca* aberta = tab ? tab->GetEpoca() : nullptr;
    return aberta && aberta->IsSemana();
}

void CEpocaView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    SetCursor(std::make_unique<OrvoCursorEpoca>(GetTabHora()));
    LimitaCampo(m_pSigla, QStringLiteral("Sigla"));
    OnPrimeiro();
}

// Lends plain pointers while m_SubEpocas keeps ownership: they are good only until that vector
// next loses its weeks.
std::vector<CSubEpoca*> CEpocaView::GetSubEpocas() const {
    std::vector<CSubEpoca*> semanas;
    semanas.reserve(m_SubEpocas.size());
    for (const auto& s : m_SubEpocas)
        semanas.push_back(s.get());
    return semanas;
}

void CEpocaView::LimpaSubEpocas() {
    m_pSemanas->DeleteAllItems();
    m_SubEpocas.clear();
}

// The number comes from the row count, so the first week lands in row 0 as "1". The date is read
// before the move, after which semana is null.
void CEpocaView::AcrescentaSemana(std::unique_ptr<CSubEpoca> semana) {
    const int linha = m_pSemanas->GetItemCount();
    m_pSemanas->SetCellText(linha, 0, QString::number(linha + 1));
    m_pSemanas->SetCellText(linha, 1, TextoData(ParaQDate(semana->GetDataInicio())));
    m_SubEpocas.push_back(std::move(semana));
}

void CEpocaView::MostraEstado(bool consolidada) {
    m_pEstadoEpoca->setText(consolidada ? QStringLiteral("Época Consolidada.")
                                        : QStringLiteral("Época não Consolidada."));
    // Starts from the form's own palette each time, so the red of a consolidated term does not
    // carry over to the next one.
    QPalette paleta = palette();
    if (consolidada)
        paleta.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_pEstadoEpoca->setPalette(paleta);
}

void CEpocaView::ClearFields() {
    for (FMEdit* campo : {m_pSigla, m_pDia, m_pMes, m_pAno})
        campo->clear();
    const QDate hoje = QDate::currentDate();
    m_pInicio->setDate(hoje);
    m_pFim->setDate(hoje);
    LimpaSubEpocas();
}

// Adds weeks to the list without emptying it, so it counts on ClearFields having run before.
// Returns false when there is no current term.
bool CEpocaView::ShowFields() {
    const TEpoca* e = Cursor() ? Cursor()->GetActual() : nullptr;
    if (!e) {
        m_pFim->setDate(m_pInicio->date());
        return false;
    }
    MostraEstado(e->IsConsolidada());
    // A consolidated term may not change: it is shown in read mode.
    if (e->IsConsolidada())
        GetController().ForcaLeitura();
    // The calendar is for terms of one week at most.
    const bool semanal = e->GetNumero_Dias() >= 1 && e->GetNumero_Dias() <= 7;
    if (!semanal) {
        // OnDetalhar flips the flag, so setting it to true first makes the call close the calendar
        // even if it was closed already. A term of 7 days keeps the button enabled, while one of 0
        // or 8 disables it.
        m_bDetalhe = true;
        OnDetalhar();
    }
    m_pDetalhar->setEnabled(semanal);

    m_pSigla->setText(e->GetSigla());
    const CDateTime& inicio = e->GetData_Inicio();
    const bool valida = inicio.GetStatus() == CDateTime::valid;
    m_pDia->MostraValor(valida ? inicio.GetDay() : -1);
    m_pMes->MostraValor(valida ? inicio.GetMonth() : -1);
    m_pAno->MostraValor(valida ? inicio.GetYear() : -1);

    m_pInicio->setDate(ParaQDate(inicio));
    for (const TEpoca* semana : e->GetSemanas())
        if (semana)
            AcrescentaSemana(std::make_unique<CSubEpoca>(semana->GetNumEpoca(), semana->GetSigla(),
                                                         semana->GetData_Inicio(), semana->GetIDPai()));
    // The end date is not read from the term: it begins equal to the start date and serves only as
    // input to OnGerarCalendario.
    m_pFim->setDate(m_pInicio->date());
    return true;
}

void CEpocaView::DataDigitada(int& dia, int& mes, int& ano) const {
    dia = FMEdit::ToInt(m_pDia->text());
    mes = FMEdit::ToInt(m_pMes->text());
    ano = FMEdit::ToInt(m_pAno->text());
}

CDateTime CEpocaView::PrimeiraSemana() const {
    return m_SubEpocas.empty() ? CDateTime(0.0) : m_SubEpocas.front()->GetDataInicio();
}

bool CEpocaView::InsertFields() {
    int dia = 0, mes = 0, ano = 0;
    DataDigitada(dia, mes, ano);
    ano = VerificaCampos::AnoGravado(ano, QDate::currentDate().year());
    // Nothing is copied (no source term); the flags are those of a full copy but the meetings.
    TabHora::PartesCopia partes;
    partes.fill(1);
    partes[9] = 0;
    // The new term becomes the cursor's current one; it is written even when its weeks are
    // refused (said), and is shown as it was written.
    if (!Cursor()->CopiaEpoca(m_pSigla->text().trimmed(), ano, mes, dia, 0, partes, 0))
        return false;
    Cursor()->GravaSemanas(Cursor()->GetActual(), GetSubEpocas());
    return true;
}

bool CEpocaView::UpdateFields() {
    int dia = 0, mes = 0, ano = 0;
    DataDigitada(dia, mes, ano);
    ano = VerificaCampos::AnoGravado(ano, QDate::currentDate().year());
    // The weeks are written only once Altera has accepted the term, and the method reports success
    // only when both went through.
    const bool gravada = Cursor()->Altera(m_pSigla->text(), ano, mes, dia, PrimeiraSemana()) &&
                         Cursor()->GravaSemanas(Cursor()->GetActual(), GetSubEpocas());
    // The title names the open term (or the term of the open week) by its sigla, which this may
    // have changed.
    GetMainFrame()->OnUpdateFrameTitle();
    return gravada;
}

// Replaces the base version without calling it, so a new control that should follow the mode must
// be handled here or in Calendario.
void CEpocaView::SetReadOnly(bool readOnly) {
    if (readOnly) {
        for (FMEdit* campo : {m_pSigla, m_pDia, m_pMes, m_pAno})
            campo->setReadOnly(true);
        // The focus stays in the form (its keys are the window's) when its control goes off.
        QWidget* foco = QApplication::focusWidget();
        bool perdeFoco = false;
        for (QWidget* w : Calendario()) {
            // Compares with the focus noted before the loop, as disabling a control makes Qt take
            // its focus away. The ancestor test covers inner parts, such as the line edit of a
            // date field or the week list in its group.
            perdeFoco = perdeFoco || (foco && (foco == w || w->isAncestorOf(foco)));
            w->setEnabled(false);
        }
        if (perdeFoco)
            m_pSigla->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_pSigla->setReadOnly(false);
    m_pSigla->setFocus(Qt::OtherFocusReason);
    // A week open as the term: only its term's sigla may change here.
    if (AbertaSemana())
        return;
    for (FMEdit* campo : {m_pDia, m_pMes, m_pAno})
        campo->setReadOnly(false);
    for (QWidget* w : Calendario())
        w->setEnabled(true);
}

// Editing is decided here without asking the base: allowed unless the current term is
// consolidated, so also with no current term. Deleting is refused while a week is open as the
// term; otherwise the base answers.
std::optional<bool> CEpocaView::IsCommandEnabled(int id) const {
    if (id == ID_EDITAR) {
        const TEpoca* e = Cursor() ? Cursor()->GetActual() : nullptr;
        return !(e && e->IsConsolidada());
    }
    if (id == ID_APAGAR && AbertaSemana())
        return false;
    return COrvoFormView::IsCommandEnabled(id);
}

// A toggle on m_bDetalhe, which ShowFields also sets to steer it. The minimum height goes from 140
// to 310 and back, and is changed before adjustSize so that the form can shrink as well as grow.
void CEpocaView::OnDetalhar() {
    const bool mostra = !m_bDetalhe;
    m_bDetalhe = mostra;
    for (QWidget* w : Calendario())
        w->setVisible(mostra);
    m_pDetalhar->setText(mostra ? QStringLiteral("<< Ocultar") : QStringLiteral("&Detalhar >>"));
    setMinimumSize(kLargura, mostra ? kAlturaAberta : kAlturaFechada);
    adjustSize();
    if (QWidget* frame = parentWidget())
        frame->adjustSize();
}

// Replaces the weeks on screen with generated ones and, for a term already stored, deletes its
// stored weeks too; the new ones reach the database when the record is saved.
void CEpocaView::OnGerarCalendario() {
    TEpoca* e = Cursor() ? Cursor()->GetActual() : nullptr;
    // While a new term is being typed the cursor may still stand on another one, whose weeks must
    // not be deleted; hence the test on the state.
    const bool guardada = e && GetEstado() != RecordFormController::Novo;
    // While a batch export reads them, or an optimisation run may, the stored weeks stay, and so
    // does the list.
    if (guardada && (!EdicaoPermitida() || Cursor()->RecusaApagarSemanas(e)))
        return;
    LimpaSubEpocas();
    int dia = 0, mes = 0, ano = 0;
    DataDigitada(dia, mes, ano);
    // QDate does not roll over: day 31 of month 4 gives an invalid date, not the first of May.
    const QDate inicioEpoca(VerificaCampos::AnoGerador(ano), mes, dia);
    const auto calendario = VerificaCampos::GeraSemanas(inicioEpoca, m_pInicio->date(), m_pFim->date());
    // The check comes before ApagaSemanas, so a refused calendar leaves the stored weeks in place.
    if (!calendario.aceite) {
        ShowErrorBox(QStringLiteral(
            "A data de inicio das semanas de calendário tem que ser posterior à data da época base !"));
        return;
    }
    // A stored term loses its stored weeks now, in the database and in memory together.
    if (guardada)
        Cursor()->ApagaSemanas(e);
    // New weeks carry 0 as their own number, and 0 as parent too when the term is not stored yet.
    // With n at 2, the next one is named by NomeSemana(3) and gets the number 3 in the grid.
    const int pai = guardada ? e->GetNumEpoca() : 0;
    int n = 0;
    for (const QDate& inicio : calendario.inicios)
        AcrescentaSemana(std::make_unique<CSubEpoca>(0, CSubEpoca::NomeSemana(++n), DeQDate(inicio), pai));
}

void CEpocaView::ApagaSemanasSeleccionadas() {
    QList<int> linhas = m_pSemanas->GetSelectedRows();
    std::sort(linhas.begin(), linhas.end());
    // From the highest row down, so that a removal does not shift rows still to go. With rows 1
    // and 3 of five selected, 3 goes first, then 1; going upwards, removing 1 would turn old row 4
    // into row 3 and the wrong week would go.
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it) {
        const int linha = *it;
        if (linha < 0 || linha >= static_cast<int>(m_SubEpocas.size()))
            continue;
        delete m_pSemanas->takeTopLevelItem(linha);
        m_SubEpocas.erase(m_SubEpocas.begin() + linha);
    }
    // Closes the gaps in the numbering: what is left of that example, old rows 0, 2 and 4, becomes
    // weeks 1, 2 and 3, both in the grid and in the names handed on for saving.
    for (int i = 0; i < static_cast<int>(m_SubEpocas.size()); ++i) {
        if (QTreeWidgetItem* item = m_pSemanas->topLevelItem(i))
            item->setText(0, QString::number(i + 1));
        m_SubEpocas[static_cast<size_t>(i)]->SetNome(CSubEpoca::NomeSemana(i + 1));
    }
}

// The picker writes into these strings through the pointers; capturing by reference lets the
// lambda see the picked values.
void CEpocaView::OnProcurar() {
    QString sigla, data, inicial, final_;
    TDlgSelEpoca picker(this, &sigla, &data, &inicial, &final_, false);
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla, data); });
}

void CEpocaView::OnListar() {
    SFiltrosLista f;
    TDlgSelEpoca picker(this, &f.sigla, &f.data, &f.primeira, &f.ultima, true);
    ListaCom(picker, [&] {
        AbreLista(ListaEpocaView::Constroi(GetTabHora(), f), {f.sigla, f.primeira, f.ultima, f.data});
    });
}
