/*
 * Edits one teacher at a time through a cursor: ShowFields copies the current teacher into the
 * fields, and InsertFields and UpdateFields send them back through GravaRegisto. The extra
 * services are held twice, as rows of the tree for the user and as keys with hours in m_Servicos,
 * and only the latter is written, so the two must change together. The services are loaded and
 * saved with the record whether or not their panel is open.
 */
#include "forms/DocView.h"

#include "controls/FMEdit.h"
#include "formscore/VerificaCampos.h"
#include "model/Categ.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "pickers/DlgSelDoc.h"
#include "platform/MessageHandler.h"
#include "reports/ListaDocView.h"
#include "store/OrvoCursorDocente.h"
#include "store/TabHora.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QComboBox* NovaLista(QWidget* parent, const char* id, bool editavel = false) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(id));
    combo->setEditable(editavel);
    if (editavel)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// Uses the default locale's separator: 2.5 with two places gives "2,50" where the comma is the
// decimal sign and "2.50" where the point is.
QString Decimal(double valor, int casas) {
    return QLocale().toString(valor, 'f', casas);
}

} // namespace

CDocView::CDocView(CFramePrincipal* mainFrame, QWidget* parent) : COrvoFormView(mainFrame, parent) {
    m_pCodigo = AdicionaCampo(QStringLiteral("Código:"), true, true);
    m_pCodigo->setObjectName(QStringLiteral("1001"));
    m_pCategoria = NovaLista(this, "1007");
    AdicionaLinha(QStringLiteral("Categoria:"), m_pCategoria, true);
    m_pGrupo = NovaLista(this, "1008");
    AdicionaLinha(QStringLiteral("Grupo:"), m_pGrupo);
    m_pNome = AdicionaCampo(QStringLiteral("Nome:"));
    m_pNome->setObjectName(QStringLiteral("1002"));
    m_pGrau = AdicionaCampo(QStringLiteral("Grau Académico:"));
    m_pGrau->setObjectName(QStringLiteral("1005"));
    m_pHoras = AdicionaCampo(QStringLiteral("Nº de Horas Contratadas:"), true);
    m_pHoras->setObjectName(QStringLiteral("1003"));
    m_pCreditos = AdicionaCampo(QStringLiteral("Créditos:"));
    m_pCreditos->setObjectName(QStringLiteral("1004"));
    m_pCreditos->setToolTip(QStringLiteral("Após a última época consolidada."));
    m_pEmail = AdicionaCampo(QStringLiteral("Email:"));
    m_pEmail->setObjectName(QStringLiteral("1010"));
    m_pEpocaFim = NovaLista(this, "1009", true);
    AdicionaLinha(QStringLiteral("Época Final:"), m_pEpocaFim);
    m_pDetalhar = new QPushButton(QStringLiteral("&Detalhar  >>"), this);
    m_pDetalhar->setObjectName(QStringLiteral("1041"));
    // Tab focus only, so a mouse click on the button leaves the focus in the field being edited.
    m_pDetalhar->setFocusPolicy(Qt::TabFocus);
    AdicionaLinha(QString(), m_pDetalhar);

    // The service panel, hidden until "&Detalhar  >>".
    m_pPainel = new QGroupBox(QStringLiteral("Serviço Extra Letivo"), this);
    m_pPainel->setObjectName(QStringLiteral("1012"));
    m_pCargos = NovaLista(m_pPainel, "1078");
    m_pHorasServico = new FMEdit(m_pPainel);
    m_pHorasServico->setObjectName(QStringLiteral("1006"));
    m_pAdicionar = new QPushButton(QStringLiteral("<<   &Adicionar"), m_pPainel);
    m_pAdicionar->setObjectName(QStringLiteral("1042"));
    m_pServicos = new QTreeWidget(m_pPainel);
    m_pServicos->setObjectName(QStringLiteral("1043"));
    m_pServicos->setRootIsDecorated(false);
    m_pServicos->setHeaderLabels({QStringLiteral("Serviço"), QStringLiteral("Horas")});
    // With sorting on, a row's position says nothing about its place in m_Servicos; services are
    // therefore matched by name and key, not by row number.
    m_pServicos->setSortingEnabled(true);
    m_pServicos->sortByColumn(0, Qt::AscendingOrder);
    auto* cargos = new QLabel(QStringLiteral("Cargos"), m_pPainel);
    cargos->setObjectName(QStringLiteral("1013"));
    cargos->setBuddy(m_pCargos);
    auto* horas = new QLabel(QStringLiteral("Horas"), m_pPainel);
    horas->setObjectName(QStringLiteral("1014"));
    horas->setBuddy(m_pHorasServico);
    auto* gp = new QGridLayout(m_pPainel);
    gp->addWidget(cargos, 0, 0);
    gp->addWidget(horas, 0, 1);
    gp->addWidget(m_pCargos, 1, 0);
    gp->addWidget(m_pHorasServico, 1, 1);
    gp->addWidget(m_pAdicionar, 1, 2);
    gp->addWidget(m_pServicos, 2, 0, 1, 3);
    AdicionaLinha(QString(), m_pPainel);
    m_pPainel->hide();

    connect(m_pDetalhar, &QPushButton::clicked, this, &CDocView::OnDetalhar);
    connect(m_pAdicionar, &QPushButton::clicked, this, &CDocView::OnAdicionar);
    ApagaComDelete(m_pServicos, [this] { ApagaServico(); });
    SetKeyField(m_pCodigo);
    SetFormatoContador(QStringLiteral("%d de %d [ Docente ]"));
    setMinimumWidth(322);
}

OrvoCursorDocente* CDocView::Cursor() const {
    return static_cast<OrvoCursorDocente*>(GetCursor());
}

// Order matters: the cursor is set first and OnPrimeiro comes last, because ShowFields selects
// categories, groups and terms by their text and can find them only in lists already filled.
void CDocView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    TabHora* tab = GetTabHora();
    SetCursor(std::make_unique<OrvoCursorDocente>(tab));
    // Hours take the digits and the decimal separator; credits also a minus sign.
    const QString numeros = QStringLiteral("0123456789") + GetDecimalSeparator();
    m_pHoras->SetValidChars(numeros);
    m_pHorasServico->SetValidChars(numeros);
    m_pCreditos->SetValidChars(numeros + QLatin1Char('-'));
    m_pHoras->SetComprimento(6);
    m_pCreditos->SetComprimento(7);
    m_pEmail->SetValidChars(kValidChars + QStringLiteral("@."));
    LimitaCampo(m_pCodigo, QStringLiteral("Codigo"));
    LimitaCampo(m_pNome, QStringLiteral("Nome"));
    LimitaCampo(m_pGrau, QStringLiteral("Grau_Academico"));
    LimitaCampo(m_pEmail, QStringLiteral("Email"));
    for (const auto& c : tab->GetCategorias())
        if (c)
            m_pCategoria->addItem(c->GetSigla());
    // Qt selects the first entry added to an empty list; -1 undoes that, so no category looks
    // chosen.
    m_pCategoria->setCurrentIndex(-1);
    PreencheEpocas(m_pEpocaFim);
    std::vector<std::pair<QString, QVariant>> grupos;
    for (const auto& g : tab->GetGruposDocentes())
        if (g)
            grupos.emplace_back(g->GetCodigo(), QVariant());
    PreencheOrdenado(m_pGrupo, std::move(grupos));
    const TEpoca* epoca = tab->GetEpoca();
    m_pPainel->setTitle(QStringLiteral("Serviço Extra Letivo da Época: ") +
                        (epoca ? epoca->GetSigla() : QString()));
    std::vector<std::pair<QString, QVariant>> cargos;
    for (int i = 0; epoca && i < epoca->GetNumHorasExtra(); ++i)
        cargos.emplace_back(epoca->GetNomeHoraExtraAt(i), epoca->GetChaveHoraExtraAt(i));
    PreencheOrdenado(m_pCargos, std::move(cargos));
    m_pCargos->setCurrentIndex(m_pCargos->count() > 0 ? 0 : -1);
    // The hours column gets the width of a sample text and the service column the rest, but at
    // least 80: with a sample of 70, a viewport of 200 leaves 130 and one of 120 gives 80, not 50.
    const int largura = m_pServicos->fontMetrics().horizontalAdvance(QStringLiteral("DuraçãoXXX"));
    m_pServicos->header()->resizeSection(1, largura);
    m_pServicos->header()->resizeSection(0, std::max(80, m_pServicos->viewport()->width() - largura));
    OnPrimeiro();
}

// Tree and m_Servicos are emptied together: GravaServicos writes m_Servicos, so leftovers there
// would go to the next teacher saved.
void CDocView::ClearFields() {
    COrvoFormView::ClearFields();
    m_pServicos->clear();
    m_Servicos.Limpa();
}

// Appends services without emptying the list first, so it counts on ClearFields having run since
// the last record. With no current teacher it returns false before touching the fields of the
// record.
bool CDocView::ShowFields() {
    const Professor* p = Cursor()->GetActual();
    if (m_pCargos->count() > 0)
        m_pCargos->setCurrentIndex(0);
    if (!p)
        return false;
    m_pCodigo->setText(p->GetCodigo());
    m_pNome->setText(p->GetNome());
    m_pGrau->setText(p->GetGrauAcademico());
    SelecionaExacto(m_pCategoria, p->GetCategoria() ? p->GetCategoria()->GetSigla() : QString());
    SelecionaExacto(m_pGrupo, p->GetGrupo() ? p->GetGrupo()->GetCodigo() : QString());
    m_pHoras->MostraDecimal(p->GetHorasContratadas(), 1);
    SelecionaExacto(m_pEpocaFim, p->GetEpocaFim() ? p->GetEpocaFim()->GetSigla() : QString());
    m_pCreditos->MostraDecimal(p->GetCreditos(), 2);
    m_pEmail->setText(p->GetEmail());
    const TabHora* tab = GetTabHora();
    const TEpoca* epoca = tab->GetEpoca();
    // The assignment document may hold his timetable: a service not shown would be written away.
    if (const ProfessorHorario* ph = tab->GetProfessorHorarioEmUso(p->GetNumero())) {
        const std::vector<unsigned>& tipos = ph->GetServicoChaves();
        const std::vector<double>& horas = ph->GetServicoHoras();
        for (size_t i = 0; i < tipos.size() && i < horas.size(); ++i) {
            auto* linha = new QTreeWidgetItem(m_pServicos);
            // Without an open term the name is blank, yet the key still goes into m_Servicos
            // below, so saving does not lose the service.
            linha->setText(0, epoca ? epoca->GetNomeHoraExtra(static_cast<int>(tipos[i])) : QString());
            linha->setText(1, Decimal(horas[i], 2));
            m_Servicos.Adiciona(tipos[i], horas[i]);
        }
    }
    return true;
}

bool CDocView::FieldsValid() const {
    return COrvoFormView::FieldsValid() && m_pEmail->IsValid();
}

bool CDocView::EmailAceite() const {
    if (VerificaCampos::EmailValido(m_pEmail->text()))
        return true;
    // An address that fails the check is said, not dropped silently: the record is refused.
    ShowErrorBox(QStringLiteral("Valor impossivel. "), QStringLiteral("<Email>"), QString());
    return false;
}

bool CDocView::InsertFields() {
    // The services typed belong to the new record only: a refused teacher writes none of them, so
    // that nothing of them reaches the teacher the cursor is on.
    return GravaRegisto(&OrvoCursorDocente::Insere);
}

bool CDocView::UpdateFields() {
    // The services shown are the current teacher's: written over his only, once he is.
    return GravaRegisto(&OrvoCursorDocente::Altera);
}

// The && chain fixes the order: address check, record, services, each step reached only if the one
// before succeeded. The member pointer picks insert or update, so both send the same ten values.
// Several neighbours share a type and the compiler would accept two of them swapped; keep the
// order of GravaDocente.
bool CDocView::GravaRegisto(GravaDocente grava) {
    return EmailAceite() &&
           (Cursor()->*grava)(
               m_pCodigo->text(), m_pNome->text().trimmed(), m_pGrau->text().trimmed(),
               m_pCategoria->currentText().trimmed(), VerificaCampos::LeDecimal(m_pHoras->text()), nullptr,
               EpocaPorSigla(m_pEpocaFim->currentText()), VerificaCampos::LeDecimal(m_pCreditos->text()),
               m_pGrupo->currentText().trimmed(), m_pEmail->text().trimmed()) &&
           GravaServicos();
}

// Writes to whichever teacher is current once the record has been written, so it depends on the
// cursor standing on that teacher. With none there is nothing to write, which counts as success.
// The full contents of m_Servicos are passed, not just what changed.
bool CDocView::GravaServicos() {
    Professor* p = Cursor()->GetActual();
    if (!p)
        return true;
    const std::vector<unsigned>& tipos = m_Servicos.GetTipos();
    return Cursor()->GravaServico(p, std::vector<int>(tipos.begin(), tipos.end()), m_Servicos.GetHoras());
}

// The base goes first so that the last line here decides about the button: enabled while the panel
// is closed, disabled once it is open, whatever readOnly says.
void CDocView::SetReadOnly(bool readOnly) {
    COrvoFormView::SetReadOnly(readOnly);
    // The panel opens in both modes.
    m_pDetalhar->setEnabled(!m_bPainel);
}

// One way only: m_bPainel is not set back to false, so the panel stays open while the form lives
// and SetReadOnly keeps the button off.
void CDocView::OnDetalhar() {
    m_bPainel = true;
    m_pPainel->show();
    m_pDetalhar->setEnabled(false);
    resize(322, 435);
    if (QWidget* frame = parentWidget())
        frame->adjustSize();
}

// Compares the exact name, upper and lower case included, and returns the first match. Row 0 is a
// real row, so absence is -1 and callers test for >= 0.
int CDocView::LinhaServico(const QString& nome) const {
    for (int i = 0; i < m_pServicos->topLevelItemCount(); ++i)
        if (m_pServicos->topLevelItem(i)->text(0) == nome)
            return i;
    return -1;
}

// Changes m_Servicos and the tree together; the database waits until the record is saved. Adding a
// service at 2.5 hours creates a row, and adding it again at 3 finds that row and rewrites its
// hours. Empty hours, no open term or a negative key add nothing, and the hours box is cleared in
// each case.
void CDocView::OnAdicionar() {
    const QString horasTexto = m_pHorasServico->text();
    const TEpoca* epoca = GetTabHora()->GetEpoca();
    const QString nome = m_pCargos->currentText();
    const int tipo = !horasTexto.isEmpty() && epoca ? epoca->GetChaveHoraExtra(nome) : -1;
    if (tipo >= 0) {
        const double horas = VerificaCampos::LeDecimal(horasTexto);
        m_Servicos.Adiciona(static_cast<unsigned>(tipo), horas);
        const int linha = LinhaServico(nome);
        QTreeWidgetItem* item =
            linha >= 0 ? m_pServicos->topLevelItem(linha) : new QTreeWidgetItem(m_pServicos);
        item->setText(0, nome);
        item->setText(1, Decimal(horas, 2));
    }
    m_pHorasServico->clear();
}

void CDocView::ApagaServico() {
    QTreeWidgetItem* item = m_pServicos->currentItem();
    if (!item)
        return;
    const TEpoca* epoca = GetTabHora()->GetEpoca();
    // The key is looked up before the row is deleted, since the name is read from the row itself.
    const int tipo = epoca ? epoca->GetChaveHoraExtra(item->text(0)) : -1;
    delete item;
    if (tipo >= 0)
        m_Servicos.Remove(static_cast<unsigned>(tipo));
}

// The picker fills these strings through the pointers, and the lambda captures them by reference
// so that it reads what was picked rather than the empty values present when it is built.
void CDocView::OnProcurar() {
    QString codigo, nome, categoria, epoca, grupo, inicial, final_;
    TDlgSelDoc picker(this, GetTabHora(), &codigo, &nome, &categoria, &epoca, &grupo, &inicial, &final_,
                      false);
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, codigo, categoria, nome); });
}

void CDocView::OnListar() {
    SFiltrosLista f;
    TDlgSelDoc picker(this, GetTabHora(), &f.sigla, &f.nome, &f.categoria, &f.epoca, &f.grupo, &f.primeira,
                      &f.ultima, true);
    ListaCom(picker, [&] {
        AbreLista(ListaDocView::Constroi(GetTabHora(), f),
                  {f.sigla, f.primeira, f.ultima, f.nome, f.categoria, f.epoca, f.grupo});
    });
}
