// The report lists of the "&Relatório" menu, the statistics sheet and the merge of another term,
// with the data-problem list that any producer opens.
#include "app/MainFrame.h"
#include "framework/CommandTable.h"
#include "framework/OrvoListFrame.h"
#include "framework/WaitCursor.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "pickers/DlgDocenteMultTree.h"
#include "platform/MessageHandler.h"
#include "reports/AulasSSalaView.h"
#include "reports/CAulasSobreView.h"
#include "reports/CDocAtribListView.h"
#include "reports/CSalasVaziasView.h"
#include "reports/CreditosView.h"
#include "reports/DiscSProfView.h"
#include "reports/HorIncView.h"
#include "reports/ListaDocHExtraView.h"
#include "reports/PAtribView.h"
#include "reports/RestricaoView.h"
#include "reportsui/DlgEscHoraExtra.h"
#include "reportsui/DlgEstatistSh.h"
#include "reportsui/DlgSalasVazias.h"
#include "reportsui/ListaViewBugs.h"
#include "reportsui/OrvoListaView.h"
#include "store/TabHora.h"
#include "termsetup/DlgEpoca.h"

// These reports need no input, so one handler body serves them all: each row pairs a command
// number with the function that builds its table.
void CMainFrame::LigaComandosRelatorios() {
    const std::pair<int, ReportTable (*)(TabHora*)> listas[] = {
        {32797, PAtribView::Constroi},     {32963, AulasSSalaView::Constroi},
        {32772, DiscSProfView::Constroi},  {32798, HorIncView::Constroi},
        {32780, CreditosView::Constroi},   {32964, RestricaoView::Constroi},
        {33023, CAulasSobreView::Constroi}};
    for (const auto& [id, constroi] : listas)
        m_Registry.SetHandler(id, [this, id = id, constroi = constroi] {
            // The cursor lasts until the handler ends, covering both the building of the table and
            // the opening of its window.
            std::optional<CWaitCursor> espera(std::in_place);
            // The table is built at each call, not at registration, so it shows the data of that
            // moment.
            AbreRelatorio(id, constroi(m_pTabHora.get()));
        });
    // These commands have handlers of their own because they do more than build a table, mostly
    // asking the user for a choice first.
    m_Registry.SetHandler(32969, [this] { OnSalasVazias(); });
    m_Registry.SetHandler(33020, [this] { OnDocentesCargos(); });
    m_Registry.SetHandler(32948, [this] { OnDocentesAtribuidos(); });
    m_Registry.SetHandler(ID_EPOCA_ESTATISTICAS, [this] { OnEpocaEstatisticas(); });
    m_Registry.SetHandler(ID_EPOCA_JUNTAR, [this] { OnEpocaJuntar(); });
}

COrvoListaView* CMainFrame::AbreRelatorio(int id, ReportTable tabela) {
    // Copied before the table is moved into the view; read afterwards, the title could be empty.
    const QString titulo = tabela.titulo;
    auto* view = new COrvoListaView(std::move(tabela), this, id);
    OpenChildWindow(new COrvoListFrame(this), view, ModoHorario, titulo, id);
    return view;
}

void CMainFrame::AbreListaBugs(const std::vector<BugData>& erros, const QStringList& textos) {
    // No problems, no window: producers can pass their list on without testing it.
    if (erros.empty())
        return;
    auto* view = new CListaViewBugs(m_pTabHora.get(), erros, textos);
    // The title is taken from the table the view has built, so the frame and the list carry the
    // same text.
    const QString titulo = view->GetTabela().titulo;
    OpenChildWindow(new COrvoListFrame(this, titulo), view, ModoHorario, titulo, 0);
}

void CMainFrame::OnSalasVazias() {
    int dia = 0, primeira = 0, ultima = 0;
    // The dialog writes the day and the two hours through these addresses; they are used only
    // after OK.
    CDlgSalasVazias dialogo(this, m_pTabHora.get(), &dia, &primeira, &ultima);
    if (dialogo.exec() != IDOK)
        return;
    const TEpoca* epoca = m_pTabHora->GetEpoca();
    ReportTable tabela = CSalasVaziasView::Constroi(m_pTabHora.get(), dia, primeira, ultima);
    tabela.titulo =
        QStringLiteral("Salas Vazias em %1 de %2 até %3")
            .arg(epoca ? epoca->GetNomeDia(dia) : QString(), epoca ? epoca->GetNomeHora(primeira) : QString(),
                 epoca ? epoca->GetNomeHora(ultima) : QString());
    AbreRelatorio(32969, std::move(tabela));
}

void CMainFrame::OnDocentesCargos() {
    const TEpoca* epoca = m_pTabHora->GetEpoca();
    CDlgEscHoraExtra dialogo(this, epoca);
    if (dialogo.exec() != IDOK)
        return;
    // The report works with the term's key for the chosen name, while the title keeps the name
    // itself. Without a term the key is -1.
    const int chave = epoca ? epoca->GetChaveHoraExtra(dialogo.GetNome()) : -1;
    ReportTable tabela = ListaDocHExtraView::Constroi(m_pTabHora.get(), chave);
    tabela.titulo = QStringLiteral("Lista de Docentes com: %1").arg(dialogo.GetNome());
    AbreRelatorio(33020, std::move(tabela));
}

void CMainFrame::OnDocentesAtribuidos() {
    TabHora* tab = m_pTabHora.get();
    const TEpoca* epoca = tab->GetEpoca();
    // Offered: the teachers active in the term with a timetable in the term (the current solution,
    // or the assignment editor while it is open).
    std::vector<unsigned> numeros;
    // This collects the teachers to leave out, the reverse of those offered: an active teacher
    // without a timetable goes into the list, and so does an inactive one who has a timetable.
    // Null entries are skipped.
    for (const auto& p : tab->GetProfessores())
        if (p && (!p->IsActiveInEpoca(epoca) || !tab->GetProfessorHorarioEmUso(p->GetNumero())))
            numeros.push_back(static_cast<unsigned>(p->GetNumero()));
    QStringList nomes;
    CDlgDocenteMultTree dialogo(this, tab, &numeros, &nomes, false);
    if (dialogo.exec() != CDlgDocenteMultTree::IDOK || nomes.isEmpty())
        return;
    // Starts after the dialog has closed, so the wait cursor covers only the work.
    CWaitCursor espera;
    std::vector<ProfessorHorario*> professores;
    for (const QString& nome : nomes)
        if (ProfessorHorario* p = tab->GetProfessorHorarioPorNomeEmUso(nome))
            professores.push_back(p);
    const QString titulo = QStringLiteral("Lista Docentes Atribuidos");
    AbreRelatorio(32948, CDocAtribListView::Constroi(tab, professores, titulo));
}

void CMainFrame::OnEpocaEstatisticas() {
    std::optional<CWaitCursor> espera(std::in_place);
    CDlgEstatistSh folha(m_pTabHora.get(), QStringLiteral("Estatisticas"), this);
    // The wait cursor covers only the building of the sheet. It is removed before exec so that the
    // user works in the sheet with the normal cursor.
    espera.reset();
    folha.exec();
}

void CMainFrame::OnEpocaJuntar() {
    TabHora* tab = m_pTabHora.get();
    const TEpoca* corrente = tab->GetEpoca();
    // A merge needs a current term to receive the other one.
    if (!corrente)
        return;
    std::vector<int> epocas;
    {
        CDlgEpoca dlg(tab->GetDatabase(), &epocas, false, this);
        if (dlg.exec() != QDialog::Accepted || epocas.empty())
            return;
    }
    // Only the first chosen term is merged; the test above guarantees that there is one.
    const int origem = epocas.front();
    std::vector<BugData> erros;
    // The merge rebuilds the solution: no window may keep pointing at the old one. They close
    // only once the merge is confirmed, each changed one asking; a refusal, a "Não" or a window
    // kept open merges nothing.
    const bool juntou = tab->JuntaEpocaNaCorrente(origem, erros, [this] { return FechaJanelas(); });
    // Done before the result is tested, because windows may have been closed even when the merge
    // did not go ahead.
    updateActions();
    if (!juntou)
        return;
    // The source term is looked up only for its label in the titles; if it is not found, the label
    // is empty and any errors are still listed.
    const TEpoca* e = tab->GetEpoca(origem);
    const QString sigla = e ? e->GetSigla() : QString();
    AbreListaBugs(erros, {QStringLiteral("Erros encontrados na junção da época: %1").arg(sigla),
                          QStringLiteral("Erros na junção da época %1").arg(sigla), QStringLiteral("Registo"),
                          QStringLiteral("Descrição do erro")});
}
