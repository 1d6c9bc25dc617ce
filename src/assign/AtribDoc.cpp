// The assignment document: its data, views, look-ups and the model operations of the commands.
#include "assign/AtribDoc.h"

#include "assign/AtribObserver.h"
#include "assign/OrvoCommandEx.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/Epoca.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/LinhasProfessor.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/OrvoCursorDiscDoc.h"
#include "store/TabHora.h"

#include <algorithm>

namespace {

// Matches by address, not by content, and only takes the pointer out of the list: the object
// itself stays alive and whoever called decides its fate. The others keep their order, which the
// index members (m_nGrupoActual, m_nDirectorActual) rely on.
template <class T> bool Retira(std::vector<T*>& lista, const T* elemento) {
    auto it = std::find(lista.begin(), lista.end(), elemento);
    if (it == lista.end())
        return false;
    lista.erase(it);
    return true;
}

// The record search of the forms over names: a number from 1 to the count, else the first name
// containing the text.
template <class T, class Nome>
bool ProcuraRegisto(const std::vector<T*>& lista, const QString& numero, const QString& texto, int& indice,
                    Nome&& nome) {
    // toInt leaves ok false for text that is not a number or does not fit an int. With 5 records,
    // "3" gives index 2, while "0" and "9" fall through to the text search.
    bool ok = false;
    const int n = numero.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= static_cast<int>(lista.size())) {
        indice = n - 1;
        return true;
    }
    // Every QString contains the empty one, so without this test an empty text would select the
    // first record.
    if (texto.isEmpty())
        return false;
    for (size_t i = 0; i < lista.size(); ++i) {
        if (lista[i] && nome(lista[i]).contains(texto)) {
            indice = static_cast<int>(i);
            return true;
        }
    }
    // indice is untouched on failure, so the form's current record stays selected.
    return false;
}

} // namespace

CAtribDoc::CAtribDoc(CAtribDono* dono) : m_pDono(dono) {}

// Closing comes first, while the lists it hands back are still whole. The undo list is emptied
// before the shared subjects are deleted, so that no command outlives them. Only the shared
// subjects still listed are deleted here; one taken out by RemoveDiscTurmas is no longer the
// document's to free.
CAtribDoc::~CAtribDoc() {
    if (m_bCarregado)
        OnCloseDocument();
    m_Undo.clear();
    for (DiscTurmas* d : m_DiscTurmas)
        delete d;
}

// Views ----------------------------------------------------------------------------------------

void CAtribDoc::AddObserver(CAtribObserver* observer) {
    // An observer added twice is listed once, so it hears of each update only once.
    if (observer && std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void CAtribDoc::RemoveObserver(CAtribObserver* observer) {
    Retira(m_Observers, observer);
}

void CAtribDoc::UpdateAllViews(CAtribObserver* remetente) {
    // Works on a copy because a view may add or remove observers while it updates, which would
    // invalidate the iterators of m_Observers. A view added meanwhile is first told at the next
    // update.
    const std::vector<CAtribObserver*> vistas = m_Observers;
    for (CAtribObserver* v : vistas) {
        if (v != remetente)
            v->OnActualiza(remetente);
    }
}

// Look-ups -------------------------------------------------------------------------------------

int CAtribDoc::GetNumEpoca() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetCurrentEpoca() : nullptr;
    return epoca ? epoca->GetNumEpoca() : 0;
}

// Defined here rather than in the header because the conversion to the base class needs the full
// TabHora type, which the header only declares.
ArmazemModelo* CAtribDoc::GetArmazem() const {
    return m_pTabHora;
}

TurmaHorario* CAtribDoc::FindTurmaHorario(const QString& sigla) const {
    if (sigla.isEmpty())
        return nullptr;
    for (TurmaHorario* t : m_Turmas) {
        if (t->GetNome() == sigla)
            return t;
    }
    return nullptr;
}

// The document's classes are searched first because those being edited have been taken out of the
// solution; a class that is not being edited is still found there.
TurmaHorario* CAtribDoc::GetTurmaDocOuSolucao(const QString& sigla) const {
    if (TurmaHorario* t = FindTurmaHorario(sigla))
        return t;
    return m_pTabHora && !sigla.isEmpty() ? m_pTabHora->GetTurmaHorario(sigla) : nullptr;
}

DiscAtrib* CAtribDoc::FindDiscAtrib(const QString& descricao, const QString& turma) const {
    if (descricao.isEmpty() || turma.isEmpty())
        return nullptr;
    TurmaHorario* horario = GetTurmaDocOuSolucao(turma);
    return horario ? horario->FindDiscDescricao(descricao) : nullptr;
}

DiscTurmas* CAtribDoc::FindDiscTurmas(const QString& descricao) const {
    if (descricao.isEmpty())
        return nullptr;
    for (DiscTurmas* d : m_DiscTurmas) {
        if (d->GetNome() == descricao)
            return d;
    }
    return nullptr;
}

ProfessorHorario* CAtribDoc::FindProfessorHorario(int numero) const {
    if (numero < 1)
        return nullptr;
    for (ProfessorHorario* p : m_Professores) {
        if (p->GetNumero() == numero)
            return p;
    }
    return nullptr;
}

ProfessorHorario* CAtribDoc::FindProfessorPorNome(const QString& nome) const {
    if (nome.isEmpty())
        return nullptr;
    for (ProfessorHorario* p : m_Professores) {
        if (p->GetNome() == nome)
            return p;
    }
    return nullptr;
}

GrupoDisc* CAtribDoc::FindGrupoDiscNome(const QString& nome) const {
    if (nome.isEmpty())
        return nullptr;
    for (GrupoDisc* g : m_Grupos) {
        if (g->GetNome() == nome)
            return g;
    }
    return nullptr;
}

// False for a document without classes.
bool CAtribDoc::HasTurmaMarcada() const {
    return std::any_of(m_Turmas.begin(), m_Turmas.end(),
                       [](const TurmaHorario* t) { return t->IsMarcado(); });
}

bool CAtribDoc::IsTurmaEmUsoPorOutros(const QString& sigla) const {
    if (!m_pLink || !m_pTabHora || !m_pTabHora->GetSolucao())
        return false;
    return m_pTabHora->GetSolucao()->IsTurmaEmUsoPorOutros(sigla, m_pLink);
}

// This overload and the next differ only in const. On a non-const CAtribDoc the int is a flag, and
// through a const one it is a calendar week number: GetHorasMax(disc, 3) gives the current term's
// hours in the first case and those of week 3 in the second.
double CAtribDoc::GetHorasMax(const DiscAtrib* disc, int flag) {
    if (!flag || !disc || !m_pTabHora)
        return 0.0;
    return m_pTabHora->ObtemHorasDiscTurma(disc, GetNumEpoca());
}

double CAtribDoc::GetHorasMax(const DiscAtrib* disc, int numEpocaSemana) const {
    return disc && m_pTabHora ? m_pTabHora->ObtemHorasDiscTurma(disc, numEpocaSemana) : 0.0;
}

double CAtribDoc::GetHorasMaxTotal(const DiscAtrib* disc) const {
    return disc && m_pTabHora ? m_pTabHora->ObtemHorasDiscTurmaSemanas(disc) : 0.0;
}

// Appends to discs without emptying it first. Two shared subjects of three classes each add up to
// six assignments; a class that has no matching assignment adds nothing.
void CAtribDoc::CollectDiscAtribs(const std::vector<DiscTurmas*>& lista,
                                  std::vector<DiscAtrib*>& discs) const {
    for (const DiscTurmas* d : lista) {
        if (!d)
            continue;
        for (const TurmaHorario* t : d->GetTurmas()) {
            if (DiscAtrib* disc =
                    t->FindDiscNum(d->GetSiglaDisciplina(), d->GetTipoAula(), d->GetNumDivisao()))
                discs.push_back(disc);
        }
    }
}

// A hit moves m_nDirectorActual, the index behind GetTurmaDirector; a miss leaves it where it was.
bool CAtribDoc::FindTurma(const QString& numero, const QString& texto) {
    return ProcuraRegisto(m_Turmas, numero, texto, m_nDirectorActual,
                          [](const TurmaHorario* t) { return t->GetNome(); });
}

bool CAtribDoc::FindGrupoDisc(const QString& numero, const QString& texto) {
    return ProcuraRegisto(m_Grupos, numero, texto, m_nGrupoActual,
                          [](const GrupoDisc* g) { return g->GetNome(); });
}

// The index is -1 when no rule is selected, so it is checked as a signed value before the cast to
// size_t, which would turn -1 into a huge number.
EspacoDiscEx* CAtribDoc::GetEspacoActual() const {
    return m_nEspacoActual >= 0 && m_nEspacoActual < static_cast<int>(m_Espacos.size())
               ? m_Espacos[static_cast<size_t>(m_nEspacoActual)]
               : nullptr;
}

GrupoDisc* CAtribDoc::GetGrupoActual() const {
    return m_nGrupoActual >= 0 && m_nGrupoActual < static_cast<int>(m_Grupos.size())
               ? m_Grupos[static_cast<size_t>(m_nGrupoActual)]
               : nullptr;
}

TurmaHorario* CAtribDoc::GetTurmaDirector() const {
    return m_nDirectorActual >= 0 && m_nDirectorActual < static_cast<int>(m_Turmas.size())
               ? m_Turmas[static_cast<size_t>(m_nDirectorActual)]
               : nullptr;
}

const COrvoCommandEx* CAtribDoc::GetComando(int i) const {
    return i >= 0 && i < static_cast<int>(m_Undo.size()) ? m_Undo[static_cast<size_t>(i)].get() : nullptr;
}

// Model operations -------------------------------------------------------------------------------

void CAtribDoc::AddTurmaHorario(TurmaHorario* turma) {
    if (turma && !FindTurmaHorario(turma->GetNome()))
        m_Turmas.push_back(turma);
}

void CAtribDoc::AddProfessorHorario(ProfessorHorario* professor) {
    // The search by pointer also catches a listed timetable whose number is below 1, which
    // FindProfessorHorario never returns.
    if (!professor || FindProfessorHorario(professor->GetNumero()) ||
        std::find(m_Professores.begin(), m_Professores.end(), professor) != m_Professores.end())
        return;
    // Taken out of the solution's list before it joins the document's, so that it is never in both
    // when the close hands the timetables back. The object has to survive the removal, since it is
    // listed right after.
    if (CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr)
        solucao->RemoveFromProfessores(professor, false);
    m_Professores.push_back(professor);
}

void CAtribDoc::AddDiscTurmas(DiscTurmas* discTurmas) {
    if (!discTurmas)
        return;
    // Refuses the same object as well as a different one that IsMesmaDiscTurmas takes for the same
    // shared subject.
    if (std::any_of(m_DiscTurmas.begin(), m_DiscTurmas.end(), [discTurmas](const DiscTurmas* d) {
            return d == discTurmas || d->IsMesmaDiscTurmas(discTurmas);
        }))
        return;
    m_DiscTurmas.push_back(discTurmas);
}

void CAtribDoc::AddGrupoDisc(GrupoDisc* grupo) {
    if (grupo && !FindGrupoDiscNome(grupo->GetNome()))
        m_Grupos.push_back(grupo);
}

// Without apaga the timetable only leaves the list and the caller keeps it alive, with the current
// class and assignment left as they are. With apaga it is deleted, after the pointers to it held
// here are dropped.
bool CAtribDoc::RemoveTurmaHorario(const QString& sigla, bool apaga) {
    TurmaHorario* turma = FindTurmaHorario(sigla);
    if (!turma)
        return false;
    Retira(m_Turmas, turma);
    // Keeps the index inside the shortened list: with 4 classes and index 3, a removal leaves 3
    // and the index becomes 2; removing the only class gives -1, meaning none.
    if (m_nDirectorActual >= static_cast<int>(m_Turmas.size()))
        m_nDirectorActual = static_cast<int>(m_Turmas.size()) - 1;
    if (apaga) {
        if (m_pTurmaActual == turma)
            m_pTurmaActual = nullptr;
        // The shared subjects point at their class timetables, and CollectDiscAtribs follows those
        // pointers, so they must let go of the class before it is deleted.
        for (DiscTurmas* d : m_DiscTurmas)
            d->RemoveTurma(sigla);
        // Has to run before the delete, as it asks the current assignment for its class.
        if (m_pDiscAtribActual && m_pDiscAtribActual->GetTurma() == turma)
            m_pDiscAtribActual = nullptr;
        delete turma;
    }
    return true;
}

// Works on the class records chosen at load, not on the timetables: the record is dropped from the
// list and not deleted.
void CAtribDoc::RemoveTurma(const QString& sigla) {
    auto it = std::find_if(m_TurmasEscolhidas.begin(), m_TurmasEscolhidas.end(),
                           [&sigla](const Turma* t) { return t && t->GetSigla() == sigla; });
    if (it != m_TurmasEscolhidas.end())
        m_TurmasEscolhidas.erase(it);
}

// The timetable is not deleted; a caller that still needs it must hold the pointer before calling,
// as DevolveProfessorHorario does.
void CAtribDoc::RemoveProfessorHorario(int numero) {
    if (ProfessorHorario* p = FindProfessorHorario(numero)) {
        Retira(m_Professores, p);
        if (m_pProfessorActual == p)
            m_pProfessorActual = nullptr;
    }
}

void CAtribDoc::DevolveProfessorHorario(int numero) {
    ProfessorHorario* p = FindProfessorHorario(numero);
    CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    // Checked before anything is removed: without a solution to receive it, the timetable would
    // belong to no list.
    if (!p || !solucao)
        return;
    RemoveProfessorHorario(numero);
    solucao->AddProfessor(p);
}

void CAtribDoc::RemoveDiscTurmas(const QString& descricao) {
    if (DiscTurmas* d = FindDiscTurmas(descricao)) {
        Retira(m_DiscTurmas, d);
        if (m_pDiscTurmasActual == d)
            m_pDiscTurmasActual = nullptr;
    }
}

void CAtribDoc::RemoveGrupoDisc(const QString& nome) {
    if (GrupoDisc* g = FindGrupoDiscNome(nome)) {
        Retira(m_Grupos, g);
        if (m_nGrupoActual >= static_cast<int>(m_Grupos.size()))
            m_nGrupoActual = static_cast<int>(m_Grupos.size()) - 1;
    }
}

bool CAtribDoc::RemoveDiscAtrib(DiscAtrib* disc) {
    if (!disc)
        return false;
    // Looked up by the assignment's name before anything is freed. With no shared subject of that
    // name the call returns false and the assignment stays untouched.
    DiscTurmas* discTurmas = FindDiscTurmas(disc->GetNome());
    if (!discTurmas)
        return false;
    TurmaHorario* turma = disc->GetTurma();
    if (m_pDiscAtribActual == disc)
        m_pDiscAtribActual = nullptr;
    if (turma) {
        // The shared subject stays listed even when this was its last class; empty ones go when
        // the document closes.
        discTurmas->RemoveTurma(turma->GetNome());
        turma->RemoveDiscAtrib(disc, true);
    } else {
        // No class timetable holds this assignment, so it is freed here.
        delete disc;
    }
    return true;
}

// All checks come before the first change: on false, nothing was altered and disc still belongs to
// the caller.
bool CAtribDoc::InsertDiscAtrib(TurmaHorario* turma, DiscAtrib* disc) {
    if (!turma || !disc || !m_pTabHora || !m_pTabHora->GetDisciplina(disc->GetSiglaDisciplina()))
        return false;
    // A class has at most one assignment for each combination of subject, lesson type and division
    // number.
    if (turma->FindDiscNum(disc->GetSiglaDisciplina(), disc->GetTipoAula(), disc->GetNumDivisao()))
        return false;
    // Written as !(x > 0.0) so that a NaN is refused along with zero and negative hours. Zero
    // students and division 0 are accepted, zero lessons are not.
    if (disc->GetNumDivisao() < 0 || disc->GetAlunos() < 0 || !(disc->GetHorasMax() > 0.0) ||
        disc->GetNumAulas() <= 0)
        return false;
    turma->AddDiscAtrib(disc);
    // A negative colour counts as not set; a colour of 0 or more is kept.
    if (disc->GetCor() < 0)
        disc->SetCor(turma->GetNumDiscs());
    CSolucaoHorario::PreparaHorario(disc, m_pTabHora->GetCurrentEpoca(), false);
    // The first class with this description creates the shared subject and later ones join it.
    // RemoveDiscAtrib depends on that entry, since it refuses an assignment without one.
    if (DiscTurmas* discTurmas = FindDiscTurmas(disc->GetNome()))
        discTurmas->AddTurma(turma);
    else
        m_DiscTurmas.push_back(DiscTurmas::DiscTurmasDeDisc(disc));
    return true;
}

bool CAtribDoc::AtribuirDocente(int numero, DiscAtrib* disc) {
    if (numero < 1 || !disc || !m_pTabHora)
        return false;
    Professor* registo = m_pTabHora->GetProfessor(numero);
    if (!registo)
        return false;
    ProfessorHorario* professor = FindProfessorHorario(numero);
    if (!professor) {
        bool daSolucao = false;
        // daSolucao is not needed here: AddProfessorHorario takes the timetable out of the
        // solution's list if it was there, and lists a new one the same way.
        professor = HorarioParaDocente(registo, daSolucao);
        if (!professor)
            return false;
        AddProfessorHorario(professor);
    }
    // The solution's timetable comes with the teacher's lessons in other classes.
    if (!disc->HasProfessor(professor) && disc->GetTurma() &&
        !professor->IsCompativel(disc->GetTurma(), disc) &&
        OrvoCursorDiscDoc::PerguntaHoraIncompativel(professor, disc) != IDYES)
        return false;
    // A teacher who already has the assignment is neither asked about nor added again, but the
    // steps below still run for him.
    if (!disc->HasProfessor(professor))
        disc->AddProfessor(professor);
    professor->AddDiscAtrib(disc, 100);
    if (disc->GetTurma())
        professor->CopyAulasTurma(disc, disc->GetTurma());
    return true;
}

void CAtribDoc::ApagarAulasDisc(DiscAtrib* disc) {
    if (!disc)
        return;
    // The rooms and the class are cleared while the assignment still has its own lessons; its list
    // is emptied last and the placed count is then set to match.
    disc->RemoveAulasDasSalas();
    if (disc->GetTurma())
        disc->GetTurma()->RemoveAllAulasDisc(disc);
    disc->RemoveAllAulasETell();
    disc->SetColocadas(0);
}

// Covers the document's classes, those kept aside and those still in the solution, as any of them
// may name the teacher and would otherwise point at a deleted timetable.
void CAtribDoc::EsqueceProfessor(const ProfessorHorario* professor) {
    if (!professor)
        return;
    auto esquece = [professor](TurmaHorario* t) {
        if (!t)
            return;
        // SetDirector sets the three roles, the meeting room and the order together, so whatever
        // does not change is passed back. With director A and first secretary B, forgetting B sets
        // A, null and the second secretary as before.
        auto papel = [professor](ProfessorHorario* p) { return p == professor ? nullptr : p; };
        if (t->GetDirector() == professor || t->GetSecretario1() == professor ||
            t->GetSecretario2() == professor)
            t->SetDirector(papel(t->GetDirector()), papel(t->GetSecretario1()), papel(t->GetSecretario2()),
                           t->GetSalaReuniao(), t->GetOrdem());
    };
    for (TurmaHorario* t : m_Turmas)
        esquece(t);
    for (TurmaHorario* t : m_TurmasGuardadas)
        esquece(t);
    if (m_pTabHora && m_pTabHora->GetSolucao()) {
        for (TurmaHorario* t : m_pTabHora->GetSolucao()->GetTurmas())
            esquece(t);
    }
    if (m_pProfessorActual == professor)
        m_pProfessorActual = nullptr;
}

// The new timetable is sized by the current term's days and hours and is not added to any list of
// the document: the caller owns it until it is listed or kept aside. Null without a class record
// or a current term.
TurmaHorario* CAtribDoc::CriaTurmaHorario(Turma* turma) const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetCurrentEpoca() : nullptr;
    if (!turma || !epoca)
        return nullptr;
    auto* horario =
        new TurmaHorario(m_pTabHora->GetSolucao(), turma, epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
    CSolucaoHorario::PreparaHorario(horario, epoca, true);
    return horario;
}

ProfessorHorario* CAtribDoc::CriaProfessorHorario(Professor* professor) const {
    if (!m_pTabHora || !m_pTabHora->GetSolucao() || !m_pTabHora->GetCurrentEpoca())
        return nullptr;
    // Everything the term stores for him, as the load gives it: his first class here must not
    // leave out his forbidden hours, notes, covered times, services or the classes he directs.
    return CLinhasProfessor::CriaHorario(m_pTabHora->GetSolucao(), professor, [this](const QString& sigla) {
        // The classes he directs may be open in this document and so absent from the solution,
        // hence the look-up in both.
        return GetTurmaDocOuSolucao(sigla);
    });
}

TurmaHorario* CAtribDoc::HorarioParaTurma(Turma* turma, bool& guardada) {
    guardada = false;
    if (!turma || !m_pTabHora)
        return nullptr;
    TurmaHorario* horario = nullptr;
    for (auto it = m_TurmasGuardadas.begin(); it != m_TurmasGuardadas.end(); ++it)
        if ((*it)->GetNome() == turma->GetSigla()) {
            horario = *it;
            // The erase invalidates the iterator, so the loop has to end right after it. The
            // timetable now belongs to the caller, who can return it with GuardaTurmaHorario.
            m_TurmasGuardadas.erase(it);
            guardada = true;
            break;
        }
    if (!horario)
        horario = CriaTurmaHorario(turma);
    // The class may have rows stored from before (its director and secretaries, meeting room,
    // order, legend, forbidden hours): the timetable takes them as the load would, and they stay
    // as they are; the term save writes these tables from the timetable.
    m_pTabHora->CarregaLinhasTurma(horario, [this](int numero) {
        // Teachers held by the document have left the solution's list, so they are looked up here
        // first and only then in the store.
        ProfessorHorario* professor = FindProfessorHorario(numero);
        return professor ? professor : m_pTabHora->GetProfessorHorario(numero);
    });
    return horario;
}

// Does not check for duplicates: pass only a timetable that is not already kept aside, or it would
// be listed twice.
void CAtribDoc::GuardaTurmaHorario(TurmaHorario* turma) {
    if (turma)
        m_TurmasGuardadas.push_back(turma);
}

// Does not search the document's own teachers, so call FindProfessorHorario first, as
// AtribuirDocente does. With daSolucao set the timetable is still in the solution's list and is
// not the caller's to delete; otherwise it is a new one, or null.
ProfessorHorario* CAtribDoc::HorarioParaDocente(Professor* professor, bool& daSolucao) const {
    daSolucao = false;
    if (!professor || !m_pTabHora)
        return nullptr;
    if (ProfessorHorario* horario = m_pTabHora->GetProfessorHorario(professor->GetNumero())) {
        daSolucao = true;
        return horario;
    }
    return CriaProfessorHorario(professor);
}
