// Merge of another term into the open one: the compatibility of the two grids, the extra-hour
// names, the snapshots of what the open term held before, and the time conflicts between its old
// lessons and the merged ones.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/EscritoresExportacao.h"

#include <optional>

namespace {

// One row of a conflict query, filled by column position in VerificaConflitos. The entity is kept
// as text whatever it is: class, room or teacher number.
struct LinhaConflito {
    QString entidade;
    int dia = 0;
    int hora = 0;
    QString turma, disciplina, tipoAula;
    int turno = 0;
};

} // namespace

// The arguments are indexes of hour tables, taken from IndiceTabNomeHoras, although the column
// they are matched with is called NumEpoca. True needs the same hours with the same types:
// (1,0),(2,1) against (1,0),(2,0) is a difference, and so is a missing hour. A database error is
// shown and gives false.
bool TabHora::ComparaHorasEpocas(int indiceOrigem, int indiceDestino) {
    try {
        const auto le = [this](int indice) {
            std::vector<std::pair<int, int>> horas;
            CADORecordset rs(BD());
            // The order matters, since the two lists are compared position by position.
            rs.Open(QStringLiteral("SELECT Hora, TipoHora FROM Horas WHERE NumEpoca=? ORDER BY Hora"),
                    {indice});
            while (!rs.IsEof()) {
                int h = 0, t = 0;
                rs.GetFieldValueInt(QStringLiteral("Hora"), h);
                rs.GetFieldValueInt(QStringLiteral("TipoHora"), t);
                horas.emplace_back(h, t);
                rs.MoveNext();
            }
            return horas;
        };
        return le(indiceOrigem) == le(indiceDestino);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
}

// Only tests whether two terms can be merged and writes nothing. Days, hours, periods per hour and
// then the hour tables must agree. False also comes back after a database error, once its message
// has been shown.
bool TabHora::JuntaEpoca(int origem, int destino) {
    struct Grelha {
        int dias = 0, horas = 0, indiceHoras = 0;
        double tempos = 0;
    };
    try {
        const auto le = [this](int numEpoca) {
            Grelha g;
            CADORecordset rs(BD());
            rs.Open(QStringLiteral(
                        "SELECT Numero_Dias, Numero_Horas, Tempos_Hora, IndiceTabNomeHoras FROM Epocas "
                        "WHERE NumEpoca=?"),
                    {numEpoca});
            // A term without a row keeps the zeros of the struct.
            if (!rs.IsBof()) {
                rs.GetFieldValueInt(QStringLiteral("Numero_Dias"), g.dias);
                rs.GetFieldValueInt(QStringLiteral("Numero_Horas"), g.horas);
                rs.GetFieldValueDouble(QStringLiteral("Tempos_Hora"), g.tempos);
                rs.GetFieldValueInt(QStringLiteral("IndiceTabNomeHoras"), g.indiceHoras);
            }
            return g;
        };
        const Grelha s = le(origem);
        const Grelha d = le(destino);
        if (s.dias != d.dias || s.horas != d.horas || s.tempos != d.tempos)
            return false;
        // The terms may point at different hour tables, so it is their contents that are compared,
        // not the two indexes.
        return ComparaHorasEpocas(s.indiceHoras, d.indiceHoras);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
}

// Copies the source's extra-hour names into the table the open term uses. Where a number has
// another name in the destination, the source's name wins and the old one is reported. The reports
// reach erros only if all went well.
bool TabHora::JuntaHorasExtra(int origem, std::vector<BugData>& erros) {
    if (!m_pEpoca)
        return false;
    // The index of the names table, not the term's number; the statements below bind it to
    // NumEpoca.
    const int destino = m_pEpoca->GetIndiceTabNomeHorasExtra();
    std::vector<BugData> novos;
    try {
        CADOTransaction transaccao(BD());
        CADORecordset ep(BD());
        ep.Open(QStringLiteral("SELECT IndiceTabNomeHorasExtra FROM Epocas WHERE NumEpoca=?"), {origem});
        // An unknown source has no names to bring, which counts as success. Nothing has been
        // written at this point, so leaving without Commit loses nothing.
        if (ep.IsBof())
            return true;
        int indiceOrigem = 0;
        ep.GetFieldValueInt(QStringLiteral("IndiceTabNomeHorasExtra"), indiceOrigem);
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT NumHoraExtra, NomeHoraExtra FROM HorasExtra WHERE NumEpoca=? ORDER BY "
                               "NumHoraExtra"),
                {indiceOrigem});
        while (!rs.IsEof()) {
            int numero = 0;
            QString nome;
            rs.GetFieldValueInt(QStringLiteral("NumHoraExtra"), numero);
            rs.GetFieldValueString(QStringLiteral("NomeHoraExtra"), nome);
            // The row has been read completely, so the cursor moves on here; the continue
            // statements below would otherwise repeat the same row for ever.
            rs.MoveNext();
            CADORecordset d(BD());
            d.Open(QStringLiteral("SELECT NomeHoraExtra FROM HorasExtra WHERE NumEpoca=? AND NumHoraExtra=?"),
                   {destino, numero});
            // The destination has no such number yet: the name is added and there is nothing to
            // report.
            if (d.IsBof()) {
                ExecutaSQL(QStringLiteral(
                               "INSERT INTO HorasExtra (NumEpoca, NumHoraExtra, NomeHoraExtra) VALUES (?, "
                               "?, ?)"),
                           {destino, numero, nome});
                continue;
            }
            QString anterior;
            d.GetFieldValueString(QStringLiteral("NomeHoraExtra"), anterior);
            // Equal names need no write. This is also the case for each row when both terms share
            // one names table.
            if (anterior == nome)
                continue;
            // With "A" in the destination and "B" in the source, the entry reads "Anterior: A;
            // Nova: B", and the update below stores B.
            novos.push_back({QStringLiteral("Hora Extra:"),
                             QStringLiteral("Anterior: %1; Nova: %2").arg(anterior, nome), 0});
            ExecutaSQL(
                QStringLiteral("UPDATE HorasExtra SET NomeHoraExtra=? WHERE NumEpoca=? AND NumHoraExtra=?"),
                {nome, destino, numero});
        }
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    // Reached only after Commit, so a failed run adds no entries for changes that were not kept.
    erros.insert(erros.end(), novos.begin(), novos.end());
    // Inside the merge the names follow once the whole merge has committed.
    TEpoca* epoca = m_pEpoca;
    // The term pointer is captured by value, so the delayed call loads the names of the term that
    // was open here, whatever m_pEpoca holds by then.
    DepoisDoCommit([this, epoca] { CarregaDiasHoras(epoca); });
    return true;
}

// Snapshots ---------------------------------------------------------------------------------------

void TabHora::CriaInstantaneosJuncao(int destino) {
    // Tables left from an earlier run must go first, since CREATE TABLE fails on a name that
    // exists. The snapshots have to be taken before the first merged row is written; later, merged
    // rows would pass for old ones.
    ApagaInstantaneosJuncao();
    // Temporary tables of the connection: nothing of them reaches the file.
    ExecutaSQL(
        QStringLiteral("CREATE TEMP TABLE AtribuicaoDisciplinasTmp AS SELECT NumEpoca, Turma, Disciplina, "
                       "TipoAula, NumDivisao, NomeTurno FROM AtribuicaoDisciplinas WHERE NumEpoca=?"),
        {destino});
    ExecutaSQL(QStringLiteral(
                   "CREATE TEMP TABLE AtribuicaoDocentesTmp AS SELECT NumEpoca, NumDoc, Turma, Disciplina, "
                   "TipoAula, Turno FROM AtribuicaoDocentes WHERE NumEpoca=?"),
               {destino});
    ExecutaSQL(QStringLiteral(
                   "CREATE TEMP TABLE AulasTmp AS SELECT NumEpoca, Turma, Disciplina, TipoAula, NumTurno, "
                   "Sala FROM Aulas WHERE NumEpoca=?"),
               {destino});
}

// IF EXISTS lets this run at any moment and more than once, and the temp prefix keeps it away from
// tables of the file. AulasDocentesTmp is in the list because VerificarHorarioDocentes can leave
// it behind when a statement fails.
void TabHora::ApagaInstantaneosJuncao() {
    for (const char* t :
         {"AtribuicaoDisciplinasTmp", "AtribuicaoDocentesTmp", "AulasTmp", "AulasDocentesTmp"})
        ExecutaSQL(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(t)));
}

// Time conflicts ----------------------------------------------------------------------------------

template <class Antiga, class Texto>
void TabHora::VerificaConflitos(const QString& consulta, Antiga&& antiga, Texto&& texto,
                                std::vector<BugData>& erros) {
    // The query must take the term as its one parameter, return the seven columns in the order
    // read below and sort by entity, day and hour. The grouping further down only sees
    // neighbouring rows, so an unsorted result would split one clash into several pieces.
    std::vector<LinhaConflito> linhas;
    {
        // All rows are read and the recordset closed before the callbacks run, as these make
        // queries of their own.
        CADORecordset rs(BD());
        rs.Open(consulta, {NumeroEpocaActual()});
        while (!rs.IsEof()) {
            LinhaConflito l;
            rs.GetFieldValueString(0, l.entidade);
            rs.GetFieldValueInt(1, l.dia);
            rs.GetFieldValueInt(2, l.hora);
            rs.GetFieldValueString(3, l.turma);
            rs.GetFieldValueString(4, l.disciplina);
            rs.GetFieldValueString(5, l.tipoAula);
            rs.GetFieldValueInt(6, l.turno);
            linhas.push_back(l);
            rs.MoveNext();
        }
    }
    size_t i = 0;
    while (i < linhas.size()) {
        // The first row of a run with the same entity, day and hour; j moves to the end of that
        // run, so the run is the rows from i up to but not including j.
        const LinhaConflito& primeira = linhas[i];
        bool temAntiga = false;
        bool temNova = false;
        QString ultimaChave;
        bool ultimaAntiga = false;
        size_t j = i;
        for (; j < linhas.size() && linhas[j].entidade == primeira.entidade &&
               linhas[j].dia == primeira.dia && linhas[j].hora == primeira.hora;
             ++j) {
            const LinhaConflito& l = linhas[j];
            // The separator keeps different fields from joining into the same text: without it "A"
            // with "BC" and "AB" with "C" would be one key.
            const QString chave = l.turma + QLatin1Char('\x1f') + l.disciplina + QLatin1Char('\x1f') +
                                  l.tipoAula + QLatin1Char('\x1f') + QString::number(l.turno);
            // Asks the database once for neighbouring rows of the same assignment. The key is
            // never empty, because it contains the separators, so the first row of a run is looked
            // up too. The entity can stay out of the key, being the same throughout the run.
            if (chave != ultimaChave) {
                ultimaChave = chave;
                ultimaAntiga = antiga(l.entidade, l.turma, l.disciplina, l.tipoAula, l.turno);
            }
            (ultimaAntiga ? temAntiga : temNova) = true;
        }
        // Only a meeting of old and merged lessons is reported. Two old lessons at the same hour
        // were there before the merge, and two merged ones came like that from the source; neither
        // gives an entry. One of each gives a single entry, however many rows the run has.
        if (temAntiga && temNova) {
            std::optional<BugData> linha =
                texto(primeira.entidade, m_pEpoca ? m_pEpoca->GetNomeDia(primeira.dia) : QString(),
                      m_pEpoca ? m_pEpoca->GetNomeHora(primeira.hora) : QString());
            // The text callback can drop the entry by returning nothing. For the others the mark
            // is set here, whatever value the callback gave.
            if (linha) {
                linha->marca = 1;
                erros.push_back(*linha);
            }
        }
        // The first row always belongs to its own run, so j is at least i + 1 and the loop
        // advances.
        i = j;
    }
}

// Looks in the snapshot and not in the live table, which also holds the merged assignments.
// CriaInstantaneosJuncao must have run in this connection. The lesson's NumTurno is matched with
// the assignment's NumDivisao.
bool TabHora::AtribuicaoAntiga(const QString& turma, const QString& disciplina, const QString& tipoAula,
                               int turno) {
    return HaLinhas(
        QStringLiteral("SELECT Disciplina FROM AtribuicaoDisciplinasTmp WHERE NumEpoca=? AND Turma=? AND "
                       "Disciplina=? AND TipoAula=? AND NumDivisao=?"),
        {NumeroEpocaActual(), turma, disciplina, tipoAula, turno});
}

// Needs the merged lessons already in Aulas and the snapshots still there. A database error is
// shown and logged here and goes no further, so the merge continues without the rest of this
// report.
void TabHora::VerificarHorarioTurmas(std::vector<BugData>& erros) {
    try {
        // The subquery keeps only lessons that share class, day and hour with another row.
        // VerificaConflitos then decides which of them mix old and new.
        VerificaConflitos(
            QStringLiteral(
                "SELECT a.Turma, a.Dia, a.Hora, a.Turma, a.Disciplina, a.TipoAula, a.NumTurno FROM Aulas a "
                "WHERE a.NumEpoca=? AND (SELECT COUNT(*) FROM Aulas b WHERE b.NumEpoca=a.NumEpoca AND "
                "b.Dia=a.Dia AND b.Hora=a.Hora AND b.Turma=a.Turma)>1 ORDER BY a.Turma, a.Dia, a.Hora"),
            [this](const QString&, const QString& t, const QString& d, const QString& ta, int n) {
                return AtribuicaoAntiga(t, d, ta, n);
            },
            [](const QString& turma, const QString& dia, const QString& hora) {
                return std::optional<BugData>(
                    BugData{QStringLiteral("Turma: %1").arg(turma),
                            QStringLiteral(
                                "Tem aulas em simultâneo em duas ou mais disciplinas no dia: %1 à hora: %2")
                                .arg(dia, hora),
                            1});
            },
            erros);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "TabHoraria::VerificarHorarioTurmas(): %s",
                        e.GetErrorMessage().toUtf8().constData());
    }
}

// Same method as for classes, with the room as entity. Whether a lesson is old still depends on
// its assignment, not on the room.
void TabHora::VerificarHorarioSalas(std::vector<BugData>& erros) {
    try {
        // Lessons without a room are left out; otherwise those with an empty room text would all
        // seem to be in the same room.
        VerificaConflitos(
            QStringLiteral(
                "SELECT a.Sala, a.Dia, a.Hora, a.Turma, a.Disciplina, a.TipoAula, a.NumTurno FROM Aulas a "
                "WHERE a.NumEpoca=? AND a.Sala IS NOT NULL AND a.Sala<>'' AND (SELECT COUNT(*) FROM Aulas b "
                "WHERE b.NumEpoca=a.NumEpoca AND b.Dia=a.Dia AND b.Hora=a.Hora AND b.Sala=a.Sala)>1 "
                "ORDER BY a.Sala, a.Dia, a.Hora"),
            [this](const QString&, const QString& t, const QString& d, const QString& ta, int n) {
                return AtribuicaoAntiga(t, d, ta, n);
            },
            [](const QString& sala, const QString& dia, const QString& hora) {
                return std::optional<BugData>(BugData{
                    QStringLiteral("Sala: %1").arg(sala),
                    QStringLiteral(
                        "Está ocupada em simultâneo em duas ou mais disciplinas no dia: %1 à hora: %2")
                        .arg(dia, hora),
                    1});
            },
            erros);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "TabHoraria::VerificarHorarioSalas(): %s",
                        e.GetErrorMessage().toUtf8().constData());
    }
}

// Must run after the teacher assignments are merged, since lessons carry no teacher and get one
// only through AtribuicaoDocentes. As in the other two checks, an error ends here and does not
// stop the merge.
void TabHora::VerificarHorarioDocentes(std::vector<BugData>& erros) {
    try {
        // Removes what a failed earlier check may have left, so that the CREATE below finds the
        // name free.
        ExecutaSQL(QStringLiteral("DROP TABLE IF EXISTS temp.AulasDocentesTmp"));
        // One row for each lesson and each teacher assigned to it: a lesson with two teachers
        // gives two rows, and each teacher is checked separately.
        ExecutaSQL(
            QStringLiteral(
                "CREATE TEMP TABLE AulasDocentesTmp AS SELECT Aulas.NumEpoca AS NumEpoca, "
                "AtribuicaoDocentes.NumDoc AS NumDoc, Aulas.Turma AS Turma, Aulas.Disciplina AS "
                "Disciplina, Aulas.TipoAula AS TipoAula, Aulas.NumTurno AS NumTurno, Aulas.Dia AS Dia, "
                "Aulas.Hora AS Hora FROM Aulas, AtribuicaoDocentes WHERE "
                "Aulas.NumTurno=AtribuicaoDocentes.Turno AND Aulas.TipoAula=AtribuicaoDocentes.TipoAula "
                "AND Aulas.Disciplina=AtribuicaoDocentes.Disciplina AND "
                "Aulas.Turma=AtribuicaoDocentes.Turma AND Aulas.NumEpoca=AtribuicaoDocentes.NumEpoca AND "
                "Aulas.NumEpoca=?"),
            {NumeroEpocaActual()});
        VerificaConflitos(
            QStringLiteral(
                "SELECT a.NumDoc, a.Dia, a.Hora, a.Turma, a.Disciplina, a.TipoAula, a.NumTurno FROM "
                "AulasDocentesTmp a WHERE a.NumEpoca=? AND (SELECT COUNT(*) FROM AulasDocentesTmp b WHERE "
                "b.NumDoc=a.NumDoc AND b.Dia=a.Dia AND b.Hora=a.Hora)>1 ORDER BY a.NumDoc, a.Dia, a.Hora"),
            [this](const QString& doc, const QString& t, const QString& d, const QString& ta, int n) {
                // Here old means that this teacher already had this assignment in the destination.
                // A teacher the merge has just added to an old lesson therefore counts as new. The
                // number arrives as text and is converted back for the comparison.
                return HaLinhas(
                    QStringLiteral("SELECT Disciplina FROM AtribuicaoDocentesTmp WHERE NumEpoca=? AND "
                                   "NumDoc=? AND Turma=? AND Disciplina=? AND TipoAula=? AND Turno=?"),
                    {NumeroEpocaActual(), doc.toInt(), t, d, ta, n});
            },
            [this](const QString& doc, const QString& dia, const QString& hora) -> std::optional<BugData> {
                CADORecordset rs(BD());
                rs.Open(QStringLiteral("SELECT Codigo, Nome FROM Docentes WHERE Numero=?"), {doc.toInt()});
                // A number without a teacher record cannot be named, so the conflict gives no
                // entry.
                if (rs.IsBof())
                    return std::nullopt;
                QString codigo, nome;
                rs.GetFieldValueString(QStringLiteral("Codigo"), codigo);
                rs.GetFieldValueString(QStringLiteral("Nome"), nome);
                return BugData{
                    QStringLiteral("Docente: %1").arg(codigo),
                    QStringLiteral("Docente: %1 lecciona em simultâneo em duas ou mais disciplinas no dia: "
                                   "%2 à hora: %3")
                        .arg(nome, dia, hora),
                    1};
            },
            erros);
        ExecutaSQL(QStringLiteral("DROP TABLE IF EXISTS temp.AulasDocentesTmp"));
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "TabHoraria::VerificarHorarioDocentes(): %s",
                        e.GetErrorMessage().toUtf8().constData());
    }
}

// Table merge ------------------------------------------------------------------------------------

namespace {

// Turns the stored lesson type code into the ending that the messages put after the subject.
QString Sufixo(const QString& tipoAula) {
    return LessonType::FromSigla(tipoAula).GetSufixo();
}

// One member of the replacement family: a table whose rows of one key are replaced in the
// destination when the key was not there before the merge, and reported when it was.
struct Substituicao {
    // Goes into the SQL text as it stands, since a table name cannot be bound as a parameter; keep
    // it a constant of the list below.
    const char* tabela;
    // Must have the same columns in the same order as selecciona, because INSERT ... SELECT pairs
    // them by position.
    const char* colunas;    // copied columns after NumEpoca
    const char* selecciona; // the same, as selected from the source (Impressao as 0)
    int chave;              // 0 teacher, 1 assignment, 2 room, 3 class
    const char* registo;    // %1: the key's text
    const char* erro;       // %1: the teacher's name or the class
};

// JuntaTabelas calls the members by position: 0 after the teacher assignments, 1 to 4 before the
// course plans and 5 to 9 after them. Adding or moving an entry shifts those numbers, so the calls
// must change with it. Texts of kinds 0 and 1 have a %1 in erro, those of kinds 2 and 3 have none.
const Substituicao Substituicoes[] = {
    {"AulasApoio", "NumDoc, Dia, Hora, HoraExtra", "NumDoc, Dia, Hora, HoraExtra", 0,
     "Horas Extra Letivas do Docente: %1",
     "Docente '%1' já se encontra atribuido na época de destino por isso não é possível atribuir novas horas "
     "extra "
     "letivas"},
    {"LegendaDisciplinas", "Turma, Disciplina, TipoAula, NumDivisao, Px, Py, Impressao",
     "Turma, Disciplina, TipoAula, NumDivisao, Px, Py, 0", 1, "Legenda da Disciplina: %1",
     "Disciplina da turma '%1' já se encontra atribuida na época de destino e por isso não é possivel "
     "colocar "
     "legenda da disciplina"},
    {"LegendaSalas", "Sala, Px, Py, Impressao", "Sala, Px, Py, 0", 2, "Legenda da Sala: %1",
     "Sala já se encontra atribuida na época de destino e por isso não é possivel colocar legenda da sala"},
    {"LegendaTurmas", "Turma, Px, Py, Impressao", "Turma, Px, Py, 0", 3, "Legenda da Turma: %1",
     "Turma já se encontra atribuida na época de destino e por isso não é possivel colocar legenda da turma"},
    {"ObservacoesDocente", "NumDoc, Comentario, Px, Py, HorasDadas, Impressao",
     "NumDoc, Comentario, Px, Py, HorasDadas, 0", 0, "Legenda do Docente: %1",
     "Docente '%1' já se encontra atribuido na época de destino e por isso não é possivel colocar legenda do "
     "docente"},
    {"ProibicaoDisciplinas", "Turma, Disciplina, TipoAula, NumDivisao, Dia, Hora, TipoHora",
     "Turma, Disciplina, TipoAula, NumDivisao, Dia, Hora, TipoHora", 1,
     "Horas Preferenciais da Disciplina: %1",
     "Disciplina da turma '%1' já se encontra atribuida na época de destino e por isso não é possivel "
     "colocar horas "
     "preferenciais da disciplina"},
    {"ProibicaoDocentes", "NumDoc, Dia, Hora, TipoHora", "NumDoc, Dia, Hora, TipoHora", 0,
     "Horas Preferenciais de Docente: %1",
     "Docente '%1' já se encontra atribuido na época de destino e por isso não é possivel colocar horas "
     "preferenciais do docente"},
    {"ProibicaoSalas", "Sala, Dia, Hora, TipoHora, OcupacaoTexto", "Sala, Dia, Hora, TipoHora, OcupacaoTexto",
     2, "Horas Preferenciais da Sala: %1",
     "Sala já se encontra atribuida na época de destino e por isso não é possivel colocar horas "
     "preferenciais da "
     "sala"},
    {"ProibicaoTurmas", "Turma, Dia, Hora, TipoHora", "Turma, Dia, Hora, TipoHora", 3,
     "Horas Preferenciais da Turma: %1",
     "Turma já se encontra atribuida na época de destino e por isso não é possivel colocar horas "
     "preferenciais da "
     "turma"},
    {"ServicoDocente", "NumDoc, NumHoraExtra, CargaHoraria", "NumDoc, NumHoraExtra, CargaHoraria", 0,
     "Servico Docente de: %1",
     "Docente '%1' já se encontra atribuido na época de destino e por isso não é possível atribuir novo "
     "serviço "
     "docente"},
};

// One key found in the source. For kinds other than assignments, texto and turma both hold the key
// itself; for teachers the report later uses the code and name instead.
struct ChaveJunta {
    QVariantList valores; // in the order of the key columns
    QString texto;        // record text argument
    QString turma;        // the class, for the assignment members' error text
};

} // namespace

// Takes the keys from the source's assignments or lessons and treats each one as a whole: its rows
// replace the destination's if the key was not there before the merge, otherwise the destination
// keeps its own and an entry is reported. The index is not checked, and the snapshots must exist.
// Errors go to the caller, whose transaction covers these writes.
void TabHora::JuntaSubstituicao(int membro, int origem, std::vector<BugData>& erros) {
    const Substituicao& m = Substituicoes[membro];
    const int destino = NumeroEpocaActual();
    // Indexed by the kind of key. The columns must be in the order of the SELECT lists in the
    // switch and of the placeholders in presencas, because all three are matched by position.
    static const QStringList colunasChave[] = {{QStringLiteral("NumDoc")},
                                               {QStringLiteral("Turma"), QStringLiteral("Disciplina"),
                                                QStringLiteral("TipoAula"), QStringLiteral("NumDivisao")},
                                               {QStringLiteral("Sala")},
                                               {QStringLiteral("Turma")}};
    // The presence tests use the snapshots. By now the live tables hold the merged rows too, and
    // each key would seem to have been there before.
    static const char* const presencas[] = {
        "SELECT NumDoc FROM AtribuicaoDocentesTmp WHERE NumEpoca=? AND NumDoc=?",
        "SELECT Disciplina FROM AtribuicaoDisciplinasTmp WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND "
        "TipoAula=? AND NumDivisao=?",
        "SELECT Sala FROM AulasTmp WHERE NumEpoca=? AND Sala=?",
        "SELECT Turma FROM AtribuicaoDisciplinasTmp WHERE NumEpoca=? AND Turma=?"};
    // The keys are collected first and the recordset closed, so no cursor is open on them while
    // rows are deleted and inserted.
    std::vector<ChaveJunta> chaves;
    {
        CADORecordset rs(BD());
        // The keys come from what is in use in the source, not from the member's own table. A room
        // legend whose room has no lesson in the source is therefore not copied.
        switch (m.chave) {
        case 0:
            rs.Open(QStringLiteral(
                        "SELECT NumDoc FROM AtribuicaoDocentes WHERE NumEpoca=? GROUP BY NumDoc ORDER BY "
                        "NumDoc"),
                    {origem});
            break;
        case 1:
            rs.Open(QStringLiteral(
                        "SELECT Turma, Disciplina, TipoAula, NumDivisao FROM AtribuicaoDisciplinas WHERE "
                        "NumEpoca=? ORDER BY Turma, Disciplina"),
                    {origem});
            break;
        case 2:
            rs.Open(QStringLiteral(
                        "SELECT Sala FROM Aulas WHERE NumEpoca=? AND Sala IS NOT NULL AND Sala<>'' GROUP "
                        "BY Sala ORDER BY Sala"),
                    {origem});
            break;
        default:
            rs.Open(QStringLiteral(
                        "SELECT Turma FROM AtribuicaoDisciplinas WHERE NumEpoca=? GROUP BY Turma ORDER BY "
                        "Turma"),
                    {origem});
            break;
        }
        while (!rs.IsEof()) {
            ChaveJunta c;
            // Read by index, which is why the SELECT lists must follow colunasChave.
            for (int i = 0; i < colunasChave[m.chave].size(); ++i) {
                QVariant v;
                rs.GetFieldValueByIndex(i, v);
                c.valores << v;
            }
            if (m.chave == 1) {
                const QString disc = c.valores[1].toString();
                const int divisao = c.valores[3].toInt();
                c.turma = c.valores[0].toString();
                // Without a division the text is the subject and the ending; with division 2 it
                // becomes "subject - 2" and the ending.
                c.texto = divisao < 1 ? disc + Sufixo(c.valores[2].toString())
                                      : QStringLiteral("%1 - %2%3")
                                            .arg(disc)
                                            .arg(divisao)
                                            .arg(Sufixo(c.valores[2].toString()));
            } else {
                c.texto = c.valores[0].toString();
                c.turma = c.texto;
            }
            chaves.push_back(c);
            rs.MoveNext();
        }
    }
    // Builds the condition for the kind of key. A class gives " WHERE NumEpoca=? AND [Turma]=?",
    // an assignment has four such columns after the term. The same text serves source and
    // destination; only the first bound value differs.
    QStringList condicoes;
    for (const QString& c : colunasChave[m.chave])
        condicoes << QStringLiteral("[%1]=?").arg(c);
    const QString onde = QStringLiteral(" WHERE NumEpoca=? AND ") + condicoes.join(QStringLiteral(" AND "));
    const QString tabela = QLatin1String(m.tabela);
    for (const ChaveJunta& c : chaves) {
        // The source has nothing for this key in this table. Skipping it keeps the destination's
        // rows from being deleted for no replacement, and avoids a report about nothing.
        if (!HaLinhas(QStringLiteral("SELECT NumEpoca FROM ") + tabela + onde,
                      QVariantList{origem} + c.valores))
            continue;
        if (!HaLinhas(QLatin1String(presencas[m.chave]), QVariantList{destino} + c.valores)) {
            // The key was not in use before the merge, but the table can still hold rows for it;
            // they go first, so that the copy replaces them instead of mixing with them.
            ExecutaSQL(QStringLiteral("DELETE FROM ") + tabela + onde, QVariantList{destino} + c.valores);
            // The destination is bound first because its placeholder stands in the SELECT list;
            // the source and the key values follow in the WHERE part. That part is appended after
            // arg has run, so it takes no part in the replacement.
            ExecutaSQL(QStringLiteral("INSERT INTO %1 (NumEpoca, %2) SELECT ?, %3 FROM %1")
                               .arg(tabela, QLatin1String(m.colunas), QLatin1String(m.selecciona)) +
                           onde,
                       QVariantList{destino, origem} + c.valores);
            continue;
        }
        // For teachers the entry is titled with the code and the message uses the name, both read
        // here as the key is only a number. Without a teacher record there is no entry.
        if (m.chave == 0) {
            CADORecordset d(BD());
            d.Open(QStringLiteral("SELECT Codigo, Nome FROM Docentes WHERE Numero=?"), {c.valores[0]});
            if (d.IsBof())
                continue;
            QString codigo, nome;
            d.GetFieldValueString(QStringLiteral("Codigo"), codigo);
            d.GetFieldValueString(QStringLiteral("Nome"), nome);
            erros.push_back(
                {QString::fromUtf8(m.registo).arg(codigo), QString::fromUtf8(m.erro).arg(nome), 0});
        } else {
            // Only the assignment messages have a place for the class. Calling arg on the room and
            // class messages, which have no %1, would make Qt print a warning.
            erros.push_back(
                {QString::fromUtf8(m.registo).arg(c.texto),
                 m.chave == 1 ? QString::fromUtf8(m.erro).arg(c.turma) : QString::fromUtf8(m.erro), 0});
        }
    }
}

// Runs inside the transaction of JuntaEpocaComCursor. The order of the blocks matters: snapshots
// before any write, lessons before the class and room checks, teachers before the teacher check,
// and all assignments before the spacing rules that refer to them. In general the destination
// keeps what it has and the refused source row is reported in erros.
void TabHora::JuntaTabelas(int origem, std::vector<BugData>& erros) {
    const int destino = NumeroEpocaActual();
    // Everything below that asks whether something was there before the merge depends on this.
    CriaInstantaneosJuncao(destino);

    // Subject assignments, with their durations and lessons.
    {
        CADORecordset rs(BD());
        rs.Open(
            QStringLiteral("SELECT * FROM AtribuicaoDisciplinas WHERE NumEpoca=? ORDER BY Turma, Disciplina"),
            {origem});
        while (!rs.IsEof()) {
            QString turma, disc, tipo, nome;
            int divisao = 0;
            rs.GetFieldValueString(QStringLiteral("Turma"), turma);
            rs.GetFieldValueString(QStringLiteral("Disciplina"), disc);
            rs.GetFieldValueString(QStringLiteral("TipoAula"), tipo);
            rs.GetFieldValueInt(QStringLiteral("NumDivisao"), divisao);
            rs.GetFieldValueString(QStringLiteral("NomeTurno"), nome);
            // Moves on before the decisions below, since the fields are already copied and one
            // branch leaves by continue.
            rs.MoveNext();
            CADORecordset d(BD());
            // An assignment counts as taken if either its division number or its shift name is in
            // use for the same class, subject and lesson type. A source division 3 named "A" is
            // refused when the destination has a division 1 named "A".
            d.Open(QStringLiteral(
                       "SELECT Disciplina, NomeTurno FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=? "
                       "AND Disciplina=? AND TipoAula=? AND (NumDivisao=? OR NomeTurno=?)"),
                   {destino, turma, disc, tipo, divisao, nome});
            if (d.IsBof()) {
                ExecutaSQL(QStringLiteral(
                               "INSERT INTO AtribuicaoDisciplinas (NumEpoca, Turma, Disciplina, TipoAula, "
                               "NumDivisao, HorasMax, HorasDadas, AlunosDivisao, SalaPreferencial, NumAulas, "
                               "Opcao, NomeTurno) SELECT ?, Turma, Disciplina, TipoAula, NumDivisao, "
                               "HorasMax, HorasDadas, AlunosDivisao, SalaPreferencial, NumAulas, Opcao, "
                               "NomeTurno FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                               "Disciplina=? AND TipoAula=? AND NumDivisao=?"),
                           {destino, origem, turma, disc, tipo, divisao});
                // Durations and lessons come only with an assignment that was inserted here. For a
                // refused one the destination's own remain.
                CopiaDuracaoAulasDivisao(origem, turma, disc, tipo, divisao);
                CopiaAulasDivisao(origem, turma, disc, tipo, divisao);
                continue;
            }
            QString nomeDestino, discDestino;
            d.GetFieldValueString(QStringLiteral("NomeTurno"), nomeDestino);
            d.GetFieldValueString(QStringLiteral("Disciplina"), discDestino);
            // Case and outer spaces do not count as a difference, so "a " and "A" are the same
            // shift.
            const QString a = nome.toUpper().trimmed();
            const QString b = nomeDestino.toUpper().trimmed();
            const QString sufixo = Sufixo(tipo);
            const QString registo = divisao < 1
                                        ? QStringLiteral("Disciplina: %1%2").arg(disc, sufixo)
                                        : QStringLiteral("Disciplina: %1 - %2%3").arg(disc, a, sufixo);
            // Different names mean that the row was found through its division number, so the
            // message also says which shift holds it in the destination. With equal names the
            // plain message is enough.
            const QString erro =
                a != b ? QStringLiteral(
                             "Atribuição de Disciplinas: Disciplina da turma '%1' com o mesmo Id do turno já "
                             "está atribuida na época de destino (%2)")
                             .arg(turma, QStringLiteral("%1 - %2%3").arg(discDestino, b, sufixo))
                       : QStringLiteral(
                             "Atribuição de Disciplinas: Disciplina da turma '%1' já está atribuida na época "
                             "de destino")
                             .arg(turma);
            erros.push_back({registo, erro, 0});
        }
    }
    // Placed after the loop, because the lessons of all merged assignments must be in Aulas before
    // the clashes can be found.
    VerificarHorarioTurmas(erros);
    VerificarHorarioSalas(erros);

    // Subject groups.
    {
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT * FROM AgrupamentoDisciplinas WHERE NumEpoca=? ORDER BY NomeGrupo"),
                {origem});
        // Both names start null, which tells "no group yet" from a group whose name is empty. The
        // rows come sorted by group, so remembering one name is enough.
        QString ultimo, existente;
        bool grupoExiste = false, primeira = true;
        while (!rs.IsEof()) {
            QString grupo, turma, disc, tipo;
            int divisao = 0, mesmaSala = 0;
            rs.GetFieldValueString(QStringLiteral("NomeGrupo"), grupo);
            rs.GetFieldValueString(QStringLiteral("Turma"), turma);
            rs.GetFieldValueString(QStringLiteral("Disciplina"), disc);
            rs.GetFieldValueString(QStringLiteral("TipoAula"), tipo);
            rs.GetFieldValueInt(QStringLiteral("NumDivisao"), divisao);
            rs.GetFieldValueInt(QStringLiteral("MesmaSala"), mesmaSala);
            rs.MoveNext();
            // The shift name is read from the source term, as the row describes the source's
            // assignment.
            const QString texto =
                divisao < 1 ? disc + Sufixo(tipo)
                            : QStringLiteral("%1 - %2%3")
                                  .arg(disc, GetNomeTurno(origem, turma, disc, tipo, divisao), Sufixo(tipo));
            // An assignment the destination already had keeps the grouping it has there; the
            // source's group membership is reported and left out.
            if (AtribuicaoAntiga(turma, disc, tipo, divisao)) {
                erros.push_back(
                    {QStringLiteral("Agrupamento de disciplinas: %1").arg(grupo),
                     QStringLiteral("Disciplina '%1' da turma '%2' já está atribuida na época de destino")
                         .arg(texto, turma),
                     0});
                continue;
            }
            // The remaining rows of a group already reported as existing. With three rows of such
            // a group, the first gives the entry and the other two stop here without a message.
            if (!existente.isNull() && grupo == existente)
                continue;
            if (ultimo.isNull() || grupo != ultimo) {
                ultimo = grupo;
                // Asked once, at the first row of the group that gets this far and before anything
                // of it is inserted. The merge's own inserts therefore cannot make the group look
                // like one of the destination's.
                grupoExiste = HaLinhas(
                    QStringLiteral("SELECT NomeGrupo FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND "
                                   "NomeGrupo=?"),
                    {destino, grupo});
                primeira = true;
            }
            // A group with the same name in the destination is not mixed with the source's: it
            // stays as it is and the source's group is left out whole.
            if (grupoExiste && primeira) {
                erros.push_back(
                    {QStringLiteral("Agrupamento de disciplinas: %1").arg(grupo),
                     QStringLiteral("Este agrupamento de disciplinas já existe na época de destino"), 0});
                existente = grupo;
                continue;
            }
            // An assignment belongs to one group, so one already grouped in the destination is
            // reported and not inserted again.
            CADORecordset g(BD());
            g.Open(QStringLiteral(
                       "SELECT NomeGrupo FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                       "Disciplina=? AND TipoAula=? AND NumDivisao=?"),
                   {destino, turma, disc, tipo, divisao});
            if (!g.IsBof()) {
                // The destination group that already holds the subject.
                QString grupoDestino;
                g.GetFieldValueString(QStringLiteral("NomeGrupo"), grupoDestino);
                erros.push_back(
                    {QStringLiteral("Disciplina: %1").arg(texto),
                     QStringLiteral("Agrupamento de Disciplinas: Disciplina da turma '%1' já existe no grupo "
                                    "'%2' na época de destino")
                         .arg(turma, grupoDestino),
                     0});
                continue;
            }
            ExecutaSQL(
                QStringLiteral("INSERT INTO AgrupamentoDisciplinas (NumEpoca, NomeGrupo, Turma, Disciplina, "
                               "TipoAula, NumDivisao, MesmaSala) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {destino, grupo, turma, disc, tipo, divisao, mesmaSala});
            primeira = false;
        }
    }

    // Teacher assignments.
    {
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT * FROM AtribuicaoDocentes WHERE NumEpoca=? ORDER BY NumDoc"),
                {origem});
        while (!rs.IsEof()) {
            QString turma, disc, tipo;
            int turno = 0, doc = 0;
            rs.GetFieldValueString(QStringLiteral("Turma"), turma);
            rs.GetFieldValueString(QStringLiteral("Disciplina"), disc);
            rs.GetFieldValueString(QStringLiteral("TipoAula"), tipo);
            rs.GetFieldValueInt(QStringLiteral("Turno"), turno);
            rs.GetFieldValueInt(QStringLiteral("NumDoc"), doc);
            rs.MoveNext();
            // The order is that of the placeholders in both statements below; the terms are put in
            // front of it.
            const QVariantList chave{turma, disc, tipo, turno, doc};
            // The teacher is part of the key, so only the same teacher on the same assignment
            // counts as a repetition. If the destination has teacher 4 there and the source
            // teacher 7, the second is added beside the first.
            if (!HaLinhas(
                    QStringLiteral("SELECT NumDoc FROM AtribuicaoDocentes WHERE NumEpoca=? AND Turma=? AND "
                                   "Disciplina=? AND TipoAula=? AND Turno=? AND NumDoc=?"),
                    QVariantList{destino} + chave)) {
                ExecutaSQL(
                    QStringLiteral(
                        "INSERT INTO AtribuicaoDocentes (NumEpoca, Turma, Disciplina, TipoAula, Turno, "
                        "NumDoc, Percentagem) SELECT ?, Turma, Disciplina, TipoAula, Turno, NumDoc, "
                        "Percentagem FROM AtribuicaoDocentes WHERE NumEpoca=? AND Turma=? AND "
                        "Disciplina=? AND TipoAula=? AND Turno=? AND NumDoc=?"),
                    QVariantList{destino, origem} + chave);
                continue;
            }
            CADORecordset d(BD());
            d.Open(QStringLiteral("SELECT Nome FROM Docentes WHERE Numero=?"), {doc});
            // Without a teacher record there is no name for the message, so the repetition passes
            // without an entry.
            if (d.IsBof())
                continue;
            QString nome;
            d.GetFieldValueString(QStringLiteral("Nome"), nome);
            erros.push_back(
                {turno < 1 ? QStringLiteral("Disciplina: %1%2").arg(disc, Sufixo(tipo))
                           : QStringLiteral("Disciplina: %1 - %2%3").arg(disc).arg(turno).arg(Sufixo(tipo)),
                 QStringLiteral("Atribuição de Docentes: Disciplina da turma '%1' já está atribuida ao "
                                "docente '%2' na época de destino")
                     .arg(turma, nome),
                 0});
        }
    }
    // Only now are all teachers of old and merged lessons in AtribuicaoDocentes.
    VerificarHorarioDocentes(erros);
    // Member 0 is AulasApoio, whose key is the teacher.
    JuntaSubstituicao(0, origem, erros);

    // Class directors.
    {
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT * FROM DirectorTurma WHERE NumEpoca=? ORDER BY Turma"), {origem});
        while (!rs.IsEof()) {
            QString turma;
            rs.GetFieldValueString(QStringLiteral("Turma"), turma);
            // Kept as variants so that a NULL in the source is written as NULL and does not turn
            // into 0.
            QVariant doc, sec1, sec2, sala;
            rs.GetFieldValue(QStringLiteral("NumDoc"), doc);
            rs.GetFieldValue(QStringLiteral("1Sec"), sec1);
            rs.GetFieldValue(QStringLiteral("2Sec"), sec2);
            rs.GetFieldValue(QStringLiteral("Sala"), sala);
            rs.MoveNext();
            // The director the destination already has stays, and the source's is reported.
            if (HaLinhas(QStringLiteral("SELECT Turma FROM DirectorTurma WHERE NumEpoca=? AND Turma=?"),
                         {destino, turma})) {
                erros.push_back({QStringLiteral("Diretor da Turma: %1").arg(turma),
                                 QStringLiteral("Já está atribuido na época de destino"), 0});
                continue;
            }
            // A row is worth copying only if at least one of the three numbers is above zero. NULL
            // and 0 both count as nobody, and a room alone is not enough.
            const auto positivo = [](const QVariant& v) { return !v.isNull() && v.toInt() > 0; };
            if (positivo(doc) || positivo(sec1) || positivo(sec2))
                ExecutaSQL(QStringLiteral(
                               "INSERT INTO DirectorTurma (NumEpoca, Turma, NumDoc, [1Sec], [2Sec], Sala, "
                               "Ordem) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                           {destino, turma, doc, sec1, sec2, sala});
        }
    }

    // Spacing rules: each source rule gets one new number.
    {
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT * FROM EspacamentoDisciplinasEx WHERE NumEpoca=? ORDER BY NumEspaco"),
                {origem});
        // The rows are sorted by rule number, so a change of number marks the start of the next
        // rule, and novo holds for all rows of the current one.
        int anterior = 0, novo = 0;
        while (!rs.IsEof()) {
            int numero = 0, turno = 0;
            QString turma, disc, tipo;
            rs.GetFieldValueInt(QStringLiteral("NumEspaco"), numero);
            rs.GetFieldValueString(QStringLiteral("Turma"), turma);
            rs.GetFieldValueString(QStringLiteral("Disciplina"), disc);
            rs.GetFieldValueString(QStringLiteral("TipoAula"), tipo);
            rs.GetFieldValueInt(QStringLiteral("Turno"), turno);
            rs.MoveNext();
            // The new number is one above the highest in the destination. With 4 as the highest,
            // source rule 2 becomes 5 for all its rows and source rule 5 then becomes 6. If no row
            // of rule 2 was inserted, the highest is still 4 and rule 5 gets the 5.
            if (numero != anterior) {
                anterior = numero;
                CADORecordset m(BD());
                m.Open(QStringLiteral(
                           "SELECT COALESCE(MAX(NumEspaco), 0) + 1 AS N FROM EspacamentoDisciplinasEx WHERE "
                           "NumEpoca=?"),
                       {destino});
                m.GetFieldValueInt(QStringLiteral("N"), novo);
            }
            // The live table is asked here, not the snapshot, so a rule may refer to an old
            // assignment or to one just merged. A row whose assignment is in neither is left out,
            // and only the log says so, not erros.
            if (HaLinhas(QStringLiteral(
                             "SELECT Disciplina FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                             "Disciplina=? AND TipoAula=? AND NumDivisao=?"),
                         {destino, turma, disc, tipo, turno})) {
                ExecutaSQL(
                    QStringLiteral(
                        "INSERT INTO EspacamentoDisciplinasEx (NumEpoca, NumEspaco, Turma, Disciplina, "
                        "TipoAula, Turno, EspacoDias, EspacoHoras, SoTurma, Almoco, MesmaDisciplina) "
                        "SELECT ?, ?, Turma, Disciplina, TipoAula, Turno, EspacoDias, EspacoHoras, "
                        "SoTurma, Almoco, MesmaDisciplina FROM EspacamentoDisciplinasEx WHERE "
                        "NumEpoca=? AND NumEspaco=? AND Turma=? AND Disciplina=? AND TipoAula=? AND "
                        "Turno=?"),
                    {destino, novo, origem, numero, turma, disc, tipo, turno});
            } else {
                const QString texto = turno > 0
                                          ? QStringLiteral("%1 - %2%3").arg(disc).arg(turno).arg(Sufixo(tipo))
                                          : QStringLiteral("%1 -%2").arg(disc, Sufixo(tipo));
                // The text is passed as an argument of "%s", so a percent sign in a subject or
                // class name is not read as a format.
                CTrcLogger::Log(
                    3, "%s",
                    QStringLiteral("Tabela EspacamentoAulasEx: Não está atribuida na época de destino a "
                                   "disciplina: %1 da turma: %2")
                        .arg(texto, turma)
                        .toUtf8()
                        .constData());
            }
        }
    }
    // Members 1 to 4 are the subject, room and class legends and the teachers' notes.
    for (int membro = 1; membro <= 4; ++membro)
        JuntaSubstituicao(membro, origem, erros);

    // Course plans of the classes the destination did not have.
    {
        CADORecordset rs(BD());
        // The grouping gives each class, course and year once, although the join repeats them for
        // each assignment of the class.
        rs.Open(
            QStringLiteral(
                "SELECT AtribuicaoDisciplinas.Turma AS Turma, PlanoCursos.CodigoCurso AS CodigoCurso, "
                "PlanoCursos.AnoCurso AS AnoCurso FROM AtribuicaoDisciplinas, PlanoCursos WHERE "
                "AtribuicaoDisciplinas.Turma=PlanoCursos.SiglaTurma AND "
                "AtribuicaoDisciplinas.NumEpoca=PlanoCursos.NumEpoca AND AtribuicaoDisciplinas.NumEpoca=? "
                "GROUP BY AtribuicaoDisciplinas.Turma, PlanoCursos.CodigoCurso, PlanoCursos.AnoCurso"),
            {origem});
        while (!rs.IsEof()) {
            QString turma;
            int curso = 0, ano = 0;
            // A row that cannot be read ends this block, not the merge: the members after it still
            // run.
            if (!rs.GetFieldValueString(QStringLiteral("Turma"), turma) ||
                !rs.GetFieldValueInt(QStringLiteral("CodigoCurso"), curso) ||
                !rs.GetFieldValueInt(QStringLiteral("AnoCurso"), ano))
                break;
            rs.MoveNext();
            // A class that had assignments in the destination keeps the plan it has there, without
            // a message.
            if (HaLinhas(
                    QStringLiteral("SELECT Turma FROM AtribuicaoDisciplinasTmp WHERE NumEpoca=? AND Turma=?"),
                    {destino, turma}))
                continue;
            CADORecordset p(BD());
            p.Open(QStringLiteral("SELECT CodigoCurso FROM PlanoCursos WHERE NumEpoca=? AND SiglaTurma=?"),
                   {destino, turma});
            // The class is new to the destination and has no plan there, so it takes the source's
            // course and year.
            if (p.IsBof()) {
                ExecutaSQL(QStringLiteral(
                               "INSERT INTO PlanoCursos (NumEpoca, CodigoCurso, SiglaTurma, AnoCurso) VALUES "
                               "(?, ?, ?, ?)"),
                           {destino, curso, turma, ano});
                continue;
            }
            int cursoDestino = 0;
            p.GetFieldValueInt(QStringLiteral("CodigoCurso"), cursoDestino);
            // The plan already there names the same course, so there is nothing to add or report.
            if (cursoDestino == curso)
                continue;
            CADORecordset c(BD());
            c.Open(QStringLiteral("SELECT Sigla FROM Cursos WHERE Codigo=?"), {curso});
            QString sigla;
            if (!c.IsBof())
                c.GetFieldValueString(QStringLiteral("Sigla"), sigla);
            erros.push_back(
                {QStringLiteral("Turma: %1").arg(turma),
                 QStringLiteral("Plano de Cursos: Turma está definida no plano de curso '%1' na época de "
                                "destino")
                     .arg(sigla),
                 0});
        }
    }
    // Members 5 to 9 are the preferred hours of subjects, teachers, rooms and classes, and the
    // teachers' service.
    for (int membro = 5; membro <= 9; ++membro)
        JuntaSubstituicao(membro, origem, erros);
    // After the last member, since JuntaSubstituicao still needs the snapshots.
    ApagaInstantaneosJuncao();
}

// JuntaTabelas calls this right after inserting the assignment in the open term. Rows left there
// under the same key are deleted first, so the result is exactly the source's list of durations.
void TabHora::CopiaDuracaoAulasDivisao(int origem, const QString& turma, const QString& disc,
                                       const QString& tipo, int divisao) {
    const QVariantList chave{turma, disc, tipo, divisao};
    ExecutaSQL(QStringLiteral(
                   "DELETE FROM DuracaoAulas WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? "
                   "AND NumDivisao=?"),
               QVariantList{NumeroEpocaActual()} + chave);
    // The first placeholder is the destination in the SELECT list and the second the source in the
    // WHERE part; the key follows.
    ExecutaSQL(
        QStringLiteral(
            "INSERT INTO DuracaoAulas (NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, NumAula, "
            "DuracaoAula) SELECT ?, Turma, Disciplina, TipoAula, NumDivisao, NumAula, DuracaoAula FROM "
            "DuracaoAulas WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND "
            "NumDivisao=?"),
        QVariantList{NumeroEpocaActual(), origem} + chave);
}

// Same replacement as for the durations, on the lessons. The division is bound to NumTurno, the
// name Aulas has for it. Day, hour, room and the Fixa flag come over unchanged.
void TabHora::CopiaAulasDivisao(int origem, const QString& turma, const QString& disc, const QString& tipo,
                                int divisao) {
    const QVariantList chave{turma, disc, tipo, divisao};
    ExecutaSQL(
        QStringLiteral("DELETE FROM Aulas WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND "
                       "NumTurno=?"),
        QVariantList{NumeroEpocaActual()} + chave);
    ExecutaSQL(QStringLiteral(
                   "INSERT INTO Aulas (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, Sala, "
                   "Fixa) SELECT ?, Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, Sala, Fixa FROM Aulas "
                   "WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND NumTurno=?"),
               QVariantList{NumeroEpocaActual(), origem} + chave);
}

// Does the merge itself: all database changes in one transaction, then the changes in memory, then
// the model built again. When it returns false, erros is as it was and none of the delayed work
// has run.
bool TabHora::JuntaEpocaComCursor(int origem, std::vector<BugData>& erros) {
    if (!m_pEpoca || !EscritoresExportacao::Passa(this, EscritoresExportacao::JuntaEpoca))
        return false;
    // Collects the entries apart from erros, so those of a merge that fails are dropped with it.
    std::vector<BugData> novos;
    std::vector<std::function<void()>> memoria;
    // Kept so that the previous list, if there was one, is in place again afterwards.
    std::vector<std::function<void()>>* anteriores = m_pLimpezasAdiadas;
    m_pLimpezasAdiadas = &memoria;
    bool feito = false;
    try {
        CADOTransaction transaccao(BD());
        // The chain stops at the first step that returns false. Commit is then not reached and
        // feito stays false, which below leads to the failure return.
        if (LimpaFimTurmas(origem) && LimpaFimDisciplinas(origem) && LimpaFimDocentes(origem) &&
            LimpaFimSalas(origem) && JuntaHorasExtra(origem, novos)) {
            JuntaTabelas(origem, novos);
            transaccao.Commit();
            feito = true;
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
    // Must happen on success and on failure alike: memoria is a local of this method, and the
    // member may not go on pointing to it.
    m_pLimpezasAdiadas = anteriores;
    try {
        // Covers the case where an error left JuntaTabelas before its own clean-up. After a
        // success it finds nothing to drop.
        ApagaInstantaneosJuncao();
    } catch (const CADOException&) {
        // Temporary tables go with the connection anyway.
    }
    if (!feito)
        return false;
    // The work in memory waits until here because it must not describe data that was never
    // committed. It runs in the order in which it was added.
    for (auto& f : memoria)
        f();
    erros.insert(erros.end(), novos.begin(), novos.end());
    // The solution is rebuilt from the merged tables: the undo records point into the old one.
    LimpaCmdHorario();
    // Loads the open term again from the tables, which now contain the merged rows.
    ConstroiModelo(m_pEpoca->GetNumEpoca());
    return true;
}

// The merge with its questions. The checks come before the confirmation, so the user is not asked
// about a merge that would be refused; the callback comes after it and is the last chance to stop.
// A false return means the merge did not take place.
bool TabHora::JuntaEpocaNaCorrente(int origem, std::vector<BugData>& erros,
                                   const std::function<bool()>& antesDeJuntar) {
    // Refused while an export runs before anything is asked: the merge changes the open term.
    if (!m_pEpoca || !EscritoresExportacao::Passa(this, EscritoresExportacao::JuntaEpoca))
        return false;
    // Merging a term with itself would find each of its own rows already there.
    if (origem == m_pEpoca->GetNumEpoca()) {
        ShowMessageBox(QStringLiteral("Impossivel juntar. Época corrente."), QString(), MB_ICONWARNING);
        return false;
    }
    // Despite its name this call only compares the two grids; the merge is done by
    // JuntaEpocaComCursor below.
    if (!JuntaEpoca(origem, m_pEpoca->GetNumEpoca())) {
        const TEpoca* e = GetEpoca(origem);
        ShowMessageBox(
            QStringLiteral("A época '%1' que pretende juntar é incompativel com a época corrente!\nPara "
                           "juntar duas épocas é necessário que ambas as épocas tenham a mesma definição de "
                           "horário.")
                .arg(e ? e->GetSigla() : QString()),
            QString(), MB_ICONWARNING);
        return false;
    }
    MessageBeep(MB_ICONQUESTION);
    // Any answer other than yes ends here, with nothing changed and no further message.
    if (AskQuestionBox(QStringLiteral("Vai alterar a base de dados.\n\nSe responder afirmativamente não há "
                                      "possibilidade de desfazer esta operação.\nDeseja prosseguir ?"),
                       QString(), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return false;
    // The callback is optional. If it returns false the merge is given up without a message from
    // here.
    if (antesDeJuntar && !antesDeJuntar())
        return false;
    // Whether an export is running is tested again inside, so one that started while the question
    // was open still stops the merge.
    if (!JuntaEpocaComCursor(origem, erros)) {
        ShowErrorBox(QStringLiteral("Não foi possível realizar a junção de épocas!"), QString(), QString());
        return false;
    }
    return true;
}
