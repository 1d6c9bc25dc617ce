/*
 * Ties one subject assignment to its class, teachers, rooms, modules, group and spacing rules, and
 * keeps its own weekly grid of lessons. Placing or removing lessons changes that grid under the
 * lock and then, with the lock released, passes the change on to the teachers; CopiaAula also
 * writes the room and the class. Links are raw pointers held on both sides, so the destructor asks
 * each partner to let go before the object disappears. The duration methods compare the planned
 * lesson lengths with the blocks found in the grid, and the violation methods score a proposed
 * place against the other assignments' lessons.
 */
#include "model/DiscAtrib.h"

#include "model/AulaTurma.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/EspacoDisc.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

DiscAtrib::DiscAtrib(CSolucaoHorario* owner, Disciplina* disciplina, SalaHorario* salaPreferencial,
                     LessonType tipo, int numDivisao, int numAulas, double horasMax, int alunos, int cor,
                     int dias, int horas, TurmaHorario* turma, bool opcao, const QString& nomeTurno,
                     int colocadas)
    : TemHorario(dias, horas, TIPO_DISCIPLINA, owner), m_pDisciplina(disciplina), m_TipoAula(tipo),
      m_NumDivisao(numDivisao), m_Alunos(alunos), m_NumAulas(numAulas), m_HorasMax(horasMax), m_Cor(cor),
      m_bOpcao(opcao), m_Colocadas(colocadas), m_pTurma(turma), m_pSalaPreferencial(salaPreferencial) {
    // Without a name, a division other than 0 lends its number, so division 2 is shown as "2".
    // Division 0 leaves the name empty.
    m_NomeTurno = (nomeTurno.isEmpty() && numDivisao != 0) ? QString::number(numDivisao) : nomeTurno;
    // This only sets capacity aside; the lists start empty and may grow past 10.
    m_Duracoes.reserve(10);
    m_DuracoesActuais.reserve(10);
}

// The placed count starts at 0 because the copied lessons are removed below, and each lesson put
// back by InsertAula counts itself again. Teachers, modules and spacing rules are not copied here,
// since those partners must register the new object themselves: see CopyProfessores, CopyGrupo and
// CopyEspacosDisc.
DiscAtrib::DiscAtrib(const DiscAtrib& other)
    : TemHorario(other), m_pDisciplina(other.m_pDisciplina), m_TipoAula(other.m_TipoAula),
      m_NumDivisao(other.m_NumDivisao), m_Colocadas(0), m_pTurma(other.m_pTurma),
      m_pSalaPreferencial(other.m_pSalaPreferencial) {
    CopyDados(other);
    // The copy keeps the marks of the grid; its lessons come back through CopyHorario.
    m_pGrelha->RemoveAllAulas();
}

// Copies the values that may change. Subject, lesson type, division, class and preferred room are
// left alone, and so are the placed count and the links to teachers, modules and rules.
void DiscAtrib::CopyDados(const DiscAtrib& other) {
    TemHorario::CopyDados(other);
    m_NomeTurno = other.m_NomeTurno;
    m_Alunos = other.m_Alunos;
    m_NumAulas = other.m_NumAulas;
    m_HorasMax = other.m_HorasMax;
    m_Cor = other.m_Cor;
    m_bOpcao = other.m_bOpcao;
    m_Duracoes = other.m_Duracoes;
    m_DuracoesActuais = other.m_DuracoesActuais;
    m_Nome = other.m_Nome;
    m_TemposLivres = other.m_TemposLivres;
    m_RacioOcupacao = other.m_RacioOcupacao;
}

DiscAtrib::~DiscAtrib() {
    // The export worker reads this timetable: it ends before any part goes.
    StopExport();
    // Needs the grid still filled, since its lessons tell which rooms to clear.
    RemoveAulasDasSalas();
    if (m_pTurma)
        m_pTurma->RemoveAllAulasDisc(this);
    RemoveAllProfessores();
    LeaveGrupo();
    // The loop runs over a copy, so the member list may shrink while the rules let go of this
    // assignment.
    const std::vector<EspacoDisc*> espacos = m_EspacosDisc;
    for (auto it = espacos.rbegin(); it != espacos.rend(); ++it)
        (*it)->RemoveDiscAtrib(this);
    const std::vector<EspacoDiscEx*> espacosEx = m_EspacosDiscEx;
    for (auto it = espacosEx.rbegin(); it != espacosEx.rend(); ++it)
        (*it)->RemoveDiscAtrib(this);
    // Modules that outlive the assignment must not reach back into it.
    for (Modulo* modulo : m_Modulos)
        modulo->ForgetDiscAtrib(this);
}

// Identity, labels and values.

QString DiscAtrib::GetSiglaDisciplina() const {
    return m_pDisciplina ? m_pDisciplina->GetSigla() : QString();
}

int DiscAtrib::GetTemposAlvo() const {
    // Rounds to the nearest whole unit, halves upward: GetTemposHora() of 2 with 1.25 hours gives
    // 2.5, and so 3.
    return static_cast<int>(std::floor(GetTemposHora() * m_HorasMax + 0.5));
}

// Rebuilds the text on each call and stores it in m_Nome, which therefore holds the name as of the
// last call.
QString DiscAtrib::GetNome() const {
    m_Nome = GetDescricao();
    return m_Nome;
}

QString DiscAtrib::GetDescricao() const {
    QString texto = GetSiglaDisciplina();
    if (!m_NomeTurno.isEmpty())
        texto += QStringLiteral(" - ") + m_NomeTurno;
    return texto + m_TipoAula.GetSufixo();
}

static bool MesmasTurmas(const TurmaHorario* a, const TurmaHorario* b) {
    // Equal pointers also cover two assignments without a class, which count as having the same
    // one. If just one has a class, they differ.
    if (a == b)
        return true;
    return a && b && a->IsMesmaTurma(b);
}

bool DiscAtrib::IsMesmaDisc(const DiscAtrib* other) const {
    if (!other)
        return false;
    if (other == this)
        return true;
    // The cheap tests first: the lesson type, the class (by pointer before its name) and the
    // subject record (one record, one sigla) decide most pairs without copying or comparing text.
    if (!(m_TipoAula == other->m_TipoAula) || !MesmasTurmas(m_pTurma, other->m_pTurma))
        return false;
    // Different records can still carry the same sigla, so only then is the text compared. A
    // missing record counts as an empty sigla, held in a static so that both sides can be bound by
    // reference without a copy.
    if (m_pDisciplina != other->m_pDisciplina) {
        static const QString semSigla;
        const QString& sigla = m_pDisciplina ? m_pDisciplina->GetSigla() : semSigla;
        if (sigla != (other->m_pDisciplina ? other->m_pDisciplina->GetSigla() : semSigla))
            return false;
    }
    // Case does not count here: "a" and "A" name the same assignment.
    return m_NomeTurno.compare(other->m_NomeTurno, Qt::CaseInsensitive) == 0;
}

// Sorts by sigla, then by lesson type, then by name. The argument must not be null; IsLess checks
// that before it calls.
bool DiscAtrib::IsMenorDisc(const DiscAtrib* other) const {
    const QString sigla = GetSiglaDisciplina();
    const QString outraSigla = other->GetSiglaDisciplina();
    if (sigla != outraSigla)
        return sigla < outraSigla;
    if (m_TipoAula == other->m_TipoAula)
        return m_NomeTurno < other->m_NomeTurno;
    return m_TipoAula < other->m_TipoAula;
}

bool DiscAtrib::IsSame(const TemHorario* other) const {
    // An object of another kind casts to null, which IsMesmaDisc answers with false.
    return IsMesmaDisc(dynamic_cast<const DiscAtrib*>(other));
}

bool DiscAtrib::IsLess(const TemHorario* other) const {
    const auto* disc = dynamic_cast<const DiscAtrib*>(other);
    return disc && IsMenorDisc(disc);
}

int DiscAtrib::GetCustoEscolha(int dia, int hora, int n, int w1, int w2, int w3) const {
    // The last hour used is hora + n - 1. With 8 hours, two units from hour 7 fit, while three
    // would reach 9 and give 0.
    if (hora < 0 || hora + n - 1 > m_nHoras)
        return 0;
    // A day that already holds a lesson of this assignment, or a prohibited hour in the range,
    // gives 0 without asking the base class for its score.
    if (HasAulasDia(dia) || HasProibicao(dia, hora, n))
        return 0;
    return TemHorario::GetCustoEscolha(dia, hora, n, w1, w2, w3);
}

int DiscAtrib::GetTemposPorColocar() const {
    // Negative when more units are placed than the target asks for; ActualizaDuracoes then adds no
    // further lengths.
    return GetTemposAlvo() - m_Colocadas;
}

QString DiscAtrib::GetLegendaTurma() const {
    const TEpoca* epoca = GetEpoca();
    // Without an epoch all four options are off, and the legend is a lone tab.
    const bool sigla = epoca && epoca->GetLeg_Turmas_Sigla_Disciplina() != 0;
    const bool nome = epoca && epoca->GetLeg_Turmas_Nome_Disciplina() != 0;
    const bool nomeDocente = epoca && epoca->GetLeg_Turmas_Nome_Docente() != 0;
    const bool codigoDocente = epoca && epoca->GetLeg_Turmas_Codigo_Docentes() != 0;

    QString texto = sigla ? GetDescricao() : QString();
    // Collects the width of the label, used below to indent the lines of the further teachers.
    qsizetype recuo = texto.size();
    if (nome) {
        const QString nomeDisc = m_pDisciplina ? m_pDisciplina->GetNome() : QString();
        if (sigla)
            texto += QStringLiteral(" - ");
        texto += nomeDisc;
        recuo += nomeDisc.size();
    }
    texto += QLatin1Char('\t');
    if ((nomeDocente || codigoDocente) && !m_Professores.empty()) {
        bool primeiro = true;
        for (const ProfessorHorario* professor : m_Professores) {
            // Each teacher after the first starts a new line, with spaces in place of the label
            // before the tab.
            if (!primeiro)
                texto += QLatin1Char('\n') + QString(recuo, QLatin1Char(' ')) + QLatin1Char('\t');
            primeiro = false;
            if (codigoDocente) {
                QString codigo =
                    professor->GetProfessor() ? professor->GetProfessor()->GetCodigo() : QString();
                // Line ends around the code would break the one line per teacher, so they are
                // stripped from both ends.
                while (codigo.endsWith(QLatin1Char('\r')) || codigo.endsWith(QLatin1Char('\n')))
                    codigo.chop(1);
                while (codigo.startsWith(QLatin1Char('\r')) || codigo.startsWith(QLatin1Char('\n')))
                    codigo.remove(0, 1);
                texto += codigo;
            }
            if (codigoDocente && nomeDocente)
                texto += QStringLiteral(" - ");
            if (nomeDocente)
                texto += professor->GetNome();
        }
    }
    return texto;
}

// Teachers.

void DiscAtrib::AddProfessor(ProfessorHorario* professor) {
    const QString nome = professor->GetNome();
    auto it = std::find_if(m_Professores.begin(), m_Professores.end(),
                           [&nome](const ProfessorHorario* p) { return p->GetNome() > nome; });
    m_Professores.insert(it, professor);
}

void DiscAtrib::LigaProfessor(ProfessorHorario* professor, int percentagem) {
    if (!professor)
        return;
    if (!HasProfessor(professor))
        AddProfessor(professor);
    // The teacher is told even when already listed, so a repeated call still passes on the
    // percentage.
    professor->AddDiscAtrib(this, percentagem);
}

// Looks for this very object, not for an equal teacher as HasProfessor does. The teacher's lessons
// of the assignment go before the link, and a teacher not in the list is left untouched.
void DiscAtrib::RemoveProfessor(ProfessorHorario* professor) {
    auto it = std::find(m_Professores.begin(), m_Professores.end(), professor);
    if (it == m_Professores.end())
        return;
    professor->RemoveAllAulasDisc(this);
    professor->RemoveDiscAtrib(this);
    // Searches again because the calls above may have changed the list and made the first iterator
    // stale.
    m_Professores.erase(std::find(m_Professores.begin(), m_Professores.end(), professor));
}

void DiscAtrib::RemoveAllProfessores() {
    // Works on a copy so that the teachers may alter the member list while they let go.
    const std::vector<ProfessorHorario*> professores = m_Professores;
    for (ProfessorHorario* professor : professores) {
        professor->RemoveAllAulasDisc(this);
        professor->RemoveDiscAtrib(this);
    }
    m_Professores.clear();
}

// Drops the pointer without calling the teacher back, unlike RemoveProfessor, which also clears
// the teacher's side.
void DiscAtrib::ForgetProfessor(const ProfessorHorario* professor) {
    m_Professores.erase(std::remove(m_Professores.begin(), m_Professores.end(), professor),
                        m_Professores.end());
}

void DiscAtrib::CopyProfessores(const DiscAtrib* other) {
    // The list is emptied first, so other must be a different object. Each teacher then takes this
    // assignment with the hours it has for the other one.
    m_Professores.clear();
    for (ProfessorHorario* professor : other->m_Professores) {
        AddProfessor(professor);
        professor->AddDiscAtrib(this, professor->GetHorasDisc(other));
    }
}

bool DiscAtrib::HasProfessor(const ProfessorHorario* professor) const {
    return std::any_of(m_Professores.begin(), m_Professores.end(),
                       [professor](const ProfessorHorario* p) { return p->IsMesmoProfessor(professor); });
}

bool DiscAtrib::HasProfessorComum(const DiscAtrib* other) const {
    return std::any_of(m_Professores.begin(), m_Professores.end(),
                       [other](const ProfessorHorario* p) { return other->HasProfessor(p); });
}

ProfessorHorario* DiscAtrib::FindProfessor(int numero) const {
    for (ProfessorHorario* professor : m_Professores) {
        if (professor->GetNumero() == numero)
            return professor;
    }
    return nullptr;
}

QString DiscAtrib::GetTextoProfessores() const {
    QString texto;
    for (const ProfessorHorario* professor : m_Professores)
        texto += professor->GetNome() + QStringLiteral("\t\n");
    return texto;
}

// Durations.

void DiscAtrib::AddDuracao(unsigned tempos) {
    m_Duracoes.push_back(tempos);
}

// Warns when the number of lengths or their sum does not fit, but corrects no value. It then fills
// up with zeros to one entry per lesson: three lessons with 2, 1 and a target of 4 bring up the
// message and leave 2, 1, 0.
void DiscAtrib::CheckDuracoes() {
    unsigned soma = 0;
    for (unsigned d : m_Duracoes)
        soma += d;
    if (static_cast<int>(m_Duracoes.size()) != m_NumAulas || static_cast<int>(soma) != GetTemposAlvo()) {
        const QString turma = m_pTurma ? m_pTurma->GetNome() : QString();
        ShowErrorBox(QStringLiteral("Disciplina: %1 da turma %2 tem as durações das aulas mal definidas.")
                         .arg(GetNome(), turma),
                     QString(), QString());
    }
    while (static_cast<int>(m_Duracoes.size()) < m_NumAulas)
        m_Duracoes.push_back(0);
}

// Appends u units spread over n lessons: u div n each, the remainder on the first.
static void Distribui(std::vector<unsigned>& lista, int u, int n) {
    int resto = u;
    // Stops once all units are given out, so no zero is appended: 7 over 3 gives 3, 2, 2, while 2
    // over 3 gives a single 2.
    for (int k = 0; k < n && resto > 0; ++k) {
        const int valor = u / n + (k == 0 ? u % n : 0);
        lista.push_back(static_cast<unsigned>(valor));
        resto -= valor;
    }
}

// Rebuilds the list of current lengths: the blocks already placed come first, followed by the
// lengths still to place. The declared lengths in m_Duracoes are not changed.
void DiscAtrib::ActualizaDuracoes() {
    std::vector<unsigned> actuais = m_Duracoes;
    // With nothing declared, the target is spread evenly: 5 units over 2 lessons become 3 and 2.
    if (static_cast<int>(actuais.size()) < m_NumAulas && m_NumAulas > 0)
        Distribui(actuais, GetTemposAlvo(), m_NumAulas);

    std::vector<unsigned> resultado;
    GetBlocosColocados(resultado);
    // Nothing is placed yet, so the plan stands as it is.
    if (resultado.empty()) {
        m_DuracoesActuais = std::move(actuais);
        return;
    }

    std::vector<unsigned> trabalho = resultado;
    if (actuais.size() >= trabalho.size()) {
        // Each placed block uses up one planned lesson of equal length. Going backwards keeps the
        // indexes still to visit valid when an entry is erased.
        for (int i = static_cast<int>(trabalho.size()) - 1; i >= 0; --i) {
            auto it = std::find(actuais.begin(), actuais.end(), trabalho[i]);
            if (it != actuais.end()) {
                actuais.erase(it);
                trabalho.erase(trabalho.begin() + i);
            }
        }
    }

    // All placed blocks were in the plan, so what remains of it is still to come: plan 2, 2, 1
    // with one block of 2 placed gives 2, 2, 1.
    if (trabalho.empty()) {
        resultado.insert(resultado.end(), actuais.begin(), actuais.end());
    } else {
        // Some block has a length the plan does not hold, so the missing units are spread anew
        // over the missing lessons. Plan 2, 2, 1 with a block of 3 placed leaves 2 units for 2
        // lessons and gives 3, 1, 1.
        const int p = GetTemposPorColocar();
        const int m = std::max(0, m_NumAulas - static_cast<int>(resultado.size()));
        int resto = p;
        if (m > 0 && p != 0) {
            for (int k = 0; k < m; ++k) {
                if (resto <= 0)
                    break;
                const int valor = p / m + (k == 0 ? p % m : 0);
                resultado.push_back(static_cast<unsigned>(valor));
                resto -= valor;
            }
        }
        // Catches units left when no lesson remains to take them: plan 2, 2 with blocks 1 and 1
        // placed leaves 2 units, and the list becomes 1, 1, 2.
        if (resto > 0)
            resultado.push_back(static_cast<unsigned>(resto));
    }
    m_DuracoesActuais = std::move(resultado);
}

int DiscAtrib::GetBlocosColocados(std::vector<unsigned>& lista) {
    return m_pGrelha->GetBlocosDisc(this, lista);
}

// tempos adds up the modules not yet placed. Both results go back to the caller, while the cell
// count and the ratio are also kept in members, which stay as they are until the next call.
void DiscAtrib::CalculaTemposLivres(int& celulas, int& tempos) {
    tempos = 0;
    for (const Modulo* modulo : m_Modulos) {
        if (!modulo->IsColocado())
            tempos += modulo->GetDuracao();
    }
    celulas = CountCelulasCobertas(m_Modulos, true);
    m_TemposLivres = celulas;
    m_RacioOcupacao = RacioOcupacao(tempos, celulas);
}

// Modules.

void DiscAtrib::AddModulo(Modulo* modulo) {
    if (std::find(m_Modulos.begin(), m_Modulos.end(), modulo) == m_Modulos.end())
        m_Modulos.push_back(modulo);
}

void DiscAtrib::RemoveModulo(Modulo* modulo) {
    auto it = std::find(m_Modulos.begin(), m_Modulos.end(), modulo);
    if (it != m_Modulos.end())
        m_Modulos.erase(it);
}

// An index out of range, negative ones included, throws instead of giving null.
Modulo* DiscAtrib::GetModulo(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Modulos.size()))
        throw std::invalid_argument("DiscAtrib::GetModulo: índice fora do intervalo");
    return m_Modulos[static_cast<size_t>(i)];
}

// Groups and spacing rules.

void DiscAtrib::AddEspacoDisc(EspacoDisc* espaco) {
    if (std::find(m_EspacosDisc.begin(), m_EspacosDisc.end(), espaco) == m_EspacosDisc.end())
        m_EspacosDisc.push_back(espaco);
}

void DiscAtrib::RemoveEspacoDisc(EspacoDisc* espaco) {
    auto it = std::find(m_EspacosDisc.begin(), m_EspacosDisc.end(), espaco);
    if (it != m_EspacosDisc.end())
        m_EspacosDisc.erase(it);
}

// These rules are told apart by number, not by pointer as in AddEspacoDisc. A second object with a
// number already listed is not added, and removal takes out the entry with that number even if it
// is another object.
void DiscAtrib::AddEspacoDiscEx(EspacoDiscEx* espaco) {
    const int numero = espaco->GetNumero();
    if (std::none_of(m_EspacosDiscEx.begin(), m_EspacosDiscEx.end(),
                     [numero](const EspacoDiscEx* e) { return e->GetNumero() == numero; }))
        m_EspacosDiscEx.push_back(espaco);
}

void DiscAtrib::RemoveEspacoDiscEx(EspacoDiscEx* espaco) {
    const int numero = espaco->GetNumero();
    auto it = std::find_if(m_EspacosDiscEx.begin(), m_EspacosDiscEx.end(),
                           [numero](const EspacoDiscEx* e) { return e->GetNumero() == numero; });
    if (it != m_EspacosDiscEx.end())
        m_EspacosDiscEx.erase(it);
}

void DiscAtrib::CopyEspacosDisc(const DiscAtrib* other) {
    const std::vector<EspacoDisc*> espacos = other->m_EspacosDisc;
    // Goes through the rule instead of filling the list here, so that the rule knows of the new
    // member too. The copy of the list protects the loop from changes meanwhile.
    for (EspacoDisc* espaco : espacos)
        espaco->AddDiscAtrib(this);
}

void DiscAtrib::CopyGrupo(const DiscAtrib* other) {
    if (other->m_pGrupo)
        other->m_pGrupo->AddDiscAtrib(this);
}

void DiscAtrib::LeaveGrupo() {
    if (!m_pGrupo)
        return;
    // The local pointer stays usable even if the group resets m_pGrupo while it removes this
    // member.
    GrupoDisc* grupo = m_pGrupo;
    grupo->RemoveDiscAtrib(this);
    m_pGrupo = nullptr;
}

bool DiscAtrib::IsCompativel(const DiscAtrib* candidato) const {
    if (!candidato)
        return true;
    // The group places lesson l of every member together, so a member with
    // other weekly hours or another lesson count can never line up.
    if (m_HorasMax != candidato->m_HorasMax || m_NumAulas != candidato->m_NumAulas)
        return false;
    // Placed lessons decide for themselves when the group is built.
    if (candidato->m_Colocadas != 0 || m_NumAulas <= 0)
        return true;
    for (int i = 0; i < m_NumAulas; ++i) {
        // A length not declared counts as 0, so the lists 2 and 2, 0 match over two lessons. Order
        // matters: 2, 1 and 1, 2 do not match.
        const unsigned mine = i < static_cast<int>(m_Duracoes.size()) ? m_Duracoes[i] : 0;
        const unsigned theirs =
            i < static_cast<int>(candidato->m_Duracoes.size()) ? candidato->m_Duracoes[i] : 0;
        if (mine != theirs)
            return false;
    }
    return true;
}

int DiscAtrib::GetViolacoesEspacoDiscExHoras(int dia, int hora, int n) {
    int total = 0;
    for (const EspacoDiscEx* espaco : m_EspacosDiscEx) {
        // The sign of GetDias() splits the rules between this method and
        // GetViolacoesEspacoDiscExDias, so no rule is counted by both.
        if (espaco->GetDias() >= 0)
            total += espaco->GetViolacoesHoras(this, dia, hora, n);
    }
    return total;
}

int DiscAtrib::GetViolacoesEspacoDiscExDias(int dia, int hora, int n) {
    int total = 0;
    for (const EspacoDiscEx* espaco : m_EspacosDiscEx) {
        if (espaco->GetDias() < 0)
            total += espaco->GetViolacoesDias(this, dia, hora, n);
    }
    return total;
}

// For rules with a day range, counts the hours in which the other assignment has lessons too near
// the proposed place. Each occupied hour inside the window adds 1.
int DiscAtrib::GetViolacoesEspacoDiscHoras(int dia, int hora, int n) {
    int total = 0;
    for (const EspacoDisc* espaco : m_EspacosDisc) {
        if (espaco->GetDias() < 0)
            continue;
        const DiscAtrib* outra = espaco->GetOutra(this);
        // A rule left with this assignment on both sides relates nothing.
        if (outra->IsMesmaDisc(this))
            continue;
        int inicio = 0;
        int fim = 0;
        EspacoDiscEx::JanelaHoras(this, hora, n, espaco->GetHoras(), inicio, fim);
        // The days are cut to the week: in a week of 5, a range of 1 around day 2 covers days 1 to
        // 3, and around day 1 covers 1 and 2.
        const int primeiro = std::max(1, dia - espaco->GetDias());
        const int ultimo = std::min(m_nDias, dia + espaco->GetDias());
        for (int d = primeiro; d <= ultimo; ++d) {
            for (int g = inicio; g <= fim; ++g) {
                if (outra->IsOcupada(d, g))
                    ++total;
            }
        }
    }
    return total;
}

// Handles the rules whose day value is -1. Each adds the distance from the proposed place to the
// nearest block of the other assignment, or 0 when a block overlaps the window or the other has no
// lessons.
int DiscAtrib::GetViolacoesEspacoDiscDias(int dia, int hora, int n) {
    int total = 0;
    for (const EspacoDisc* espaco : m_EspacosDisc) {
        if (espaco->GetDias() != -1)
            continue;
        const DiscAtrib* outra = espaco->GetOutra(this);
        if (outra->IsMesmaDisc(this))
            continue;
        int inicio = 0;
        int fim = 0;
        EspacoDiscEx::JanelaHoras(this, hora, n, espaco->GetHoras(), inicio, fim);
        int melhor = 0;
        bool temCandidato = false;
        bool sobrepoe = false;
        // Keeps the walk to days that both timetables have.
        const int dias = std::min(m_nDias, outra->GetNumDias());
        for (int j = 1; j <= dias && !sobrepoe; ++j) {
            const Dia& diaOutra = outra->GetGrelha()->GetDia(j);
            int cursor = 0;
            while (cursor <= outra->GetNumHoras()) {
                const int s = diaOutra.GetProximaHoraDisc(outra, cursor);
                if (s == 0)
                    break;
                // A width of at least 1 makes the cursor move past s each time, without which the
                // loop could not end.
                const int w = std::max(1, diaOutra.GetDuracaoBlocoDisc(outra, s));
                cursor = s + w;
                const int ultima = s + w - 1;
                // Two ranges overlap when each starts no later than the other ends. Nothing can be
                // nearer than that, so both loops stop.
                if (j == dia && s <= fim && ultima >= inicio) {
                    melhor = 0;
                    sobrepoe = true;
                    break;
                }
                // The distance is the difference in days plus the teaching hours of this
                // assignment between the two, ends included. On the same day, a block ending at 6
                // before a window starting at 8 counts hours 6, 7 and 8, which makes 3 if none is
                // a break.
                int candidato = std::abs(j - dia);
                for (int g = ultima; g <= inicio; ++g) {
                    if (IsHoraLectiva(g))
                        ++candidato;
                }
                for (int g = fim; g <= s; ++g) {
                    if (IsHoraLectiva(g))
                        ++candidato;
                }
                // The flag is needed because melhor starts at 0, which would otherwise beat every
                // real distance.
                if (!temCandidato || candidato < melhor) {
                    melhor = candidato;
                    temCandidato = true;
                }
            }
        }
        total += melhor;
    }
    return total;
}

// Lesson placement.

void DiscAtrib::InsertAulas(TurmaHorario* turma, int dia, int hora, int n, SalaHorario* sala) {
    {
        std::lock_guard guard(GetLock());
        Dia& d = m_pGrelha->GetDia(dia);
        for (int i = 0; i < n; ++i) {
            d.AddAula(new AulaTurma(sala, this, false), hora + i);
            m_pGrelha->SetAlterado();
            m_pGrelha->AddAulasColocadas(1);
        }
        SetAlterado(true);
    }
    // Runs after the lock is released, so this timetable's lock is not held while the teachers
    // change theirs.
    for (ProfessorHorario* professor : m_Professores)
        professor->InsertAulas(turma, this, dia, hora, n, sala);
    m_Colocadas += n;
}

void DiscAtrib::InsertAula(TurmaHorario* turma, int dia, int hora, SalaHorario* sala, bool fixa) {
    // Made before the lock is taken and held by a unique_ptr, so the lesson is freed if something
    // throws before release hands it to the day.
    auto aula = std::make_unique<AulaTurma>(sala, this, fixa);
    {
        std::lock_guard guard(GetLock());
        Dia& d = m_pGrelha->GetDia(dia);
        d.AddAula(aula.release(), hora);
        m_pGrelha->SetAlterado();
        m_pGrelha->AddAulasColocadas(1);
        SetAlterado(true);
    }
    for (ProfessorHorario* professor : m_Professores)
        professor->InsertAula(turma, this, dia, hora, sala);
    m_Colocadas += 1;
}

// Takes over the marks of the source grid and then places its lessons anew, so that they point to
// this assignment and to this owner's rooms. The source must not be this object's own grid, whose
// lessons are removed before the loop reads them.
void DiscAtrib::CopyHorario(const GrelhaSemanal& origem) {
    {
        std::lock_guard guard(GetLock());
        *m_pGrelha = origem;
        m_pGrelha->RemoveAllAulas();
    }
    for (int dia = 1; dia <= origem.GetNumDias(); ++dia) {
        for (const Hora* celula : origem.GetDia(dia).GetCells()) {
            // front() below needs a lesson to be there. Only the first lesson of an hour is
            // copied.
            if (celula->GetCount() == 0)
                continue;
            const auto* aula = dynamic_cast<const AulaTurma*>(celula->GetAulas().front());
            if (aula)
                CopiaAula(dia, celula->GetHora(), aula);
        }
    }
}

void DiscAtrib::CopiaAula(int dia, int hora, const AulaTurma* aula) {
    SalaHorario* sala = nullptr;
    // The room is looked up by name in this owner, because the source lesson may point to a room
    // of another solution. If none is found, the lesson is still placed, without a room.
    if (aula->GetSala() && m_pOwner)
        sala = m_pOwner->FindSalaHorario(aula->GetSala()->GetNome());
    if (sala)
        sala->InsertAula(m_pTurma, this, dia, hora);
    if (m_pTurma)
        m_pTurma->InsertAula(this, dia, hora, sala, aula->IsFixa());
    // Comes last and also reaches the teachers, so the room, the class, this grid and the teachers
    // all receive the hour.
    InsertAula(m_pTurma, dia, hora, sala, aula->IsFixa());
}

void DiscAtrib::RemoveAulas(int dia, int hora, int n) {
    {
        std::lock_guard guard(GetLock());
        Dia& d = m_pGrelha->GetDia(dia);
        for (int i = 0; i < n; ++i) {
            // The grid's count falls by what was really removed, so an hour without this
            // assignment takes nothing off.
            const int removidas = d.RemoveAulaDisc(this, hora + i);
            m_pGrelha->AddAulasColocadas(-removidas);
            m_pGrelha->SetAlterado();
        }
        SetAlterado(true);
    }
    for (ProfessorHorario* professor : m_Professores)
        professor->RemoveAulasDisc(dia, hora, n, this);
}

void DiscAtrib::RemoveAllAulasETell() {
    {
        std::lock_guard guard(GetLock());
        m_pGrelha->RemoveAllAulas();
        SetAlterado(true);
    }
    for (ProfessorHorario* professor : m_Professores)
        professor->RemoveAllAulasDisc(this);
}

// Clears this assignment's lessons from the rooms' timetables only. The lessons in its own grid
// stay and keep their room pointer.
void DiscAtrib::RemoveAulasDasSalas() {
    // Hour by hour: the hours of one block may stand in different rooms.
    for (int dia = 1; dia <= m_pGrelha->GetNumDias(); ++dia) {
        const Dia& d = m_pGrelha->GetDia(dia);
        for (const Hora* celula : d.GetCells()) {
            if (!celula)
                continue;
            bool removida = false;
            // One room lesson for each of the assignment's lessons in the hour.
            for (const Aula* aula : celula->GetAulas()) {
                const auto* aulaTurma = dynamic_cast<const AulaTurma*>(aula);
                SalaHorario* sala = aulaTurma ? aulaTurma->GetSala() : nullptr;
                // Lessons without a room have nothing to remove. The owner is compared by pointer
                // here, so an equal assignment's lesson does not count.
                if (!sala || aula->GetDiscAtrib() != this)
                    continue;
                sala->RemoveAulasDiscHoras(dia, celula->GetHora(), 1, this);
                removida = true;
            }
            if (removida) {
                std::lock_guard guard(GetLock());
                SetAlterado(true);
            }
        }
    }
}

void DiscAtrib::ClearSala(int dia, int hora, SalaHorario* sala) {
    Dia& d = m_pGrelha->GetDia(dia);
    Hora* celula = d.GetHora(hora);
    // An hour without lessons ends here, before any flag is raised or any teacher is told.
    if (!celula || celula->GetCount() == 0)
        return;
    {
        std::lock_guard guard(GetLock());
        auto* aula = dynamic_cast<AulaTurma*>(celula->GetAulas().front());
        // Only the first lesson of the hour is tested, and it keeps its room when that is not the
        // given one. The teachers are called in either case.
        if (aula && aula->GetSala() == sala) {
            aula->SetSala(nullptr);
            m_pGrelha->SetAlterado();
            d.SetAlterado(hora);
        }
        SetAlterado(true);
    }
    for (ProfessorHorario* professor : m_Professores)
        professor->ClearSala(dia, hora, sala, this);
}

// Moves lessons from antiga to nova hour by hour; an hour held in some third room stays as it is.
// A null antiga matches lessons that have no room yet, so the same call can give them one.
void DiscAtrib::ChangeSala(SalaHorario* antiga, SalaHorario* nova, int dia, int hora, int n) {
    {
        std::lock_guard guard(GetLock());
        Dia& d = m_pGrelha->GetDia(dia);
        for (int g = hora; g < hora + n; ++g) {
            const Hora* celula = d.GetHora(g);
            if (!celula)
                continue;
            for (Aula* item : celula->GetAulas()) {
                auto* aula = dynamic_cast<AulaTurma*>(item);
                if (aula && aula->GetSala() == antiga) {
                    aula->SetSala(nova);
                    m_pGrelha->SetAlterado();
                    d.SetAlterado(g);
                    SetAlterado(true);
                    // At most one lesson changes per hour, the first one found in the old room.
                    break;
                }
            }
        }
    }
    for (ProfessorHorario* professor : m_Professores) {
        // The teachers are asked for each hour of the range, including those where nothing changed
        // in this grid.
        for (int g = hora; g < hora + n; ++g)
            professor->ChangeSala(dia, g, antiga, nova, this);
    }
}
