/*
 * Rewrites which teachers are attached to an assignment, first in the database and then in memory.
 * The cursor's position selects the assignment through GetActual: Grava replaces its whole teacher
 * list and Apaga empties it, while ApagaDocente takes its teacher and assignment as arguments and
 * ignores the position. Grava first settles timetable clashes through one question shared by all
 * cursors. In these three the SQL runs inside EmTransaccao and the model changes are queued with
 * DepoisDoCommit, so the lists in memory must not be expected to change before the commit.
 */
#include "store/OrvoCursorDiscDoc.h"

#include "db/ADODatabase.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/LessonType.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/LinhasProfessor.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <algorithm>

namespace {

// Function-local static, so there is one question for the whole program, built on first use. It
// stays empty until SetPerguntaHoraIncomp fills it, and an empty one makes
// PerguntaHoraIncompativel fall back to PerguntaOmissao.
OrvoCursorDiscDoc::PerguntaHoraIncomp& Pergunta() {
    static OrvoCursorDiscDoc::PerguntaHoraIncomp pergunta;
    return pergunta;
}

int PerguntaOmissao(ProfessorHorario* professor, DiscAtrib* disc) {
    return AskQuestionBox(
        QStringLiteral("Horários Incompativeis\n%1 - %2").arg(professor->GetNome(), disc->GetDescricao()),
        QString(), MB_YESNO, MB_ICONQUESTION);
}

} // namespace

// Hands back the question that was installed before, so a caller can replace it for a while and
// restore it by passing the returned value in again. An empty function brings the default box
// back.
OrvoCursorDiscDoc::PerguntaHoraIncomp OrvoCursorDiscDoc::SetPerguntaHoraIncomp(PerguntaHoraIncomp pergunta) {
    PerguntaHoraIncomp anterior = std::move(Pergunta());
    Pergunta() = std::move(pergunta);
    return anterior;
}

int OrvoCursorDiscDoc::PerguntaHoraIncompativel(ProfessorHorario* professor, DiscAtrib* disc) {
    return Pergunta() ? Pergunta()(professor, disc) : PerguntaOmissao(professor, disc);
}

OrvoCursorDiscDoc::OrvoCursorDiscDoc(TabHora* tabHora, TurmaHorario* turma)
    : OrvoCursor(tabHora, QStringLiteral("AtribuicaoDocentes")), m_pTurma(nullptr) {
    Liga(turma);
    // The registration reads m_pTurma through the cursor each time it is asked, so it follows Liga
    // to another class without being made again. Without a TabHora there is no registration.
    if (tabHora)
        m_pAberto = std::make_unique<CJanelasDetentoras::Registo>(
            tabHora->GetJanelasDetentoras(), CJanelasDetentoras::Atribuicao,
            [this](const TemHorario* horario) { return CJanelasDetentoras::IsDaTurma(horario, m_pTurma); });
}

void OrvoCursorDiscDoc::Liga(TurmaHorario* turma) {
    m_pTurma = turma;
    m_nCount = turma ? turma->GetNumDiscs() : 0;
    m_nPosicao = -1;
}

// The position is used directly as an index into the class's assignments. The count comes from
// GetNumDiscs, so the index is also checked against the real size of the list. A slot may itself
// be null, hence callers test the result.
DiscAtrib* OrvoCursorDiscDoc::GetActual() const {
    if (!m_pTurma || !HasActual() || m_nPosicao >= static_cast<int>(m_pTurma->GetDiscAtribs().size()))
        return nullptr;
    return m_pTurma->GetDiscAtribs()[static_cast<size_t>(m_nPosicao)];
}

bool OrvoCursorDiscDoc::IsConsolidada() const {
    const TEpoca* e = m_pTabHora->GetCurrentEpoca();
    return e && e->IsConsolidada();
}

void OrvoCursorDiscDoc::ApagaLinhasAtribuicao(CADODatabase* db, const QString& tabela, int numEpoca,
                                              const TurmaHorario* turma, const DiscAtrib* disc) {
    // Only the table name is spliced into the text; the key values are bound. No transaction is
    // opened here: Apaga and Grava call it inside their own.
    db->Execute(
        QStringLiteral("DELETE FROM %1 WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND "
                       "Turno=?")
            .arg(tabela),
        {numEpoca, turma->GetNome(), disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
         disc->GetNumDivisao()});
}

void OrvoCursorDiscDoc::Apaga() {
    DiscAtrib* disc = GetActual();
    if (!disc)
        return;
    if (IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel apagar atribuição professores. "),
                     QStringLiteral("Época consolidada"));
        return;
    }
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    EmTransaccao([&] {
        ApagaLinhasAtribuicao(m_pTabHora->GetDatabase(), QStringLiteral("AtribuicaoDocentes"),
                              epoca ? epoca->GetNumEpoca() : 0, m_pTurma, disc);
        // The callback holds only the assignment pointer, nothing from this function's stack, and
        // the teachers stay in memory until the deletion is committed.
        m_pTabHora->DepoisDoCommit([disc] { disc->RemoveAllProfessores(); });
        return true;
    });
}

// The result belongs to 'provisorio' when the teacher has no timetable in use, so it is valid only
// as long as the caller keeps that pointer. Null comes back for an unknown number, or when there
// is no solution to build a timetable in.
ProfessorHorario*
OrvoCursorDiscDoc::HorarioParaPergunta(int numero, std::unique_ptr<ProfessorHorario>& provisorio) const {
    if (ProfessorHorario* horario = m_pTabHora->GetProfessorHorarioEmUso(numero))
        return horario;
    Professor* professor = m_pTabHora->GetProfessor(numero);
    if (!professor || !m_pTabHora->GetSolucao())
        return nullptr;
    // His first class: the question weighs the forbidden hours and covered times he has stored, as
    // for a teacher who has classes. The timetable is the question's alone: the classes he directs
    // are not pointed at it, and it goes with the question; the save makes his own.
    provisorio.reset(CLinhasProfessor::CriaHorario(m_pTabHora->GetSolucao(), professor,
                                                   [](const QString&) -> TurmaHorario* { return nullptr; }));
    return provisorio.get();
}

// The caller's vector is changed: teachers refused in the question are erased from it. True also
// comes back when there was nothing to do, so it does not prove that rows were written.
bool OrvoCursorDiscDoc::Grava(std::vector<int>& numeros) {
    DiscAtrib* disc = GetActual();
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    if (!disc || !epoca || IsConsolidada())
        return true;
    if (!numeros.empty() && disc->GetTemposColocados() > 0) {
        // Backwards, because erasing shifts the later entries down. With 7, 9, 12 and a No for 9
        // at index 1, only 12 moves and the next step still finds 7 at index 0.
        for (int i = static_cast<int>(numeros.size()) - 1; i >= 0; --i) {
            std::unique_ptr<ProfessorHorario> provisorio;
            ProfessorHorario* ph = HorarioParaPergunta(numeros[static_cast<size_t>(i)], provisorio);
            // No question for a number without a timetable, for a teacher already on this
            // assignment or for one who fits.
            if (!ph || disc->HasProfessor(ph) || ph->IsCompativel(m_pTurma, disc))
                continue;
            if (PerguntaHoraIncompativel(ph, disc) != IDYES)
                numeros.erase(numeros.begin() + i);
        }
    }
    std::vector<Professor*> professores;
    for (int n : numeros)
        if (Professor* p = m_pTabHora->GetProfessor(n))
            professores.push_back(p);
    // The director keeps the post only while he teaches the class something: another of its
    // assignments, or this one under the new list. The current assignment is left out of the first
    // loop because its teachers in memory are the ones about to be replaced.
    ProfessorHorario* director = m_pTurma->GetDirector();
    bool directorEnsina = false;
    if (director) {
        for (const DiscAtrib* d : m_pTurma->GetDiscAtribs())
            directorEnsina = directorEnsina || (d && d != disc && d->HasProfessor(director));
        for (const Professor* p : professores)
            directorEnsina = directorEnsina || p == director->GetProfessor();
    }
    const int numEpoca = epoca->GetNumEpoca();
    return EmTransaccao([&] {
        // The old rows go first, so a teacher who stays is simply written again, with 100 as his
        // percentage here and in AddDiscAtrib below.
        ApagaLinhasAtribuicao(m_pTabHora->GetDatabase(), QStringLiteral("AtribuicaoDocentes"), numEpoca,
                              m_pTurma, disc);
        for (const Professor* p : professores)
            m_pTabHora->ExecutaSQL(
                QStringLiteral("INSERT INTO AtribuicaoDocentes (NumEpoca, Turma, Disciplina, "
                               "TipoAula, Turno, NumDoc, Percentagem) VALUES (?, ?, ?, ?, ?, ?, "
                               "100)"),
                {numEpoca, m_pTurma->GetNome(), disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
                 disc->GetNumDivisao(), p->GetNumero()});
        if (director && !directorEnsina)
            m_pTabHora->ExecutaSQL(
                QStringLiteral("UPDATE DirectorTurma SET NumDoc=0 WHERE NumEpoca=? AND Turma=?"),
                {numEpoca, m_pTurma->GetNome()});
        // Local copies let the callback work without the cursor itself, even if it has moved to
        // another class by then.
        TurmaHorario* turma = m_pTurma;
        TabHora* tab = m_pTabHora;
        m_pTabHora->DepoisDoCommit([=] {
            disc->RemoveAllProfessores();
            for (Professor* p : professores) {
                // The assignment document may hold his timetable: never a second one.
                ProfessorHorario* ph = tab->ObtemProfessorHorario(p);
                if (!ph)
                    continue;
                // The link is made on both sides, assignment to teacher and teacher to assignment,
                // before the class's lessons are copied to his timetable.
                disc->AddProfessor(ph);
                ph->AddDiscAtrib(disc, 100);
                ph->CopyAulasTurma(disc, turma);
            }
            if (director && !directorEnsina)
                turma->SetDirector(nullptr, turma->GetSecretario1(), turma->GetSecretario2(),
                                   turma->GetSalaReuniao(), turma->GetOrdem());
        });
        return true;
    });
}

// True covers every case with nothing to do, a consolidated term included, so a caller such as
// ApagaDependentesEm goes on and stops only on a failed transaction.
bool OrvoCursorDiscDoc::ApagaDocente(ProfessorHorario* professor, DiscAtrib* disc, bool soSeEnsina) {
    if (!professor || !disc)
        return true;
    if (IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel apagar atribuição professores. "),
                     QStringLiteral("Época consolidada"));
        return true;
    }
    if (soSeEnsina && !disc->HasProfessor(professor))
        return true;
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    const int numEpoca = epoca ? epoca->GetNumEpoca() : 0;
    const int numero = professor->GetNumero();
    const auto& discs = professor->GetDiscAtribs();
    // Worked out before the callback unlinks the teacher, so the assignment being removed still
    // counts. A teacher with only this one gives true, one with this and another gives false, and
    // an empty list also gives true.
    const bool ultima =
        std::all_of(discs.begin(), discs.end(), [disc](const DiscAtrib* d) { return d == disc; });
    return EmTransaccao([&] {
        m_pTabHora->ExecutaSQL(
            QStringLiteral("DELETE FROM AtribuicaoDocentes WHERE NumEpoca=? AND Turma=? AND "
                           "Disciplina=? AND TipoAula=? AND Turno=? AND NumDoc=?"),
            {numEpoca, disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(), disc->GetSiglaDisciplina(),
             disc->GetTipoAula().GetSigla(), disc->GetNumDivisao(), numero});
        if (ultima)
            for (const char* tabela : {"AulasApoio", "ObservacoesDocente", "ProibicaoDocentes"})
                m_pTabHora->ExecutaSQL(
                    QStringLiteral("DELETE FROM %1 WHERE NumEpoca=? AND NumDoc=?").arg(QLatin1String(tabela)),
                    {numEpoca, numero});
        m_pTabHora->DepoisDoCommit([disc, professor] { disc->RemoveProfessor(professor); });
        return true;
    });
}
