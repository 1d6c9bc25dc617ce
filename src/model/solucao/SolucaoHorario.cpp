/*
 * Holds one timetable solution: the classes, teachers, rooms, groups and spacing rules it owns,
 * plus the modules that place lessons on the grid. The lists own their objects through raw
 * pointers, so the order of deletion and unlinking matters throughout. Copying rebuilds the whole
 * graph in this solution, rooms and teachers first, then classes with their assignments, then
 * rules and groups, then lessons, finding each counterpart by its identity rather than by pointer.
 * Changes to the owned lists clear m_bBuilt, which tells that the modules no longer match the
 * data. The placed and to-place lists refer to the modules in m_Modulos, and a separate counted
 * list records which classes and teachers are open in windows.
 */
#include "model/solucao/SolucaoHorario.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/EspacoDisc.h"
#include "model/EspacoDiscEx.h"
#include "model/GrelhaSemanal.h"
#include "model/GrupoDisc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Each item leaves the list before its destructor runs, so a destructor that reaches back into
// this list no longer finds it. The loop asks for empty() afresh every round and keeps no
// iterator, so it tolerates a list that shrinks meanwhile. Null entries are simply dropped.
template <class T> void DeleteAll(std::vector<T*>& lista) {
    while (!lista.empty()) {
        T* item = lista.back();
        lista.pop_back();
        delete item;
    }
}

// Counts the openings per key and returns the new count: two calls for the same key give 1 and
// then 2, with a single entry in the list.
template <class T> int AddAberto(std::vector<std::pair<T*, int>>& abertos, T* chave) {
    for (auto& entrada : abertos) {
        if (entrada.first == chave)
            return ++entrada.second;
    }
    abertos.emplace_back(chave, 1);
    return 1;
}

// Undoes one AddAberto and returns the openings left. A key opened twice gives 1, then 0, and its
// entry goes with the last one. A key that is not in the list also gives 0, so the answer does not
// tell the two cases apart.
template <class T> int ReleaseAberto(std::vector<std::pair<T*, int>>& abertos, T* chave) {
    for (auto it = abertos.begin(); it != abertos.end(); ++it) {
        if (it->first != chave)
            continue;
        if (it->second < 2) {
            abertos.erase(it);
            return 0;
        }
        return --it->second;
    }
    return 0;
}

// The comparison goes position by position: (A, B) and (B, A) differ. A null member makes the
// lists differ even when both have it at the same place, while two empty lists are equal.
bool MesmosMembros(const std::vector<DiscAtrib*>& a, const std::vector<DiscAtrib*>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i] || !b[i] || !a[i]->IsMesmaDisc(b[i]))
            return false;
    }
    return true;
}

// Takes the first entry that is item, or that igual takes for it, out of the
// list, deleting it when apaga (after antesDeApagar has seen it); false when none is.
template <class T, class Igual, class Antes>
bool RetiraDaLista(std::vector<T*>& lista, const T* item, bool apaga, Igual igual, Antes antesDeApagar) {
    if (!item)
        return false;
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        T* encontrado = *it;
        // The tests run entry by entry, so an equal entry standing earlier in the list is taken
        // before item itself.
        if (encontrado && (encontrado == item || igual(encontrado))) {
            // The entry is out of the list before the hook and the destructor run. Erasing
            // invalidates the iterator, which is harmless only because the function returns
            // without another step of the loop. With apaga, item may be the very object deleted,
            // so a caller must not use it afterwards.
            lista.erase(it);
            if (apaga) {
                antesDeApagar(encontrado);
                delete encontrado;
            }
            return true;
        }
    }
    return false;
}
template <class T, class Igual>
bool RetiraDaLista(std::vector<T*>& lista, const T* item, bool apaga, Igual igual) {
    return RetiraDaLista(lista, item, apaga, igual, [](const T*) {});
}

// Stable insertion sort into a new list: each element goes before the first
// element already placed that it precedes.
template <class T, class Precede> void OrdenaInsercao(std::vector<T*>& lista, Precede precede) {
    std::vector<T*> ordenada;
    ordenada.reserve(lista.size());
    for (T* item : lista) {
        // An item that precedes nothing goes to the end, and so behind its equals, which is what
        // keeps the sort stable. Sorting 3a, 1, 3b upwards gives (3a), (1, 3a), (1, 3a, 3b). The
        // predicate must therefore answer false for equal elements.
        auto it = std::find_if(ordenada.begin(), ordenada.end(),
                               [&](const T* colocado) { return precede(item, colocado); });
        ordenada.insert(it, item);
    }
    lista = std::move(ordenada);
}

} // namespace

// ---- Lifecycle.

CSolucaoHorario::CSolucaoHorario(ArmazemModelo* armazem, TEpoca* epoca)
    : m_pArmazem(armazem), m_pEpoca(epoca), m_Parametros(armazem) {
    // The solution takes its own copy of the store's parameters, so later changes in the store do
    // not reach it. Without a store the defaults stay.
    if (armazem)
        m_Parametros = armazem->GetParametros();
}

// The order of the copies is binding. Classes look up their teachers and rooms among those already
// copied, rules and groups look up the copied assignments, and the lessons need all of them in
// place. Modules and open windows are not taken over.
CSolucaoHorario::CSolucaoHorario(const CSolucaoHorario& origem)
    : m_pArmazem(origem.m_pArmazem), m_pEpoca(origem.m_pEpoca), m_Parametros(origem.m_Parametros),
      m_Custos(origem.m_Custos) {
    CopySalas(origem.m_Salas);
    CopyProfessores(origem.m_Professores);
    CopyTurmas(origem.m_Turmas);
    CopyEspacosDisc(origem.m_EspacosDisc);
    CopyEspacosDiscEx(origem.m_EspacosDiscEx);
    CopyGruposDisc(origem.m_Grupos);
    CopyAulas(origem);
    // The copy starts without modules, so it cannot count as built, even though it keeps the
    // source's costs and evaluation counts.
    m_bBuilt = false;
    m_NumAvaliacoes = origem.m_NumAvaliacoes;
    m_NumAvaliacoesModulo = origem.m_NumAvaliacoesModulo;
}

CSolucaoHorario::~CSolucaoHorario() {
    // Must run while classes and teachers still exist, because it clears the module lists they
    // hold.
    DeleteModulos();
    // Groups and rules first: they unlink themselves from their members.
    DeleteAll(m_Grupos);
    DeleteAll(m_EspacosDisc);
    DeleteAll(m_EspacosDiscEx);
    // Classes delete their assignments, which take their lessons out of the
    // teachers; rooms and teachers go last.
    DeleteAll(m_Turmas);
    DeleteAll(m_Salas);
    DeleteAll(m_Professores);
}

// The solution's own term wins over the store's current one. The result is null when there is
// neither, and the three getters below turn that into 0.
TEpoca* CSolucaoHorario::GetEpoca() const {
    if (m_pEpoca)
        return m_pEpoca;
    return m_pArmazem ? m_pArmazem->GetEpoca() : nullptr;
}

int CSolucaoHorario::GetNumEpoca() const {
    const TEpoca* epoca = GetEpoca();
    return epoca ? epoca->GetNumEpoca() : 0;
}

int CSolucaoHorario::GetNumDiasEpoca() const {
    const TEpoca* epoca = GetEpoca();
    return epoca ? epoca->GetNumero_Dias() : 0;
}

int CSolucaoHorario::GetNumHorasEpoca() const {
    const TEpoca* epoca = GetEpoca();
    return epoca ? epoca->GetNumero_Horas() : 0;
}

// Takes ownership: the list deletes the class later. There is no check for duplicates, so the
// caller must add each pointer once only. The same holds for AddProfessor and AddSala.
void CSolucaoHorario::AddTurma(TurmaHorario* turma) {
    m_Turmas.push_back(turma);
    m_bBuilt = false;
}

void CSolucaoHorario::AddProfessor(ProfessorHorario* professor) {
    m_Professores.push_back(professor);
    m_bBuilt = false;
}

void CSolucaoHorario::AddSala(SalaHorario* sala) {
    m_Salas.push_back(sala);
    m_bBuilt = false;
}

// ---- Modules.

Modulo* CSolucaoHorario::GetModulo(int i) const {
    return i >= 0 && i < GetNumModulos() ? m_Modulos[static_cast<size_t>(i)] : nullptr;
}

// m_Modulos owns the module, and one of the two other lists refers to it according to its state at
// this moment. The module must therefore be placed or left unplaced before it is added;
// DesColocaModulo moves it between the lists afterwards.
void CSolucaoHorario::AddModulo(Modulo* modulo) {
    m_Modulos.push_back(modulo);
    if (modulo->IsColocado())
        m_ModulosColocados.push_back(modulo);
    else
        m_ModulosPorColocar.push_back(modulo);
    m_bBuilt = false;
}

// Fixed modules live in a list of their own and enter neither the placed nor the to-place list.
// GetIndiceModulo numbers them after the ordinary ones.
void CSolucaoHorario::AddModuloFixo(Modulo* modulo) {
    m_ModulosFixos.push_back(modulo);
    m_bBuilt = false;
}

void CSolucaoHorario::DeleteModulos() {
    // The timetables forget the modules first: a composite's destructor
    // would otherwise search their lists for each member.
    for (TurmaHorario* turma : m_Turmas) {
        if (turma)
            turma->ClearModulos();
    }
    for (ProfessorHorario* professor : m_Professores) {
        if (professor)
            professor->ClearModulos();
    }
    DeleteAll(m_Modulos);
    DeleteAll(m_ModulosFixos);
    DeleteAll(m_ModulosImpossiveis);
    // These two lists hold the same pointers that AddModulo put in m_Modulos, already deleted
    // above, so they are emptied without deleting anything.
    m_ModulosColocados.clear();
    m_ModulosPorColocar.clear();
}

// ---- Lookups.

TurmaHorario* CSolucaoHorario::FindTurmaHorario(const QString& sigla) const {
    int indice = -1;
    return FindTurmaHorarioIndex(sigla, indice);
}

// Returns the first class with exactly this name, upper and lower case being distinct. When there
// is none, indice becomes -1, whatever it held before.
TurmaHorario* CSolucaoHorario::FindTurmaHorarioIndex(const QString& sigla, int& indice) const {
    for (size_t i = 0; i < m_Turmas.size(); ++i) {
        if (m_Turmas[i] && m_Turmas[i]->GetNome() == sigla) {
            indice = static_cast<int>(i);
            return m_Turmas[i];
        }
    }
    indice = -1;
    return nullptr;
}

// Entries without a teacher record are passed over before their number is read. The copy routines
// rely on this search to turn a teacher of another solution into the one of this solution.
ProfessorHorario* CSolucaoHorario::FindProfessorHorario(int numero) const {
    for (ProfessorHorario* professor : m_Professores) {
        if (professor && professor->GetProfessor() && professor->GetNumero() == numero)
            return professor;
    }
    return nullptr;
}

// Unlike the search by number, this one does not ask for a teacher record. Among teachers of the
// same name the first in the list's current order wins.
ProfessorHorario* CSolucaoHorario::FindProfessorHorarioPorNome(const QString& nome) const {
    for (ProfessorHorario* professor : m_Professores) {
        if (professor && professor->GetNome() == nome)
            return professor;
    }
    return nullptr;
}

SalaHorario* CSolucaoHorario::FindSalaHorario(const QString& sigla) const {
    int indice = -1;
    return FindSalaHorarioIndex(sigla, indice);
}

SalaHorario* CSolucaoHorario::FindSalaHorarioIndex(const QString& sigla, int& indice) const {
    for (size_t i = 0; i < m_Salas.size(); ++i) {
        if (m_Salas[i] && m_Salas[i]->GetSala() && m_Salas[i]->GetSala()->GetSigla() == sigla) {
            indice = static_cast<int>(i);
            return m_Salas[i];
        }
    }
    indice = -1;
    return nullptr;
}

// Matches by the room's code and not by pointer, so it also works with a room taken from another
// solution.
SalaHorario* CSolucaoHorario::FindSalaHorarioPorSala(const Sala* sala) const {
    return sala ? FindSalaHorario(sala->GetSigla()) : nullptr;
}

// The type decides how the text is read: 0 takes it as a class name, 1 as a teacher number and 3
// as a room code. Other types give null.
TemHorario* CSolucaoHorario::FindHorario(const QString& texto, int tipo) const {
    switch (tipo) {
    case 0:
        return FindTurmaHorario(texto);
    case 1: {
        bool ok = false;
        // The flag separates a text that is no number from a real 0: " 12 " gives 12, while "12a"
        // sets ok to false and finds nobody.
        const int numero = texto.trimmed().toInt(&ok);
        return ok ? FindProfessorHorario(numero) : nullptr;
    }
    case 3:
        return FindSalaHorario(texto);
    default:
        return nullptr;
    }
}

GrupoDisc* CSolucaoHorario::FindGrupoDisc(const QString& nome) const {
    for (GrupoDisc* grupo : m_Grupos) {
        if (grupo && grupo->GetNome() == nome)
            return grupo;
    }
    return nullptr;
}

// Membership is decided by IsMesmaDisc, so the assignment may be another object for the same
// thing. If several groups contain it, the first in the list is returned.
GrupoDisc* CSolucaoHorario::FindGrupoDiscDe(const DiscAtrib* disc) const {
    if (!disc)
        return nullptr;
    for (GrupoDisc* grupo : m_Grupos) {
        if (!grupo)
            continue;
        for (const DiscAtrib* membro : grupo->GetMembros()) {
            if (membro && membro->IsMesmaDisc(disc))
                return grupo;
        }
    }
    return nullptr;
}

// Looks for another rule over the same two assignments, in either order. The number names the rule
// to leave out, so that a rule is not reported as its own duplicate: with number 5 and the pair
// (A, B), rule 7 over (B, A) is found and rule 5 is not.
EspacoDisc* CSolucaoHorario::FindEspacoDisc(int numero, const std::vector<DiscAtrib*>& discs) const {
    // A rule is a pair; anything shorter cannot be matched.
    if (discs.size() < 2 || !discs[0] || !discs[1])
        return nullptr;
    for (EspacoDisc* espaco : m_EspacosDisc) {
        if (!espaco || espaco->GetNumero() == numero || espaco->GetMembros().size() < 2)
            continue;
        const DiscAtrib* a = espaco->GetMembros()[0];
        const DiscAtrib* b = espaco->GetMembros()[1];
        if (!a || !b)
            continue;
        if ((a->IsMesmaDisc(discs[0]) && b->IsMesmaDisc(discs[1])) ||
            (a->IsMesmaDisc(discs[1]) && b->IsMesmaDisc(discs[0])))
            return espaco;
    }
    return nullptr;
}

// Translates an assignment of another solution into this one's counterpart, searching the classes
// in order. Copied groups and rules get their members this way, so it finds nothing until the
// classes are in m_Turmas.
DiscAtrib* CSolucaoHorario::FindDiscAtrib(const DiscAtrib* outra) const {
    if (!outra)
        return nullptr;
    for (const TurmaHorario* turma : m_Turmas) {
        if (!turma)
            continue;
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            if (disc && disc->IsMesmaDisc(outra))
                return disc;
        }
    }
    return nullptr;
}

// Compares pointers, so an equal class belonging to another solution gives -1.
int CSolucaoHorario::GetTurmaIndex(const TurmaHorario* turma) const {
    auto it = std::find(m_Turmas.begin(), m_Turmas.end(), turma);
    return it == m_Turmas.end() ? -1 : static_cast<int>(it - m_Turmas.begin());
}

// A member of a composite answers with the composite's index. Fixed modules follow the ordinary
// ones: with 10 ordinary modules, the third fixed one has index 10 + 2 = 12. GetModulo does not
// accept such an index and returns null for it.
int CSolucaoHorario::GetIndiceModulo(const Modulo* modulo) const {
    if (!modulo)
        return -1;
    if (modulo->GetComposto())
        modulo = modulo->GetComposto();
    auto it = std::find(m_Modulos.begin(), m_Modulos.end(), modulo);
    if (it != m_Modulos.end())
        return static_cast<int>(it - m_Modulos.begin());
    auto fixo = std::find(m_ModulosFixos.begin(), m_ModulosFixos.end(), modulo);
    if (fixo != m_ModulosFixos.end())
        return GetNumModulos() + static_cast<int>(fixo - m_ModulosFixos.begin());
    return -1;
}

// Days and hours count from 1, and the cells run day by day. With 5 days of 10 hours, day 2 hour 3
// gives 1 * 10 + 3 - 1 = 12, and the last cell is 49. Only the final index is checked, so the
// caller keeps hora within the day: day 1 hour 11 would give 10, the cell of day 2 hour 1. Without
// a term every cell gives -1.
int CSolucaoHorario::GetIndiceCelula(int dia, int hora) const {
    const int horas = GetNumHorasEpoca();
    const int indice = (dia - 1) * horas + hora - 1;
    if (indice < 0 || indice >= GetNumDiasEpoca() * horas)
        return -1;
    return indice;
}

// The pointer leads into the class itself and not to a copy, so it must not outlive the class.
const std::vector<int>* CSolucaoHorario::GetModulosTurma(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Turmas.size()) || !m_Turmas[static_cast<size_t>(i)])
        return nullptr;
    return &m_Turmas[static_cast<size_t>(i)]->GetChavesB();
}

// Here i is a module index, not a class index as in GetModulosTurma. One of the module's classes
// is drawn at random and its list is returned.
const std::vector<int>* CSolucaoHorario::GetModulosTurmaAleatoria(int i) const {
    const Modulo* modulo = GetModulo(i);
    if (!modulo)
        return nullptr;
    QList<TurmaHorario*> turmas;
    modulo->GetTurmas(turmas);
    if (turmas.isEmpty())
        return nullptr;
    // The test for an empty list above keeps the divisor from being 0. The draw uses the shared
    // std::rand sequence, so a run repeats only with the same seed and the same order of calls.
    const TurmaHorario* turma = turmas.at(std::rand() % static_cast<int>(turmas.size()));
    return turma ? &turma->GetChavesB() : nullptr;
}

// Draws among the module's teachers as GetModulosTurmaAleatoria does among its classes. A module
// without teachers gives null, which callers must expect.
const std::vector<int>* CSolucaoHorario::GetModulosProfessorAleatorio(int i) const {
    const Modulo* modulo = GetModulo(i);
    if (!modulo)
        return nullptr;
    QList<ProfessorHorario*> professores;
    modulo->GetProfessores(professores);
    if (professores.isEmpty())
        return nullptr;
    const ProfessorHorario* professor = professores.at(std::rand() % static_cast<int>(professores.size()));
    return professor ? &professor->GetChavesB() : nullptr;
}

// The index counts open classes and not windows, since a class opened twice has one entry.
// Releasing an entry for the last time shifts those behind it, so an index must not be kept across
// a release.
TurmaHorario* CSolucaoHorario::GetTurmaAberta(int i) const {
    if (i < 0 || i >= static_cast<int>(m_TurmasAbertas.size()))
        return nullptr;
    return m_TurmasAbertas[static_cast<size_t>(i)].first;
}

ProfessorHorario* CSolucaoHorario::GetProfessorAberto(int i) const {
    if (i < 0 || i >= static_cast<int>(m_ProfessoresAbertos.size()))
        return nullptr;
    return m_ProfessoresAbertos[static_cast<size_t>(i)].first;
}

bool CSolucaoHorario::IsTurmaAberta(const TurmaHorario* turma) const {
    return std::any_of(m_TurmasAbertas.begin(), m_TurmasAbertas.end(),
                       [turma](const auto& entrada) { return entrada.first == turma; });
}

bool CSolucaoHorario::HasTurmaComAulas() const {
    return std::any_of(m_Turmas.begin(), m_Turmas.end(),
                       [](const TurmaHorario* turma) { return turma && turma->GetNumDiscs() > 0; });
}

// The largest sum over one class's assignments, each counting its teachers but at least 1.
// Assignments with 0, 1 and 2 teachers add up to 1 + 1 + 2 = 4. Without classes the result is 0.
int CSolucaoHorario::GetMaxValorTurma() const {
    int maximo = 0;
    for (const TurmaHorario* turma : m_Turmas) {
        if (!turma)
            continue;
        int soma = 0;
        for (const DiscAtrib* disc : turma->GetDiscAtribs())
            soma += std::max(1, disc->GetNumProfessores());
        maximo = std::max(maximo, soma);
    }
    return maximo;
}

// The value comes from UpdateInfo, which is run for each teacher considered. Teachers inactive in
// the term are left out, but when there is no term that test is skipped and they all count.
int CSolucaoHorario::GetMaxValorProfessor() const {
    int maximo = 0;
    const TEpoca* epoca = GetEpoca();
    for (ProfessorHorario* professor : m_Professores) {
        if (!professor || !professor->GetProfessor())
            continue;
        if (epoca && !professor->GetProfessor()->IsActiveInEpoca(epoca))
            continue;
        maximo = std::max(maximo, professor->UpdateInfo());
    }
    return maximo;
}

int CSolucaoHorario::GetMaxValorSala() const {
    int maximo = 0;
    for (const SalaHorario* sala : m_Salas) {
        if (sala)
            maximo = std::max(maximo, sala->CountProfessores());
    }
    return maximo;
}

// Both the code, ignoring case, and the start date must agree. A solution without a term matches
// nothing, not even another one without a term.
bool CSolucaoHorario::IsMesmaEpoca(const CSolucaoHorario* outra) const {
    const TEpoca* a = GetEpoca();
    const TEpoca* b = outra ? outra->GetEpoca() : nullptr;
    if (!a || !b)
        return false;
    return a->GetSigla().compare(b->GetSigla(), Qt::CaseInsensitive) == 0 &&
           a->GetData_Inicio() == b->GetData_Inicio();
}

// An earlier start counts only when the code does not sort later, and with equal starts the code
// alone decides. If term B starts before term A, neither is earlier than the other, so a false
// answer does not mean that the opposite order holds.
bool CSolucaoHorario::IsEpocaAnterior(const CSolucaoHorario* outra) const {
    const TEpoca* a = GetEpoca();
    const TEpoca* b = outra ? outra->GetEpoca() : nullptr;
    if (!a || !b)
        return false;
    const int sigla = a->GetSigla().compare(b->GetSigla(), Qt::CaseInsensitive);
    const CDateTime inicioA = a->GetData_Inicio();
    const CDateTime inicioB = b->GetData_Inicio();
    if (inicioA.IsValid() && inicioB.IsValid() && inicioA < inicioB && inicioA != inicioB && sigla <= 0)
        return true;
    return inicioA == inicioB && sigla < 0;
}

// Sums (cell index + 1) * id over the other solution's modules, with cells numbered by this
// solution's term. A module with id 7 in cell 12 adds 13 * 7 = 91, and one outside the grid has
// index -1 and adds 0. The order of the modules does not matter. Equal sums do not prove equal
// timetables: id 2 with factor 3 and id 3 with factor 2 both add 6.
long long CSolucaoHorario::GetHashValue(const CSolucaoHorario* outra) const {
    long long soma = 0;
    if (!outra)
        return soma;
    for (const Modulo* modulo : outra->m_Modulos)
        soma += static_cast<long long>(GetIndiceCelula(modulo->GetDia(), modulo->GetHora()) + 1) *
                modulo->GetId();
    return soma;
}

// ---- List maintenance.

int CSolucaoHorario::AddGrupoDisc(GrupoDisc* grupo) {
    auto it = std::find(m_Grupos.begin(), m_Grupos.end(), grupo);
    if (it != m_Grupos.end())
        return static_cast<int>(it - m_Grupos.begin());
    m_Grupos.push_back(grupo);
    m_bBuilt = false;
    return static_cast<int>(m_Grupos.size()) - 1;
}

void CSolucaoHorario::AddEspacoDisc(EspacoDisc* espaco) {
    if (std::find(m_EspacosDisc.begin(), m_EspacosDisc.end(), espaco) != m_EspacosDisc.end())
        return;
    m_EspacosDisc.push_back(espaco);
    m_bBuilt = false;
}

void CSolucaoHorario::AddEspacoDiscEx(EspacoDiscEx* espaco) {
    if (std::find(m_EspacosDiscEx.begin(), m_EspacosDiscEx.end(), espaco) != m_EspacosDiscEx.end())
        return;
    m_EspacosDiscEx.push_back(espaco);
    m_bBuilt = false;
}

// Only the first group with this name goes. Without apaga the group is not deleted, and the caller
// becomes responsible for it.
void CSolucaoHorario::RemoveGrupoDisc(const QString& nome, bool apaga) {
    for (auto it = m_Grupos.begin(); it != m_Grupos.end(); ++it) {
        if (*it && (*it)->GetNome() == nome) {
            GrupoDisc* grupo = *it;
            m_Grupos.erase(it);
            if (apaga)
                delete grupo;
            m_bBuilt = false;
            return;
        }
    }
}

// The rule passed in may be an equal one from elsewhere, as members and number decide the match.
// If it is the listed object and apaga is set, it no longer exists after the call.
void CSolucaoHorario::RemoveEspacoDisc(const EspacoDisc* espaco, bool apaga) {
    if (RetiraDaLista(m_EspacosDisc, espaco, apaga, [espaco](const EspacoDisc* outro) {
            return outro->Matches(espaco->GetMembros(), espaco->GetNumero());
        }))
        m_bBuilt = false;
}

// Number, days, hours and the members in their order must all agree, unless it is the same object.
void CSolucaoHorario::RemoveEspacoDiscEx(const EspacoDiscEx* espaco, bool apaga) {
    if (RetiraDaLista(m_EspacosDiscEx, espaco, apaga, [espaco](const EspacoDiscEx* outro) {
            return outro->GetNumero() == espaco->GetNumero() && outro->GetDias() == espaco->GetDias() &&
                   outro->GetHoras() == espaco->GetHoras() &&
                   MesmosMembros(outro->GetMembros(), espaco->GetMembros());
        }))
        m_bBuilt = false;
}

void CSolucaoHorario::RemoveTurmaHorario(const TurmaHorario* turma, bool apaga) {
    if (RetiraDaLista(m_Turmas, turma, apaga,
                      [turma](const TurmaHorario* outra) { return outra->IsMesmaTurma(turma); }))
        m_bBuilt = false;
}

// The links to the room are cleared only when it is deleted. A room merely taken off the list
// stays the preferred or meeting room wherever it was named.
void CSolucaoHorario::RemoveSalaHorario(const SalaHorario* sala, bool apaga) {
    if (RetiraDaLista(
            m_Salas, sala, apaga, [sala](const SalaHorario* outra) { return outra->IsMesmaSala(sala); },
            [this](const SalaHorario* apagada) { EsqueceSala(apagada); }))
        m_bBuilt = false;
}

void CSolucaoHorario::EsqueceSala(const SalaHorario* sala) {
    // The preferred rooms and the meeting rooms that name it: nothing points at a deleted room.
    for (TurmaHorario* turma : m_Turmas) {
        if (!turma)
            continue;
        for (DiscAtrib* disc : turma->GetDiscAtribs())
            if (disc && disc->GetSalaPreferencial() == sala)
                disc->SetSalaPreferencial(nullptr);
        // SetDirector sets all these values together, so the others are passed back unchanged and
        // only the room becomes null.
        if (turma->GetSalaReuniao() == sala)
            turma->SetDirector(turma->GetDirector(), turma->GetSecretario1(), turma->GetSecretario2(),
                               nullptr, turma->GetOrdem());
    }
}

// Goes by pointer and removes nothing but the list entry. Assignments and classes may still refer
// to the teacher, so RemoveProfessorHorario unlinks them before it comes here to delete.
void CSolucaoHorario::RemoveFromProfessores(const ProfessorHorario* professor, bool apaga) {
    auto it = std::find(m_Professores.begin(), m_Professores.end(), professor);
    if (it == m_Professores.end())
        return;
    ProfessorHorario* encontrado = *it;
    m_Professores.erase(it);
    if (apaga)
        delete encontrado;
    m_bBuilt = false;
}

void CSolucaoHorario::RemoveProfessorHorario(ProfessorHorario* professor) {
    if (!professor)
        return;
    // A copy of the list, so the loop stays valid whatever RemoveProfessor does to the teacher's
    // own list.
    const std::vector<DiscAtrib*> discs = professor->GetDiscAtribs();
    for (auto it = discs.rbegin(); it != discs.rend(); ++it) {
        if (*it)
            (*it)->RemoveProfessor(professor);
    }
    for (TurmaHorario* turma : m_Turmas) {
        if (!turma)
            continue;
        // Every link to the teacher goes, so nothing points at the deleted timetable.
        ProfessorHorario* director = turma->GetDirector() == professor ? nullptr : turma->GetDirector();
        ProfessorHorario* sec1 = turma->GetSecretario1() == professor ? nullptr : turma->GetSecretario1();
        ProfessorHorario* sec2 = turma->GetSecretario2() == professor ? nullptr : turma->GetSecretario2();
        // Only a class that named the teacher in one of the three roles is written; its meeting
        // room and order are passed back as they were.
        if (director != turma->GetDirector() || sec1 != turma->GetSecretario1() ||
            sec2 != turma->GetSecretario2())
            turma->SetDirector(director, sec1, sec2, turma->GetSalaReuniao(), turma->GetOrdem());
    }
    RemoveFromProfessores(professor, true);
}

// The class loses its assignments and roles while it is still listed and is deleted afterwards.
// The purges come last, when the groups left without members and the rules left with fewer than
// two can be recognised.
void CSolucaoHorario::DeleteTurma(TurmaHorario* turma) {
    if (!turma)
        return;
    turma->DeleteDiscAtribs();
    turma->SetDirector(nullptr, nullptr, nullptr, nullptr, 0);
    RemoveTurmaHorario(turma, true);
    PurgeGruposDisc();
    PurgeEspacosDisc();
}

void CSolucaoHorario::PurgeGruposDisc() {
    // Going from back to front keeps the positions still to be visited valid after an erase. Null
    // entries are cleared out as well.
    for (int i = static_cast<int>(m_Grupos.size()) - 1; i >= 0; --i) {
        GrupoDisc* grupo = m_Grupos[static_cast<size_t>(i)];
        if (!grupo || grupo->GetNumMembros() == 0) {
            m_Grupos.erase(m_Grupos.begin() + i);
            delete grupo;
            m_bBuilt = false;
        }
    }
}

void CSolucaoHorario::PurgeEspacosDisc() {
    for (int i = static_cast<int>(m_EspacosDisc.size()) - 1; i >= 0; --i) {
        EspacoDisc* espaco = m_EspacosDisc[static_cast<size_t>(i)];
        // A spacing rule relates two assignments, so one member alone leaves nothing to space.
        if (!espaco || espaco->GetMembros().size() < 2) {
            m_EspacosDisc.erase(m_EspacosDisc.begin() + i);
            delete espaco;
            m_bBuilt = false;
        }
    }
}

// Groups and rules are not purged here as they are in DeleteTurma. When everything is cleared they
// go first, as in the destructor.
void CSolucaoHorario::ClearTurmas() {
    DeleteAll(m_Turmas);
    m_bBuilt = false;
}

// Nothing here unlinks the teachers from assignments or classes, unlike RemoveProfessorHorario.
// The classes must therefore be cleared before the teachers.
void CSolucaoHorario::ClearProfessores() {
    DeleteAll(m_Professores);
    m_bBuilt = false;
}

// Rooms go without EsqueceSala, so no class that remains in use may still name one of them.
void CSolucaoHorario::ClearSalas() {
    DeleteAll(m_Salas);
    m_bBuilt = false;
}

void CSolucaoHorario::ClearGruposDisc() {
    DeleteAll(m_Grupos);
    m_bBuilt = false;
}

void CSolucaoHorario::ClearEspacosDisc() {
    DeleteAll(m_EspacosDisc);
    m_bBuilt = false;
}

void CSolucaoHorario::ClearEspacosDiscEx() {
    DeleteAll(m_EspacosDiscEx);
    m_bBuilt = false;
}

// The assignment arrives pointing at an equal class object from elsewhere. It is handed to this
// solution's own class and its back link redirected there, and from then on that class deletes it.
// When no class matches, nothing changes and the assignment stays with the caller.
void CSolucaoHorario::UpdateTurmaImportada(DiscAtrib* disc) {
    if (!disc || !disc->GetTurma())
        return;
    for (TurmaHorario* turma : m_Turmas) {
        if (turma && turma->IsMesmaTurma(disc->GetTurma())) {
            turma->AddDiscAtrib(disc);
            disc->SetTurma(turma);
            m_bBuilt = false;
            return;
        }
    }
}

void CSolucaoHorario::RemoveModuloLista(Modulo* modulo, std::vector<Modulo*>& lista, bool apaga) {
    for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
        if (*it == modulo) {
            // A reverse iterator's base() lies one element further on, so the iterator has to
            // advance once for base() to name the element found. For the last element,
            // rbegin().base() is end(), and one step more gives end() - 1.
            lista.erase(std::next(it).base());
            if (apaga)
                delete modulo;
            break;
        }
    }
    // Cleared even when the module was not in the list.
    m_bBuilt = false;
}

void CSolucaoHorario::RetiraModulo(Modulo* modulo) {
    if (!modulo)
        return;
    if (modulo->IsColocado())
        RemoveModuloLista(modulo, m_ModulosColocados, true);
    else
        RemoveModuloLista(modulo, m_ModulosPorColocar, true);
}

// Answers false, changing nothing, for a null module, a consolidated term or a fixed module. A
// module that is already unplaced still gives true. m_Modulos is not touched, so module indexes
// stay valid.
bool CSolucaoHorario::DesColocaModulo(Modulo* modulo) {
    if (!modulo)
        return false;
    // The lists are kept by composite, so the switch comes before the tests: whether the composite
    // is fixed or placed decides, not the member.
    if (modulo->GetComposto())
        modulo = modulo->GetComposto();
    const TEpoca* epoca = GetEpoca();
    if ((epoca && epoca->IsConsolidada()) || modulo->IsFixo())
        return false;
    // The lists must be updated before DesColoca, since IsColocado tells which list the module is
    // in. The test also keeps an unplaced module from entering the to-place list twice.
    if (modulo->IsColocado()) {
        auto it = std::find(m_ModulosColocados.begin(), m_ModulosColocados.end(), modulo);
        if (it != m_ModulosColocados.end())
            m_ModulosColocados.erase(it);
        m_ModulosPorColocar.push_back(modulo);
    }
    modulo->DesColoca();
    return true;
}

// ---- Open windows.

int CSolucaoHorario::AddTurmaAberta(TurmaHorario* turma) {
    return AddAberto(m_TurmasAbertas, turma);
}

int CSolucaoHorario::AddProfessorAberto(ProfessorHorario* professor) {
    return AddAberto(m_ProfessoresAbertos, professor);
}

// The class stays open until it has been released as often as it was added; 0 means that no window
// holds it any more.
int CSolucaoHorario::ReleaseTurmaAberta(TurmaHorario* turma) {
    return ReleaseAberto(m_TurmasAbertas, turma);
}

int CSolucaoHorario::ReleaseProfessorAberto(ProfessorHorario* professor) {
    return ReleaseAberto(m_ProfessoresAbertos, professor);
}

// ---- Sorting.

void CSolucaoHorario::OrdenaTurmas(bool ascendente, std::vector<TurmaHorario*>* lista) {
    std::vector<TurmaHorario*>& alvo = lista ? *lista : m_Turmas;
    OrdenaInsercao(alvo, [ascendente](const TurmaHorario* item, const TurmaHorario* colocado) {
        if (ascendente)
            return item->IsLess(colocado);
        // Equal classes must give false here. With !IsLess alone, each would go before its equals
        // and their order would be reversed.
        return !item->IsLess(colocado) && !item->IsSame(colocado);
    });
}

void CSolucaoHorario::OrdenaProfessores(bool porNome, bool ascendente,
                                        std::vector<ProfessorHorario*>* lista) {
    std::vector<ProfessorHorario*>& alvo = lista ? *lista : m_Professores;
    OrdenaInsercao(alvo,
                   [porNome, ascendente](const ProfessorHorario* item, const ProfessorHorario* colocado) {
                       if (porNome) {
                           // QString's plain compare goes by character code and not by the
                           // language's rules, so upper case sorts before lower case and accented
                           // letters after z.
                           const int c = item->GetNome().compare(colocado->GetNome());
                           return ascendente ? c < 0 : c > 0;
                       }
                       if (ascendente)
                           return item->IsLess(colocado);
                       return !item->IsLess(colocado) && !item->IsSame(colocado);
                   });
}

// ---- Copy.

void CSolucaoHorario::CopySalas(const std::vector<SalaHorario*>& salas) {
    DeleteAll(m_Salas);
    const TEpoca* epoca = GetEpoca();
    for (const SalaHorario* origem : salas) {
        // Rooms not active in the term are left out. Later lookups then find no room, and an
        // assignment that preferred one ends up without a preferred room.
        if (!origem || !origem->GetSala() || (epoca && !origem->GetSala()->IsActiveInEpoca(epoca)))
            continue;
        // The grid takes its size from this solution's term, whereas copied teachers and classes
        // keep the size of their source.
        auto* sala = new SalaHorario(this, origem->GetSala(), GetNumDiasEpoca(), GetNumHorasEpoca());
        // The lock covers the source while it is read. The new object needs none, as it is not in
        // any list yet.
        std::lock_guard guard(origem->GetLock());
        sala->CopyDados(*origem);
        sala->CopyPreferencias(*origem);
        m_Salas.push_back(sala);
    }
}

// Teachers are copied even when inactive in the term, unlike rooms. Their assignments are not
// linked here: CopyDiscAtribs does that once the classes exist.
void CSolucaoHorario::CopyProfessores(const std::vector<ProfessorHorario*>& professores) {
    DeleteAll(m_Professores);
    for (const ProfessorHorario* origem : professores) {
        if (!origem)
            continue;
        auto* professor =
            new ProfessorHorario(this, origem->GetProfessor(), origem->GetNumDias(), origem->GetNumHoras());
        std::lock_guard guard(origem->GetLock());
        // Everything the teacher's outputs print: the declared service, the support lessons,
        // the covered time, the observations and the legend.
        professor->CopyDados(*origem);
        professor->CopyPreferencias(*origem);
        m_Professores.push_back(professor);
    }
}

// Expects rooms and teachers to have been copied, because it links to this solution's own objects
// and never to the source's.
void CSolucaoHorario::CopyTurmas(const std::vector<TurmaHorario*>& turmas) {
    DeleteAll(m_Turmas);
    auto professorDe = [this](const ProfessorHorario* origem) -> ProfessorHorario* {
        return origem && origem->GetProfessor() ? FindProfessorHorario(origem->GetNumero()) : nullptr;
    };
    for (const TurmaHorario* origem : turmas) {
        if (!origem)
            continue;
        auto* turma = new TurmaHorario(this, origem->GetTurma(), origem->GetNumDias(), origem->GetNumHoras());
        {
            // The inner block releases the class's lock before CopyDiscAtribs takes those of the
            // assignments, so the two are not held together.
            std::lock_guard guard(origem->GetLock());
            turma->CopyDados(*origem);
            turma->CopyPreferencias(*origem);
        }
        CopyDiscAtribs(origem, turma);
        // Each role is looked up again in this solution, and a teacher or room without a
        // counterpart here becomes null.
        if (origem->GetDirector()) {
            SalaHorario* sala = origem->GetSalaReuniao()
                                    ? FindSalaHorarioPorSala(origem->GetSalaReuniao()->GetSala())
                                    : nullptr;
            turma->SetDirector(professorDe(origem->GetDirector()), professorDe(origem->GetSecretario1()),
                               professorDe(origem->GetSecretario2()), sala, origem->GetOrdem());
        }
        m_Turmas.push_back(turma);
    }
}

void CSolucaoHorario::CopyDiscAtribs(const TurmaHorario* origem, TurmaHorario* turma) {
    for (const DiscAtrib* fonte : origem->GetDiscAtribs()) {
        if (!fonte)
            continue;
        SalaHorario* sala = nullptr;
        if (fonte->GetSalaPreferencial() && fonte->GetSalaPreferencial()->GetSala())
            sala = FindSalaHorario(fonte->GetSalaPreferencial()->GetSala()->GetSigla());
        // The identity and the links here; the values as the assignment's copy takes them.
        auto* disc = new DiscAtrib(this, fonte->GetDisciplina(), sala, fonte->GetTipoAula(),
                                   fonte->GetNumDivisao(), 0, 0.0, 0, -1, fonte->GetNumDias(),
                                   fonte->GetNumHoras(), turma, false, QString(), fonte->GetColocadas());
        {
            std::lock_guard guard(fonte->GetLock());
            disc->CopyDados(*fonte);
            disc->CopyPreferencias(*fonte);
        }
        // Both directions of the link are set: the class lists the assignment and the assignment
        // points back at its class.
        turma->AddDiscAtrib(disc);
        disc->SetTurma(turma);
        for (const ProfessorHorario* docente : fonte->GetProfessores()) {
            ProfessorHorario* professor =
                docente && docente->GetProfessor() ? FindProfessorHorario(docente->GetNumero()) : nullptr;
            if (!professor)
                continue;
            disc->AddProfessor(professor);
            // The hours belong to the pair of teacher and assignment. They are asked of the source
            // teacher with the source assignment, because the source knows nothing of the new
            // object.
            professor->AddDiscAtrib(disc, docente->GetHorasDisc(fonte));
        }
    }
}

void CSolucaoHorario::CopyGruposDisc(const std::vector<GrupoDisc*>& grupos) {
    DeleteAll(m_Grupos);
    for (const GrupoDisc* origem : grupos) {
        if (!origem)
            continue;
        auto* grupo = new GrupoDisc({}, origem->GetNome(), origem->IsMesmaSala());
        for (const DiscAtrib* membro : origem->GetMembros()) {
            if (DiscAtrib* disc = FindDiscAtrib(membro))
                grupo->AddDiscAtrib(disc);
        }
        // A group whose members have no counterpart here is dropped, so that no empty group enters
        // the list.
        if (grupo->GetNumMembros() == 0)
            delete grupo;
        else
            m_Grupos.push_back(grupo);
    }
}

// A rule is copied even when some members are not found; unlike groups, it is not dropped here. It
// keeps its number, by which FindEspacoDisc and RemoveEspacoDisc tell rules apart.
void CSolucaoHorario::CopyEspacosDisc(const std::vector<EspacoDisc*>& espacos) {
    DeleteAll(m_EspacosDisc);
    for (const EspacoDisc* origem : espacos) {
        if (!origem)
            continue;
        std::vector<DiscAtrib*> membros;
        for (const DiscAtrib* membro : origem->GetMembros()) {
            if (DiscAtrib* disc = FindDiscAtrib(membro))
                membros.push_back(disc);
        }
        m_EspacosDisc.push_back(
            new EspacoDisc(membros, origem->GetDias(), origem->GetHoras(), origem->GetNumero()));
    }
}

void CSolucaoHorario::CopyEspacosDiscEx(const std::vector<EspacoDiscEx*>& espacos) {
    DeleteAll(m_EspacosDiscEx);
    for (const EspacoDiscEx* origem : espacos) {
        if (!origem)
            continue;
        std::vector<DiscAtrib*> membros;
        for (const DiscAtrib* membro : origem->GetMembros()) {
            if (DiscAtrib* disc = FindDiscAtrib(membro))
                membros.push_back(disc);
        }
        m_EspacosDiscEx.push_back(new EspacoDiscEx(membros, origem->GetDias(), origem->GetHoras(),
                                                   origem->GetNumero(), origem->IsAlmoco(),
                                                   origem->IsSoTurma(), origem->IsMesmaDisciplina()));
    }
}

// Expects the copied classes and assignments to be in place, and fills in only their lessons.
void CSolucaoHorario::CopyAulas(const CSolucaoHorario& origem) {
    AplicaDefinicoesEpoca();
    MarcaHorasInactivas();
    // Classes and assignments pair by index: the copy keeps the source's order.
    const size_t turmas = std::min(m_Turmas.size(), origem.m_Turmas.size());
    for (size_t i = 0; i < turmas; ++i) {
        TurmaHorario* turma = m_Turmas[i];
        const TurmaHorario* fonte = origem.m_Turmas[i];
        if (!turma || !fonte)
            continue;
        const size_t discs = std::min(turma->GetDiscAtribs().size(), fonte->GetDiscAtribs().size());
        for (size_t j = 0; j < discs; ++j) {
            DiscAtrib* disc = turma->GetDiscAtribs()[j];
            const DiscAtrib* discFonte = fonte->GetDiscAtribs()[j];
            // Pairing by position alone could join different assignments if one list had skipped
            // an entry. This test, and the one on the class below, keep lessons from going to the
            // wrong owner.
            if (!disc || !discFonte || !disc->IsMesmaDisc(discFonte))
                continue;
            if (disc->GetSalaPreferencial() &&
                !FindSalaHorarioPorSala(disc->GetSalaPreferencial()->GetSala()))
                disc->SetSalaPreferencial(nullptr);
            // The copy's counter follows the lessons it receives.
            disc->SetColocadas(0);
            std::lock_guard guard(discFonte->GetLock());
            disc->CopyHorario(*discFonte->GetGrelha());
        }
        // The class's own lessons follow those of its assignments. Each assignment's lock ended
        // with its round of the loop, so only the class's lock is held here.
        if (turma->IsMesmaTurma(fonte)) {
            std::lock_guard guard(fonte->GetLock());
            turma->CopyAulasFrom(*fonte);
        }
    }
}
