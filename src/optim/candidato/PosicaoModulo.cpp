/*
 * Keeps a module's day, hour, duration and room apart from the module itself, so that a candidate
 * can change them without moving the module. Cria and Copia pick the simple or composite kind.
 * Questions about classes, teachers and subjects go to the module, and the hourly ones first
 * require the hour to lie in this position's block. The room reaches the module through
 * CopySalaParaModulo.
 */
#include "optim/candidato/PosicaoModulo.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "optim/candidato/Identidade.h"
#include "optim/candidato/PosicaoModuloComposto.h"

// Starts from the module's present place and room; the values are narrowed to short and must fit
// it.
CPosicaoModulo::CPosicaoModulo(Modulo* modulo)
    : m_Dia(static_cast<short>(modulo->GetDia())), m_Hora(static_cast<short>(modulo->GetHora())),
      m_Duracao(static_cast<short>(modulo->GetDuracao())), m_pModulo(modulo), m_pSala(modulo->GetSala()) {}

CPosicaoModulo::CPosicaoModulo(const CPosicaoModulo& other)
    : m_Dia(other.m_Dia), m_Hora(other.m_Hora), m_Duracao(other.m_Duracao), m_pModulo(other.m_pModulo),
      m_pSala(other.m_pSala) {}

CPosicaoModulo& CPosicaoModulo::operator=(const CPosicaoModulo& other) {
    if (this != &other)
        CopiaDe(other);
    return *this;
}

CPosicaoModulo::~CPosicaoModulo() = default;

// The module pointer is copied too, so the target becomes a position of the other's module. Module
// and room stay shared.
void CPosicaoModulo::CopiaDe(const CPosicaoModulo& other) {
    m_Dia = other.m_Dia;
    m_Hora = other.m_Hora;
    m_Duracao = other.m_Duracao;
    m_pModulo = other.m_pModulo;
    m_pSala = other.m_pSala;
}

CPosicaoModulo* CPosicaoModulo::Cria(Modulo* modulo) {
    if (modulo->IsComposto())
        return new CPosicaoModuloComposto(static_cast<ModuloComposto*>(modulo));
    return new CPosicaoModulo(modulo);
}

// IsSimples must answer false only for composite positions, since the cast is unchecked. Copying
// one through the base constructor would lose its composite part.
CPosicaoModulo* CPosicaoModulo::Copia(const CPosicaoModulo& posicao) {
    if (posicao.IsSimples())
        return new CPosicaoModulo(posicao);
    return new CPosicaoModuloComposto(static_cast<const CPosicaoModuloComposto&>(posicao));
}

// A member of a composite is looked up as its composite, so the composite's position answers true
// for its members.
bool CPosicaoModulo::IsPosicaoDe(const Modulo* m) const {
    if (!m)
        return false;
    const Modulo* alvo = m->GetComposto() ? m->GetComposto() : m;
    return m_pModulo == alvo;
}

void CPosicaoModulo::SetPosicao(int dia, int hora) {
    m_Dia = static_cast<short>(dia);
    m_Hora = static_cast<short>(hora);
}

bool CPosicaoModulo::IsDaTurmaNaHora(const TurmaHorario* turma, int hora) const {
    return IsNoBloco(hora) && ModuloDaTurma(m_pModulo, turma);
}

// The hour is checked against this position alone; where the other one is placed plays no part.
bool CPosicaoModulo::PartilhaTurmaNaHora(const CPosicaoModulo* other, int hora) const {
    if (!IsNoBloco(hora) || !other)
        return false;
    const TurmaHorario* turma = m_pModulo->GetTurmaHorario();
    return turma && ModuloDaTurma(other->GetModulo(), turma);
}

bool CPosicaoModulo::TemProfessorNaHora(const ProfessorHorario* professor, int hora) const {
    return IsNoBloco(hora) && m_pModulo->TemProfessor(professor);
}

bool CPosicaoModulo::PartilhaProfessorNaHora(const CPosicaoModulo* other, int hora) const {
    if (!IsNoBloco(hora) || !other)
        return false;
    const DiscAtrib* disc = m_pModulo->GetDiscAtrib();
    if (!disc)
        return false;
    for (const ProfessorHorario* professor : disc->GetProfessores()) {
        if (other->GetModulo()->TemProfessor(professor))
            return true;
    }
    return false;
}

int CPosicaoModulo::GetNumAlunos() const {
    return m_pModulo->GetNumAlunos();
}

bool CPosicaoModulo::IsDaDisciplinaNaHora(const DiscAtrib* disc, int hora) const {
    return IsNoBloco(hora) && ModuloDaDisciplina(m_pModulo, disc);
}

bool CPosicaoModulo::IsMesmaDisciplinaNaHora(const Modulo* m, int hora) const {
    return IsNoBloco(hora) && MesmaDisciplina(m_pModulo, m);
}

// A position of zero duration shares its subject with none; IsMesmaDisciplinaModulo makes no such
// test.
bool CPosicaoModulo::TemMesmaDisciplina(const CPosicaoModulo* other) const {
    return other && GetDuracao() > 0 && MesmaDisciplina(m_pModulo, other->GetModulo());
}

bool CPosicaoModulo::IsMesmaDisciplina(const CPosicaoModulo* other) const {
    return TemMesmaDisciplina(other);
}

bool CPosicaoModulo::IsMesmaDisciplinaModulo(const Modulo* m) const {
    return MesmaDisciplina(m_pModulo, m);
}

int CPosicaoModulo::GetTemposPorColocar() const {
    return IsColocado() ? 0 : GetDuracao();
}

void CPosicaoModulo::ClearSala() {
    m_pSala = nullptr;
}

// An unplaced position gives 0 here because GetTemposPorColocar already counts its duration, so no
// slot is counted in both.
int CPosicaoModulo::GetTemposSemSala() const {
    return (IsColocado() && !m_pSala) ? GetDuracao() : 0;
}

void CPosicaoModulo::CopySalaParaModulo() {
    m_pModulo->TrocaSala(m_pSala, nullptr);
}

// Acts only when the present room is antiga: a null antiga fills a position without a room, and a
// null nova clears it.
void CPosicaoModulo::TrocaSala(SalaHorario* nova, SalaHorario* antiga) {
    if (m_pSala == antiga)
        m_pSala = nova;
}

// A null sala finds a position that has no room yet.
CPosicaoModulo* CPosicaoModulo::FindPosicaoNaSala(const SalaHorario* sala, int hora) {
    return (IsNoBloco(hora) && m_pSala == sala) ? this : nullptr;
}

TSala* CPosicaoModulo::GetTipoSala() const {
    const DiscAtrib* disc = m_pModulo->GetDiscAtrib();
    if (!disc || !disc->GetDisciplina())
        return nullptr;
    return disc->GetDisciplina()->GetTipoSala(disc->GetTipoAula().GetCode());
}

bool CPosicaoModulo::IsDiscProibida(int dia, int hora) const {
    const DiscAtrib* disc = m_pModulo->GetDiscAtrib();
    return disc && disc->IsProibidoBloco(dia, hora, GetDuracao());
}

bool CPosicaoModulo::IsFixo() const {
    return m_pModulo->IsFixo();
}

int CPosicaoModulo::GetGrupo() const {
    return m_pModulo->GetId();
}

int CPosicaoModulo::GetDiaPossivel(int i) const {
    return m_pModulo->GetDia(i);
}

void CPosicaoModulo::GetTurmas(QList<TurmaHorario*>& lista) const {
    m_pModulo->GetTurmas(lista);
}

void CPosicaoModulo::GetProfessores(QList<ProfessorHorario*>& lista) const {
    m_pModulo->GetProfessores(lista);
}

void CPosicaoModulo::GetDisciplinas(QList<DiscAtrib*>& lista) const {
    m_pModulo->GetDisciplinas(lista);
}

bool CPosicaoModulo::IsOpcao() const {
    return m_pModulo->IsOpcao();
}

bool CPosicaoModulo::IsSalaUnica() const {
    return m_pModulo->IsSalaUnica();
}

// Fewer points come first, and on equal points the longer duration: 4 points precede 6 whatever
// the durations, while at 4 each a duration of 3 precedes 2. Full ties answer false both ways, as
// a strict sort order needs. The other position must not be null.
bool CPosicaoModulo::Precede(const CPosicaoModulo* other) const {
    const int a = m_pModulo->GetNumPontos();
    const int b = other->GetModulo()->GetNumPontos();
    if (a != b)
        return a < b;
    return GetDuracao() > other->GetDuracao();
}
