// Loading the assignment document from the current solution and handing everything back at close;
// the term's subject groups and spacing rules read from the database.
#include "assign/AtribDoc.h"

#include "assign/AtribDono.h"
#include "assign/CursorEspera.h"
#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/tables/EspacoDiscExSet.h"
#include "db/tables/GrupoDiscSet.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/Epoca.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/TabHora.h"

#include <algorithm>
#include <memory>

namespace {

// The timetables of the listed records (null: every one of the solution), found by procura, each
// handed to toma.
template <class Registo, class Horario, class Procura, class Toma>
void PercorreHorarios(const std::vector<Registo*>* registos, const std::vector<Horario*>& todos,
                      Procura&& procura, Toma&& toma) {
    if (!registos) {
        const std::vector<Horario*> copia = todos;
        for (Horario* horario : copia)
            toma(horario);
        return;
    }
    for (const Registo* registo : *registos) {
        // A null record, or one that procura finds no timetable for, is passed over without a
        // message.
        if (Horario* horario = registo ? procura(registo) : nullptr)
            toma(horario);
    }
}

// A timetable with nothing a load of the term would build it for: no assignment, no
// non-teaching service and no support lesson.
bool IsProfessorVazio(const ProfessorHorario* p) {
    // ApagaVazios deletes a teacher's timetable on the strength of this test. Any new kind of
    // content a timetable can hold has to be tested here too, or it would be thrown away at close.
    // A missing support grid counts as no support lessons.
    return p->GetNumDiscs() == 0 && p->GetNumServicos() == 0 &&
           (!p->GetGrelhaApoio() || p->GetGrelhaApoio()->GetNumAulasColocadas() == 0);
}

} // namespace

// The order of the steps matters. Classes and teachers move from the solution into the document
// first, the DiscTurmas are then built from the loaded classes, and groups and spacing rules look
// their members up among those classes. Locking comes after all of them, since it needs the names
// they collected.
void CAtribDoc::LoadAtribuicoes(TabHora* tabHora, CLink* link, const std::vector<Turma*>* turmas,
                                const std::vector<Professor*>* professores) {
    // A second call does nothing until OnCloseDocument has cleared m_bCarregado, so the timetables
    // are not taken out of the solution twice.
    if (m_bCarregado || !tabHora)
        return;
    m_pTabHora = tabHora;
    m_pLink = link;
    m_Escrita.SetTabHora(tabHora);
    // Locking needs a link with a computer name, a user name and an id of at least 1. If one of
    // them is lacking, the document works as single-user and BloqueiaTurmas is not called.
    m_bMultiUtilizador =
        link && !link->GetComputerName().isEmpty() && !link->GetUserName().isEmpty() && link->GetId() >= 1;
    CSolucaoHorario* solucao = tabHora->GetSolucao();
    if (solucao)
        solucao->DeleteModulos();

    CarregaTurmas(turmas);
    CarregaProfessores(professores);
    CarregaDiscTurmas();
    // Collects the names of the classes that groups and rules reach, including classes outside the
    // document, so that BloqueiaTurmas can lock them with the rest.
    QStringList bloqueadas;
    LoadGruposDisc(bloqueadas);
    LoadEspacamentos(bloqueadas);

    // Cleared after the loading steps, so that nothing they did to the document counts as an edit
    // to confirm at close.
    m_bModificado = false;
    m_TurmasEscolhidas.clear();
    m_ProfessoresEscolhidos.clear();
    // Without a list, every class record counts as chosen, even one whose timetable was set aside
    // for having no assignments.
    if (turmas) {
        m_TurmasEscolhidas = *turmas;
    } else {
        for (const auto& t : tabHora->GetTurmas())
            m_TurmasEscolhidas.push_back(t.get());
    }
    if (professores) {
        m_ProfessoresEscolhidos = *professores;
    } else {
        for (const auto& p : tabHora->GetProfessores())
            m_ProfessoresEscolhidos.push_back(p.get());
    }
    // Must follow the filling of m_TurmasEscolhidas, which BloqueiaTurmas sends to the link as the
    // classes being edited.
    if (m_bMultiUtilizador)
        BloqueiaTurmas(bloqueadas);
    m_bCarregado = true;
    // The callbacks capture this and read the document's lists at the moment they are called, so
    // m_pAberto must not outlive the document. OnCloseDocument resets it.
    m_pAberto = std::make_unique<CJanelasDetentoras::Registo>(
        tabHora->GetJanelasDetentoras(), CJanelasDetentoras::Atribuicao,
        [this](const TemHorario* horario) { return IsRetido(horario); });
    m_pAberto->SetRetidos([this](int numero) { return IsProfessorRetido(numero); });
    // Between load and close these timetables are no longer in the solution's lists. The two
    // callbacks append them to the caller's vector, with the classes set aside included.
    m_pAberto->SetForaDaSolucao(
        [this](std::vector<TurmaHorario*>& turmas) {
            turmas.insert(turmas.end(), m_Turmas.begin(), m_Turmas.end());
            turmas.insert(turmas.end(), m_TurmasGuardadas.begin(), m_TurmasGuardadas.end());
        },
        [this](std::vector<ProfessorHorario*>& professores) {
            professores.insert(professores.end(), m_Professores.begin(), m_Professores.end());
        });
    // The owner is told last, when the lists, the locks and the registration are all in place.
    if (m_pDono)
        m_pDono->OnAtribuicoesCarregadas(this);
}

// Moves class timetables from the solution to the document. Each one ends up in m_Turmas or in
// m_TurmasGuardadas, and both lists go back in DevolveASolucao.
void CAtribDoc::CarregaTurmas(const std::vector<Turma*>* turmas) {
    m_Turmas.clear();
    CSolucaoHorario* solucao = m_pTabHora->GetSolucao();
    if (!solucao)
        return;
    PercorreHorarios(
        turmas, solucao->GetTurmas(),
        [this](const Turma* t) { return m_pTabHora->GetTurmaHorario(t->GetSigla()); },
        [&](TurmaHorario* horario) {
            // The false argument must leave the object alive, since it is used right after and
            // then belongs to the document.
            solucao->RemoveTurmaHorario(horario, false);
            if (horario->GetNumDiscs() > 0) {
                horario->SetMarcado(false);
                AddTurmaHorario(horario);
            } else {
                // Nothing to edit: kept aside, so that the class keeps its timetable at close.
                m_TurmasGuardadas.push_back(horario);
            }
        });
}

// Unlike classes, teachers with an empty timetable join the document as well. ApagaVazios decides
// at close whether they stay.
void CAtribDoc::CarregaProfessores(const std::vector<Professor*>* professores) {
    m_Professores.clear();
    CSolucaoHorario* solucao = m_pTabHora->GetSolucao();
    if (!solucao)
        return;
    PercorreHorarios(
        professores, solucao->GetProfessores(),
        [this](const Professor* p) { return m_pTabHora->GetProfessorHorario(p->GetNumero()); },
        [&](ProfessorHorario* horario) {
            solucao->RemoveFromProfessores(horario, false);
            AddProfessorHorario(horario);
        });
}

// Turns the assignments held per class into one DiscTurmas per distinct assignment, each listing
// its classes. If two classes hold assignments that IsSameDisc matches, the first creates the
// entry and the second is only added to it, giving one DiscTurmas with two classes. The document
// owns these objects, so those of an earlier load are deleted first.
void CAtribDoc::CarregaDiscTurmas() {
    for (DiscTurmas* d : m_DiscTurmas)
        delete d;
    m_DiscTurmas.clear();
    for (TurmaHorario* turma : m_Turmas) {
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            auto it = std::find_if(m_DiscTurmas.begin(), m_DiscTurmas.end(),
                                   [disc](const DiscTurmas* d) { return d->IsSameDisc(disc); });
            if (it != m_DiscTurmas.end()) {
                (*it)->AddTurma(turma);
                continue;
            }
            // Hours, lessons, students and preferred room come from the first class met. Later
            // matches add only their class.
            auto* discTurmas = new DiscTurmas(m_pTabHora->GetSolucao(), disc->GetDisciplina(),
                                              disc->GetTipoAula(), disc->GetNumDivisao(), disc->GetAlunos(),
                                              disc->GetHorasMax(), disc->GetNumAulas(), disc->IsOpcao(),
                                              disc->GetSalaPreferencial(), disc->GetNomeTurno());
            discTurmas->AddTurma(turma);
            discTurmas->SetMarcado(false);
            m_DiscTurmas.push_back(discTurmas);
        }
    }
}

// Works in two passes: first the classes taught by the document's teachers, then the document's
// own classes. The list is taken by value because names are added to it here.
void CAtribDoc::BloqueiaTurmas(QStringList bloqueadas) {
    CSolucaoHorario* solucao = m_pTabHora->GetSolucao();
    const int numEpoca = GetNumEpoca();
    std::vector<TurmaHorario*> tratadas;
    // Keeps a class that several teachers share, or that the first pass already read, from being
    // loaded again.
    auto tratada = [&tratadas](const TurmaHorario* t) {
        return std::find(tratadas.begin(), tratadas.end(), t) != tratadas.end();
    };
    for (ProfessorHorario* professor : m_Professores) {
        QList<TurmaHorario*> turmas;
        professor->GetTurmas(turmas);
        for (TurmaHorario* turma : turmas) {
            if (!turma || tratada(turma))
                continue;
            // Only a successful load marks the class as handled. One of the document's own classes
            // that fails here is tried again in the loop below, which reports the failure.
            if (solucao && solucao->LoadAulasTurma(turma, numEpoca)) {
                bloqueadas.append(turma->GetNome());
                tratadas.push_back(turma);
            }
        }
    }
    // A class can arrive both through a group or rule and through a teacher, and the loop above
    // appends without looking.
    bloqueadas.removeDuplicates();
    m_pLink->SetLockedClasses(&bloqueadas, numEpoca);

    // Runs from the end because erasing moves only the later elements, which are already done.
    // Erasing index 2 of 5 shifts 3 and 4 down, and the next index is 1.
    for (int i = static_cast<int>(m_Turmas.size()) - 1; i >= 0; --i) {
        TurmaHorario* turma = m_Turmas[static_cast<size_t>(i)];
        if (tratada(turma) || (solucao && solucao->LoadAulasTurma(turma, numEpoca)))
            continue;
        const QString sigla = turma->GetNome();
        ShowErrorBox(QStringLiteral("Impossivel ler horário da turma: "), sigla, QString());
        // Kept aside rather than lost: it goes back to the solution at close.
        m_Turmas.erase(m_Turmas.begin() + i);
        m_TurmasGuardadas.push_back(turma);
        RemoveTurma(sigla);
        // The class has left m_Turmas, so it must leave the DiscTurmas too, and an entry left
        // without classes is deleted. As erase returns the next element, the iterator advances
        // only when nothing was erased.
        for (auto it = m_DiscTurmas.begin(); it != m_DiscTurmas.end();) {
            (*it)->RemoveTurma(sigla);
            if ((*it)->GetTurmas().empty()) {
                delete *it;
                it = m_DiscTurmas.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Built from the chosen records and not from m_Turmas, so a chosen class without assignments
    // is announced as well.
    QStringList editadas;
    for (const Turma* t : m_TurmasEscolhidas)
        editadas.append(t->GetSigla());
    m_pLink->SetClassEdit(&editadas, numEpoca);
}

// Asks the link which classes are held under its own id instead of relying on a list kept by the
// document. Without a link, or with an id of 0 or less, there is nothing to release.
void CAtribDoc::LibertaTurmas() {
    if (!m_pLink || m_pLink->GetId() <= 0)
        return;
    const int numEpoca = GetNumEpoca();
    QStringList turmas;
    m_pLink->GetClassList(&turmas, m_pLink->GetId(), numEpoca, 1);
    m_pLink->GetClassList(&turmas, m_pLink->GetId(), numEpoca, 0);
    m_pLink->ResetLockedClasses(&turmas, numEpoca);
}

// The order matters here too. Pending edits are confirmed while the document is still whole, and
// undo and selection are emptied before ApagaVazios deletes objects they might refer to. Only then
// do the remaining objects return to the solution.
void CAtribDoc::OnCloseDocument() {
    if (!m_bCarregado)
        return;
    LibertaTurmas();
    CCursorEspera espera;
    if (m_bModificado)
        ConfirmaEdicao();
    ClearUndo();
    LimpaSeleccao();
    // Needs m_pAberto still in place, because IsDetidoPorOutros passes it on. It also has to come
    // before DevolveASolucao, or the empty objects would go back with the others.
    ApagaVazios();
    DevolveASolucao();
    m_bCarregado = false;
    m_pAberto.reset();
    // By now m_bCarregado is false, so the owner may load the document again from within this
    // call.
    if (m_pDono)
        m_pDono->OnAtribuicoesFechadas(this);
}

// Deletes what is not worth giving back to the solution. The loops run from the end, since each
// may remove the element it stands on.
void CAtribDoc::ApagaVazios() {
    for (int i = static_cast<int>(m_Turmas.size()) - 1; i >= 0; --i) {
        TurmaHorario* t = m_Turmas[static_cast<size_t>(i)];
        // One another window shows goes back to the solution with the others.
        if (t->GetNumDiscs() == 0 && !IsDetidoPorOutros(t))
            RemoveTurmaHorario(t->GetNome(), true);
    }
    // A class kept aside whose name the document now holds gives way to the document's timetable.
    for (int i = static_cast<int>(m_TurmasGuardadas.size()) - 1; i >= 0; --i) {
        TurmaHorario* t = m_TurmasGuardadas[static_cast<size_t>(i)];
        // Comes after the loop above so that an emptied timetable no longer claims its name.
        // Suppose class A was set aside at load and then inserted again: if the new A has
        // assignments, the one set aside is deleted; if the new A is empty and no other window
        // holds it, the new one goes and the one set aside returns.
        if (FindTurmaHorario(t->GetNome())) {
            m_TurmasGuardadas.erase(m_TurmasGuardadas.begin() + i);
            delete t;
        }
    }
    for (int i = static_cast<int>(m_Professores.size()) - 1; i >= 0; --i) {
        ProfessorHorario* p = m_Professores[static_cast<size_t>(i)];
        if (!IsProfessorVazio(p) || IsDetidoPorOutros(p))
            continue;
        m_Professores.erase(m_Professores.begin() + i);
        // The document drops its references while the pointer is still valid; the delete must come
        // second.
        EsqueceProfessor(p);
        delete p;
    }
    for (int i = static_cast<int>(m_DiscTurmas.size()) - 1; i >= 0; --i) {
        DiscTurmas* d = m_DiscTurmas[static_cast<size_t>(i)];
        // DiscTurmas do not go back to the solution. Those that still have classes stay in
        // m_DiscTurmas until CarregaDiscTurmas deletes them on the next load.
        if (d->GetTurmas().empty()) {
            m_DiscTurmas.erase(m_DiscTurmas.begin() + i);
            delete d;
        }
    }
    // A group or rule left without members has no row to be read from again.
    for (int i = static_cast<int>(m_Grupos.size()) - 1; i >= 0; --i) {
        GrupoDisc* g = m_Grupos[static_cast<size_t>(i)];
        if (g->GetNumMembros() == 0) {
            m_Grupos.erase(m_Grupos.begin() + i);
            delete g;
        }
    }
    for (int i = static_cast<int>(m_Espacos.size()) - 1; i >= 0; --i) {
        EspacoDiscEx* e = m_Espacos[static_cast<size_t>(i)];
        if (e->GetMembros().empty()) {
            m_Espacos.erase(m_Espacos.begin() + i);
            delete e;
        }
    }
}

// Passes the document's own registration along, so that its own hold on the timetable is not taken
// for another window's.
bool CAtribDoc::IsDetidoPorOutros(const TemHorario* horario) const {
    return m_pTabHora && m_pTabHora->GetJanelasDetentoras().IsDetido(horario, m_pAberto.get());
}

// Hands ownership over: the lists are cleared without deleting, because the objects now belong to
// the solution. With no solution the lists stay as they are and the document keeps its objects.
void CAtribDoc::DevolveASolucao() {
    CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    if (!solucao)
        return;
    for (TurmaHorario* t : m_Turmas)
        solucao->AddTurma(t);
    for (TurmaHorario* t : m_TurmasGuardadas)
        solucao->AddTurma(t);
    for (ProfessorHorario* p : m_Professores)
        solucao->AddProfessor(p);
    for (GrupoDisc* g : m_Grupos)
        solucao->AddGrupoDisc(g);
    for (EspacoDiscEx* e : m_Espacos)
        solucao->AddEspacoDiscEx(e);
    solucao->SetBuilt(false);
    m_Turmas.clear();
    m_TurmasGuardadas.clear();
    m_Professores.clear();
    m_Grupos.clear();
    m_Espacos.clear();
    // These are positions in lists that are now empty, and -1 stands for none current.
    m_nGrupoActual = -1;
    m_nEspacoActual = -1;
    m_nDirectorActual = -1;
}

// Groups and spacing rules ---------------------------------------------------------------------

void CAtribDoc::LoadGruposDisc(QStringList& turmas) {
    CADODatabase* db = m_pTabHora->GetDatabase();
    CSolucaoHorario* solucao = m_pTabHora->GetSolucao();
    if (!db || !solucao)
        return;
    const int numEpoca = GetNumEpoca();
    std::unique_ptr<GrupoDisc> grupo;
    GrupoDisc* antigo = nullptr;
    // The rows of one name have ended: the group joins the document, the solution's group its
    // members came from goes.
    auto fecha = [&]() {
        if (!grupo)
            return;
        // release passes the group to m_Grupos, so the reset below frees only a group for which no
        // row yielded a member.
        if (grupo->GetNumMembros() > 0) {
            QList<TurmaHorario*> lista;
            grupo->GetTurmas(lista);
            for (const TurmaHorario* t : lista) {
                if (t && !turmas.contains(t->GetNome()))
                    turmas.append(t->GetNome());
            }
            m_Grupos.push_back(grupo.release());
        }
        grupo.reset();
        const auto& doSolucao = solucao->GetGrupos();
        // The old group is searched for by address before GetNome reads it, since it may have left
        // the solution after antigo was set.
        if (antigo && std::find(doSolucao.begin(), doSolucao.end(), antigo) != doSolucao.end())
            solucao->RemoveGrupoDisc(antigo->GetNome(), true);
        antigo = nullptr;
    };
    try {
        CGrupoDiscSet rs(db);
        rs.SetFilter(QStringLiteral("NumEpoca = ?"), {numEpoca});
        // The sort is essential, because a change of name is noticed only between neighbouring
        // rows. The order G1, G2, G1 would produce two groups named G1.
        rs.SetSort(QStringLiteral("NomeGrupo"));
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext()) {
            const QString nome = rs.m_NomeGrupo;
            if (!grupo || grupo->GetNome() != nome) {
                fecha();
                // The same-room setting comes from the first row of the name; later rows are not
                // consulted for it.
                grupo = std::make_unique<GrupoDisc>(std::vector<DiscAtrib*>(), nome, rs.m_MesmaSala != 0);
            }
            const QString sigla = rs.m_Turma;
            TurmaHorario* turma = GetTurmaDocOuSolucao(sigla);
            const QString siglaDisc = rs.m_Disciplina;
            const QString tipo = rs.m_TipoAula;
            const int divisao = rs.m_NumDivisao;
            DiscAtrib* disc =
                turma ? turma->FindDiscNum(siglaDisc, LessonType::FromSigla(tipo), divisao) : nullptr;
            // A row whose class or assignment does not exist is skipped without a message.
            if (!disc)
                continue;
            // Finds out whether the same assignment is also listed under another group name in
            // this term.
            const bool noutro = m_pTabHora->TemLinhas(
                QStringLiteral(
                    "SELECT NomeGrupo FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                    "Disciplina=? AND TipoAula=? AND NumDivisao=? AND NomeGrupo<>?"),
                {numEpoca, sigla, siglaDisc, tipo, divisao, nome});
            // An assignment listed under several groups goes only to the one it belongs to now. If
            // G1 and G2 both list it and its current group is G2, the G1 row is skipped and the G2
            // row accepted. If it has no current group, both rows are skipped.
            if (noutro && (!disc->GetGrupo() || disc->GetGrupo()->GetNome() != nome))
                continue;
            // Has to be read before LeaveGrupo cuts the tie. The first member that has a group
            // decides which old group fecha removes.
            if (!antigo)
                antigo = disc->GetGrupo();
            disc->LeaveGrupo();
            grupo->AddDiscAtrib(disc);
        }
        fecha();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        // The open group is closed here as well; otherwise the unique_ptr would delete a group
        // that assignments have already joined. The return skips the clearing below, so the
        // solution keeps its remaining groups after a failed read.
        fecha();
        return;
    }
    // Reached only when every row was read: the document's groups now replace whatever the
    // solution still holds.
    solucao->ClearGruposDisc();
    if (!m_Grupos.empty())
        m_nGrupoActual = 0;
}

// Follows the same pattern as LoadGruposDisc, with the rule number as the key, but reports each
// row it cannot use and goes on with the next.
void CAtribDoc::LoadEspacamentos(QStringList& turmas) {
    CADODatabase* db = m_pTabHora->GetDatabase();
    CSolucaoHorario* solucao = m_pTabHora->GetSolucao();
    if (!db || !solucao)
        return;
    solucao->ClearEspacosDiscEx();
    // Collects a rule while its rows are read, because the EspacoDiscEx constructor takes the
    // whole member list at once.
    struct SRegra {
        int numero = 0, dias = 0, horas = 0, almoco = 0, soTurma = 0;
        bool mesmaDisciplina = false;
        std::vector<DiscAtrib*> membros;
    };
    std::unique_ptr<SRegra> regra;
    auto fecha = [&]() {
        // A rule for which no row was accepted is dropped.
        if (regra && !regra->membros.empty())
            m_Espacos.push_back(new EspacoDiscEx(regra->membros, regra->dias, regra->horas, regra->numero,
                                                 regra->almoco != 0, regra->soTurma != 0,
                                                 regra->mesmaDisciplina));
        regra.reset();
    };
    try {
        CEspacoDiscExSet rs(db);
        rs.SetFilter(QStringLiteral("NumEpoca = ?"), {GetNumEpoca()});
        // As with the groups, rows of one rule must be adjacent or the rule would be split.
        rs.SetSort(QStringLiteral("NumEspaco"));
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext()) {
            if (!regra || regra->numero != rs.m_NumEspaco) {
                fecha();
                regra = std::make_unique<SRegra>();
                // The first row fixes the rule's values even if that row is later rejected for its
                // class or assignment.
                regra->numero = rs.m_NumEspaco;
                regra->dias = rs.m_EspacoDias;
                regra->horas = rs.m_EspacoHoras;
                regra->almoco = rs.m_Almoco;
                regra->soTurma = rs.m_SoTurma;
            }
            const QString sigla = rs.m_Turma;
            TurmaHorario* turma = FindTurmaHorario(sigla);
            // In multi-user mode a rule may reach a class the user did not choose: it is read from
            // the solution and locked with the others.
            if (!turma && m_bMultiUtilizador && (turma = m_pTabHora->GetTurmaHorario(sigla)) &&
                !turmas.contains(turma->GetNome()))
                turmas.append(turma->GetNome());
            // The condition above also assigns turma, even when the name is already listed. Null
            // here means that the class is not in the document nor, in multi-user mode, in the
            // solution. In single-user mode the solution is not asked.
            if (!turma) {
                ShowErrorBox(
                    QStringLiteral("Turma inexistente: '%1' em espaçamento de disciplinas.").arg(sigla),
                    QString(), QString());
                continue;
            }
            const QString siglaDisc = rs.m_Disciplina;
            const LessonType tipo = LessonType::FromSigla(rs.m_TipoAula);
            const int turno = rs.m_Turno;
            DiscAtrib* disc = turma->FindDiscNum(siglaDisc, tipo, turno);
            if (!disc) {
                ShowErrorBox(EspacoDiscEx::TextoDisciplinaInexistente(siglaDisc, tipo, turno), QString(),
                             QString());
                continue;
            }
            // Every row must repeat the values of the rule's first row, and only the first
            // difference found is reported. If the first row says 2 days and the third says 1, the
            // third is reported and left out, while the rule keeps 2 days and its other members.
            const char* diferenca = nullptr;
            if (rs.m_EspacoDias != regra->dias)
                diferenca = "Espaçamento de dias diferente na disciplina '%1' da turma '%2'.";
            else if (rs.m_EspacoHoras != regra->horas)
                diferenca = "Espaçamento de horas diferente na disciplina '%1' da turma '%2'.";
            else if (rs.m_Almoco != regra->almoco)
                diferenca = "Espaçamento do intervalo de almoço diferente na disciplina '%1' da turma '%2'.";
            else if (rs.m_SoTurma != regra->soTurma)
                diferenca = "Espaçamento apenas na turma diferente na disciplina '%1' da turma '%2'.";
            if (diferenca) {
                ShowErrorBox(QString::fromUtf8(diferenca).arg(disc->GetDescricao(), sigla), QString(),
                             QString());
                continue;
            }
            regra->membros.push_back(disc);
            // This value is not compared between rows; the last accepted row sets it.
            regra->mesmaDisciplina = rs.m_MesmaDisciplina != 0;
        }
        fecha();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        // The members gathered before the error still form a rule.
        fecha();
    }
}
