// The assignment document's writes: the rows of one assignment, teacher, class or membership of
// the current term, each replaced by deleting the rows of its key and inserting the present state.
// Values are bound; each operation runs in the write transaction of the command that calls it.
#include "assign/AtribDoc.h"

#include "db/DbUtil.h"
#include "model/AulaApoio.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// An assignment without a class is keyed by an empty class name, so its rows can still be written,
// found and deleted like the others.
QString TurmaDe(const DiscAtrib* disc) {
    return disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
}

// Term, class, subject, lesson-type abbreviation and division: the key of an assignment's rows.
QVariantList Chave(int numEpoca, const DiscAtrib* disc) {
    // Statements bind these five values by position, so their order has to match FiltroDisc,
    // FiltroAulas and the leading columns of the INSERT lists. Changing it here means changing all
    // of those together.
    return {numEpoca, TurmaDe(disc), disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
            disc->GetNumDivisao()};
}

// No room is stored as an empty name rather than as a missing value, so the bound list keeps its
// length whether or not a room is set.
QString Sigla(const SalaHorario* sala) {
    return sala ? sala->GetNome() : QString();
}

// Number 0 stands for no teacher in the class-director row; DeleteDocenteDiscAtrib writes the same
// 0 when it clears a role.
int Numero(const ProfessorHorario* professor) {
    return professor ? professor->GetNumero() : 0;
}

// The preference tables a write may name; a table name cannot be bound.
bool IsTabelaPreferencias(const QString& tabela) {
    // The name is pasted into the statement text, so only these exact spellings pass; the
    // comparison is case-sensitive. A new preference table has to be added here, or its saves and
    // deletes return without writing.
    static const QSet<QString> tabelas{QStringLiteral("ProibicaoTurmas"), QStringLiteral("ProibicaoDocentes"),
                                       QStringLiteral("ProibicaoDisciplinas"),
                                       QStringLiteral("ProibicaoSalas")};
    return tabelas.contains(tabela);
}

// The filter and the values that key a timetable's rows of a preference table, by its kind.
bool ChavePreferencias(const TemHorario* horario, int numEpoca, QString& filtro, QVariantList& valores) {
    // The runtime type of the timetable decides the key, and the first cast that succeeds wins.
    // The filter's placeholders and the values are set together so that their number and order
    // agree: two for a class, teacher or room, five for an assignment.
    if (const auto* turma = dynamic_cast<const TurmaHorario*>(horario)) {
        filtro = QStringLiteral("NumEpoca=? AND Turma=?");
        valores = {numEpoca, turma->GetNome()};
    } else if (const auto* professor = dynamic_cast<const ProfessorHorario*>(horario)) {
        filtro = QStringLiteral("NumEpoca=? AND NumDoc=?");
        valores = {numEpoca, professor->GetNumero()};
    } else if (const auto* disc = dynamic_cast<const DiscAtrib*>(horario)) {
        filtro = QStringLiteral("NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=?");
        valores = Chave(numEpoca, disc);
    } else if (const auto* sala = dynamic_cast<const SalaHorario*>(horario)) {
        filtro = QStringLiteral("NumEpoca=? AND Sala=?");
        valores = {numEpoca, sala->GetNome()};
    } else {
        // For any other kind, or a null pointer, both output parameters stay untouched. The
        // callers test the result and return before a statement is built from them.
        return false;
    }
    return true;
}

// The columns of the key of a preference table, in the order of ChavePreferencias' values.
QString ColunasPreferencias(const TemHorario* horario) {
    // The casts mirror ChavePreferencias: a kind added or reordered in one has to change in the
    // other, or values would be inserted under the wrong columns.
    if (dynamic_cast<const TurmaHorario*>(horario))
        return QStringLiteral("NumEpoca, Turma");
    if (dynamic_cast<const ProfessorHorario*>(horario))
        return QStringLiteral("NumEpoca, NumDoc");
    if (dynamic_cast<const DiscAtrib*>(horario))
        return QStringLiteral("NumEpoca, Turma, Disciplina, TipoAula, NumDivisao");
    // What is left is taken to be a room. That holds because SavePreferencias calls this only
    // after ChavePreferencias has accepted the timetable, which rules out a fifth kind.
    return QStringLiteral("NumEpoca, Sala");
}

// A teacher's notes and support lessons of the term, keyed by the term and the teacher's number.
void ApagaNotasEApoios(TabHora* tab, const QVariantList& chave) {
    // Nothing is passed to Guarda here: the caller has to do that for both tables first, while the
    // rows still exist. Both deletes use the same two values, term and then teacher number.
    tab->ExecutaSQL(QStringLiteral("DELETE FROM ObservacoesDocente WHERE NumEpoca=? AND NumDoc=?"), chave);
    tab->ExecutaSQL(QStringLiteral("DELETE FROM AulasApoio WHERE NumEpoca=? AND NumDoc=?"), chave);
}

const QString FiltroDisc =
    QStringLiteral("NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=?");
// Takes the same five values as FiltroDisc; only the column name for the division differs,
// NumTurno in the lessons table against NumDivisao in the others.
const QString FiltroAulas =
    QStringLiteral("NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND NumTurno=?");
// Expects the five values of Chave followed by the teacher's number, with the division in the
// column Turno.
const QString FiltroDocenteDisc =
    QStringLiteral("NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND Turno=? AND NumDoc=?");
const QString FiltroTurma = QStringLiteral("NumEpoca=? AND Turma=?");
const QString FiltroDocente = QStringLiteral("NumEpoca=? AND NumDoc=?");
// The spacing number sits between the term and the class, so Chave's list cannot be used as it is:
// the callers put the term and the spacing number in front of its last four values.
const QString FiltroEspaco =
    QStringLiteral("NumEpoca=? AND NumEspaco=? AND Turma=? AND Disciplina=? AND TipoAula=? AND Turno=?");

} // namespace

// Replaces the assignment's row and its duration rows, and with gravaLegenda also adds a legend
// row if there is none. With no assignment or no store there is nothing to write, and that counts
// as success.
bool CAtribDoc::SaveDiscAtrib(DiscAtrib* disc, bool gravaLegenda) {
    if (!disc || !m_pTabHora)
        return true;
    const QVariantList chave = Chave(GetNumEpoca(), disc);
    // Each table is handed to Guarda before its rows are touched, so that the rows seen are those
    // from before the change. An undo puts rows back from the command's journal, so a table
    // written without this step would not be restored by it.
    const bool escrita = m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("AtribuicaoDisciplinas"), FiltroDisc, chave);
        m_Escrita.Guarda(QStringLiteral("DuracaoAulas"), FiltroDisc, chave);
        // Without gravaLegenda the legend table is neither kept nor written, so its row stays
        // exactly as stored.
        if (gravaLegenda)
            m_Escrita.Guarda(QStringLiteral("LegendaDisciplinas"), FiltroDisc, chave);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM [AtribuicaoDisciplinas] WHERE ") + FiltroDisc,
                               chave);
        // The insert runs only while the key has no row, so one key cannot end up with two.
        // HorasDadas is a literal 0 in the statement: twelve columns take eleven bound values, the
        // five of the key and six from the assignment.
        if (!m_pTabHora->TemLinhas(QStringLiteral("SELECT 1 FROM AtribuicaoDisciplinas WHERE ") + FiltroDisc,
                                   chave))
            m_pTabHora->ExecutaSQL(
                QStringLiteral(
                    "INSERT INTO AtribuicaoDisciplinas (NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, "
                    "HorasMax, HorasDadas, NumAulas, AlunosDivisao, Opcao, NomeTurno, SalaPreferencial) "
                    "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
                chave + QVariantList{disc->GetHorasMax(), disc->GetNumAulas(), disc->GetAlunos(),
                                     disc->IsOpcao() ? 1 : 0, disc->GetNomeTurno(),
                                     Sigla(disc->GetSalaPreferencial())});
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM [DuracaoAulas] WHERE ") + FiltroDisc, chave);
        if (!m_pTabHora->TemLinhas(QStringLiteral("SELECT 1 FROM DuracaoAulas WHERE ") + FiltroDisc, chave)) {
            const std::vector<unsigned>& duracoes = disc->GetDuracoes();
            // The smaller count limits the rows, so the index stays inside the vector: 3 lessons
            // with 2 durations give 2 rows, and 2 lessons with 3 durations also give 2. Stored
            // lesson numbers start at 1, hence i + 1 below.
            const int n = std::min(disc->GetNumAulas(), static_cast<int>(duracoes.size()));
            for (int i = 0; i < n; ++i)
                m_pTabHora->ExecutaSQL(
                    QStringLiteral(
                        "INSERT INTO DuracaoAulas (NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, "
                        "NumAula, DuracaoAula) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    chave + QVariantList{i + 1, static_cast<int>(duracoes[static_cast<size_t>(i)])});
        }
        // A legend stored before stays as it is: the assignment read it.
        if (gravaLegenda &&
            !m_pTabHora->TemLinhas(QStringLiteral("SELECT 1 FROM LegendaDisciplinas WHERE ") + FiltroDisc,
                                   chave)) {
            // The position is read only when a row is really to be inserted. Impressao takes the
            // IsAlterado flag as 1 or 0, as in the legends of classes and the notes of teachers.
            int px = 0;
            int py = 0;
            disc->GetPosicaoLegenda(px, py);
            m_pTabHora->ExecutaSQL(
                QStringLiteral(
                    "INSERT INTO LegendaDisciplinas (NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, "
                    "Px, Py, Impressao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                chave + QVariantList{px, py, disc->IsAlterado() ? 1 : 0});
        }
    });
    // The class's first assignment gives it an empty class-director row.
    if (escrita && disc->GetTurma() && disc->GetTurma()->GetNumDiscs() <= 1) {
        // This row belongs to the class, not to the assignment, so its key is only term and class.
        // It is inserted when missing and never replaced here: a director or secretaries already
        // stored for the class are kept.
        const QVariantList turma{GetNumEpoca(), TurmaDe(disc)};
        m_Escrita.Escreve([&] {
            m_Escrita.Guarda(QStringLiteral("DirectorTurma"), FiltroTurma, turma);
            if (!m_pTabHora->TemLinhas(
                    QStringLiteral("SELECT 1 FROM DirectorTurma WHERE NumEpoca=? AND Turma=?"), turma))
                m_pTabHora->ExecutaSQL(
                    QStringLiteral("INSERT INTO DirectorTurma (NumEpoca, Turma) VALUES (?, ?)"), turma);
        });
    }
    // The result is that of the block writing the assignment's own rows; the class-director block
    // does not change it.
    return escrita;
}

// Removes the rows of the three tables that share FiltroDisc's columns. Lessons, teachers, spacing
// rules and group membership stay in their tables; each has its own delete method, which the
// caller has to run as well.
void CAtribDoc::DeleteDiscAtrib(const DiscAtrib* disc) {
    if (!disc || !m_pTabHora)
        return;
    const QVariantList chave = Chave(GetNumEpoca(), disc);
    m_Escrita.Escreve([&] {
        for (const char* tabela : {"AtribuicaoDisciplinas", "DuracaoAulas", "LegendaDisciplinas"}) {
            m_Escrita.Guarda(QLatin1String(tabela), FiltroDisc, chave);
            m_pTabHora->ExecutaSQL(
                QStringLiteral("DELETE FROM %1 WHERE ").arg(QLatin1String(tabela)) + FiltroDisc, chave);
        }
    });
}

// Deletes all lessons of the assignment in the current term, whatever their day and hour, and
// leaves the assignment's own row alone.
void CAtribDoc::DeleteAulasDisc(const DiscAtrib* disc) {
    if (!disc || !m_pTabHora)
        return;
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("Aulas"), FiltroAulas, Chave(GetNumEpoca(), disc));
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Aulas WHERE ") + FiltroAulas,
                               Chave(GetNumEpoca(), disc));
    });
}

// Rewrites the timetabled lessons from the assignment's weekly grid: the old rows all go, then
// each cell that starts or holds a block with a nonzero length gives one row. A lesson removed
// from the grid therefore disappears from the table too.
void CAtribDoc::SaveAulasDisc(const DiscAtrib* disc) {
    if (!disc || !m_pTabHora)
        return;
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    const QVariantList chave = Chave(GetNumEpoca(), disc);
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("Aulas"), FiltroAulas, chave);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Aulas WHERE ") + FiltroAulas, chave);
        const GrelhaSemanal* grelha = disc->GetGrelha();
        // Days stop at the shorter of term and grid: a term of 6 days with a grid of 5 reads days
        // 1 to 5. Without a current term both limits are 0, so the old rows are deleted and none
        // are inserted.
        const int dias = std::min(epoca ? epoca->GetNumero_Dias() : 0, grelha->GetNumDias());
        const int horas = epoca ? epoca->GetNumero_Horas() : 0;
        for (int d = 1; d <= dias; ++d) {
            const Dia& dia = grelha->GetDia(d);
            for (int h = 1; h <= horas; ++h) {
                if (dia.GetDuracaoBlocoDisc(disc, h) == 0)
                    continue;
                // The cell may hold no AulaTurma for this assignment; the cast then gives null,
                // and the row is stored with an empty room and Fixa 0 instead of being skipped.
                const auto* aula = dynamic_cast<const AulaTurma*>(dia.GetAulaDisc(disc, h));
                m_pTabHora->ExecutaSQL(
                    QStringLiteral(
                        "INSERT INTO Aulas (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, "
                        "Sala, Fixa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    chave + QVariantList{d, h, Sigla(aula ? aula->GetSala() : nullptr),
                                         aula && aula->IsFixa() ? 1 : 0});
            }
        }
    });
}

// Both the teacher and the assignment are looked up in the document, so they must already be
// there, and the hours must be set on the teacher before the call. If either is not found, nothing
// is written.
void CAtribDoc::SaveDocenteDiscAtrib(int numero, const QString& descricao, const QString& turma) {
    ProfessorHorario* professor = FindProfessorHorario(numero);
    DiscAtrib* disc = FindDiscAtrib(descricao, turma);
    if (!professor || !disc || !m_pTabHora)
        return;
    const QVariantList chave = Chave(GetNumEpoca(), disc) + QVariantList{numero};
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("AtribuicaoDocentes"), FiltroDocenteDisc, chave);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM AtribuicaoDocentes WHERE ") + FiltroDocenteDisc,
                               chave);
        // Percentagem receives what GetHorasDisc returns, the same value SaveHorasDocente puts in
        // that column.
        m_pTabHora->ExecutaSQL(
            QStringLiteral("INSERT INTO AtribuicaoDocentes (NumEpoca, Turma, Disciplina, TipoAula, "
                           "Turno, NumDoc, Percentagem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            chave + QVariantList{professor->GetHorasDisc(disc)});
    });
}

// The assignment is given by the parts of its key instead of by pointer, so no model object for it
// is needed. Besides the teacher's row, a papel from 0 to 2 also clears one role in the
// class-director row.
void CAtribDoc::DeleteDocenteDiscAtrib(const ProfessorHorario* professor, const QString& disciplina,
                                       const QString& turma, const QString& tipoAula, int numDivisao,
                                       int papel) {
    if (!professor || !m_pTabHora)
        return;
    const int numEpoca = GetNumEpoca();
    const QVariantList chave{numEpoca, turma, disciplina, tipoAula, numDivisao, professor->GetNumero()};
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("AtribuicaoDocentes"), FiltroDocenteDisc, chave);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM AtribuicaoDocentes WHERE ") + FiltroDocenteDisc,
                               chave);
        static const char* const colunas[] = {"NumDoc", "[1Sec]", "[2Sec]"};
        // The range test guards the array index, and any other papel leaves the class-director row
        // alone. With papel 1 the statement sets [1Sec] to 0. The row is found by term and class
        // only, so papel must be a role this teacher holds in the class.
        if (papel >= 0 && papel <= 2) {
            m_Escrita.Guarda(QStringLiteral("DirectorTurma"), FiltroTurma, {numEpoca, turma});
            m_pTabHora->ExecutaSQL(
                QStringLiteral("UPDATE DirectorTurma SET %1=0 WHERE NumEpoca=? AND Turma=?")
                    .arg(QLatin1String(colunas[papel])),
                {numEpoca, turma});
        }
    });
}

// Only the teacher's notes and support lessons of the term are removed. Assignments and
// preferences are in other tables and need DeleteDocenteDiscAtrib and DeletePreferencias.
void CAtribDoc::DeleteDocente(const ProfessorHorario* professor) {
    if (!professor || !m_pTabHora)
        return;
    const QVariantList chave{GetNumEpoca(), professor->GetNumero()};
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("ObservacoesDocente"), FiltroDocente, chave);
        m_Escrita.Guarda(QStringLiteral("AulasApoio"), FiltroDocente, chave);
        ApagaNotasEApoios(m_pTabHora, chave);
    });
}

// Replaces the same two sets of rows that DeleteDocente removes. The notes row is inserted even
// when the teacher has no support grid, since it also carries the legend position, the extra hours
// and the print flag.
void CAtribDoc::SaveDocente(const ProfessorHorario* professor) {
    if (!professor || !m_pTabHora)
        return;
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    const QVariantList chave{GetNumEpoca(), professor->GetNumero()};
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("ObservacoesDocente"), FiltroDocente, chave);
        m_Escrita.Guarda(QStringLiteral("AulasApoio"), FiltroDocente, chave);
        ApagaNotasEApoios(m_pTabHora, chave);
        if (const GrelhaSemanal* apoio = professor->GetGrelhaApoio()) {
            const int dias = epoca ? epoca->GetNumero_Dias() : 0;
            const int horas = epoca ? epoca->GetNumero_Horas() : 0;
            // One row per cell: the table keys a support lesson by its day and hour.
            apoio->ForEachHoraOcupada([&](int dia, int hora, const Hora* celula) {
                // Cells beyond the term's days or hours are left out of the table, though they
                // stay in the teacher's grid. Without a current term the limits are 0 and no
                // support lesson is stored.
                if (dia > dias || hora < 1 || hora > horas)
                    return;
                for (const Aula* aula : celula->GetAulas()) {
                    if (const auto* a = dynamic_cast<const AulaApoio*>(aula)) {
                        m_pTabHora->ExecutaSQL(
                            QStringLiteral("INSERT INTO AulasApoio (NumEpoca, NumDoc, Dia, Hora, "
                                           "HoraExtra) VALUES (?, ?, ?, ?, ?)"),
                            chave + QVariantList{dia, hora, a->GetCodigo()});
                        // Stops at the first support lesson of the cell, because a second row
                        // would repeat the same term, teacher, day and hour.
                        break;
                    }
                }
            });
        }
        int px = 0;
        int py = 0;
        professor->GetPosicaoLegenda(px, py);
        // Two decimals, as a number: no locale between the value and the column.
        const double horasDadas = std::round(professor->GetHorasExtra() * 100.0) / 100.0;
        // The hours are bound already rounded: 7.126 becomes 712.6, rounds to 713 and is stored as
        // 7.13.
        m_pTabHora->ExecutaSQL(
            QStringLiteral("INSERT INTO ObservacoesDocente (NumEpoca, NumDoc, Comentario, Px, Py, "
                           "HorasDadas, Impressao) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            chave + QVariantList{professor->GetObservacoes(), px, py, horasDadas,
                                 professor->IsAlterado() ? 1 : 0});
    });
}

// The order of the tests matters: the table name is checked before it can reach a statement, and
// ChavePreferencias fills filtro and valores as the last condition, so past this point both are
// set.
void CAtribDoc::DeletePreferencias(const TemHorario* horario, const QString& tabela) {
    QString filtro;
    QVariantList valores;
    if (!horario || !m_pTabHora || !IsTabelaPreferencias(tabela) ||
        !ChavePreferencias(horario, GetNumEpoca(), filtro, valores))
        return;
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(tabela, filtro, valores);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, filtro), valores);
    });
}

// Replaces all preference rows of one timetable in one table. Cells without a preference have no
// row, so clearing a cell and saving removes what was stored for it.
void CAtribDoc::SavePreferencias(const TemHorario* horario, const QString& tabela) {
    QString filtro;
    QVariantList valores;
    if (!horario || !m_pTabHora || !IsTabelaPreferencias(tabela) ||
        !ChavePreferencias(horario, GetNumEpoca(), filtro, valores))
        return;
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    const QString colunas = ColunasPreferencias(horario);
    // One placeholder for each key value and three for day, hour and type: 2 + 3 = 5 for a class,
    // 5 + 3 = 8 for an assignment. The text is built once and reused for each cell.
    const QString insercao = QStringLiteral("INSERT INTO %1 (%2, Dia, Hora, TipoHora) VALUES (%3)")
                                 .arg(tabela, colunas, SqlPlaceholders(valores.size() + 3));
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(tabela, filtro, valores);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, filtro), valores);
        // Both limits take the smaller of term and timetable, so no cell outside either is read.
        // Without a current term they are 0, and the save only deletes.
        const int dias = std::min(epoca ? epoca->GetNumero_Dias() : 0, horario->GetNumDias());
        const int horas = std::min(epoca ? epoca->GetNumero_Horas() : 0, horario->GetNumHoras());
        for (int d = 1; d <= dias; ++d) {
            for (int h = 1; h <= horas; ++h) {
                const int nivel = horario->GetEscolha(d, h);
                // A cell is skipped only when its level is 0 and it is not forbidden. A forbidden
                // cell of level 0 is stored with TipoHora 0, level 2 is stored as 2, and a
                // negative level is stored as 0.
                if (nivel == 0 && !horario->IsProibida(d, h))
                    continue;
                m_pTabHora->ExecutaSQL(insercao, valores + QVariantList{d, h, nivel >= 1 ? nivel : 0});
            }
        }
    });
}

// An empty name must not get through: assignments without a class are stored under an empty class
// name, and the filter would delete their legends.
void CAtribDoc::DeleteTurma(const QString& sigla) {
    if (sigla.isEmpty() || !m_pTabHora)
        return;
    const QVariantList chave{GetNumEpoca(), sigla};
    m_Escrita.Escreve([&] {
        // The filter has only term and class, so in LegendaDisciplinas it removes the legends of
        // all the class's assignments at once.
        for (const char* tabela : {"DirectorTurma", "LegendaTurmas", "LegendaDisciplinas"}) {
            m_Escrita.Guarda(QLatin1String(tabela), FiltroTurma, chave);
            m_pTabHora->ExecutaSQL(
                QStringLiteral("DELETE FROM %1 WHERE ").arg(QLatin1String(tabela)) + FiltroTurma, chave);
        }
    });
}

// Overwrites what is stored for the class with its present state, director, secretaries, meeting
// room and order included. AcrescentaTurma is the variant that leaves existing rows alone.
void CAtribDoc::SaveTurma(const TurmaHorario* turma) {
    if (!turma || !m_pTabHora)
        return;
    const QVariantList chave{GetNumEpoca(), turma->GetNome()};
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("DirectorTurma"), FiltroTurma, chave);
        m_Escrita.Guarda(QStringLiteral("LegendaTurmas"), FiltroTurma, chave);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM DirectorTurma WHERE NumEpoca=? AND Turma=?"),
                               chave);
        // The order is written too: a class restored by an undo keeps its place.
        if (!m_pTabHora->TemLinhas(QStringLiteral("SELECT 1 FROM DirectorTurma WHERE NumEpoca=? AND Turma=?"),
                                   chave))
            m_pTabHora->ExecutaSQL(
                QStringLiteral("INSERT INTO DirectorTurma (NumEpoca, Turma, NumDoc, [1Sec], [2Sec], "
                               "Sala, Ordem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                chave + QVariantList{Numero(turma->GetDirector()), Numero(turma->GetSecretario1()),
                                     Numero(turma->GetSecretario2()), Sigla(turma->GetSalaReuniao()),
                                     turma->GetOrdem()});
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM LegendaTurmas WHERE NumEpoca=? AND Turma=?"),
                               chave);
        int px = 0;
        int py = 0;
        turma->GetPosicaoLegenda(px, py);
        // No test for an existing row is made here: the DELETE just above used the same key.
        m_pTabHora->ExecutaSQL(
            QStringLiteral(
                "INSERT INTO LegendaTurmas (NumEpoca, Turma, Px, Py, Impressao) VALUES (?, ?, ?, ?, ?)"),
            chave + QVariantList{px, py, turma->IsAlterado() ? 1 : 0});
    });
}

// Adds a class without deleting anything: each of the two tables gets a row only if it has none,
// so a director or a legend position already stored for that class name survives. The tables are
// tested separately, since one may have its row while the other does not.
void CAtribDoc::AcrescentaTurma(const TurmaHorario* turma) {
    if (!turma || !m_pTabHora)
        return;
    const QVariantList chave{GetNumEpoca(), turma->GetNome()};
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("DirectorTurma"), FiltroTurma, chave);
        m_Escrita.Guarda(QStringLiteral("LegendaTurmas"), FiltroTurma, chave);
        if (!m_pTabHora->TemLinhas(QStringLiteral("SELECT 1 FROM DirectorTurma WHERE ") + FiltroTurma, chave))
            m_pTabHora->ExecutaSQL(
                QStringLiteral("INSERT INTO DirectorTurma (NumEpoca, Turma, NumDoc, [1Sec], [2Sec], "
                               "Sala, Ordem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                chave + QVariantList{Numero(turma->GetDirector()), Numero(turma->GetSecretario1()),
                                     Numero(turma->GetSecretario2()), Sigla(turma->GetSalaReuniao()),
                                     turma->GetOrdem()});
        if (!m_pTabHora->TemLinhas(QStringLiteral("SELECT 1 FROM LegendaTurmas WHERE ") + FiltroTurma,
                                   chave)) {
            int px = 0;
            int py = 0;
            turma->GetPosicaoLegenda(px, py);
            m_pTabHora->ExecutaSQL(
                QStringLiteral(
                    "INSERT INTO LegendaTurmas (NumEpoca, Turma, Px, Py, Impressao) VALUES (?, ?, ?, ?, ?)"),
                chave + QVariantList{px, py, turma->IsAlterado() ? 1 : 0});
        }
    });
}

// Ties the assignment to a spacing rule. The rule has no row of its own here: its spacing and
// flags are repeated in the row of each assignment under it, so the rows of one number have to
// agree.
void CAtribDoc::InsertDiscEspacamento(const DiscAtrib* disc, const EspacoDiscEx* espaco) {
    if (!disc || !espaco || !m_pTabHora)
        return;
    // The 0 given to Chave is a dummy term that mid(1) drops at once. The result is term, spacing
    // number, class, subject, lesson type and division, the order of FiltroEspaco and of the
    // INSERT's first six columns.
    const QVariantList chave = QVariantList{GetNumEpoca(), espaco->GetNumero()} + Chave(0, disc).mid(1);
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("EspacamentoDisciplinasEx"), FiltroEspaco, chave);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM EspacamentoDisciplinasEx WHERE ") + FiltroEspaco,
                               chave);
        // The rule's stored spacing; a rule whose rows are all gone writes its own.
        int dias = espaco->GetDias();
        int horas = espaco->GetHoras();
        // Called with the object's own values already in dias and horas, which remain if nothing
        // is stored. It follows the DELETE, so the old row of this assignment is no longer there
        // to be read.
        GetEspacamento(espaco->GetNumero(), dias, horas);
        m_pTabHora->ExecutaSQL(
            QStringLiteral(
                "INSERT INTO EspacamentoDisciplinasEx (NumEpoca, NumEspaco, Turma, Disciplina, TipoAula, "
                "Turno, EspacoDias, EspacoHoras, SoTurma, Almoco, MesmaDisciplina) VALUES (?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?)"),
            chave + QVariantList{dias, horas, espaco->IsSoTurma() ? 1 : 0, espaco->IsAlmoco() ? 1 : 0,
                                 espaco->IsMesmaDisciplina() ? 1 : 0});
    });
}

// Takes this assignment out of one rule; the rows that other assignments have under the same
// number stay.
void CAtribDoc::DeleteDiscEspacamento(const DiscAtrib* disc, int numEspaco) {
    if (!disc || !m_pTabHora)
        return;
    const QVariantList chave = QVariantList{GetNumEpoca(), numEspaco} + Chave(0, disc).mid(1);
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("EspacamentoDisciplinasEx"), FiltroEspaco, chave);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM EspacamentoDisciplinasEx WHERE ") + FiltroEspaco,
                               chave);
    });
}

// The delete filters on the assignment without the group name, so any earlier membership goes as
// well: moving from one group to another leaves just the row of the new one.
void CAtribDoc::InsertDiscGrupo(const DiscAtrib* disc, const GrupoDisc* grupo) {
    if (!disc || !grupo || !m_pTabHora)
        return;
    const QVariantList chave = Chave(GetNumEpoca(), disc);
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("AgrupamentoDisciplinas"), FiltroDisc, chave);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM AgrupamentoDisciplinas WHERE ") + FiltroDisc,
                               chave);
        // The group name is the second column, so the key is split around it: term, group name,
        // the last four key values, then the flag. MesmaSala is a property of the group but is
        // stored with each member.
        m_pTabHora->ExecutaSQL(
            QStringLiteral(
                "INSERT INTO AgrupamentoDisciplinas (NumEpoca, NomeGrupo, Turma, Disciplina, TipoAula, "
                "NumDivisao, MesmaSala) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{chave.front(), grupo->GetNome()} + chave.mid(1) +
                QVariantList{grupo->IsMesmaSala() ? 1 : 0});
    });
}

void CAtribDoc::DeleteDiscGrupo(const DiscAtrib* disc, const GrupoDisc* grupo) {
    if (grupo)
        DeleteDiscGrupo(disc, grupo->GetNome());
}

// Unlike InsertDiscGrupo, this filters on the group name too: an assignment stored under another
// group keeps its row. SaveDiscAtribActual relies on the rows going first, and has the assignment
// leave the group in memory only after the commit.
void CAtribDoc::DeleteDiscGrupo(const DiscAtrib* disc, const QString& nomeGrupo) {
    if (!disc || !m_pTabHora)
        return;
    const QVariantList chave = Chave(GetNumEpoca(), disc);
    // Puts the name right after the term, to match the order of the placeholders in the filter
    // below.
    const QVariantList chaveGrupo = QVariantList{chave.front(), nomeGrupo} + chave.mid(1);
    const QString filtro = QStringLiteral(
        "NumEpoca=? AND NomeGrupo=? AND Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=?");
    m_Escrita.Escreve([&] {
        m_Escrita.Guarda(QStringLiteral("AgrupamentoDisciplinas"), filtro, chaveGrupo);
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM AgrupamentoDisciplinas WHERE ") + filtro,
                               chaveGrupo);
    });
}
