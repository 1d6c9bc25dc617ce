// Per-table copies: the rows of one object (assignment, teacher, class, group) or of one whole
// table written into a term, each as a delete of what the term holds followed by the new rows.
// Each copy is one transaction (a savepoint inside the caller's): a failure leaves the target's
// rows as they were.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"

namespace {

// An assignment without a class yields a null string rather than being skipped, so a key built
// from it still has as many values as the statement has placeholders.
QString TurmaDe(const DiscAtrib* d) {
    return d->GetTurma() ? d->GetTurma()->GetNome() : QString();
}

// Term, class, subject, lesson type and division: the key of an assignment's rows in a term.
QVariantList Chave(int numEpoca, const DiscAtrib* d) {
    // The order is a contract: statements bind these five values by position, so their conditions
    // and column lists must name term, class, subject, lesson type and division in this same
    // sequence. Tables differ in what they call the last one (NumDivisao, NumTurno or Turno), but
    // the value is GetNumDivisao in every case.
    return {numEpoca, TurmaDe(d), d->GetSiglaDisciplina(), d->GetTipoAula().GetSigla(), d->GetNumDivisao()};
}

int NumeroDe(const ProfessorHorario* p) {
    return p->GetNumero();
}

// This one list serves as both the INSERT columns and the SELECT columns. Because the target's row
// is deleted first, a column left out here would not keep its old value in the target; it would
// fall back to the table's default.
const char* const ColunasParametros =
    "NumTurmaMaxHorasDia, NumTurmaMaxHorasSeguidas, NumDocMaxHorasDia, NumDocMaxHorasSeguidas, "
    "PesoTurmaFuros, "
    "PesoTurmaAulasSemSala, PesoTurmaDistriUniforme, PesoTurmaHoras_1Esc, PesoTurmaHoras_2Esc, "
    "PesoTurmaHoras_3Esc, PesoTurmaMaxAulasDia, PesoTurmaTemposProib, PesoTurmaAulasSobrepostas, "
    "PesoDocFuros, "
    "PesoDocDiasAulas, PesoDocDistriUniforme, PesoDocHoras_1Esc, PesoDocHoras_2Esc, PesoDocHoras_3Esc, "
    "PesoDocMaxAulasDia, PesoDocTemposProib, PesoDocAulasSobrepostas, "
    "PesoDiscHoras_1Esc, PesoDiscHoras_2Esc, PesoDiscHoras_3Esc, PesoDiscTemposProib, PesoDiscEspacoAulas, "
    "PesoDiscAulasMesmaDisc, NumTurmaMinHorasSeguidas, NumDocMinHorasSeguidas, PesoTurmaMaxAulasSeguidas, "
    "PesoTurmaMinAulasSeguidas, PesoTurmaDiscOpcao, PesoTurmaAlmoco, PesoDocMaxAulasSeguidas, "
    "PesoDocMinAulasSeguidas, PesoDocAlmoco";

// Replaces the rows of a table that the target term holds under a key by those the source
// term holds under the same key: the filter follows "NumEpoca=?" and the key's values fill it.
void SubstituiLinhas(TabHora& tab, const char* tabela, const QString& colunas, const QString& filtro,
                     int alvo, int origem, const QVariantList& chave = QVariantList()) {
    // The two terms must differ: the delete runs first, so with the same number for both the
    // SELECT would find nothing left to copy. If the source holds no rows under the key, the
    // target ends up with none either.
    const QString nome = QLatin1String(tabela);
    tab.ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE NumEpoca=?%2").arg(nome, filtro),
                   QVariantList{alvo} + chave);
    // Placeholders bind left to right: the selected constant takes alvo, the WHERE takes origem,
    // then the key follows. With alvo 7, origem 3 and a teacher number 12, the values are 7, 3,
    // 12, so the rows of term 3 are written again under term 7.
    tab.ExecutaSQL(QStringLiteral("INSERT INTO %1 (NumEpoca, %2) SELECT ?, %2 FROM %1 WHERE NumEpoca=?%3")
                       .arg(nome, colunas, filtro),
                   QVariantList{alvo, origem} + chave);
}

// The leading space and AND let it be appended straight after "NumEpoca=?". Its four conditions
// match Chave without the leading term, which is why callers pass Chave(0, disc).mid(1): the 0 is
// a filler that is dropped, and SubstituiLinhas supplies the real term.
const QString FiltroDisc = QStringLiteral(" AND Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=?");

} // namespace

// Runs the steps and commits once they have all finished; a CADOException from a step or from the
// commit skips the rest and turns into a message and a false result. The exception stops here, so
// a caller that groups several copies in its own transaction must test each result to know that
// one failed. Other exception types pass through.
template <class F> bool TabHora::CopiaEmTransaccao(F&& passos) {
    try {
        // Declared inside the try block, so on an exception it is destroyed before the handler
        // opens the message box, and no transaction of this level stays open while the user reads
        // it.
        CADOTransaction transaccao(BD());
        passos();
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return true;
}

int TabHora::NumeroEpocaActual() const {
    // With no term loaded this gives 0, and the copies that read the current term then look for
    // source rows under NumEpoca 0.
    return m_pEpoca ? m_pEpoca->GetNumEpoca() : 0;
}

// Selects by assignment, not by group: the row of this one assignment is replaced, and rows of
// other members in the same group stay untouched. CopiaGrupoDisciplinasTurma is the counterpart
// that rewrites a whole group.
bool TabHora::CopiaGrupoDisciplinas(const DiscAtrib* disc, const TEpoca* alvo) {
    if (!disc || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        // The rows come from the term the target is a week of; a term has none.
        const QVariantList chave = Chave(0, disc).mid(1);
        SubstituiLinhas(*this, "AgrupamentoDisciplinas",
                        QStringLiteral("NomeGrupo, Turma, Disciplina, TipoAula, NumDivisao, MesmaSala"),
                        FiltroDisc, alvo->GetNumEpoca(), alvo->GetIDPai(), chave);
    });
}

// Writes the values held by the objects in memory, not rows read from the current term. The
// teacher's number is part of the delete key, so other teachers of the same assignment keep their
// rows in the target.
bool TabHora::CopiaAtribuicaoDocente(const ProfessorHorario* professor, const DiscAtrib* disc,
                                     const TEpoca* alvo) {
    if (!professor || !disc || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        ExecutaSQL(
            QStringLiteral("DELETE FROM AtribuicaoDocentes WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND "
                           "TipoAula=? AND Turno=? AND NumDoc=?"),
            Chave(alvo->GetNumEpoca(), disc) + QVariantList{NumeroDe(professor)});
        ExecutaSQL(
            QStringLiteral("INSERT INTO AtribuicaoDocentes (NumEpoca, Turma, Disciplina, TipoAula, Turno, "
                           "NumDoc, Percentagem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            Chave(alvo->GetNumEpoca(), disc) +
                QVariantList{NumeroDe(professor), professor->GetHorasDisc(disc)});
    });
}

// Copies rows already stored for the current term, so changes held just in memory are not carried
// over.
bool TabHora::CopiaAulasDocente(const ProfessorHorario* professor, const TEpoca* alvo) {
    if (!professor || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "AulasApoio", QStringLiteral("NumDoc, Dia, Hora, HoraExtra"),
                        QStringLiteral(" AND NumDoc=?"), alvo->GetNumEpoca(), NumeroEpocaActual(),
                        {NumeroDe(professor)});
    });
}

// Takes a term number instead of a target term and has no insert step, so it can clear the current
// term as well as another one. Finding no lessons to delete still counts as success.
bool TabHora::ApagaAulasDisciplina(const DiscAtrib* disc, int numEpoca) {
    if (!disc)
        return false;
    return CopiaEmTransaccao([&] {
        ExecutaSQL(
            QStringLiteral("DELETE FROM Aulas WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? "
                           "AND NumTurno=?"),
            Chave(numEpoca, disc));
    });
}

bool TabHora::CopiaAulasDiscTurma(const DiscAtrib* disc, const TEpoca* alvo) {
    if (!disc || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        // FiltroDisc does not fit here because Aulas stores the division as NumTurno; the key
        // values and their order stay the same.
        SubstituiLinhas(*this, "Aulas",
                        QStringLiteral("Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, Sala, Fixa"),
                        QStringLiteral(" AND Turma=? AND Disciplina=? AND TipoAula=? AND NumTurno=?"),
                        alvo->GetNumEpoca(), NumeroEpocaActual(), Chave(0, disc).mid(1));
    });
}

// Parameters come as origem, alvo, while SubstituiLinhas takes alvo, origem. Both are plain ints,
// so the compiler would accept a swap that empties and overwrites the source term. The empty
// filter makes the copy cover all rows of the term.
bool TabHora::CopiaTabelaCores(int origem, int alvo) {
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "Cores",
                        QStringLiteral("CorAulas, CorHoras, CorDias, CorTemposVazios, CorTemposNaoLectivos"),
                        QString(), alvo, origem);
    });
}

bool TabHora::CopiaParametros(int origem, int alvo) {
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "ParametrosOptimizacao", QLatin1String(ColunasParametros), QString(), alvo,
                        origem);
    });
}

bool TabHora::CopiaPlanoCursos(int origem, int alvo) {
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "PlanoCursos", QStringLiteral("CodigoCurso, SiglaTurma, AnoCurso"), QString(),
                        alvo, origem);
    });
}

bool TabHora::CopiaPreferenciasDiscTurma(const DiscAtrib* disc, const TEpoca* alvo) {
    if (!disc || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "ProibicaoDisciplinas",
                        QStringLiteral("Turma, Disciplina, TipoAula, NumDivisao, Dia, Hora, TipoHora"),
                        FiltroDisc, alvo->GetNumEpoca(), NumeroEpocaActual(), Chave(0, disc).mid(1));
    });
}

bool TabHora::CopiaPreferenciasDocente(const ProfessorHorario* professor, const TEpoca* alvo) {
    if (!professor || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "ProibicaoDocentes", QStringLiteral("NumDoc, Dia, Hora, TipoHora"),
                        QStringLiteral(" AND NumDoc=?"), alvo->GetNumEpoca(), NumeroEpocaActual(),
                        {NumeroDe(professor)});
    });
}

// No key is passed, so the target loses its rows for every room, including rooms that have none in
// the current term.
bool TabHora::CopiaProibicaoSalas(const TEpoca* alvo) {
    if (!alvo)
        return false;
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "ProibicaoSalas", QStringLiteral("Sala, Dia, Hora, TipoHora, OcupacaoTexto"),
                        QString(), alvo->GetNumEpoca(), NumeroEpocaActual());
    });
}

bool TabHora::CopiaPreferenciasTurma(const TurmaHorario* turma, const TEpoca* alvo) {
    if (!turma || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "ProibicaoTurmas", QStringLiteral("Turma, Dia, Hora, TipoHora"),
                        QStringLiteral(" AND Turma=?"), alvo->GetNumEpoca(), NumeroEpocaActual(),
                        {turma->GetNome()});
    });
}

bool TabHora::CopiaServicoDocente(const ProfessorHorario* professor, const TEpoca* alvo) {
    if (!professor || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        SubstituiLinhas(*this, "ServicoDocente", QStringLiteral("NumDoc, NumHoraExtra, CargaHoraria"),
                        QStringLiteral(" AND NumDoc=?"), alvo->GetNumEpoca(), NumeroEpocaActual(),
                        {NumeroDe(professor)});
    });
}

// The row is built from the object in memory, so it carries the assignment's present state even
// where the current term's stored row differs.
bool TabHora::CopiaDiscTurma(const DiscAtrib* disc, const TEpoca* alvo) {
    if (!disc || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        ExecutaSQL(
            QStringLiteral("DELETE FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=? AND Disciplina=? "
                           "AND TipoAula=? AND NumDivisao=?"),
            Chave(alvo->GetNumEpoca(), disc));
        // The weekly hours are bound as a number: no locale between them and the column.
        ExecutaSQL(
            QStringLiteral(
                "INSERT INTO AtribuicaoDisciplinas (NumEpoca, Turma, Disciplina, TipoAula, "
                "NumDivisao, HorasMax, HorasDadas, NumAulas, AlunosDivisao, SalaPreferencial, Opcao, "
                "NomeTurno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            Chave(alvo->GetNumEpoca(), disc) +
                QVariantList{disc->GetHorasMax(), disc->IsMarcado() ? 1 : 0, disc->GetNumAulas(),
                             disc->GetAlunos(),
                             disc->GetSalaPreferencial() ? disc->GetSalaPreferencial()->GetNome() : QString(),
                             disc->IsOpcao() ? 1 : 0, disc->GetNomeTurno()});
    });
}

bool TabHora::CopiaDuracaoAulas(const DiscAtrib* disc, const TEpoca* alvo) {
    if (!disc || !alvo)
        return false;
    return CopiaEmTransaccao([&] {
        ExecutaSQL(
            QStringLiteral("DELETE FROM DuracaoAulas WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND "
                           "TipoAula=? AND NumDivisao=?"),
            Chave(alvo->GetNumEpoca(), disc));
        const std::vector<unsigned>& duracoes = disc->GetDuracoes();
        // Bounded by both the lesson count and the list of durations, so the index stays in range
        // when they disagree. Three lessons with durations 2 and 1 give two rows: NumAula 1 with 2
        // and NumAula 2 with 1. A count of zero leaves just the delete.
        const int n = std::min(disc->GetNumAulas(), static_cast<int>(duracoes.size()));
        for (int i = 0; i < n; ++i)
            ExecutaSQL(
                QStringLiteral("INSERT INTO DuracaoAulas (NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, "
                               "NumAula, DuracaoAula) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                Chave(alvo->GetNumEpoca(), disc) +
                    QVariantList{i + 1, static_cast<int>(duracoes[static_cast<size_t>(i)])});
    });
}

// The key is the group's name, so members that have left the group disappear from the target as
// well. An empty group amounts to removing it from that term.
bool TabHora::CopiaGrupoDisciplinasTurma(GrupoDisc* grupo, const TEpoca* alvo) {
    if (!grupo || !alvo)
        return false;
    const bool feito = CopiaEmTransaccao([&] {
        ExecutaSQL(QStringLiteral("DELETE FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND NomeGrupo=?"),
                   {alvo->GetNumEpoca(), grupo->GetNome()});
        for (const DiscAtrib* d : grupo->GetMembros())
            ExecutaSQL(
                QStringLiteral("INSERT INTO AgrupamentoDisciplinas (NumEpoca, NomeGrupo, Turma, Disciplina, "
                               "TipoAula, NumDivisao, MesmaSala) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                QVariantList{alvo->GetNumEpoca(), grupo->GetNome(), TurmaDe(d), d->GetSiglaDisciplina(),
                             d->GetTipoAula().GetSigla(), d->GetNumDivisao(), grupo->IsMesmaSala() ? 1 : 0});
    });
    // Inside a caller's transaction the solution follows once the outermost level has committed.
    if (feito && grupo->GetMembros().empty())
        DepoisDoCommit([this, nome = grupo->GetNome()] {
            // Tested when the deferred step runs, not when it is queued, since the solution may
            // have changed by then. The name is captured by value so the step does not depend on
            // grupo still existing.
            if (m_pSolucao)
                m_pSolucao->RemoveGrupoDisc(nome, true);
        });
    return feito;
}

// An empty result can mean no such row, a failed query, or an unnamed division 0.
QString TabHora::GetNomeTurno(int numEpoca, const QString& turma, const QString& disciplina,
                              const QString& tipoAula, int numDivisao) {
    try {
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT NomeTurno FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                               "Disciplina=? AND TipoAula=? AND NumDivisao=?"),
                {numEpoca, turma, disciplina, tipoAula, numDivisao});
        if (rs.IsBof())
            return QString();
        QString nome;
        rs.GetFieldValueString(QStringLiteral("NomeTurno"), nome);
        // An unnamed division is shown by its number: division 3 gives "3".
        if (nome.isEmpty() && numDivisao > 0)
            return QString::number(numDivisao);
        return nome;
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return QString();
    }
}

bool TabHora::ExisteTurmaComAulas() const {
    // Asks the solution in memory, not the database; without one the answer is false.
    return m_pSolucao && m_pSolucao->HasTurmaComAulas();
}
