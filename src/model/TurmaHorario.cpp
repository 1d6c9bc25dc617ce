/*
 * Holds the timetable of one class: its subject assignments, the lessons in its grid and the
 * modules that the optimiser moves. The assignments are owned and deleted here, while the modules
 * are just listed, as the solution deletes them. Methods that change lessons take the lock, keep
 * the count of placed lessons in step and raise the changed flags. For the search, BuildModulos
 * cuts the lessons into blocks, joins those that overlap and splits the result into movable and
 * fixed lists, which the lookups and counts further down read. Both lists refer to the
 * assignments, so they are emptied before an assignment is removed.
 */
#include "model/TurmaHorario.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"

#include <algorithm>

TurmaHorario::TurmaHorario(CSolucaoHorario* owner, Turma* turma, int dias, int horas)
    : TemHorario(dias, horas, TIPO_TURMA, owner), m_pTurma(turma) {
    m_Discs.reserve(10);
}

// Builds a timetable with assignments of its own: each one is cloned, attached to this class and
// then given the teachers, rooms, group and grid of its source. The director, secretaries and
// meeting room are shared pointers to the same objects.
TurmaHorario::TurmaHorario(const TurmaHorario& other) : TemHorario(other), m_pTurma(other.m_pTurma) {
    m_pGrelha->RemoveAllAulas();
    for (DiscAtrib* origem : other.m_Discs) {
        auto* copia = new DiscAtrib(*origem);
        m_Discs.push_back(copia);
        ++m_NumDiscs;
        copia->SetTurma(this);
        copia->CopyProfessores(origem);
        copia->CopyEspacosDisc(origem);
        copia->CopyGrupo(origem);
        copia->CopyHorario(*origem->GetGrelha());
    }
    // Carries over the fixed marks, not the lessons, so it comes after the assignments and their
    // grids are in place.
    CopyAulasFrom(other);
    m_pDirector = other.m_pDirector;
    m_pSecretario1 = other.m_pSecretario1;
    m_pSecretario2 = other.m_pSecretario2;
    m_pSalaReuniao = other.m_pSalaReuniao;
    CopyDados(other);
}

void TurmaHorario::CopyDados(const TurmaHorario& other) {
    TemHorario::CopyDados(other);
    m_Ordem = other.m_Ordem;
    m_CelulasCobertas = other.m_CelulasCobertas;
    m_RacioMedio = other.m_RacioMedio;
    m_RacioMaximo = other.m_RacioMaximo;
    m_CodigoCurso = other.m_CodigoCurso;
    m_pCurso = other.m_pCurso;
    m_AnoCurso = other.m_AnoCurso;
}

TurmaHorario::~TurmaHorario() {
    // The export worker reads this timetable: it ends before any part goes.
    StopExport();
    // The modules refer to the assignments, so the lists are emptied before the assignments are
    // deleted.
    ClearModulos();
    DeleteDiscAtribs();
}

// Timetable family.

void TurmaHorario::SetMarcado(bool v) {
    TemHorario::SetMarcado(v);
    // Just the clearing is passed down; marking the class leaves the marks of its assignments as
    // they are.
    if (!v) {
        for (DiscAtrib* disc : m_Discs)
            disc->SetMarcado(false);
    }
}

QString TurmaHorario::GetNome() const {
    return m_pTurma ? m_pTurma->GetSigla() : QString();
}

void TurmaHorario::GetCodigo(QString& text) const {
    text = GetNome();
}

// Without a term the answer is false; otherwise the term's legend setting for classes decides.
bool TurmaHorario::UsaTemposNaoLectivos() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetLegenda_Turmas() != 0;
}

int TurmaHorario::CountHorasEscolha(int nivel) const {
    return m_pGrelha->CountHorasEscolha(nivel);
}

int TurmaHorario::GetNumHorasLivres() const {
    return m_pGrelha->GetNumHorasLivres();
}

int TurmaHorario::GetNumHorasProibidas() const {
    return m_pGrelha->GetNumHorasProibidas();
}

int TurmaHorario::CountEscolhaLivre(int nivel) const {
    int total = 0;
    for (int d = 1; d <= m_pGrelha->GetNumDias(); ++d) {
        for (const Hora* celula : m_pGrelha->GetDia(d).GetCells()) {
            if (celula->GetEscolha() == nivel && celula->GetCount() == 0 && !celula->IsProibida())
                ++total;
        }
    }
    return total;
}

// Hours outside the grid count as free, because IsOcupada answers false for them. A free result
// therefore does not prove that the block fits in the day.
bool TurmaHorario::IsOcupado(int dia, int first, int n) const {
    for (int h = first; h < first + n; ++h) {
        if (IsOcupada(dia, h))
            return true;
    }
    return false;
}

bool TurmaHorario::IsOcupada(int dia, int hora) const {
    if (dia < 1 || dia > m_nDias || hora < 1 || hora > m_nHoras)
        return false;
    const Dia* d = m_pGrelha->FindDia(dia);
    return d && d->HasAulas(hora);
}

bool TurmaHorario::HasAulasDia(int dia) const {
    // Reaches the day through GetDia without a range check, unlike IsOcupada, so the caller must
    // pass a day of the grid.
    return m_pGrelha->GetDia(dia).HasAulasDia();
}

// Compares by sigla, not by identity. A null or a timetable of another kind fails the cast and
// gives false; two classes without a record both have an empty name and match.
bool TurmaHorario::IsSame(const TemHorario* other) const {
    const auto* turma = dynamic_cast<const TurmaHorario*>(other);
    return turma && GetNome() == turma->GetNome();
}

// Orders by character code, as QString does, and not by the rules of a language. Any timetable
// that is not a class gives false.
bool TurmaHorario::IsLess(const TemHorario* other) const {
    const auto* turma = dynamic_cast<const TurmaHorario*>(other);
    return turma && GetNome() < turma->GetNome();
}

void TurmaHorario::RemoveAllAulas() {
    std::lock_guard guard(GetLock());
    // The assignments keep grids and placed counts of their own beside the class's grid, so both
    // sides are emptied under the same lock.
    for (DiscAtrib* disc : m_Discs) {
        disc->SetColocadas(0);
        disc->RemoveAllAulas();
    }
    m_pGrelha->RemoveAllAulas();
    SetAlterado(true);
}

void TurmaHorario::SetIntervalo(int hora) {
    TemHorario::SetIntervalo(hora);
    // The break goes into the grids of the assignments too, so that they agree with the class
    // about which hours can be used.
    for (DiscAtrib* disc : m_Discs)
        disc->SetIntervalo(hora);
}

void TurmaHorario::ClearIntervalo(int hora) {
    TemHorario::ClearIntervalo(hora);
    for (DiscAtrib* disc : m_Discs)
        disc->ClearIntervalo(hora);
}

void TurmaHorario::RemoveAllAulasDisc(const DiscAtrib* disc) {
    TemHorario::RemoveAllAulasDisc(disc);
}

// Empties the assignments but keeps them, unlike Limpar(), which deletes them. The three values
// are handed on to each assignment unchanged.
void TurmaHorario::LimparCom(int a, int b, int c) {
    std::lock_guard guard(GetLock());
    for (DiscAtrib* disc : m_Discs) {
        disc->SetColocadas(0);
        disc->LimparCom(a, b, c);
    }
    m_pGrelha->Limpar();
    SetAlterado(true);
}

void TurmaHorario::Limpar() {
    // Until the list is cleared below it holds pointers already deleted, so the lock covers the
    // whole sequence.
    std::lock_guard guard(GetLock());
    for (DiscAtrib* disc : m_Discs) {
        // The rooms still hold the lessons; they must go before the assignment does.
        disc->RemoveAulasDasSalas();
        disc->LimparCom();
        delete disc;
    }
    m_Discs.clear();
    m_NumDiscs = 0;
    // The modules belong to the solution, which deletes them.
    m_Modulos.clear();
    m_ModulosFixos.clear();
    m_NumModulos = 0;
    m_NumModulosFixos = 0;
    m_pGrelha->Limpar();
    m_pDirector = nullptr;
}

// The column names and the values are paired by position, so both lists must keep the same order.
// The class's sigla is the key of the row.
std::optional<QString> TurmaHorario::GravaLegenda() {
    return GravaLinhaLegenda(QStringLiteral("LegendaTurmas"), QStringLiteral("Turma"), GetNome(),
                             {QStringLiteral("Px"), QStringLiteral("Py"), QStringLiteral("Impressao")},
                             {m_nLegendaX, m_nLegendaY, IsAlterado() ? 1 : 0});
}

// Looser than identity: the same class record or an equal sigla is enough, provided that both have
// the same number of assignments. With 8 assignments against 9 the answer is false even for one
// and the same class record.
bool TurmaHorario::IsMesmaTurma(const TurmaHorario* other) const {
    if (!other)
        return false;
    if (other == this)
        return true;
    // The assignment count and the class record decide most pairs without comparing names.
    if (m_NumDiscs != other->m_NumDiscs)
        return false;
    if (m_pTurma == other->m_pTurma)
        return true;
    static const QString semNome;
    return (m_pTurma ? m_pTurma->GetSigla() : semNome) ==
           (other->m_pTurma ? other->m_pTurma->GetSigla() : semNome);
}

// Replaces the assignments with copies of those in origem, which must be another timetable: the
// old ones are deleted first, so passing this one would leave it with none. Unlike the copy
// constructor, no step here copies rooms, group or grid.
void TurmaHorario::CopyDiscAtribs(const TurmaHorario* origem) {
    DeleteDiscAtribs();
    for (DiscAtrib* disc : origem->m_Discs) {
        auto* copia = new DiscAtrib(*disc);
        copia->SetTurma(this);
        copia->CopyProfessores(disc);
        m_Discs.push_back(copia);
    }
    m_NumDiscs = static_cast<int>(m_Discs.size());
}

// Lessons.

void TurmaHorario::InsertAulaLocked(DiscAtrib* disc, Dia& dia, int hora, SalaHorario* sala, bool fixa) {
    // The caller must hold the lock. The lesson goes into the class's grid and its count; the
    // assignment's own grid and placed count are not touched here.
    dia.AddAula(new AulaTurma(sala, disc, fixa), hora);
    m_pGrelha->SetAlterado();
    m_pGrelha->AddAulasColocadas(1);
}

void TurmaHorario::InsertAula(DiscAtrib* disc, int dia, int hora, SalaHorario* sala, bool fixa) {
    std::lock_guard guard(GetLock());
    InsertAulaLocked(disc, m_pGrelha->GetDia(dia), hora, sala, fixa);
    SetAlterado(true);
}

bool TurmaHorario::InsertAulaDebug(DiscAtrib* disc, int dia, int hora, int n, SalaHorario* sala, bool fixa) {
    if (dia < 1 || dia > m_nDias || hora > m_nHoras) {
        const QByteArray sigla = disc ? disc->GetSiglaDisciplina().toUtf8() : QByteArray();
        const QByteArray nomeSala = sala ? sala->GetNome().toUtf8() : QByteArrayLiteral("NULA");
        // A day outside the grid is logged at level 3, and an hour past the end at level 2.
        CTrcLogger::Log(dia < 1 || dia > m_nDias ? 3 : 2,
                        "TurmaHorario::InsertAulaDebug(): Disc: %s, Dia; %i, Hora: %i, Sala:%s",
                        sigla.constData(), dia, hora, nomeSala.constData());
    }
    // A day outside the grid has nowhere to go: refused instead of thrown.
    if (dia < 1 || dia > m_nDias || !m_pGrelha->FindDia(dia))
        return false;
    std::lock_guard guard(GetLock());
    Dia& d = m_pGrelha->GetDia(dia);
    // A block becomes one lesson per hour, and each is counted: hora 3 with n 2 fills hours 3 and
    // 4. An n of 0 inserts nothing and still returns true.
    for (int i = 0; i < n; ++i)
        InsertAulaLocked(disc, d, hora + i, sala, fixa);
    SetAlterado(true);
    return true;
}

void TurmaHorario::RemoveAulaSala(Aula* aula, int dia, int hora) {
    std::lock_guard guard(GetLock());
    // The count goes down by the number the day reports as removed, so it stays right when nothing
    // matched.
    const int removidas = m_pGrelha->GetDia(dia).RemoveAulaHora(aula, hora);
    m_pGrelha->AddAulasColocadas(-removidas);
    m_pGrelha->SetAlterado();
    SetAlterado(true);
}

void TurmaHorario::RemoveAulasDisc(int dia, int hora, const DiscAtrib* disc) {
    std::lock_guard guard(GetLock());
    const int removidas = m_pGrelha->GetDia(dia).RemoveAulaDisc(disc, hora);
    m_pGrelha->AddAulasColocadas(-removidas);
    m_pGrelha->SetAlterado();
    SetAlterado(true);
}

// Changes the grid rather than asking about it: the first lesson in the cell whose assignment
// passes IsMesmaDisc becomes fixed, and the search ends there. Without such a lesson nothing
// changes, and the changed flag is not raised.
void TurmaHorario::IsOcupadaDisc(const DiscAtrib* disc, int dia, int hora) {
    const Hora* celula = m_pGrelha->GetDia(dia).GetHora(hora);
    if (!celula)
        return;
    std::lock_guard guard(GetLock());
    for (Aula* item : celula->GetAulas()) {
        auto* aula = dynamic_cast<AulaTurma*>(item);
        if (aula && aula->GetDiscAtrib() && aula->GetDiscAtrib()->IsMesmaDisc(disc)) {
            aula->SetFixa(true);
            SetAlterado(true);
            return;
        }
    }
}

// Copies no lessons: where the source has a fixed lesson, the same cell here is marked as fixed.
// Grids with different numbers of days are walked up to the smaller one, so 5 days against 6 gives
// days 1 to 5.
void TurmaHorario::CopyAulasFrom(const TurmaHorario& origem) {
    const int dias = std::min(m_pGrelha->GetNumDias(), origem.m_pGrelha->GetNumDias());
    for (int d = 1; d <= dias; ++d) {
        for (const Hora* celula : origem.m_pGrelha->GetDia(d).GetCells()) {
            if (celula->GetCount() > 0 && celula->IsAulaFixa())
                m_pGrelha->SetAulaFixa(d, celula->GetHora(), true);
        }
    }
}

// One fixed hour within the n is enough. BuildModulos relies on this to fix a whole block, as in a
// block of hours 3 and 4 where just hour 4 is fixed. A day outside the grid gives false.
bool TurmaHorario::HasAulaFixa(int dia, int hora, int n) const {
    const Dia* d = m_pGrelha->FindDia(dia);
    if (!d)
        return false;
    for (int h = hora; h < hora + n; ++h) {
        if (d->IsAulaFixa(h))
            return true;
    }
    return false;
}

// Rooms of lessons.

void TurmaHorario::ChangeSala(const DiscAtrib* disc, SalaHorario* antiga, SalaHorario* nova, int dia,
                              int hora, int n) {
    std::lock_guard guard(GetLock());
    Dia& d = m_pGrelha->GetDia(dia);
    // In each hour the first match alone changes room, and an hour without a cell is skipped. A
    // null antiga matches a lesson that has no room yet, so this can also assign a first room.
    for (int h = hora; h < hora + n; ++h) {
        const Hora* celula = d.GetHora(h);
        if (!celula)
            continue;
        for (Aula* item : celula->GetAulas()) {
            auto* aula = dynamic_cast<AulaTurma*>(item);
            if (aula && aula->GetDiscAtrib() && aula->GetDiscAtrib()->IsMesmaDisc(disc) &&
                aula->GetSala() == antiga) {
                aula->SetSala(nova);
                m_pGrelha->SetAlterado();
                d.SetAlterado(h);
                SetAlterado(true);
                break;
            }
        }
    }
}

// Stricter than ChangeSala about the assignment, which must be the very same object, but it goes
// through the whole cell instead of stopping at the first match. The lessons stay placed, without
// a room.
void TurmaHorario::ClearSala(const DiscAtrib* disc, int dia, int hora, SalaHorario* sala) {
    Dia& d = m_pGrelha->GetDia(dia);
    const Hora* celula = d.GetHora(hora);
    if (!celula)
        return;
    std::lock_guard guard(GetLock());
    for (Aula* item : celula->GetAulas()) {
        auto* aula = dynamic_cast<AulaTurma*>(item);
        if (aula && aula->GetDiscAtrib() == disc && aula->GetSala() == sala) {
            aula->SetSala(nullptr);
            m_pGrelha->SetAlterado();
            d.SetAlterado(hora);
            SetAlterado(true);
        }
    }
}

// Takes the room from the lessons of the hour that use it, whatever their assignment; the lessons
// themselves stay in the grid.
void TurmaHorario::ClearSalaHora(int dia, int hora, SalaHorario* sala) {
    Dia& d = m_pGrelha->GetDia(dia);
    const Hora* celula = d.GetHora(hora);
    if (!celula)
        return;
    std::lock_guard guard(GetLock());
    for (Aula* item : celula->GetAulas()) {
        auto* aula = dynamic_cast<AulaTurma*>(item);
        if (aula && aula->GetSala() == sala) {
            aula->SetSala(nullptr);
            m_pGrelha->SetAlterado();
            d.SetAlterado(hora);
            SetAlterado(true);
        }
    }
}

// Assignments.

void TurmaHorario::AddDiscAtrib(DiscAtrib* disc) {
    // The timetable becomes the owner and will delete the assignment. A pointer must be added once
    // at most, or it would be deleted twice.
    m_Discs.push_back(disc);
    ++m_NumDiscs;
    disc->SetTurma(this);
}

// Counts from 0, unlike days and hours, which start at 1; an index out of range gives null.
DiscAtrib* TurmaHorario::GetDiscAtrib(int i) const {
    return (i >= 0 && i < static_cast<int>(m_Discs.size())) ? m_Discs[static_cast<size_t>(i)] : nullptr;
}

// The first match in list order wins, and the sigla is compared with regard to case. The division
// number separates assignments of the same subject and type; FindDisc uses the value of
// GetNomeTurno for that.
DiscAtrib* TurmaHorario::FindDiscNum(const QString& sigla, LessonType tipo, int numDivisao) const {
    for (DiscAtrib* disc : m_Discs) {
        if (disc && disc->GetSiglaDisciplina() == sigla && disc->GetTipoAula() == tipo &&
            disc->GetNumDivisao() == numDivisao)
            return disc;
    }
    return nullptr;
}

DiscAtrib* TurmaHorario::FindDisc(const QString& sigla, LessonType tipo, const QString& nomeTurno) const {
    for (DiscAtrib* disc : m_Discs) {
        if (disc && disc->GetSiglaDisciplina() == sigla && disc->GetTipoAula() == tipo &&
            disc->GetNomeTurno() == nomeTurno)
            return disc;
    }
    return nullptr;
}

DiscAtrib* TurmaHorario::FindDiscDescricao(const QString& descricao) const {
    for (DiscAtrib* disc : m_Discs) {
        if (disc && disc->GetDescricao() == descricao)
            return disc;
    }
    return nullptr;
}

// A key that matches no assignment is passed over in silence; nothing is created for it.
void TurmaHorario::SetDiscDados(const QString& sigla, LessonType tipo, const QString& nomeTurno,
                                SalaHorario* sala, int alunos, bool opcao) {
    if (DiscAtrib* disc = FindDisc(sigla, tipo, nomeTurno)) {
        disc->SetSalaPreferencial(sala);
        disc->SetOpcao(opcao);
        disc->SetAlunos(alunos);
    }
}

void TurmaHorario::SetDiscDadosNum(const QString& sigla, LessonType tipo, int n, SalaHorario* sala,
                                   int alunos, bool opcao) {
    // Both ends count: with n = 2 divisions 0, 1 and 2 are tried, and a number without an
    // assignment is skipped.
    for (int divisao = 0; divisao <= n; ++divisao) {
        if (DiscAtrib* disc = FindDiscNum(sigla, tipo, divisao)) {
            disc->SetSalaPreferencial(sala);
            disc->SetOpcao(opcao);
            disc->SetAlunos(alunos);
        }
    }
}

// Deletes the assignment, so the caller's pointer is dead afterwards. The module lists are emptied
// first, as they may refer to it, and this happens even if the assignment is not found here.
void TurmaHorario::RemoveDiscAtrib(DiscAtrib* disc, bool removeAulas) {
    ClearModulos();
    auto it = std::find(m_Discs.begin(), m_Discs.end(), disc);
    if (it == m_Discs.end())
        return;
    // The lessons must go while disc still exists, since they are found through it. With
    // removeAulas false the caller has to have removed them already.
    if (disc->GetColocadas() != 0 && removeAulas)
        RemoveAllAulasDisc(disc);
    m_Discs.erase(it);
    delete disc;
    --m_NumDiscs;
}

void TurmaHorario::DeleteDiscAtribs() {
    // Each pointer leaves the list before it is deleted, so the list never holds a dead
    // assignment.
    while (!m_Discs.empty()) {
        DiscAtrib* disc = m_Discs.back();
        m_Discs.pop_back();
        delete disc;
    }
    m_NumDiscs = 0;
}

void TurmaHorario::CheckDuracoes() {
    for (DiscAtrib* disc : m_Discs)
        disc->CheckDuracoes();
}

void TurmaHorario::SetAlteradoTodos() {
    // The changed flag is put back at the end, so refreshing the durations does not count as a
    // change to the timetable.
    const bool alterado = IsAlterado();
    for (DiscAtrib* disc : m_Discs)
        disc->ActualizaDuracoes();
    SetAlterado(alterado);
}

// No match gives null and never an empty list, so callers test the pointer. The list belongs to
// the caller, but the assignments in it stay owned by the timetable.
std::unique_ptr<std::vector<DiscAtrib*>>
TurmaHorario::GetDiscsComProfessor(const ProfessorHorario* professor) const {
    if (!professor || professor->GetNumDiscs() == 0)
        return nullptr;
    auto lista = std::make_unique<std::vector<DiscAtrib*>>();
    for (DiscAtrib* disc : m_Discs) {
        if (disc->HasProfessor(professor))
            lista->push_back(disc);
    }
    return lista->empty() ? nullptr : std::move(lista);
}

// Looks for assignments with nothing placed yet that have the model's maximum hours, number of
// lessons and durations. The durations must agree in order, so 2, 1 does not match 1, 2. The model
// itself is listed if it belongs to this class and has nothing placed.
std::unique_ptr<std::vector<DiscAtrib*>> TurmaHorario::GetDiscsIguais(const DiscAtrib* modelo) const {
    auto lista = std::make_unique<std::vector<DiscAtrib*>>();
    const int n = modelo->GetNumAulas();
    for (DiscAtrib* disc : m_Discs) {
        if (disc->GetColocadas() != 0 || disc->GetHorasMax() != modelo->GetHorasMax() ||
            disc->GetNumAulas() != n)
            continue;
        bool iguais = true;
        for (int i = 0; i < n && iguais; ++i) {
            const auto& a = disc->GetDuracoes();
            const auto& b = modelo->GetDuracoes();
            // The number of lessons can be larger than the list of durations; a missing entry
            // counts as 0, so for two lessons the lists "2" and "2, 0" are equal.
            const unsigned da = i < static_cast<int>(a.size()) ? a[static_cast<size_t>(i)] : 0;
            const unsigned db = i < static_cast<int>(b.size()) ? b[static_cast<size_t>(i)] : 0;
            iguais = da == db;
        }
        if (iguais)
            lista->push_back(disc);
    }
    return lista->empty() ? nullptr : std::move(lista);
}

void TurmaHorario::GetProfessores(std::vector<ProfessorHorario*>& professores) const {
    professores.clear();
    for (const DiscAtrib* disc : m_Discs) {
        for (ProfessorHorario* professor : disc->GetProfessores()) {
            // A teacher with several assignments in the class is listed once, in the position of
            // the first.
            if (std::find(professores.begin(), professores.end(), professor) == professores.end())
                professores.push_back(professor);
        }
    }
}

bool TurmaHorario::HasDiscComAulas(const QString& sigla, LessonType tipo) const {
    return std::any_of(m_Discs.begin(), m_Discs.end(), [&](const DiscAtrib* d) {
        return d->GetSiglaDisciplina() == sigla && d->GetTipoAula() == tipo && d->GetColocadas() != 0;
    });
}

bool TurmaHorario::HasDiscComProfessor(const QString& sigla, LessonType tipo) const {
    return std::any_of(m_Discs.begin(), m_Discs.end(), [&](const DiscAtrib* d) {
        return d->GetSiglaDisciplina() == sigla && d->GetTipoAula() == tipo && d->GetNumProfessores() > 0;
    });
}

QString TurmaHorario::GetTextoDiscs(bool umaPorDisciplina) const {
    QStringList linhas;
    QStringList siglas;
    for (const DiscAtrib* disc : m_Discs) {
        const QString sigla = disc->GetSiglaDisciplina();
        // The sigla alone decides, so a second assignment of the subject is left out even when its
        // type of lesson differs.
        if (umaPorDisciplina && siglas.contains(sigla))
            continue;
        siglas << sigla;
        linhas << disc->GetLegendaTurma();
    }
    return linhas.join(QLatin1Char('\n'));
}

// Finds the lessons of one hour given by at least one of the teachers, without repeats. Lessons
// without an assignment are skipped, and an empty list of teachers matches nothing, so the result
// is null.
std::unique_ptr<AulaList>
TurmaHorario::GetAulasDeProfessores(int dia, int hora,
                                    const std::vector<ProfessorHorario*>& professores) const {
    const AulaList* aulas = m_pGrelha->GetDia(dia).GetAulas(hora);
    if (!aulas)
        return nullptr;
    auto lista = std::make_unique<AulaList>();
    for (Aula* aula : *aulas) {
        const DiscAtrib* disc = aula->GetDiscAtrib();
        if (!disc)
            continue;
        const bool dado = std::any_of(professores.begin(), professores.end(),
                                      [disc](const ProfessorHorario* p) { return disc->HasProfessor(p); });
        if (dado && std::find(lista->begin(), lista->end(), aula) == lista->end())
            lista->push_back(aula);
    }
    return lista->empty() ? nullptr : std::move(lista);
}

int TurmaHorario::CountFuros() const {
    return m_pGrelha->CountFuros();
}

// Adds up the counts of the assignments, so an hour that is free for several of them can count
// several times, unlike in CountEscolhaLivre.
int TurmaHorario::CountEscolhaLivreDiscs(int nivel) const {
    int total = 0;
    for (const DiscAtrib* disc : m_Discs)
        total += disc->CountEscolhaLivre(nivel);
    return total;
}

// Judges a block within its half of the day, before lunch or from lunch on: it passes when the
// hours on at least one side, up to the edge of that half, are free. With lunch at 5 and one hour
// at 3, lessons at both 1 and 4 make it fail, while either one alone lets it pass.
bool TurmaHorario::CheckBlocoContiguo(int dia, int hora, int n) const {
    const int almoco = GetPrimeiraHoraAlmocoLivre(dia);
    // A range whose start lies after its end counts as free, so a block that reaches the edge of
    // its half passes.
    auto livre = [this, dia](int de, int ate) {
        for (int h = de; h <= ate; ++h) {
            if (IsOcupada(dia, h))
                return false;
        }
        return true;
    };
    if (hora < almoco) {
        if (hora <= 1 || livre(1, hora - 1))
            return true;
        return livre(hora + n, almoco - 1);
    }
    if (hora == almoco || livre(almoco, hora - 1))
        return true;
    return livre(hora + n, m_nHoras);
}

// Teachers shared with other classes.

bool TurmaHorario::HasProfessor(const ProfessorHorario* professor) const {
    // A teacher without assignments cannot be in any of the class's, so the search is skipped.
    if (!professor || professor->GetNumDiscs() == 0)
        return false;
    return std::any_of(m_Discs.begin(), m_Discs.end(),
                       [professor](const DiscAtrib* d) { return d->HasProfessor(professor); });
}

bool TurmaHorario::HasProfessorComum(const TurmaHorario* other) const {
    for (const DiscAtrib* disc : m_Discs) {
        for (const ProfessorHorario* professor : disc->GetProfessores()) {
            if (other->HasProfessor(professor))
                return true;
        }
    }
    return false;
}

bool TurmaHorario::HasProfessorComumExcepto(const TurmaHorario* other,
                                            const std::vector<ProfessorHorario*>& excluidos) const {
    for (const DiscAtrib* disc : m_Discs) {
        for (ProfessorHorario* professor : disc->GetProfessores()) {
            // An excluded teacher does not link the two classes, but another teacher they share
            // still does.
            if (std::find(excluidos.begin(), excluidos.end(), professor) != excluidos.end())
                continue;
            if (other->HasProfessor(professor))
                return true;
        }
    }
    return false;
}

// Rebuilds the list that ConflituaCom reads, so it has to run again when teachers or assignments
// change. The class itself is left out of the list, and ConflituaCom deals with that case on its
// own.
void TurmaHorario::BuildTurmasRelacionadas(const std::vector<TurmaHorario*>& turmas,
                                           const std::vector<ProfessorHorario*>& excluidos) {
    m_TurmasRelacionadas.clear();
    for (TurmaHorario* turma : turmas) {
        if (turma != this && HasProfessorComumExcepto(turma, excluidos))
            m_TurmasRelacionadas.push_back(turma);
    }
}

// Orders that are both set and differ conflict at once: 1 against 2 does, while 1 against 1 or 0
// against 2 goes on to the related classes. A class with no related classes then conflicts with
// none, not even with itself.
bool TurmaHorario::ConflituaCom(const TurmaHorario* other) const {
    if (m_Ordem > 0 && other->m_Ordem > 0 && m_Ordem != other->m_Ordem)
        return true;
    if (m_TurmasRelacionadas.empty())
        return false;
    return other == this || std::find(m_TurmasRelacionadas.begin(), m_TurmasRelacionadas.end(), other) !=
                                m_TurmasRelacionadas.end();
}

void TurmaHorario::SetDirector(ProfessorHorario* director, ProfessorHorario* sec1, ProfessorHorario* sec2,
                               SalaHorario* sala, int ordem) {
    m_pDirector = director;
    m_pSecretario1 = sec1;
    m_pSecretario2 = sec2;
    m_pSalaReuniao = sala;
    // A number outside 1 to 99 becomes 0, which ConflituaCom reads as no order.
    m_Ordem = (ordem >= 1 && ordem <= 99) ? ordem : 0;
}

void TurmaHorario::SetCurso(int codigo, CCurso* curso, int ano) {
    m_CodigoCurso = codigo;
    m_pCurso = curso;
    m_AnoCurso = ano;
}

// The optimiser's modules of the class.

std::vector<Modulo*>& TurmaHorario::BuildModulos(int& contador) {
    // Rebuilds both lists in four steps: blocks of lessons become modules, overlapping ones are
    // joined, ids are given out, and fixed modules are set apart. contador comes in as an id not
    // yet used and is left at the last one given. The old modules are dropped from the lists, not
    // deleted.
    m_NumModulos = 0;
    m_NumModulosFixos = 0;
    m_Modulos.clear();
    m_ModulosFixos.clear();
    // Blocks are taken out of the grid and put back below, which is no real change, so the state
    // of both flags is kept here and restored at the end.
    const bool grelhaAlterada = m_pGrelha->IsAlterado();
    const bool alterado = IsAlterado();

    std::vector<Modulo*> trabalho;
    trabalho.reserve(10);
    for (DiscAtrib* disc : m_Discs) {
        // Assignments of a group become composites in the solution's group builder.
        if (!disc || disc->GetGrupo())
            continue;
        // criados keeps this assignment's blocks in the order they are taken out, and marcas one
        // fixed mark for each of their hours. Both are read back from the end, so they must be
        // filled in step.
        std::vector<Modulo*> criados;
        std::vector<unsigned> marcas;
        for (int d = 1; d <= m_nDias; ++d) {
            Dia& dia = m_pGrelha->GetDia(d);
            int m = 0;
            while (m <= m_nHoras) {
                const int h = dia.GetProximaHoraDisc(disc, m);
                if (h == 0)
                    break;
                // A lesson of another assignment under the same key is not this one's to move (its
                // module would not take it out of the grid, and the search would find it for ever).
                if (!disc->IsOcupada(d, h)) {
                    m = h + 1;
                    continue;
                }
                const auto* aula = dynamic_cast<const AulaTurma*>(dia.GetAulaDisc(disc, h));
                SalaHorario* sala = aula ? aula->GetSala() : nullptr;
                // A lesson left on a break hour still makes a block of its own.
                const int n = std::max(1, dia.GetDuracaoBlocoSala(disc, sala, h));
                auto* modulo = new Modulo(disc, d, h, n, sala);
                // One fixed hour fixes the whole block, since a module moves as a unit.
                if (HasAulaFixa(d, h, n))
                    modulo->SetFixo(true);
                // The marks are noted while the lessons are still in the grid; after DesColoca
                // they could no longer be read.
                for (int i = 0; i < n; ++i) {
                    const auto* a = dynamic_cast<const AulaTurma*>(dia.GetAulaDisc(disc, h + i));
                    marcas.push_back(a && a->IsFixa() ? 1u : 0u);
                }
                trabalho.push_back(modulo);
                criados.push_back(modulo);
                // The position is saved before the block is taken out, as RepoePosicao needs it to
                // put the block back.
                modulo->GuardaPosicao();
                modulo->DesColoca();
                // The block is out of the grid now, so the search steps back to before its first
                // hour: another block of the assignment, in a different room, may start at the
                // same hour.
                m = h - 1;
            }
        }
        // The blocks return when the search has seen them all, the last one first. Hours 3 and 4
        // of one block and hour 6 of the next were noted as 3, 4, 6, and the marks are read as 6,
        // 4, 3.
        for (auto it = criados.rbegin(); it != criados.rend(); ++it) {
            Modulo* modulo = *it;
            modulo->RepoePosicao();
            const int d = modulo->GetDia();
            for (int i = modulo->GetDuracao() - 1; i >= 0; --i) {
                // The mark is taken off before the test below, so that hours that are skipped do
                // not put the rest out of step.
                const unsigned marca = marcas.back();
                marcas.pop_back();
                if (!marca || d < 1)
                    continue;
                const int h = modulo->GetHora() + i;
                // The class and the assignment each have a grid, so the mark is restored in both.
                if (auto* a = dynamic_cast<AulaTurma*>(m_pGrelha->GetDia(d).GetAulaDisc(disc, h)))
                    a->SetFixa(true);
                if (auto* a = dynamic_cast<AulaTurma*>(disc->GetGrelha()->GetDia(d).GetAulaDisc(disc, h)))
                    a->SetFixa(true);
            }
        }
        const auto& duracoes = disc->GetDuracoesActuais();
        // The first durations are taken as used by the blocks found, one for each; the others
        // become modules still to place, with day and hour 0. Durations 2, 2 and 1 with two blocks
        // found give one new module of 1 hour.
        for (size_t k = criados.size(); k < duracoes.size(); ++k) {
            if (duracoes[k] > 0)
                trabalho.push_back(new Modulo(disc, 0, 0, static_cast<int>(duracoes[k]), nullptr));
        }
    }

    // Modules that overlap on one day are placed together.
    while (!trabalho.empty()) {
        // Each round takes at least the front module off trabalho, which ends the loop. A module
        // not yet placed cannot overlap and passes straight through.
        Modulo* modulo = trabalho.front();
        const bool sobreposto =
            modulo->IsColocado() && std::any_of(trabalho.begin() + 1, trabalho.end(),
                                                [modulo](const Modulo* o) { return o->Sobrepoe(modulo); });
        if (!sobreposto) {
            m_Modulos.push_back(modulo);
            trabalho.erase(trabalho.begin());
            continue;
        }
        auto* composto = new ModuloComposto(m_nDias, m_nHoras, false, nullptr);
        AddModulosSobrepostos(composto, modulo, trabalho);
        m_Modulos.push_back(composto);
    }

    // The composites go back to trabalho, empty by now, so that the simple modules are numbered
    // first. Walking from the end keeps the remaining indices valid after an erase.
    for (int i = static_cast<int>(m_Modulos.size()) - 1; i >= 0; --i) {
        if (m_Modulos[static_cast<size_t>(i)]->IsComposto()) {
            trabalho.push_back(m_Modulos[static_cast<size_t>(i)]);
            m_Modulos.erase(m_Modulos.begin() + i);
        }
    }

    // Interchangeable modules share an id.
    const Modulo* anterior = nullptr;
    // Compares neighbours only, which works because the modules were created assignment by
    // assignment. With contador at 4, modules of subjects A, A, B get the ids 4, 4 and 5.
    for (Modulo* modulo : m_Modulos) {
        if (anterior && !modulo->GetDiscAtrib()->IsMesmaDisc(anterior->GetDiscAtrib()))
            ++contador;
        modulo->SetId(contador);
        anterior = modulo;
    }
    while (!trabalho.empty()) {
        Modulo* composto = trabalho.front();
        trabalho.erase(trabalho.begin());
        ++contador;
        composto->SetId(contador);
        m_Modulos.push_back(composto);
        // Composites with as many members and the same subjects take the id of the first one and
        // are listed right after it. The backward walk allows erasing on the way.
        for (int i = static_cast<int>(trabalho.size()) - 1; i >= 0; --i) {
            Modulo* outro = trabalho[static_cast<size_t>(i)];
            if (outro->GetNumMembros() == composto->GetNumMembros() &&
                composto->TemMesmasDisciplinas(outro, true)) {
                outro->SetId(contador);
                m_Modulos.push_back(outro);
                trabalho.erase(trabalho.begin() + i);
            }
        }
    }

    // Fixed modules leave the list that the search may move, and both counts are built up again
    // from zero. Going backwards keeps the indices valid and leaves the fixed modules in reverse
    // order.
    for (int i = static_cast<int>(m_Modulos.size()) - 1; i >= 0; --i) {
        Modulo* modulo = m_Modulos[static_cast<size_t>(i)];
        if (modulo->IsFixo()) {
            m_ModulosFixos.push_back(modulo);
            m_Modulos.erase(m_Modulos.begin() + i);
            ++m_NumModulosFixos;
        } else {
            ++m_NumModulos;
        }
    }

    // A grid that was already changed before the build keeps its flag.
    if (!grelhaAlterada)
        m_pGrelha->ClearAlterado();
    SetAlterado(alterado);
    return m_Modulos;
}

// Follows a chain of overlaps by recursion: if A overlaps B and B overlaps C, all three are
// gathered for one composite, even when A and C do not touch. The module must be in trabalho, and
// each call takes its own off, so the recursion ends.
void TurmaHorario::AddModulosSobrepostos(ModuloComposto* composto, Modulo* modulo,
                                         std::vector<Modulo*>& trabalho) {
    composto->CheckIncompatibilidade(modulo);
    trabalho.erase(std::find(trabalho.begin(), trabalho.end(), modulo));
    size_t i = 0;
    while (i < trabalho.size()) {
        if (trabalho[i]->Sobrepoe(modulo)) {
            AddModulosSobrepostos(composto, trabalho[i], trabalho);
            // The inner call has erased entries, perhaps some before i, so the scan starts again.
            i = 0;
        } else {
            ++i;
        }
    }
}

// Returns the module's index in the movable list. One that is already there is neither added nor
// counted again.
int TurmaHorario::AddModulo(Modulo* modulo) {
    auto it = std::find(m_Modulos.begin(), m_Modulos.end(), modulo);
    if (it != m_Modulos.end())
        return static_cast<int>(it - m_Modulos.begin());
    m_Modulos.push_back(modulo);
    ++m_NumModulos;
    return static_cast<int>(m_Modulos.size()) - 1;
}

// Works like AddModulo but on the list of fixed modules, so the index it returns is valid for that
// list alone.
int TurmaHorario::AddModuloComposto(Modulo* modulo) {
    auto it = std::find(m_ModulosFixos.begin(), m_ModulosFixos.end(), modulo);
    if (it != m_ModulosFixos.end())
        return static_cast<int>(it - m_ModulosFixos.begin());
    m_ModulosFixos.push_back(modulo);
    ++m_NumModulosFixos;
    return static_cast<int>(m_ModulosFixos.size()) - 1;
}

// Takes the module off the list without deleting it. Modules after it move down by one, so indices
// returned earlier by AddModulo may no longer fit.
void TurmaHorario::RemoveModulo(Modulo* modulo) {
    auto it = std::find(m_Modulos.begin(), m_Modulos.end(), modulo);
    if (it == m_Modulos.end())
        return;
    m_Modulos.erase(it);
    --m_NumModulos;
}

void TurmaHorario::RemoveModuloComposto(Modulo* modulo) {
    auto it = std::find(m_ModulosFixos.begin(), m_ModulosFixos.end(), modulo);
    if (it == m_ModulosFixos.end())
        return;
    m_ModulosFixos.erase(it);
    --m_NumModulosFixos;
}

// Forgets the modules without deleting them, and the two lists of keys along with them.
void TurmaHorario::ClearModulos() {
    m_Modulos.clear();
    m_ModulosFixos.clear();
    m_ChavesA.clear();
    m_ChavesB.clear();
}

void TurmaHorario::AddChaveA(int indice) {
    AddChave(m_ChavesA, indice);
}

void TurmaHorario::AddChaveB(int indice) {
    AddChave(m_ChavesB, indice);
}

void TurmaHorario::SetModulosDia(int indiceTurma) {
    for (Modulo* modulo : m_Modulos)
        modulo->AddId(indiceTurma);
    for (Modulo* modulo : m_ModulosFixos)
        modulo->AddId(indiceTurma);
}

// Matches the first hour of a movable module: one on hours 3 and 4 is found with 3 but not with 4.
// Fixed modules are not searched.
Modulo* TurmaHorario::FindModulo(int dia, int hora) const {
    for (Modulo* modulo : m_Modulos) {
        if (modulo && modulo->GetDia() == dia && modulo->GetHora() == hora)
            return modulo;
    }
    return nullptr;
}

// Covers movable and fixed modules. Day 0 gives those without a position, since BuildModulos
// creates them with that day.
std::unique_ptr<std::vector<Modulo*>> TurmaHorario::GetModulosDia(int dia) const {
    auto lista = std::make_unique<std::vector<Modulo*>>();
    lista->reserve(5);
    for (const auto* modulos : {&m_Modulos, &m_ModulosFixos}) {
        for (Modulo* modulo : *modulos) {
            if (modulo && modulo->GetDia() == dia)
                lista->push_back(modulo);
        }
    }
    return lista->empty() ? nullptr : std::move(lista);
}

std::unique_ptr<std::vector<Modulo*>> TurmaHorario::GetModulosDiaCompativeis(const Modulo* modulo,
                                                                             int dia) const {
    if (!modulo)
        return nullptr;
    auto lista = std::make_unique<std::vector<Modulo*>>();
    for (const auto* modulos : {&m_Modulos, &m_ModulosFixos}) {
        for (Modulo* outro : *modulos) {
            if (!outro || outro == modulo || outro->GetDia() != dia)
                continue;
            // The question is put from both sides, and one yes is enough to leave the module out.
            if (outro->IsMesmoComposto(modulo) || modulo->IsMesmoComposto(outro))
                continue;
            lista->push_back(outro);
        }
    }
    return lista->empty() ? nullptr : std::move(lista);
}

std::unique_ptr<std::vector<Modulo*>> TurmaHorario::GetModulosPorColocar() const {
    auto lista = std::make_unique<std::vector<Modulo*>>();
    lista->reserve(5);
    for (Modulo* modulo : m_Modulos) {
        if (!modulo)
            break;
        // A member of a composite stands for the whole composite, which can therefore appear
        // several times in the list, once for each unplaced member.
        if (!modulo->IsColocado())
            lista->push_back(modulo->GetComposto() ? modulo->GetComposto() : modulo);
    }
    return lista->empty() ? nullptr : std::move(lista);
}

// Looks for modules with exactly this start and duration that use the room. A fixed one gives
// false at once, as it cannot give way; otherwise the movable ones are appended to modulos, which
// is not cleared first. True with nothing appended means that none was found.
bool TurmaHorario::GetModulosSala(std::vector<Modulo*>& modulos, const SalaHorario* sala, int dia, int hora,
                                  int duracao) const {
    for (Modulo* fixo : m_ModulosFixos) {
        if (fixo && fixo->GetDia() == dia && fixo->GetHora() == hora && fixo->GetDuracao() == duracao &&
            fixo->FindModuloNaSala(sala))
            return false;
    }
    for (Modulo* modulo : m_Modulos) {
        if (!modulo)
            break;
        if (modulo->GetDia() == dia && modulo->GetHora() == hora && modulo->GetDuracao() == duracao) {
            if (Modulo* naSala = modulo->FindModuloNaSala(sala))
                modulos.push_back(naSala);
        }
    }
    return true;
}

int TurmaHorario::CountModulosColocados() const {
    int total = 0;
    for (const auto* modulos : {&m_Modulos, &m_ModulosFixos}) {
        for (const Modulo* modulo : *modulos) {
            if (modulo && modulo->IsColocado())
                ++total;
        }
    }
    return total;
}

int TurmaHorario::CountModulosPorColocar() const {
    return static_cast<int>(std::count_if(m_Modulos.begin(), m_Modulos.end(),
                                          [](const Modulo* m) { return m && !m->IsColocado(); }));
}

int TurmaHorario::CountModulosHora(int dia, int hora) const {
    int total = 0;
    for (const auto* modulos : {&m_Modulos, &m_ModulosFixos}) {
        for (const Modulo* modulo : *modulos) {
            // Both ends belong to the module, so one from hour 3 to 4 counts for 3 and for 4.
            if (modulo && modulo->IsColocado() && modulo->GetDia() == dia && modulo->GetHora() <= hora &&
                modulo->GetFim() >= hora)
                ++total;
        }
    }
    return total;
}

int TurmaHorario::CountModulosVirtual() const {
    int total = 0;
    for (const auto* modulos : {&m_Modulos, &m_ModulosFixos}) {
        for (const Modulo* modulo : *modulos) {
            if (modulo)
                total += modulo->CountMesmaDiscDia(true);
        }
    }
    return total;
}

double TurmaHorario::GetCustoModulos(Modulo* avaliador) const {
    // The evaluator takes a single list, so the movable and the fixed modules are copied into one;
    // fixed ones weigh on the cost as well.
    std::vector<Modulo*> lista;
    lista.reserve(m_Modulos.size() + m_ModulosFixos.size());
    lista.insert(lista.end(), m_Modulos.begin(), m_Modulos.end());
    lista.insert(lista.end(), m_ModulosFixos.begin(), m_ModulosFixos.end());
    return static_cast<double>(avaliador->GetSobreposicaoLista(lista));
}

int TurmaHorario::GetTemposColocados() const {
    int total = 0;
    for (const Modulo* modulo : m_Modulos) {
        if (modulo && modulo->IsColocado())
            total += modulo->GetDuracao();
    }
    // Fixed modules count with their full duration and without a test for being placed, unlike the
    // movable ones above.
    return total + GetDuracaoComposta();
}

int TurmaHorario::GetTemposPorColocar() const {
    int total = 0;
    for (const Modulo* modulo : m_Modulos) {
        if (modulo && !modulo->IsColocado())
            total += modulo->GetDuracao();
    }
    return total;
}

int TurmaHorario::GetDuracaoComposta() const {
    int total = 0;
    for (const Modulo* modulo : m_ModulosFixos) {
        if (modulo)
            total += modulo->GetDuracao();
    }
    return total;
}

// The value returned, also left in tempos, is the duration still to be placed, and celulas is the
// number of cells covered by the movable modules. The call also stores the cells and the ratio of
// the two, so it changes the timetable.
int TurmaHorario::CountTemposColocados(int& celulas, int& tempos) {
    celulas = CountCelulasCobertas(m_Modulos, false);
    m_CelulasCobertas = celulas;
    tempos = GetTemposPorColocar();
    SetRacio(RacioOcupacao(tempos, celulas));
    return tempos;
}

int TurmaHorario::GetTotaisHoras(int& celulas, int& tempos) {
    celulas = 0;
    tempos = 0;
    double soma = 0.0;
    m_RacioMaximo = 0.0;
    for (DiscAtrib* disc : m_Discs) {
        int c = 0;
        int t = 0;
        // The free hours are calculated before the ratio of the same assignment is read, so the
        // order of these lines matters.
        disc->CalculaTemposLivres(c, t);
        celulas += c;
        tempos += t;
        soma += disc->GetRacioOcupacao();
        m_RacioMaximo = std::max(m_RacioMaximo, disc->GetRacioOcupacao());
    }
    // The mean is taken over the assignments and not weighted by hours: ratios of 0.5 and 1.0 give
    // 0.75, with 1.0 as the maximum. A class without assignments gets 0 instead of a division by
    // zero.
    m_RacioMedio = m_NumDiscs > 0 ? soma / m_NumDiscs : 0.0;
    return m_NumDiscs;
}
