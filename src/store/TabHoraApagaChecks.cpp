// Delete checks: asked before a reference record or a term is deleted. A record that an open
// window holds (the assignment document, a meeting plan) is refused before anything is read.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "model/AulaSala.h"
#include "model/Categ.h"
#include "model/Curso.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"

namespace {

// Decides whether a record may be deleted and tells the user why when it may not. The checks share
// one path: find the record by its position in the list, ask the open windows, look at the
// timetables in memory where they matter, then search the database for rows that name it. The
// first obstacle ends the check, and a database error counts as one. Not everything here only
// reads: ValidaApagaCurso deletes course plans, and ValidaFimValidade updates both the database
// and the records in memory.
const QString ImpossivelApagar = QStringLiteral("Impossivel Apagar. ");

// Shows the reason and returns the error code together, so that a check can refuse in a single
// return and no refusal goes without a message.
int RecusaApagar(const QString& motivo, const QString& detalhe = QString()) {
    ShowErrorBox(ImpossivelApagar, motivo, detalhe);
    return VALIDACAO_ERRO;
}

int NaoExiste() {
    return RecusaApagar(QStringLiteral("Registo não existe."));
}

int EmUsoApagar() {
    return RecusaApagar(QStringLiteral("Registo utilizado noutras tabelas."));
}

// A failed search cannot show that the record is unused, so it refuses the deletion, with the
// database message as the detail.
int ErroBaseDados(const CADOException& e) {
    return RecusaApagar(QStringLiteral("Erro na pesquisa das tabelas relacionadas.\n"), e.GetErrorMessage());
}

// Whether a class lesson is placed in the room's grid (its reservations are text only).
bool TemAulasColocadas(const SalaHorario* horario) {
    // A room without a timetable has nothing placed. One class lesson among several reservations
    // is enough for true, since the flag is not lowered again once raised.
    bool colocada = false;
    if (horario)
        horario->GetGrelha()->ForEachAula([&colocada](int, int, const Aula* aula) {
            // The type is tested first because only a room lesson may be cast to AulaSala. A room
            // lesson that is not a reservation counts as placed too.
            colocada = colocada || aula->GetTipo() != Aula::TIPO_SALA ||
                       !static_cast<const AulaSala*>(aula)->IsReserva();
        });
    return colocada;
}

// Gives null both for a position outside the list and for an empty entry, so callers need one
// test. The sign is checked before the cast, as -1 would become a huge index. The list keeps
// ownership of the record.
template <class T> T* Na(const std::vector<std::unique_ptr<T>>& lista, int pos) {
    return pos >= 0 && pos < static_cast<int>(lista.size()) ? lista[static_cast<size_t>(pos)].get() : nullptr;
}

} // namespace

// The plainest form of the path the other checks follow. A non-zero answer from the windows is
// passed on as it came, and a single teacher with this category is enough to refuse.
int TabHora::ValidaApagaCategoria(int pos) {
    const Categ* c = Na(GetCategorias(), pos);
    if (!c)
        return NaoExiste();
    if (const int r = m_JanelasDetentoras.ValidaApaga(ReferenciasRegistos::Categoria))
        return r;
    try {
        if (HaLinhas(QStringLiteral("SELECT Numero FROM Docentes WHERE Categoria=?"), {c->GetSigla()}))
            return EmUsoApagar();
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    return VALIDACAO_OK;
}

// More than a question: when it succeeds, the open term's course plans for this course are already
// deleted from the database. Call it only when the deletion is really meant to go ahead.
int TabHora::ValidaApagaCurso(int pos) {
    const CCurso* c = Na(GetCursos(), pos);
    if (!c)
        return NaoExiste();
    if (const int r = m_JanelasDetentoras.ValidaApaga(ReferenciasRegistos::Curso))
        return r;
    // Without an open term the number is 0, so plans under any other number keep the course.
    const int numEpoca = m_pEpoca ? m_pEpoca->GetNumEpoca() : 0;
    try {
        // The course plans of other terms keep naming the course: it stays while they do.
        if (HaLinhas(
                QStringLiteral("SELECT CodigoCurso FROM PlanoCursos WHERE CodigoCurso=? AND NumEpoca<>?"),
                {c->GetCodigo(), numEpoca}))
            return EmUsoApagar();
        // Must stay after the search above. With term 5 open and plans in terms 4 and 5, the check
        // refuses and both remain; with plans only in term 5, they are deleted here and the check
        // passes.
        ExecutaSQL(QStringLiteral("DELETE FROM PlanoCursos WHERE NumEpoca=? AND CodigoCurso=?"),
                   {numEpoca, c->GetCodigo()});
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    return VALIDACAO_OK;
}

// Assignments are searched without regard to the term, so one in any term, not just the open one,
// keeps the subject.
int TabHora::ValidaApagaDisciplina(int pos) {
    const Disciplina* d = Na(GetDisciplinas(), pos);
    if (!d)
        return NaoExiste();
    if (const int r = m_JanelasDetentoras.ValidaApaga(ReferenciasRegistos::Disciplina))
        return r;
    try {
        if (HaLinhas(QStringLiteral("SELECT Disciplina FROM AtribuicaoDisciplinas WHERE Disciplina=?"),
                     {d->GetSigla()}))
            return EmUsoApagar();
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    return VALIDACAO_OK;
}

int TabHora::ValidaApagaDocente(int pos) {
    const Professor* p = Na(GetProfessores(), pos);
    if (!p)
        return NaoExiste();
    if (const int r = m_JanelasDetentoras.ValidaApaga(ReferenciasRegistos::Docente))
        return r;
    // A teacher with only extra service or support lessons has a timetable that goes with him:
    // not while a window holds it.
    if (const ProfessorHorario* horario = GetProfessorHorario(p->GetNumero()))
        if (const int r = m_JanelasDetentoras.ValidaLiberta({horario}))
            return r;
    try {
        // Only subject assignments, in whatever term, keep the teacher; the timetable looked at
        // above matters only while a window holds it.
        if (HaLinhas(QStringLiteral("SELECT NumDoc FROM AtribuicaoDocentes WHERE NumDoc=?"),
                     {p->GetNumero()}))
            return EmUsoApagar();
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    return VALIDACAO_OK;
}

// The group is kept by the teachers that name its number, whether or not they have any lessons.
int TabHora::ValidaApagaGrupoDocentes(int pos) {
    const CGrupoDoc* g = Na(GetGruposDocentes(), pos);
    if (!g)
        return NaoExiste();
    if (const int r = m_JanelasDetentoras.ValidaApaga(ReferenciasRegistos::GrupoDocentes))
        return r;
    try {
        if (HaLinhas(QStringLiteral("SELECT Numero FROM Docentes WHERE IDGrupo=?"), {g->GetNumero()}))
            return EmUsoApagar();
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    return VALIDACAO_OK;
}

// Goes from memory to the database: lessons placed in the room's grid, then a window holding its
// timetable, then the stored lessons. Both sides are needed, since either may hold a lesson that
// the other lacks.
int TabHora::ValidaApagaSala(int pos) {
    const Sala* s = Na(GetSalas(), pos);
    if (!s)
        return NaoExiste();
    if (const int r = m_JanelasDetentoras.ValidaApaga(ReferenciasRegistos::Sala))
        return r;
    // Lessons placed and not yet saved use the room as the stored ones do; a reservation does not
    // keep the room, and goes with it.
    const SalaHorario* horario = GetSalaHorario(s->GetSigla());
    if (TemAulasColocadas(horario))
        return EmUsoApagar();
    // Reached only when the grid holds nothing but reservations. They do not keep the room, but an
    // open window on its timetable does.
    if (horario)
        if (const int r = m_JanelasDetentoras.ValidaLiberta({horario}))
            return r;
    // The inner select limits the search to terms that still exist, so lesson rows left under a
    // term number missing from Epocas do not keep the room.
    try {
        // The lessons of every term and of every week of a term: a week's timetable names its
        // rooms as a term's does.
        if (HaLinhas(QStringLiteral("SELECT Sala FROM Aulas WHERE Sala=? AND NumEpoca IN "
                                    "(SELECT NumEpoca FROM Epocas)"),
                     {s->GetSigla()}))
            return EmUsoApagar();
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    return VALIDACAO_OK;
}

// A room type can be named in two places: by the rooms themselves and by the subjects, which have
// a column for each kind of lesson. Either one is enough to refuse.
int TabHora::ValidaApagaTipoSala(int pos) {
    const TSala* t = Na(GetTiposSala(), pos);
    if (!t)
        return NaoExiste();
    if (const int r = m_JanelasDetentoras.ValidaApaga(ReferenciasRegistos::TipoSala))
        return r;
    try {
        if (HaLinhas(QStringLiteral("SELECT Sigla FROM Salas WHERE Tipo=?"), {t->GetSigla()}))
            return EmUsoApagar();
        QVariantList valores;
        // The query has eight markers, one per room type column, and each needs its own copy of
        // the value. A column added to the query means raising this count as well.
        for (int i = 0; i < 8; ++i)
            valores << t->GetSigla();
        if (HaLinhas(QStringLiteral("SELECT Sigla FROM Disciplinas WHERE Tipo_Sala_Teorica=? OR "
                                    "Tipo_Sala_Pratica=? OR Tipo_Sala_Teorica_Pratica=? OR "
                                    "Tipo_Sala_Laboratorio=? OR Tipo_Sala_Seminario=? OR Tipo_Sala_Estagio=? "
                                    "OR Tipo_Sala_Tutorial=? OR Tipo_Sala_Campo=?"),
                     valores))
            return EmUsoApagar();
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    return VALIDACAO_OK;
}

int TabHora::ValidaApagaTurma(int pos) {
    const Turma* t = Na(GetTurmas(), pos);
    if (!t)
        return NaoExiste();
    if (const int r = m_JanelasDetentoras.ValidaApaga(ReferenciasRegistos::Turma))
        return r;
    // A class the open term holds in memory (one added to the assignments, its rows not written
    // yet) is in use there: its timetable points at the record.
    if (GetTurmaHorario(t->GetSigla()))
        return EmUsoApagar();
    try {
        // A class with stored prohibitions is kept even if it has no assignments. The second
        // search runs only when the first finds nothing.
        if (HaLinhas(QStringLiteral("SELECT Turma FROM AtribuicaoDisciplinas WHERE Turma=?"),
                     {t->GetSigla()}) ||
            HaLinhas(QStringLiteral("SELECT Turma FROM ProibicaoTurmas WHERE Turma=?"), {t->GetSigla()}))
            return EmUsoApagar();
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    return VALIDACAO_OK;
}

// Releases the records whose validity ends in this term, so that none points at it once it is
// gone. It writes as well as checks: on success the database already holds 0 in place of the term
// number.
int TabHora::ValidaFimValidade(int pos) {
    TEpoca* epoca = Na(GetEpocas(), pos);
    if (!epoca)
        return NaoExiste();
    // The open term and consolidated terms are refused before any row is touched. With no term
    // open, only the second test applies.
    if (m_pEpoca && epoca->GetNumEpoca() == m_pEpoca->GetNumEpoca())
        return RecusaApagar(QStringLiteral("Época Corrente."));
    if (epoca->IsConsolidada())
        return RecusaApagar(QStringLiteral("Época Consolidada."));
    const int n = epoca->GetNumEpoca();
    try {
        // The four updates belong together: Commit is reached only if all of them went through, so
        // teachers, classes, rooms and subjects do not end up disagreeing about the term.
        CADOTransaction transaccao(BD());
        ExecutaSQL(QStringLiteral("UPDATE Docentes SET Epoca_Final=0 WHERE Epoca_Final=?"), {n});
        ExecutaSQL(QStringLiteral("UPDATE Turmas SET Epoca_Fim=0 WHERE Epoca_Fim=?"), {n});
        ExecutaSQL(QStringLiteral("UPDATE Salas SET Epoca_Fim=0 WHERE Epoca_Fim=?"), {n});
        ExecutaSQL(QStringLiteral("UPDATE Disciplinas SET Epoca_Fim=0 WHERE Epoca_Fim=?"), {n});
        transaccao.Commit();
    } catch (const CADOException& e) {
        return ErroBaseDados(e);
    }
    // Memory follows the database once it is written (inside a delete, once that commits).
    DepoisDoCommit([this, epoca] {
        // Null is the counterpart in memory of the 0 written above: a class ending in term 7 gets
        // Epoca_Fim 0 in its row and a null end term here. The term is only compared by address,
        // not read, and empty entries in the lists are skipped.
        for (const auto& p : GetProfessores())
            if (p && p->GetEpocaFim() == epoca)
                p->SetEpocaFim(nullptr);
        for (const auto& t : GetTurmas())
            if (t && t->GetEpocaFim() == epoca)
                t->SetEpocaFim(nullptr);
        for (const auto& s : GetSalas())
            if (s && s->GetEpocaFim() == epoca)
                s->SetEpocaFim(nullptr);
        for (const auto& d : GetDisciplinas())
            if (d && d->GetEpocaFim() == epoca)
                d->SetEpocaFim(nullptr);
    });
    return VALIDACAO_OK;
}

// True means go ahead, either because nothing hangs on the assignment or because the user agreed.
// A null assignment gives false without a question.
bool TabHora::ConfirmaApagaDiscTurma(const DiscAtrib* disc) {
    if (!disc)
        return false;
    const TurmaHorario* turma = disc->GetTurma();
    const QString sigla = disc->GetSiglaDisciplina();
    // Four things count as dependent: lessons or a teacher for the same subject and lesson type in
    // the class, either list of spaces, and membership of a group. An assignment without a class
    // is judged by the last two alone.
    const bool dependente = (turma && (turma->HasDiscComAulas(sigla, disc->GetTipoAula()) ||
                                       turma->HasDiscComProfessor(sigla, disc->GetTipoAula()))) ||
                            !disc->GetEspacosDisc().empty() || !disc->GetEspacosDiscEx().empty() ||
                            GetGrupoDisc(disc) != nullptr;
    if (!dependente)
        return true;
    // Anything but Yes keeps the assignment. Nothing is deleted here, so the caller has to act on
    // the answer.
    return AskQuestionBox(QStringLiteral("Vai apagar toda a informação dependente desta atribuição de "
                                         "disciplina.\nQuer continuar?"),
                          QString(), MB_YESNO, MB_ICONQUESTION) == IDYES;
}
