/*
 * Keeps one teacher's timetable in step with the assignments the teacher takes part in.
 * Assignments and shares sit in two lists matched by index; lessons go into the main grid and
 * support lessons into a second one. The hour totals are worked out from these grids, except that
 * recorded service, when there is some, replaces the support grid. The optimiser's modules are
 * kept apart, in lists of plain pointers. Methods that place lessons or change their rooms write
 * under the timetable's lock and mark it changed.
 */
#include "model/ProfessorHorario.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/AulaApoio.h"
#include "model/AulaPrf.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"

#include <algorithm>
#include <stdexcept>

ProfessorHorario::ProfessorHorario(CSolucaoHorario* owner, Professor* professor, int dias, int horas)
    : TemHorario(dias, horas, TIPO_PROFESSOR, owner), m_pProfessor(professor),
      m_pGrelhaApoio(std::make_unique<GrelhaSemanal>(dias, horas)) {
    m_Modulos.reserve(10);
    m_ModulosCompostos.reserve(10);
}

ProfessorHorario::ProfessorHorario(const ProfessorHorario& other)
    : TemHorario(other), m_pProfessor(other.m_pProfessor) {
    // Also creates the support grid, which the initialiser list leaves null, so nothing before
    // this call may use it.
    CopyDados(other);
    for (size_t i = 0; i < other.m_Discs.size(); ++i) {
        DiscAtrib* disc = other.m_Discs[i];
        // The link has two ends: the assignment learns of the copy here, and the copy lists the
        // assignment below with the original's share.
        disc->AddProfessor(this);
        AddDiscAtrib(disc, other.m_Percentagens[i]);
    }
}

void ProfessorHorario::CopyDados(const ProfessorHorario& other) {
    TemHorario::CopyDados(other);
    SetGrelhaApoio(*other.m_pGrelhaApoio);
    m_Observacoes = other.m_Observacoes;
    m_ServicoChaves = other.m_ServicoChaves;
    m_ServicoHoras = other.m_ServicoHoras;
    m_TemposCobertos = other.m_TemposCobertos;
}

ProfessorHorario::~ProfessorHorario() {
    // The export worker reads this timetable: it ends before any part goes.
    StopExport();
    while (!m_Discs.empty()) {
        DiscAtrib* disc = m_Discs.back();
        // Each turn must shorten m_Discs or the loop would not end. RemoveProfessor may do that
        // itself, and the size taken before the call shows whether it did.
        const size_t antes = m_Discs.size();
        disc->RemoveProfessor(this);
        // An assignment that no longer lists this teacher leaves nothing to unlink.
        if (m_Discs.size() == antes)
            RemoveDiscAtrib(disc);
    }
}

// Timetable family.

QString ProfessorHorario::GetNome() const {
    return m_pProfessor ? m_pProfessor->GetNome() : QString();
}

int ProfessorHorario::GetNumero() const {
    return m_pProfessor ? m_pProfessor->GetNumero() : 0;
}

void ProfessorHorario::GetCodigo(QString& text) const {
    text = QString::number(GetNumero());
}

bool ProfessorHorario::UsaTemposNaoLectivos() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetLegenda_Docentes() != 0;
}

// A module counts as not placed while its day or its hour is below 1. The sum is of durations, not
// of modules: two unplaced modules of 2 and 3 units give 5. The composite list is not read.
int ProfessorHorario::GetTemposPorColocar() const {
    int total = 0;
    for (const Modulo* modulo : m_Modulos) {
        if (modulo && (modulo->GetDia() < 1 || modulo->GetHora() < 1))
            total += modulo->GetDuracao();
    }
    return total;
}

static QString CodigoProfessor(const TemHorario* t) {
    const auto* p = dynamic_cast<const ProfessorHorario*>(t);
    return (p && p->GetProfessor()) ? p->GetProfessor()->GetCodigo() : QString();
}

// The kind is tested first because CodigoProfessor answers an empty text for another kind as well,
// which would otherwise equal a teacher's empty code.
bool ProfessorHorario::IsSame(const TemHorario* other) const {
    return dynamic_cast<const ProfessorHorario*>(other) && CodigoProfessor(this) == CodigoProfessor(other);
}

// Codes are compared as text, so "10" sorts before "9". A timetable of another kind answers false.
bool ProfessorHorario::IsLess(const TemHorario* other) const {
    return dynamic_cast<const ProfessorHorario*>(other) && CodigoProfessor(this) < CodigoProfessor(other);
}

// Both grids must get the same number of days: InsertApoio checks the day against the lesson grid
// and then uses it to address the support grid.
void ProfessorHorario::SetDimensao(int dias, int horas) {
    m_pGrelha->SetDimensao(dias);
    m_pGrelhaApoio->SetDimensao(dias);
    m_nDias = dias;
    m_nHoras = horas;
}

// The optimiser's modules and keys are not touched here; ClearModulos drops those.
void ProfessorHorario::Limpar() {
    {
        std::lock_guard guard(GetLock());
        m_pGrelha->Limpar();
        m_pGrelhaApoio->Limpar();
        // Assignments and their shares go together, so that every listed
        // assignment keeps its share at the same index; the assignments stop
        // telling this teacher about their lessons.
        for (DiscAtrib* disc : m_Discs)
            disc->ForgetProfessor(this);
        m_Discs.clear();
        m_Percentagens.clear();
        m_NumDiscs = 0;
        m_ServicoChaves.clear();
        m_ServicoHoras.clear();
        m_Observacoes.clear();
        SetAlterado(true);
    }
}

std::optional<QString> ProfessorHorario::GravaLegenda() {
    // HorasDadas holds the extra hours that consolidation adds to the teacher's credits: printing
    // leaves it alone (a new row has none).
    return GravaLinhaLegenda(QStringLiteral("ObservacoesDocente"), QStringLiteral("NumDoc"), GetNumero(),
                             {QStringLiteral("Comentario"), QStringLiteral("Px"), QStringLiteral("Py"),
                              QStringLiteral("Impressao")},
                             {m_Observacoes, m_nLegendaX, m_nLegendaY, IsAlterado() ? 1 : 0});
}

// Assignments and shares.

// Whether e sorts after n: class name, subject sigla, lesson-type suffix, division number.
static bool OrdenaDepois(const DiscAtrib* e, const DiscAtrib* n) {
    // An assignment without a class compares as an empty name and therefore sorts before the named
    // classes.
    const QString turmaE = e->GetTurma() ? e->GetTurma()->GetNome() : QString();
    const QString turmaN = n->GetTurma() ? n->GetTurma()->GetNome() : QString();
    if (turmaE != turmaN)
        return turmaE > turmaN;
    if (e->GetSiglaDisciplina() != n->GetSiglaDisciplina())
        return e->GetSiglaDisciplina() > n->GetSiglaDisciplina();
    const QString sufixoE = e->GetTipoAula().GetSufixo();
    const QString sufixoN = n->GetTipoAula().GetSufixo();
    if (sufixoE != sufixoN)
        return sufixoE > sufixoN;
    // Assignments equal on all four keys answer false both ways, so AddDiscAtrib puts a new one
    // behind its equals.
    return n->GetNumDivisao() < e->GetNumDivisao();
}

void ProfessorHorario::AddDiscAtrib(DiscAtrib* disc, int percentagem) {
    // Adding a listed assignment again changes nothing, not even its share; SetHorasDisc is the
    // way to change that.
    if (std::find(m_Discs.begin(), m_Discs.end(), disc) != m_Discs.end())
        return;
    // After every assignment that does not sort after it: the list is kept in that order, so the
    // place is found by halving (a teacher of thousands of assignments, as an import may give,
    // would otherwise compare them all at each one).
    const auto i = std::partition_point(m_Discs.begin(), m_Discs.end(),
                                        [disc](const DiscAtrib* e) { return !OrdenaDepois(e, disc); }) -
                   m_Discs.begin();
    // Both inserts use the same index, because a share is found only by its assignment's position.
    // With classes 10A, 10C and 11B held, an assignment of 10B gets index 1 and its share goes to
    // index 1 too.
    m_Discs.insert(m_Discs.begin() + i, disc);
    m_Percentagens.insert(m_Percentagens.begin() + static_cast<std::ptrdiff_t>(i), percentagem);
    ++m_NumDiscs;
}

void ProfessorHorario::RemoveDiscAtrib(DiscAtrib* disc) {
    auto it = std::find(m_Discs.begin(), m_Discs.end(), disc);
    if (it == m_Discs.end())
        return;
    // Placed lessons go before the assignment leaves the lists. A lesson left behind would get
    // share 0 from GetHorasDisc, and its hour would then count for nothing in GetHorasExtra.
    if (disc->GetColocadas() != 0)
        RemoveAllAulasDisc(disc);
    // The index is taken before the erase, which invalidates the iterator, and is needed to drop
    // the share at the same position.
    const auto i = it - m_Discs.begin();
    m_Discs.erase(it);
    m_Percentagens.erase(m_Percentagens.begin() + i);
    m_NumDiscs = std::max(0, m_NumDiscs - 1);
}

// Matches by pointer and answers 0 for an assignment not listed, which can't be told from a listed
// one with a share of 0.
int ProfessorHorario::GetHorasDisc(const DiscAtrib* disc) const {
    for (size_t i = 0; i < m_Discs.size(); ++i) {
        if (m_Discs[i] == disc)
            return m_Percentagens[i];
    }
    return 0;
}

// Matches with IsMesmaDisc rather than by pointer and goes on after a match, so several listed
// assignments may receive the share.
void ProfessorHorario::SetHorasDisc(const DiscAtrib* disc, int percentagem) {
    for (size_t i = 0; i < m_Discs.size(); ++i) {
        if (m_Discs[i]->IsMesmaDisc(disc))
            m_Percentagens[i] = percentagem;
    }
}

// Compares the number and the count of assignments, not which assignments they are.
bool ProfessorHorario::IsMesmoProfessor(const ProfessorHorario* other) const {
    return other && GetNumero() == other->GetNumero() && m_NumDiscs == other->m_NumDiscs;
}

bool ProfessorHorario::HasTurma(const TurmaHorario* turma) const {
    return std::any_of(m_Discs.begin(), m_Discs.end(), [turma](const DiscAtrib* d) {
        return d->GetTurma() && d->GetTurma()->IsMesmaTurma(turma);
    });
}

bool ProfessorHorario::HasTurmaNome(const QString& sigla) const {
    return std::any_of(m_Discs.begin(), m_Discs.end(), [&sigla](const DiscAtrib* d) {
        return d->GetTurma() && d->GetTurma()->GetNome() == sigla;
    });
}

// Adds to whatever the list already holds and skips classes found there, so calls for several
// teachers can gather into one list without repeats.
void ProfessorHorario::GetTurmas(QList<TurmaHorario*>& lista) const {
    for (const DiscAtrib* disc : m_Discs) {
        if (!lista.contains(disc->GetTurma()))
            lista.append(disc->GetTurma());
    }
}

// Teacher lessons.

void ProfessorHorario::InsertAulas(TurmaHorario* turma, DiscAtrib* disc, int dia, int hora, int n,
                                   SalaHorario* sala) {
    {
        // RemoveApoio takes this same lock again inside the loop, so the lock must be one that its
        // holding thread can take twice. The run covers hora up to hora + n - 1: hour 3 with n = 2
        // fills hours 3 and 4.
        std::lock_guard guard(GetLock());
        Dia& d = m_pGrelha->GetDia(dia);
        for (int h = hora; h < hora + n; ++h) {
            d.AddAula(new AulaPrf(sala, turma, disc), h);
            m_pGrelha->SetAlterado();
            m_pGrelha->AddAulasColocadas(1);
            // A run of lessons takes the hours of the support lessons it covers.
            RemoveApoio(dia, h);
        }
        SetAlterado(true);
    }
}

void ProfessorHorario::InsertAula(TurmaHorario* turma, DiscAtrib* disc, int dia, int hora,
                                  SalaHorario* sala) {
    // Tested before the lock and before any write, so the throw leaves the timetable as it was.
    if (dia < 1 || dia > m_pGrelha->GetNumDias())
        throw std::invalid_argument("ProfessorHorario::InsertAula: dia fora da grelha");
    {
        std::lock_guard guard(GetLock());
        m_pGrelha->GetDia(dia).AddAula(new AulaPrf(sala, turma, disc), hora);
        m_pGrelha->SetAlterado();
        m_pGrelha->AddAulasColocadas(1);
        SetAlterado(true);
    }
}

void ProfessorHorario::AddAulasDisc(DiscAtrib* disc) {
    {
        std::lock_guard guard(GetLock());
        // The two grids may differ in days; the smaller count keeps the day valid in both.
        const int dias = std::min(disc->GetNumDias(), m_pGrelha->GetNumDias());
        for (int d = 1; d <= dias; ++d) {
            if (!disc->HasAulasDia(d))
                continue;
            for (int h = 1; h <= disc->GetNumHoras(); ++h) {
                if (!disc->IsOcupada(d, h))
                    continue;
                // The room is known only to the lesson in the assignment's own grid. When no class
                // lesson is found there, the teacher's lesson is still placed, without a room.
                const auto* aula =
                    dynamic_cast<const AulaTurma*>(disc->GetGrelha()->GetDia(d).GetAulaDisc(disc, h));
                m_pGrelha->GetDia(d).AddAula(
                    new AulaPrf(aula ? aula->GetSala() : nullptr, disc->GetTurma(), disc), h);
                m_pGrelha->SetAlterado();
                m_pGrelha->AddAulasColocadas(1);
                RemoveApoio(d, h);
            }
        }
        SetAlterado(true);
    }
}

void ProfessorHorario::CopyAulasTurma(DiscAtrib* disc, TurmaHorario* turma) {
    // A matching lesson on a day beyond this teacher's grid makes InsertAula throw, with the
    // earlier lessons already copied.
    GrelhaSemanal* grelha = turma->GetGrelha();
    for (int d = 1; d <= grelha->GetNumDias(); ++d) {
        for (const Hora* celula : grelha->GetDia(d).GetCells()) {
            for (Aula* item : celula->GetAulas()) {
                auto* aula = dynamic_cast<AulaTurma*>(item);
                if (aula && aula->GetDiscAtrib() && aula->GetDiscAtrib()->IsMesmaDisc(disc)) {
                    InsertAula(turma, disc, d, celula->GetHora(), aula->GetSala());
                    // One match per cell is enough: going on could put the teacher twice in the
                    // same hour for the same assignment.
                    break;
                }
            }
        }
    }
    m_bGravar = true;
}

void ProfessorHorario::ChangeSala(int dia, int hora, SalaHorario* antiga, SalaHorario* nova,
                                  const DiscAtrib* disc) {
    const Hora* celula = m_pGrelha->GetDia(dia).GetHora(hora);
    if (!celula || celula->GetCount() == 0)
        return;
    {
        std::lock_guard guard(GetLock());
        for (Aula* item : celula->GetAulas()) {
            auto* aula = dynamic_cast<AulaPrf*>(item);
            // Both the assignment and the old room must match, so other lessons sharing the hour
            // keep their rooms.
            if (aula && aula->GetDiscAtrib() == disc && aula->GetSala() == antiga)
                aula->SetSala(nova);
        }
        SetAlterado(true);
    }
}

void ProfessorHorario::SetSala(int dia, int hora, SalaHorario* sala, const DiscAtrib* disc) {
    const Hora* celula = m_pGrelha->GetDia(dia).GetHora(hora);
    if (!celula)
        return;
    {
        std::lock_guard guard(GetLock());
        for (Aula* item : celula->GetAulas()) {
            auto* aula = dynamic_cast<AulaPrf*>(item);
            // Unlike ChangeSala, replaces whatever room the lesson has, including none.
            if (aula && aula->GetDiscAtrib() == disc)
                aula->SetSala(sala);
        }
        SetAlterado(true);
    }
}

void ProfessorHorario::ClearSala(int dia, int hora, SalaHorario* sala, const DiscAtrib* disc) {
    const Hora* celula = m_pGrelha->GetDia(dia).GetHora(hora);
    if (!celula)
        return;
    {
        std::lock_guard guard(GetLock());
        for (Aula* item : celula->GetAulas()) {
            auto* aula = dynamic_cast<AulaPrf*>(item);
            // A lesson that has meanwhile been given another room keeps it.
            if (aula && aula->GetDiscAtrib() == disc && aula->GetSala() == sala)
                aula->SetSala(nullptr);
        }
        SetAlterado(true);
    }
}

// Support lessons.

void ProfessorHorario::InsertApoio(int dia, int hora, int chave) {
    if (dia < 1 || dia > m_pGrelha->GetNumDias())
        throw std::invalid_argument("ProfessorHorario::InsertApoio: dia fora da grelha");
    // Lessons take precedence: an hour that holds one refuses the support lesson without an error.
    if (m_pGrelha->GetDia(dia).HasAulas(hora))
        return;
    // Clears the hour first, so that a new support lesson replaces the earlier one instead of
    // joining it in the cell.
    RemoveApoio(dia, hora);
    {
        std::lock_guard guard(GetLock());
        m_pGrelhaApoio->GetDia(dia).AddAula(new AulaApoio(chave, GetEpoca()), hora);
        m_pGrelhaApoio->SetAlterado();
        m_pGrelhaApoio->AddAulasColocadas(1);
        SetAlterado(true);
    }
}

void ProfessorHorario::RemoveApoio(int dia, int hora) {
    {
        std::lock_guard guard(GetLock());
        m_pGrelhaApoio->RemoveAulasHoras(dia, hora, 1);
        SetAlterado(true);
    }
}

void ProfessorHorario::SetGrelhaApoio(const GrelhaSemanal& grelha) {
    // The old grid is destroyed here, so a pointer obtained earlier from GetGrelhaApoio must not
    // be used afterwards.
    m_pGrelhaApoio = std::make_unique<GrelhaSemanal>(grelha);
}

// Queries on the grid.

int ProfessorHorario::CountDiasComAulas() const {
    int total = 0;
    for (int d = 1; d <= m_nDias && d <= m_pGrelha->GetNumDias(); ++d) {
        if (m_pGrelha->GetDia(d).HasAulasDia())
            ++total;
    }
    return total;
}

bool ProfessorHorario::IsCompativel(const TemHorario* other, const DiscAtrib* disc) const {
    return m_pGrelha->IsCompativelDisc(*other->GetGrelha(), disc);
}

bool ProfessorHorario::IsBlocoOcupado(int dia, int hora, int n) const {
    const Dia& d = m_pGrelha->GetDia(dia);
    for (int h = hora; h < hora + n; ++h) {
        const AulaList* aulas = d.GetAulas(h);
        // An hour for which IsProibida holds counts as taken even without lessons.
        if ((aulas && !aulas->empty()) || d.IsProibida(h))
            return true;
    }
    return false;
}

// Walks the run looking only at the first lesson of each cell. For A A A the list gets A and both
// flags are true; for A B it gets both and umaAula is false. An empty run leaves umaAula true, so
// read it together with temAulas.
void ProfessorHorario::CheckBloco(int dia, int hora, int n, AulaList* lista, bool& temAulas,
                                  bool& umaAula) const {
    temAulas = false;
    umaAula = true;
    const Dia& d = m_pGrelha->GetDia(dia);
    auto primeira = [&d](int h) -> Aula* {
        const AulaList* aulas = d.GetAulas(h);
        return (aulas && !aulas->empty()) ? aulas->front() : nullptr;
    };
    Aula* anterior = primeira(hora);
    if (anterior) {
        if (lista)
            lista->push_back(anterior);
        temAulas = true;
    }
    for (int h = hora + 1; h < hora + n; ++h) {
        Aula* aula = primeira(h);
        if (!aula) {
            // A gap after a lesson breaks the single block, but anterior stays: A, empty, A lists
            // A once with umaAula false.
            if (anterior)
                umaAula = false;
            continue;
        }
        // Compares with the last lesson seen, not with the whole list, so A B A lists A twice.
        // Lessons without an assignment are never merged.
        if (anterior && anterior->GetDiscAtrib() && aula->GetDiscAtrib() && aula->IsSame(anterior))
            continue;
        // Reached when the run began empty: there is a lesson after all, but it does not fill the
        // run, so umaAula turns false as well.
        if (!anterior)
            temAulas = true;
        umaAula = false;
        if (lista)
            lista->push_back(aula);
        anterior = aula;
    }
}

// The optimiser's modules.

void ProfessorHorario::AddModuloUnico(Modulo* modulo, bool composto) {
    // Keeps a composite from being counted through its members. With M1 and M2 both members of C,
    // adding M1 lists M1, adding M2 replaces M1 by C, and a further member finds C and changes
    // nothing.
    std::vector<Modulo*>& lista = composto ? m_ModulosCompostos : m_Modulos;
    Modulo* dono = modulo->GetComposto();
    for (int i = static_cast<int>(lista.size()) - 1; i >= 0; --i) {
        Modulo* entrada = lista[static_cast<size_t>(i)];
        if (entrada == modulo || (dono && entrada == dono))
            return;
        // A second member of the same composite: the composite stands for both.
        if (dono && entrada->GetComposto() == dono) {
            lista.erase(lista.begin() + i);
            lista.push_back(dono);
            // Returning at once also matters for the loop, whose index no longer fits the list
            // after the erase.
            return;
        }
    }
    lista.push_back(modulo);
}

void ProfessorHorario::AddChaveA(int chave) {
    AddChave(m_ChavesA, chave);
}

void ProfessorHorario::AddChaveB(int chave) {
    AddChave(m_ChavesB, chave);
}

// Only the pointers are dropped; the modules themselves are not deleted here.
void ProfessorHorario::ClearModulos() {
    m_Modulos.clear();
    m_ModulosCompostos.clear();
    m_ChavesA.clear();
    m_ChavesB.clear();
}

int ProfessorHorario::CountModulosColocados() const {
    int total = 0;
    for (const auto* lista : {&m_Modulos, &m_ModulosCompostos}) {
        for (const Modulo* modulo : *lista) {
            if (modulo && modulo->GetDia() > 0 && modulo->GetHora() > 0)
                ++total;
        }
    }
    return total;
}

// Reads m_Modulos alone, while CountModulosColocados reads both lists, so the two counts need not
// add up to the number of modules held.
int ProfessorHorario::CountModulosPorColocar() const {
    return static_cast<int>(std::count_if(m_Modulos.begin(), m_Modulos.end(), [](const Modulo* m) {
        return m && (m->GetDia() < 1 || m->GetHora() < 1);
    }));
}

int ProfessorHorario::CountModulosHora(int dia, int hora) const {
    int total = 0;
    for (const auto* lista : {&m_Modulos, &m_ModulosCompostos}) {
        for (const Modulo* modulo : *lista) {
            // Both ends are included: a module from hour 3 with GetFim 4 counts at 3 and 4 but not
            // at 5. The test for an hour above 0 leaves out modules not yet placed.
            if (modulo && modulo->GetDia() == dia && modulo->GetHora() > 0 && modulo->GetHora() <= hora &&
                modulo->GetFim() >= hora)
                ++total;
        }
    }
    return total;
}

int ProfessorHorario::GetDuracaoComposta() const {
    int total = 0;
    for (const Modulo* modulo : m_ModulosCompostos) {
        if (modulo)
            total += modulo->GetDuracao();
    }
    return total;
}

double ProfessorHorario::GetCustoModulos(Modulo* avaliador) const {
    std::vector<Modulo*> lista;
    lista.reserve(m_Modulos.size() + m_ModulosCompostos.size());
    lista.insert(lista.end(), m_Modulos.begin(), m_Modulos.end());
    lista.insert(lista.end(), m_ModulosCompostos.begin(), m_ModulosCompostos.end());
    return static_cast<double>(avaliador->GetSobreposicaoLista(lista));
}

void ProfessorHorario::RecalcModulos(int indice) {
    for (const auto* lista : {&m_Modulos, &m_ModulosCompostos}) {
        for (Modulo* modulo : *lista) {
            if (!modulo)
                continue;
            // A member of a composite passes the index to its composite, once for each listed
            // member.
            Modulo* alvo = modulo->GetComposto() ? modulo->GetComposto() : modulo;
            alvo->AddIndiceProfessor(indice, this);
        }
    }
}

// Answers the time still to be placed, the same value as porColocar. The covered time goes out
// through cobertos and is kept for GetTemposCobertos.
int ProfessorHorario::CountTemposColocados(int& cobertos, int& porColocar) {
    cobertos = CountCelulasCobertas(m_Modulos, false);
    m_TemposCobertos = cobertos;
    porColocar = GetTemposPorColocar();
    SetRacio(RacioOcupacao(porColocar, cobertos));
    return porColocar;
}

// Hours.

void ProfessorHorario::AddHorasDisc(unsigned chave, double horas) {
    m_ServicoChaves.push_back(chave);
    m_ServicoHoras.push_back(horas);
}

void ProfessorHorario::ClearHorasDisc() {
    m_ServicoChaves.clear();
    m_ServicoHoras.clear();
}

double ProfessorHorario::GetHorasApoioTipo(unsigned chave) const {
    for (size_t i = 0; i < m_ServicoChaves.size(); ++i) {
        if (m_ServicoChaves[i] == chave)
            return m_ServicoHoras[i];
    }
    // A negative answer tells a key with no record from one recorded with 0 hours.
    return -1.0;
}

double ProfessorHorario::GetHorasApoio(int chave) const {
    const double temposHora = GetTemposHora();
    if (temposHora <= 0.0)
        return 0.0;
    double soma = 0.0;
    // The support grid counts only while no service is recorded. One recorded entry is enough to
    // switch the source for all keys, and a key without an entry then gives 0.
    if (m_ServicoChaves.empty()) {
        const TEpoca* epoca = GetEpoca();
        const bool contaNoite = epoca && epoca->GetContabilizacao_Horas_Extra() != 0;
        const double credito = epoca ? epoca->GetCreditos_Noite() : 1.0;
        m_pGrelhaApoio->ForEachHoraCom(
            [&](int, int hora, const Hora*) {
                // contaNoite is true only when there is a term, so epoca is not null where it is
                // used. With a credit of 1.5, two day units and two night units make 5; at 2 units
                // per hour that is 2.5 hours.
                soma += (contaNoite && epoca->IsHoraNoite(hora)) ? credito : 1.0;
            },
            chave);
    } else {
        for (size_t i = 0; i < m_ServicoChaves.size(); ++i) {
            if (static_cast<int>(m_ServicoChaves[i]) == chave) {
                soma = m_ServicoHoras[i];
                break;
            }
        }
    }
    return soma / temposHora;
}

double ProfessorHorario::GetHorasExtra() const {
    const double temposHora = GetTemposHora();
    const double contratadas = m_pProfessor ? m_pProfessor->GetHorasContratadas() : 0.0;
    // Without a valid number of units per hour nothing can be converted, so the answer is as if no
    // lesson were taught.
    if (temposHora <= 0.0)
        return -contratadas;
    const TEpoca* epoca = GetEpoca();
    const double credito = epoca ? epoca->GetCreditos_Noite() : 1.0;
    double total = 0.0;
    m_pGrelha->ForEachHoraOcupada([&](int, int hora, const Hora* celula) {
        int percentagem = 100;
        // An occupied hour counts once, at the lowest share among its lessons: shares of 100 and
        // 50 give 0.5 of a unit, or 0.75 with a night credit of 1.5.
        for (const Aula* aula : celula->GetAulas())
            percentagem = std::min(percentagem, GetHorasDisc(aula->GetDiscAtrib()));
        double valor = percentagem / 100.0;
        if (epoca && epoca->IsHoraNoite(hora))
            valor *= credito;
        total += valor;
    });
    // Negative when the teacher is below contract: 40 units at 2 per hour are 20 hours, which
    // gives 2 against 18 contracted hours and -2 against 22.
    return total / temposHora - contratadas;
}

QString ProfessorHorario::GetTextoHorasApoio() const {
    QString texto;
    const TEpoca* epoca = m_pOwner ? m_pOwner->GetEpoca() : nullptr;
    if (!epoca)
        return texto;
    for (int i = 0; i < epoca->GetNumHorasExtra(); ++i) {
        const int chave = epoca->GetChaveHoraExtraAt(i);
        const double horas = GetHorasApoio(chave);
        // Kinds without hours get no line. The others give name, tab and hours, the tab being the
        // separator that UpdateInfo hands to SetInfo.
        if (horas > 0.0)
            texto += epoca->GetNomeHoraExtra(chave) + QLatin1Char('\t') + QString::number(horas, 'f', 1) +
                     QStringLiteral(" H\n");
    }
    return texto;
}

int ProfessorHorario::UpdateInfo() {
    // Recorded service leaves the info text as it is and answers the number of entries instead.
    if (!m_ServicoChaves.empty())
        return static_cast<int>(m_ServicoChaves.size());
    return SetInfo(GetTextoHorasApoio(), QLatin1Char('\t'));
}
