// The timetable windows of the main window: their templates' makers, the "&Horário" commands
// (the four opening commands and the four preference copies), opening a timetable in a window
// (a further window when its document is open) and redrawing every timetable window.
#include "app/MainFrame.h"

#include "app/SeletorHorario.h"
#include "app/SeletorHorarioDialogos.h"
#include "assignui/AtribDialogosJanelas.h"
#include "assignui/DlgCopiarPrefDocente.h"
#include "assignui/DlgCopiarPrefsDisciplina.h"
#include "assignui/DlgCopiarPrefsSala.h"
#include "assignui/DlgCopiarPrefsTurma.h"
#include "assignui/DlgHoraIncomp.h"
#include "assignui/DlgMudaSala.h"
#include "framework/CommandTable.h"
#include "framework/DocTemplate.h"
#include "framework/OrvoChildFrame.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/OrvoCursorDiscDoc.h"
#include "store/TabHora.h"
#include "timetable/HorarioDisciplina.h"
#include "timetable/HorarioProfessor.h"
#include "timetable/HorarioSala.h"
#include "timetable/HorarioTurma.h"
#include "timetable/OrvoHoraFrame.h"
#include "timetable/OvWndHorDisc.h"
#include "timetable/OvWndHorProfessor.h"
#include "timetable/OvWndHorSala.h"
#include "timetable/OvWndHorTurma.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace {

// The four copy ids must stay consecutive and in this order: OnCopiaPreferencias takes the word of
// its question from comando - ID_COPIA_TURMAS, so 32993 gives index 2, "sala(s)".
enum {
    ID_HORARIO_TURMA = 32810,
    ID_HORARIO_DOCENTE = 32808,
    ID_HORARIO_SALA = 32809,
    ID_HORARIO_DISCIPLINA = 32921,
    ID_COPIA_TURMAS = 32991,
    ID_COPIA_DOCENTES = 32992,
    ID_COPIA_SALAS = 32993,
    ID_COPIA_DISCIPLINAS = 32994,
};

} // namespace

// Positions 1 to 4 stand for class, teacher, room and subject. AbreHorario, FechaHorarios and
// UpdateHorarioViews count on the same numbers, so a template moved here has to move there too. A
// position without a template is skipped, and its command then opens nothing.
void CMainFrame::LigaHorarios() {
    const auto liga = [this](int posicao, auto criaDoc, auto criaView) {
        if (CDocTemplate* tmpl = GetTemplate(posicao))
            tmpl->SetFabricas(criaDoc, criaView);
    };
    liga(
        1, [](CDocTemplate* t) -> COrvoDoc* { return new CHorarioTurma(t); },
        [](COrvoDoc*) -> COrvoView* { return new COvWndHorTurma; });
    liga(
        2, [](CDocTemplate* t) -> COrvoDoc* { return new CHorarioProfessor(t); },
        [](COrvoDoc*) -> COrvoView* { return new COvWndHorProfessor; });
    liga(
        3, [](CDocTemplate* t) -> COrvoDoc* { return new CHorarioSala(t); },
        [](COrvoDoc*) -> COrvoView* { return new COvWndHorSala; });
    liga(
        4, [](CDocTemplate* t) -> COrvoDoc* { return new CHorarioDisciplina(t); },
        [](COrvoDoc*) -> COrvoView* { return new COvWndHorDisc; });
    m_Registry.SetHandler(ID_HORARIO_TURMA, [this] { OnHorarioTurma(); });
    m_Registry.SetHandler(ID_HORARIO_DOCENTE, [this] { OnHorarioDocente(); });
    m_Registry.SetHandler(ID_HORARIO_SALA, [this] { OnHorarioSala(); });
    m_Registry.SetHandler(ID_HORARIO_DISCIPLINA, [this] { OnHorarioDisciplinaTurma(); });
    // m_SeletorDialogos owns the real dialogs, while m_pSeletor only points at the chooser in use
    // and may be redirected by SetSeletorHorario.
    m_SeletorDialogos = std::make_unique<CSeletorHorarioDialogos>(this);
    m_pSeletor = m_SeletorDialogos.get();
    // The functions installed below are kept outside this method and can be called later, so they
    // hold a QPointer, which turns null when the window is destroyed, instead of a plain this.
    QPointer<CMainFrame> frame(this);
    COvWndHorTurma::SetDlgMudaSala([frame](TabHora* tab, TurmaHorario* turma, int dia, int hora, int& n) {
        TDlgMudaSala dlg(tab, frame ? frame->GetLink() : nullptr, turma, dia, hora, n, frame);
        dlg.exec();
    });
    // Installing this function also registers the four copy commands. It answers true only when
    // the dialog was accepted, and it hands the chosen timetables back through lista, source
    // first.
    SetDlgCopiaPreferencias([frame](int comando, QList<TemHorario*>& lista) {
        if (!frame)
            return false;
        CMainFrame* mf = frame.data();
        TabHora* tab = mf->m_pTabHora.get();
        // A target may not be shown in a timetable window; the source may.
        auto aberto = [mf](const TemHorario* h) {
            // Other kinds of window, such as the maps, share this MDI area; they fail one of the
            // two casts and are passed over. A timetable counts as shown when a grid holds the
            // very same object, not one of the same name.
            for (QMdiSubWindow* w : mf->m_pMdiArea->subWindowList()) {
                auto* filho = qobject_cast<COrvoChildFrame*>(w);
                auto* grelha = filho ? qobject_cast<COvWndHor*>(filho->GetView()) : nullptr;
                if (grelha && grelha->GetHorario() == h)
                    return true;
            }
            return false;
        };
        std::unique_ptr<CDlgCopiarPrefs> dlg;
        switch (comando) {
        case ID_COPIA_TURMAS:
            dlg = std::make_unique<CDlgCopiarPrefsTurma>(mf, tab, &lista, aberto);
            break;
        case ID_COPIA_DOCENTES:
            dlg = std::make_unique<CDlgCopiarPrefDocente>(mf, tab, &lista, aberto);
            break;
        case ID_COPIA_SALAS:
            dlg = std::make_unique<CDlgCopiarPrefsSala>(mf, tab, &lista, aberto);
            break;
        // Only the four copy ids are registered, so the default can only be ID_COPIA_DISCIPLINAS.
        default:
            dlg = std::make_unique<CDlgCopiarPrefsDisciplina>(mf, tab, &lista, aberto);
            break;
        }
        return dlg->exec() == QDialog::Accepted;
    });
    // The dialogs of the assignment windows and the question about a teacher with clashing hours,
    // while this window lives (a set installed by a test keeps precedence).
    static CAtribDialogosJanelas atribDialogos;
    // The set is static, so the pointer installed here stays valid until the program ends, and it
    // is replaced by null when the window goes.
    CAtribDialogos::InstalaPadrao(&atribDialogos);
    OrvoCursorDiscDoc::PerguntaHoraIncomp anterior =
        OrvoCursorDiscDoc::SetPerguntaHoraIncomp([frame](ProfessorHorario* professor, DiscAtrib* disc) {
            const TabHora* tab = frame ? frame->GetTabHora() : nullptr;
            return CDlgHoraIncomp::Pergunta(tab ? tab->GetCurrentEpoca() : nullptr, professor, disc, frame);
        });
    // The destroyed signal comes from the QObject destructor, when the members of CMainFrame are
    // already gone. The lambda therefore captures only the earlier question and must not touch
    // this.
    connect(this, &QObject::destroyed, [anterior] {
        CAtribDialogos::InstalaPadrao(nullptr);
        OrvoCursorDiscDoc::SetPerguntaHoraIncomp(anterior);
    });
}

// Closes the documents of the four timetable templates only; the maps, at positions 6 to 10, are
// left alone.
void CMainFrame::FechaHorarios() {
    for (int posicao = 1; posicao <= 4; ++posicao)
        if (CDocTemplate* tmpl = GetTemplate(posicao))
            for (COrvoDoc* aberto : tmpl->GetDocuments())
                if (auto* doc = qobject_cast<CHorarioDoc*>(aberto))
                    doc->FechaDocumento();
}

void CMainFrame::ActualizaHorarios() {
    // The toggle commands of the timetable windows ("&Legenda", "&Disciplinas", "&Fixar Aula")
    // show the state of the active window, and none without one that toggles them.
    const COrvoChildFrame* activa = ActiveChildFrame();
    for (int id : {32782, 32783, 32922}) {
        m_Registry.Action(id)->setCheckable(true);
        // IsCommandChecked returns an optional: an empty one means unchecked here, the same as
        // having no active window.
        m_Registry.SetChecked(id, activa && activa->IsCommandChecked(id).value_or(false));
    }
}

// The chooser is borrowed, so it has to live as long as it is set. With null, the four opening
// commands return at once.
void CMainFrame::SetSeletorHorario(CSeletorHorario* seletor) {
    m_pSeletor = seletor;
}

void CMainFrame::SetDlgCopiaPreferencias(DlgCopiaPreferencias dlg) {
    // An empty function leaves handlers registered earlier in place; they then do nothing, because
    // OnCopiaPreferencias tests the function before it calls it.
    m_fnCopiaPreferencias = std::move(dlg);
    if (!m_fnCopiaPreferencias)
        return;
    for (int id : {ID_COPIA_TURMAS, ID_COPIA_DOCENTES, ID_COPIA_SALAS, ID_COPIA_DISCIPLINAS})
        m_Registry.SetHandler(id, [this, id] { OnCopiaPreferencias(id); });
    updateActions();
}

// Opening ----------------------------------------------------------------------------------------

COrvoChildFrame* CMainFrame::AbreJanelaHorario(CHorarioDoc* doc, bool activate) {
    // Gives the document one more view in a child window of its own. Null comes back when the
    // document, its template or a timetable view is lacking, and the document itself is left to
    // the caller: AbreHorario deletes it if it has just made it.
    CDocTemplate* tmpl = doc ? doc->GetTemplate() : nullptr;
    COrvoView* view = tmpl ? tmpl->CreateView(doc) : nullptr;
    auto* grelha = qobject_cast<COvWndHor*>(view);
    if (!grelha) {
        delete view;
        return nullptr;
    }
    COrvoChildFrame* frame = nullptr;
    const int posicao = tmpl->GetPosicao();
    // Class and teacher timetables sit in a COrvoHoraFrame, which receives the grid in its
    // constructor and is told by the last argument whether it is a class. Rooms and subjects use
    // the plain child frame and need SetView.
    if (posicao == 1 || posicao == 2) {
        frame = new COrvoHoraFrame(this, tmpl->GetMenuId(), grelha, posicao == 1);
    } else {
        frame = new COrvoChildFrame(this, tmpl->GetMenuId());
        frame->SetView(grelha);
    }
    frame->setWindowTitle(doc->GetTitle());
    m_pMdiArea->addSubWindow(frame);
    frame->resize(640, 380);
    grelha->OnInitialUpdate();
    frame->show();
    if (activate)
        m_pMdiArea->setActiveSubWindow(frame);
    // Called whether or not the new window was activated, so that the menu bar and the connection
    // to the document's modified signal match the child that is active now.
    OnActiveChildChanged();
    return frame;
}

CHorarioDoc* CMainFrame::AbreHorario(int posicao, TemHorario* horario, const QString& titulo, bool activate) {
    CDocTemplate* tmpl = GetTemplate(posicao);
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    // The open term supplies the numbers of days and hours, so without a term no timetable can be
    // laid out.
    if (!tmpl || !tmpl->IsPronto() || !horario || !epoca)
        return nullptr;
    // With no active child window this is the start of a new round: the count goes back to 0 and
    // the main window enters timetable mode before the first window appears.
    if (!ActiveChildFrame()) {
        m_nChildCount = 0;
        SetOperationMode(ModoHorario);
    }
    for (COrvoDoc* aberto : tmpl->GetDocuments()) {
        auto* doc = qobject_cast<CHorarioDoc*>(aberto);
        // Documents are matched by the address of their timetable, so one timetable keeps a single
        // document per template and its windows share it. A second opening of the same class adds
        // a window and raises the count, but makes no document.
        if (doc && doc->GetHorario() == horario) {
            if (AbreJanelaHorario(doc, activate))
                ++m_nChildCount;
            return doc;
        }
    }
    auto* doc = qobject_cast<CHorarioDoc*>(tmpl->CreateNewDocument());
    if (!doc)
        return nullptr;
    // InitDoc has to come before the window, since AbreJanelaHorario reads the document's title
    // and runs the view's initial update. A term of 5 days and 20 hours passes 5 and 20 here.
    doc->InitDoc(m_pTabHora.get(), horario, epoca->GetNumero_Dias(), epoca->GetNumero_Horas(), titulo,
                 m_pLink.get());
    if (!AbreJanelaHorario(doc, activate)) {
        // No window took the new document, so it is deleted here and the count stays as it was.
        delete doc;
        return nullptr;
    }
    ++m_nChildCount;
    return doc;
}

COrvoDoc* CMainFrame::ShowHorarioTurma(TurmaHorario* turma, bool activate) {
    if (!turma)
        return nullptr;
    // An open class window is brought forward when asked, never opened a second time.
    if (CDocTemplate* tmpl = GetTemplate(1))
        for (COrvoDoc* aberto : tmpl->GetDocuments())
            if (auto* doc = qobject_cast<CHorarioDoc*>(aberto); doc && doc->GetHorario() == turma) {
                // The view lies somewhere inside its MDI window, so the parents are climbed until
                // a QMdiSubWindow is met. With activate false the open document is returned and no
                // window moves.
                if (COvWndHor* view = activate ? doc->GetPrimeiraView() : nullptr)
                    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
                        if (auto* janela = qobject_cast<QMdiSubWindow*>(w)) {
                            m_pMdiArea->setActiveSubWindow(janela);
                            break;
                        }
                return doc;
            }
    return AbreHorario(1, turma, QStringLiteral("Turma: ") + turma->GetNome(), activate);
}

CDocumentoHorario* CMainFrame::ShowHorarioTurma(TurmaHorario* turma) {
    // The lesson operations want the class's document: an open one as it is, else a new window.
    return qobject_cast<CHorarioDoc*>(ShowHorarioTurma(turma, false));
}

// Null entries are skipped. A teacher whose timetable is already open gets a further window, and
// modified then marks the document shared by those windows.
void CMainFrame::ShowHorarioDocente(const QList<ProfessorHorario*>& docentes, bool modified) {
    for (ProfessorHorario* docente : docentes) {
        if (!docente)
            continue;
        CHorarioDoc* doc = AbreHorario(2, docente, QStringLiteral("Docente: ") + docente->GetNome());
        if (doc && modified)
            doc->SetModifiedFlag(true);
    }
}

void CMainFrame::OpenHorarioDocente(ProfessorHorario* docente) {
    ShowHorarioDocente({docente}, false);
}

void CMainFrame::OpenHorarioSala(SalaHorario* sala) {
    if (sala)
        AbreHorario(3, sala, QStringLiteral("Sala: ") + sala->GetNome());
}

void CMainFrame::OpenHorarioTurma(TurmaHorario* turma) {
    // The opening commands give an open class one more window.
    if (turma)
        AbreHorario(1, turma, QStringLiteral("Turma: ") + turma->GetNome());
}

void CMainFrame::UpdateHorarioViews(CDocumentoHorario* sender) {
    // A null sender redraws every timetable window. Otherwise the windows of the sender's document
    // are left out, as for a change that document has already drawn itself.
    for (int posicao = 1; posicao <= 4; ++posicao) {
        CDocTemplate* tmpl = GetTemplate(posicao);
        if (!tmpl)
            continue;
        for (COrvoDoc* doc : tmpl->GetDocuments()) {
            // The two pointers have different base types and may differ in address even for one
            // object, so the document is cast to the sender's type before they are compared.
            if (sender && dynamic_cast<CDocumentoHorario*>(doc) == sender)
                continue;
            for (COrvoView* view : doc->GetViews()) {
                if (auto* grelha = qobject_cast<COvWndHor*>(view))
                    grelha->RefreshCells();
                else
                    view->update();
            }
        }
    }
}

// The "&Horário" commands -------------------------------------------------------------------------

void CMainFrame::OnHorarioTurma() {
    QString sigla;
    // Both a refused dialog and an empty name end the command. A null timetable for the chosen
    // name is ignored by OpenHorarioTurma.
    if (!m_pSeletor || !m_pSeletor->EscolheTurma(m_pTabHora.get(), sigla) || sigla.isEmpty())
        return;
    OpenHorarioTurma(m_pTabHora->GetTurmaHorario(sigla));
}

// Numbers of the teachers the chooser must leave out: those without a timetable, and those who
// teach a class listed for another user who is online. With users 3 and 5 online and this link
// being 3, only the classes of 5 count. Without a link or a term, only the first reason applies.
QList<int> CMainFrame::DocentesExcluidos() {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    QStringList bloqueadas;
    if (m_pLink && epoca) {
        QList<unsigned> ids;
        m_pLink->GetOnlineUserIds(&ids);
        for (unsigned id : ids)
            if (static_cast<int>(id) != m_pLink->GetId())
                m_pLink->GetClassList(&bloqueadas, static_cast<int>(id), epoca->GetNumEpoca(), 1);
    }
    QList<int> excluidos;
    for (const auto& professor : m_pTabHora->GetProfessores()) {
        const ProfessorHorario* horario = m_pTabHora->GetProfessorHorario(professor->GetNumero());
        // A teacher without a timetable starts as excluded, which also keeps the loop from using
        // the null pointer; the first class found ends the search.
        bool fora = !horario;
        for (int i = 0; !fora && i < bloqueadas.size(); ++i)
            fora = horario->HasTurmaNome(bloqueadas[i]);
        if (fora)
            excluidos << professor->GetNumero();
    }
    return excluidos;
}

void CMainFrame::OnHorarioDocente() {
    int numero = 0;
    if (!m_pSeletor || !m_pSeletor->EscolheDocente(m_pTabHora.get(), DocentesExcluidos(), numero))
        return;
    if (ProfessorHorario* professor = m_pTabHora->GetProfessorHorario(numero))
        ShowHorarioDocente({professor}, false);
}

void CMainFrame::OnHorarioSala() {
    QString sigla;
    if (!m_pSeletor || !m_pSeletor->EscolheSala(m_pTabHora.get(), m_pLink.get(), sigla) || sigla.isEmpty())
        return;
    OpenHorarioSala(m_pTabHora->GetSalaHorario(sigla));
}

void CMainFrame::OnHorarioDisciplinaTurma() {
    QString descricao, sigla;
    if (!m_pSeletor || !m_pSeletor->EscolheDisciplina(m_pTabHora.get(), m_pLink.get(), descricao, sigla))
        return;
    // The description is searched for only within the chosen class, so both answers are needed to
    // reach one DiscAtrib. If either lookup fails, nothing opens.
    TurmaHorario* turma = m_pTabHora->GetTurmaHorario(sigla);
    DiscAtrib* disc = turma ? turma->FindDiscDescricao(descricao) : nullptr;
    if (!disc)
        return;
    AbreHorario(4, disc, QStringLiteral("Disciplina: ") + descricao + QStringLiteral(" da Turma: ") + sigla);
}

namespace {

// The array of a preference copy as the store's copy of that kind takes it: the source first,
// then each target once; a target of another kind, or the source chosen again, is dropped.
template <class H> std::vector<H*> ListaCopia(const QList<TemHorario*>& lista) {
    std::vector<H*> r;
    for (TemHorario* h : lista) {
        auto* t = dynamic_cast<H*>(h);
        // The first entry is added even when its cast gives null, so that a target can never slip
        // into the place of the source; the caller then gives up on a null front. A list A, B, A,
        // C, B becomes A, B, C.
        if (r.empty() ? true : t && std::find(r.begin(), r.end(), t) == r.end())
            r.push_back(t);
    }
    return r;
}

} // namespace

void CMainFrame::OnCopiaPreferencias(int comando) {
    QList<TemHorario*> lista;
    if (!m_fnCopiaPreferencias || !m_fnCopiaPreferencias(comando, lista) || lista.isEmpty())
        return;
    // The first argument is a null pointer used for its type alone: it tells ListaCopia which kind
    // of timetable to keep.
    auto copia = [&](auto vazio, auto&& copiaStore) {
        auto alvos = ListaCopia<std::remove_pointer_t<decltype(vazio)>>(lista);
        // One entry is a source without targets, and a null front is a source of the wrong kind;
        // neither leaves anything to copy.
        if (alvos.size() < 2 || !alvos.front())
            return;
        const char* nomes[] = {"turma(s)", "docente(s)", "sala(s)", "disciplina(s)"};
        // The source is not counted: three entries ask about 2 timetables, because only the
        // targets lose their preferences.
        const QString pergunta = QStringLiteral("Vai apagar as preferências de %1 %2.\nDeseja Continuar ?")
                                     .arg(alvos.size() - 1)
                                     .arg(QString::fromLatin1(nomes[comando - ID_COPIA_TURMAS]));
        if (AskQuestionBox(pergunta, QString(), MB_YESNO, MB_ICONQUESTION) != IDYES)
            return;
        copiaStore(alvos);
        UpdateHorarioViews(nullptr);
    };
    TabHora* tab = m_pTabHora.get();
    switch (comando) {
    case ID_COPIA_TURMAS:
        copia(static_cast<TurmaHorario*>(nullptr), [tab](const auto& l) { tab->CopiaPreferenciasTurmas(l); });
        break;
    case ID_COPIA_DOCENTES:
        copia(static_cast<ProfessorHorario*>(nullptr),
              [tab](const auto& l) { tab->CopiaPreferenciasDocentes(l); });
        break;
    case ID_COPIA_SALAS:
        copia(static_cast<SalaHorario*>(nullptr), [tab](const auto& l) { tab->CopiaPreferenciasSalas(l); });
        break;
    case ID_COPIA_DISCIPLINAS:
        copia(static_cast<DiscAtrib*>(nullptr),
              [tab](const auto& l) { tab->CopiaPreferenciasDisciplinas(l); });
        break;
    default:
        break;
    }
}
