// Subject-group memberships that the timetable edits change: in memory at once, in the database
// with the class's save, back as stored when the class's window is put back.
#include "store/TabHora.h"

#include "db/DbUtil.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/VerificacaoGravacao.h"

#include <algorithm>

namespace {

// A subject assignment without a class gives a null name, which compares equal to an empty one, so
// De still matches a record taken while there was no class.
QString NomeTurma(const DiscAtrib* disc) {
    return disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
}

} // namespace

// Identity is the four key values, not the object's address, so a record keeps matching if the
// same assignment is represented by another DiscAtrib. A null assignment matches no record.
bool TabHora::SGrupoGuardado::De(const DiscAtrib* disc) const {
    return disc && turma == NomeTurma(disc) && disciplina == disc->GetSiglaDisciplina() &&
           tipoAula == disc->GetTipoAula().GetSigla() && divisao == disc->GetNumDivisao();
}

// The pointer goes into m_GruposGuardados, so it holds only until the next push_back or erase on
// that vector. Null means the assignment has no group change waiting for a save.
TabHora::SGrupoGuardado* TabHora::GrupoGuardadoDe(const DiscAtrib* disc) {
    const auto it = std::find_if(m_GruposGuardados.begin(), m_GruposGuardados.end(),
                                 [disc](const SGrupoGuardado& g) { return g.De(disc); });
    return it == m_GruposGuardados.end() ? nullptr : &*it;
}

const TabHora::SGrupoGuardado* TabHora::GrupoGuardadoDe(const DiscAtrib* disc) const {
    // The cast only reuses the search above, which changes nothing.
    return const_cast<TabHora*>(this)->GrupoGuardadoDe(disc);
}

// Must run before the membership changes, because it reads the group from memory. Later changes
// find the record and leave it alone, so G1 to G2 to G3 still has G1 as the stored group. The
// assignment must not be null; the callers check it.
void TabHora::GuardaGrupoAntes(const DiscAtrib* disc) {
    if (GrupoGuardadoDe(disc))
        return;
    // The first change since the last save: what memory held until now is what is stored.
    const GrupoDisc* grupo = disc->GetGrupo();
    // An empty group name records that the assignment was stored in no group.
    m_GruposGuardados.push_back({NomeTurma(disc), disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
                                 disc->GetNumDivisao(), grupo ? grupo->GetNome() : QString(),
                                 grupo && grupo->IsMesmaSala()});
}

// Runs after the change and drops the record once memory is back at the stored group. After G1 to
// G2 the record stays; after G2 to G1 it goes, and the class no longer counts as having groups to
// save.
void TabHora::EsqueceSeGuardado(const DiscAtrib* disc) {
    const GrupoDisc* grupo = disc->GetGrupo();
    const QString nome = grupo ? grupo->GetNome() : QString();
    m_GruposGuardados.erase(
        std::remove_if(m_GruposGuardados.begin(), m_GruposGuardados.end(),
                       [&](const SGrupoGuardado& g) { return g.De(disc) && g.grupo == nome; }),
        m_GruposGuardados.end());
}

// A group left without members also leaves the solution. Callers must not use the group pointer
// afterwards; they look the group up again by name or through the assignment.
void TabHora::TiraDoGrupo(GrupoDisc* grupo, DiscAtrib* disc) {
    if (!grupo)
        return;
    grupo->RemoveDiscAtrib(disc);
    if (grupo->GetMembros().empty() && m_pSolucao)
        m_pSolucao->RemoveGrupoDisc(grupo->GetNome(), true);
}

// An empty name stands for no group and does nothing. The same-room flag is used only when the
// group has to be created; a group that already exists keeps its own.
void TabHora::PoeNoGrupo(DiscAtrib* disc, const QString& nomeGrupo, bool mesmaSala) {
    if (!m_pSolucao || nomeGrupo.isEmpty())
        return;
    GrupoDisc* grupo = GetGrupoDiscPorNome(nomeGrupo);
    if (!grupo) {
        grupo = new GrupoDisc(std::vector<DiscAtrib*>(), nomeGrupo, mesmaSala);
        m_pSolucao->AddGrupoDisc(grupo);
    }
    const auto& membros = grupo->GetMembros();
    // Keeps an assignment from being listed twice in the same group.
    if (std::find(membros.begin(), membros.end(), disc) == membros.end())
        grupo->AddDiscAtrib(disc);
}

// Guard, change, forget is the order here and in VoltaAoGrupo: the record needs the group from
// before the change, the comparison the one after it.
void TabHora::SaiDoGrupo(GrupoDisc* grupo, DiscAtrib* disc) {
    if (!grupo || !disc)
        return;
    const auto& membros = grupo->GetMembros();
    // Not a member means nothing changes, so no record may be made either.
    if (std::find(membros.begin(), membros.end(), disc) == membros.end())
        return;
    GuardaGrupoAntes(disc);
    TiraDoGrupo(grupo, disc);
    EsqueceSeGuardado(disc);
}

void TabHora::VoltaAoGrupo(DiscAtrib* disc, const QString& nomeGrupo, bool mesmaSala) {
    if (!disc || !m_pSolucao || nomeGrupo.isEmpty())
        return;
    const GrupoDisc* actual = disc->GetGrupo();
    // Already in that group: returning here avoids taking it out, which could remove a group with
    // a single member only to create it again.
    if (actual && actual->GetNome() == nomeGrupo)
        return;
    GuardaGrupoAntes(disc);
    TiraDoGrupo(disc->GetGrupo(), disc);
    PoeNoGrupo(disc, nomeGrupo, mesmaSala);
    EsqueceSeGuardado(disc);
}

// While a change is waiting, the record tells what is stored; without one, memory and database
// agree and the group in memory is the answer. Empty means no group.
QString TabHora::GrupoGuardado(const DiscAtrib* disc) const {
    if (const SGrupoGuardado* guardado = GrupoGuardadoDe(disc))
        return guardado->grupo;
    const GrupoDisc* grupo = disc ? disc->GetGrupo() : nullptr;
    return grupo ? grupo->GetNome() : QString();
}

bool TabHora::TemGruposPorGravar(const TurmaHorario* turma) const {
    return turma && std::any_of(m_GruposGuardados.begin(), m_GruposGuardados.end(),
                                [turma](const SGrupoGuardado& g) { return g.turma == turma->GetNome(); });
}

// Writes each changed membership of the class, but leaves the records in place; EsqueceGruposTurma
// is what drops them. Both the class and the term must be given.
void TabHora::GravaGruposTurma(const TurmaHorario* turma, const TEpoca* epoca) {
    const QString tabela = QStringLiteral("AgrupamentoDisciplinas");
    const QString nomeGrupo = QStringLiteral("NomeGrupo");
    // No group becomes an empty list, so that it compares with a query that found no rows.
    const auto grupos = [](const QString& nome) {
        return nome.isEmpty() ? QVariantList() : QVariantList{nome};
    };
    for (const SGrupoGuardado& guardado : m_GruposGuardados) {
        if (guardado.turma != turma->GetNome())
            continue;
        const DiscAtrib* disc = turma->FindDiscNum(
            guardado.disciplina, LessonType::FromSigla(guardado.tipoAula), guardado.divisao);
        const GrupoDisc* grupo = disc ? disc->GetGrupo() : nullptr;
        const QString nome = grupo ? grupo->GetNome() : QString();
        // Nothing to write when the class no longer has the assignment or when memory matches what
        // is stored.
        if (!disc || nome == guardado.grupo)
            continue;
        const ColunasValores chave{{QStringLiteral("NumEpoca"), epoca->GetNumEpoca()},
                                   {QStringLiteral("Turma"), guardado.turma},
                                   {QStringLiteral("Disciplina"), guardado.disciplina},
                                   {QStringLiteral("TipoAula"), guardado.tipoAula},
                                   {QStringLiteral("NumDivisao"), guardado.divisao}};
        // The groups the database holds the assignment in now: another program's change since they
        // were read is not written over unasked.
        QVariantList actuais;
        for (const ColunasValores& linha : LeLinhas(BD(), tabela, {nomeGrupo}, chave, QString()))
            actuais << linha.front().second;
        // Any answer other than Escreve leaves the database rows of this assignment as they are
        // and goes on to the next. Without a verifier the write goes ahead unasked.
        if (m_pVerificacao &&
            m_pVerificacao->DecideLinhas(
                epoca, tabela, chave, nomeGrupo, grupos(guardado.grupo), grupos(nome), actuais,
                QStringLiteral("Turma %1, %2: grupo").arg(guardado.turma, disc->GetDescricao())) !=
                CVerificacaoGravacao::Escreve)
            continue;
        // The assignment ends in the group memory has it in, and in no other.
        QVariantList valores;
        // The values follow the order of chave, and the statements below bind them by position:
        // term, class, subject, lesson type, division. Reordering chave means reordering the
        // statements.
        for (const auto& [coluna, valor] : chave)
            valores << valor;
        ExecutaSQL(QStringLiteral("DELETE FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                                  "Disciplina=? AND TipoAula=? AND NumDivisao=? AND NomeGrupo<>?"),
                   valores + QVariantList{nome});
        // For a move from G1 to G2, the delete above has removed the G1 row and this adds G2 if it
        // is not there. A G2 row already present stays, with its own MesmaSala.
        if (grupo && !HaLinhas(QStringLiteral("SELECT 1 FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND "
                                              "Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=? AND "
                                              "NomeGrupo=?"),
                               valores + QVariantList{nome}))
            ExecutaSQL(
                QStringLiteral("INSERT INTO AgrupamentoDisciplinas (NumEpoca, Turma, Disciplina, TipoAula, "
                               "NumDivisao, NomeGrupo, MesmaSala) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                valores + QVariantList{nome, grupo->IsMesmaSala() ? 1 : 0});
    }
}

// Drops the class's records only; neither the groups in memory nor the database change.
void TabHora::EsqueceGruposTurma(const TurmaHorario* turma) {
    const QString nome = turma->GetNome();
    m_GruposGuardados.erase(std::remove_if(m_GruposGuardados.begin(), m_GruposGuardados.end(),
                                           [&](const SGrupoGuardado& g) { return g.turma == nome; }),
                            m_GruposGuardados.end());
}

void TabHora::RepoeGruposTurma(TurmaHorario* turma) {
    // Copies, because the records are erased before they are used.
    std::vector<SGrupoGuardado> repor;
    for (const SGrupoGuardado& guardado : m_GruposGuardados)
        if (guardado.turma == turma->GetNome())
            repor.push_back(guardado);
    // Has to come before the loop: with the records gone, GrupoGuardado answers with the group in
    // memory. Otherwise it would return the recorded name, each comparison would be equal and
    // nothing would be put back.
    EsqueceGruposTurma(turma);
    for (const SGrupoGuardado& guardado : repor) {
        DiscAtrib* disc = turma->FindDiscNum(guardado.disciplina, LessonType::FromSigla(guardado.tipoAula),
                                             guardado.divisao);
        if (!disc || GrupoGuardado(disc) == guardado.grupo)
            continue;
        // The two low-level steps are used instead of SaiDoGrupo and VoltaAoGrupo, so putting back
        // creates no new records. The stored same-room flag matters when the group had been
        // removed as empty and is created again.
        TiraDoGrupo(disc->GetGrupo(), disc);
        PoeNoGrupo(disc, guardado.grupo, guardado.mesmaSala);
    }
}
