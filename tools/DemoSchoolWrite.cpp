/*
 * Writes the in-memory demo school into a new database file. CreateDatabase refuses an empty or
 * occupied path, then passes Write to the schema's file creation as a callback, so the rows go in
 * while the file is being made. Write puts a single transaction around WriteRows, which fills the
 * tables in turn through small INSERT helpers. The school's lists refer to each other by vector
 * index, and WriteRows turns each index into the key the tables use, such as a Sigla or a Numero.
 */
#include "DemoSchool.h"

#include "db/ADODatabase.h"
#include "db/ADOTransaction.h"
#include "db/ADOXCatalog.h"
#include "db/DatabaseSchema.h"

#include <sqlite3.h>

#include <QDate>
#include <QStringList>

namespace {

// One prepared INSERT text per table; every value is bound.
class CRowWriter {
public:
    // Builds the text once, so a loop only binds new values. Table "TiposSala" with "Sigla
    // Descricao" gives INSERT INTO [TiposSala] ([Sigla], [Descricao]) VALUES (?, ?). The brackets
    // are needed for column names that start with a digit, such as 1Sec.
    CRowWriter(CADODatabase* db, const QString& table, const QStringList& columns) : m_pDatabase(db) {
        QStringList quoted, marks;
        for (const QString& c : columns) {
            quoted << QLatin1Char('[') + c + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        m_sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                    .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    // Values are matched to columns by position alone, so each list must have the same length and
    // order as the Columns text given to the constructor.
    void operator()(const QVariantList& values) const { m_pDatabase->Execute(m_sql, values); }

private:
    // Borrowed, not owned: the database must outlive the writer.
    CADODatabase* m_pDatabase;
    QString m_sql;
};

// Splits on each single space, so a doubled space would yield an empty column name. Where a list
// runs over several literals, each one but the last ends in a space to keep the joined names
// apart.
QStringList Columns(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

} // namespace

// Both error and aviso may be null. Only CADOException is turned into a false result; another
// exception type passes through to the caller.
bool CDemoSchool::CreateDatabase(const QString& path, bool placed, QString* error, QString* aviso) const {
    // Returns false so that a refusal can store its text and leave in one statement.
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("Falta o nome do ficheiro da base de dados."));
    // Also a link, even one that leads nowhere: the school would be written where it leads.
    if (CADOXCatalog::NomeOcupado(path))
        return fail(QStringLiteral("O ficheiro já existe: %1").arg(path));
    try {
        // Made as every new school is, the demo's rows written under the same hold.
        const QString texto =
            CDatabaseSchema::CreateDatabaseFile(path, [&](CADODatabase* db) { Write(db, placed); });
        // Reached only when creation did not throw, so a failed call leaves aviso untouched.
        if (aviso)
            *aviso = texto;
    } catch (const CADOException& e) {
        return fail(
            QStringLiteral("Não foi possível criar a base de dados %1: %2").arg(path, e.GetErrorMessage()));
    }
    return true;
}

// Commit is reached only when WriteRows returns normally. If a row throws, the transaction goes
// out of scope uncommitted and the exception travels on to CreateDatabase.
void CDemoSchool::Write(CADODatabase* db, bool placed) const {
    CADOTransaction transaction(db);
    WriteRows(db, placed);
    transaction.Commit();
}

// Must run inside the transaction opened by Write, as it neither begins nor commits one. Master
// tables are filled before the rows that name their keys, and the lessons come last because they
// are optional.
void CDemoSchool::WriteRows(CADODatabase* db, bool placed) const {
    const int ep = NumEpoca;

    // Calendar and settings of the term.
    CRowWriter dias(db, QStringLiteral("Dias"), Columns("NumEpoca NumDia NomeDia"));
    // Day, hour and extra-hour numbers start at 1 while the vectors start at 0, so m_dayNames[0]
    // becomes NumDia 1. In these three tables NumEpoca holds NameSet rather than the term number;
    // the Epocas row points to it through its three IndiceTab columns.
    for (int d = 0; d < static_cast<int>(m_dayNames.size()); ++d)
        dias({NameSet, d + 1, m_dayNames[d]});
    CRowWriter horas(db, QStringLiteral("Horas"), Columns("NumEpoca Hora Nomehora TipoHora"));
    for (int h = 0; h < NumHoras(); ++h)
        horas({NameSet, h + 1, m_hours[h].name, m_hours[h].tipoHora});
    CRowWriter extra(db, QStringLiteral("HorasExtra"), Columns("NumEpoca NumHoraExtra NomeHoraExtra"));
    for (int k = 0; k < static_cast<int>(m_extraHourNames.size()); ++k)
        extra({NameSet, k + 1, m_extraHourNames[k]});

    // Dates are stored as a count of days from 30 December 1899, the OLE Automation base. 16
    // September 2024 comes out as 45551.
    const int start = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2024, 9, 16)));
    CRowWriter epocas(
        db, QStringLiteral("Epocas"),
        Columns(
            "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora Inicio_Noite Creditos_Noite "
            "IndiceTabNomeDias IndiceTabNomeHoras IndiceTabNomeHorasExtra Titulo SubTitulo Legenda_Docentes "
            "Contabilizacao_Horas_Extra Horas_Efectivas Horas_Extraordinarias Grau_Academico "
            "Leg_Docentes_Fixa "
            "Legenda_Turmas Leg_Turmas_Sigla_Disciplina Leg_Turmas_Nome_Disciplina Leg_Turmas_Nome_Docente "
            "Leg_Turmas_Director_Turma Leg_Turmas_Fixa Salas_Sigla_Turma Legenda_Salas Leg_Salas_Fixa "
            "Leg_Salas_Codigo_Docente Leg_Salas_Nome_Docente Visivel Duracao_Almoco Inicio_Almoco Fim_Almoco "
            "Consolidada Tempos_Nao_Lectivos_Turmas Tempos_Nao_Lectivos_Docentes Tempos_Nao_Lectivos_Salas "
            "Leg_Docentes_Igual_Todos Leg_Turmas_Codigo_Docentes IDPai"));
    // There are 41 values for 41 columns, matched by position, so adding or moving a column means
    // changing both lists. The two zeros among the run of ones fall on Leg_Turmas_Nome_Disciplina
    // and Leg_Salas_Nome_Docente.
    epocas({ep,
            QStringLiteral("1P"),
            start,
            NumDias(),
            NumHoras(),
            TemposHora,
            -1,
            1.0,
            NameSet,
            NameSet,
            NameSet,
            QStringLiteral("Escola Secundária de Vila Nova"),
            QStringLiteral("Ano letivo 2024/2025 - 1.º Período"),
            1,
            1,
            1,
            1,
            1,
            1,
            1,
            1,
            0,
            1,
            1,
            1,
            1,
            1,
            1,
            1,
            0,
            1,
            DuracaoAlmoco(),
            InicioAlmoco(),
            FimAlmoco(),
            0,
            0,
            0,
            0,
            0,
            0,
            0});
    CRowWriter cores(db, QStringLiteral("Cores"),
                     Columns("NumEpoca CorAulas CorDias CorHoras CorTemposVazios CorTemposNaoLectivos"));
    cores({ep, 0xFFFFFF, 0xF0E0C0, 0xF0E0C0, 0xFFFFFF, 0xD0D0D0});

    // The column list here comes from the data: each parameter adds one name and one value in the
    // same pass, which keeps the two lists equal in length. NumEpoca leads both, so the row is
    // valid even with no parameters.
    QStringList paramColumns{QStringLiteral("NumEpoca")};
    QVariantList paramValues{ep};
    for (const auto& p : m_parameters) {
        paramColumns << QString::fromLatin1(p.column);
        paramValues << p.value;
    }
    CRowWriter(db, QStringLiteral("ParametrosOptimizacao"), paramColumns)(paramValues);
    db->Execute(QStringLiteral("UPDATE Definicoes SET EpocaInicio = ?"), {ep});
    // No row touched means Definicoes is empty, so the row is inserted instead, with the schema
    // version. The count has to be read before another statement runs.
    if (db->GetRecordsAffected() == 0)
        db->Execute(QStringLiteral("INSERT INTO Definicoes (EpocaInicio, Versao) VALUES (?, ?)"),
                    {ep, CDatabaseSchema::Version});

    // Master data.
    CRowWriter categorias(db, QStringLiteral("Categorias"),
                          Columns("Sigla Descricao Max_Horas_Dia Numero_Max_Horas"));
    for (const auto& c : m_categories)
        categorias({c.sigla, c.descricao, c.maxHorasDia, c.maxHoras});
    CRowWriter grupos(db, QStringLiteral("GrupoDocentes"), Columns("IDGrupo CodigoGrupo Descricao"));
    for (const auto& g : m_teacherGroups)
        grupos({g.id, g.codigo, g.descricao});
    CRowWriter docentes(
        db, QStringLiteral("Docentes"),
        Columns("Numero Nome Categoria Numero_Horas_Contratadas Epoca_Inicio Epoca_Final Creditos "
                "Grau_Academico Codigo IDGrupo Email"));
    for (const auto& t : m_teachers)
        docentes({t.numero, t.nome, t.categoria, t.horasContratadas, 0, 0, 0.0, t.grau, t.codigo, t.grupo,
                  t.email});
    CRowWriter tipos(db, QStringLiteral("TiposSala"), Columns("Sigla Descricao"));
    for (const auto& t : m_roomTypes)
        tipos({t.sigla, t.descricao});
    CRowWriter salas(db, QStringLiteral("Salas"),
                     Columns("Sigla Tipo Capacidade Epoca_Inicio Epoca_Fim Codigo"));
    for (const auto& r : m_rooms)
        salas({r.sigla, r.tipo, r.capacidade, 0, 0, r.codigo});
    CRowWriter disciplinas(
        db, QStringLiteral("Disciplinas"),
        Columns("Sigla Nome Codigo Epoca_Inicio Epoca_Fim Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica "
                "Tipo_Sala_Pratica Tipo_Sala_Teorica_Pratica Tipo_Sala_Laboratorio Tipo_Sala_Seminario "
                "Tipo_Sala_Estagio Tipo_Sala_Tutorial Tipo_Sala_Campo"));
    // Passes a missing room type as an empty QVariant instead of as empty text.
    auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    // The theory and practice flags follow from the room types: a subject with a salaTeorica and
    // no salaPratica gets Aulas_Teoricas 1 and Aulas_Praticas 0. The last four room types are left
    // empty for every subject.
    for (const auto& s : m_subjects)
        disciplinas({s.sigla, s.nome, s.codigo, 0, 0, s.salaTeorica.isEmpty() ? 0 : 1,
                     s.salaPratica.isEmpty() ? 0 : 1, orNull(s.salaTeorica), orNull(s.salaPratica),
                     orNull(s.salaTeoricaPratica), orNull(s.salaLaboratorio), QVariant(), QVariant(),
                     QVariant(), QVariant()});
    CRowWriter cursos(db, QStringLiteral("Cursos"), Columns("Codigo Sigla Designacao CodigoXml"));
    for (const auto& c : m_courses)
        cursos({c.codigo, c.sigla, c.designacao, c.codigoXml});
    CRowWriter turmas(db, QStringLiteral("Turmas"), Columns("Sigla Titulo Epoca_Inicio Epoca_Fim"));
    for (const auto& c : m_classes)
        turmas({c.sigla, c.titulo, 0, 0});

    // Assignments of the term.
    CRowWriter plano(db, QStringLiteral("PlanoCursos"), Columns("NumEpoca CodigoCurso SiglaTurma AnoCurso"));
    // AnoCurso counts from 1 within the cycle: school years 7, 8 and 9 become 1, 2 and 3, and so
    // do 10, 11 and 12.
    for (const auto& c : m_classes)
        plano({ep, c.curso, c.sigla, c.ano <= 9 ? c.ano - 6 : c.ano - 9});
    CRowWriter atribuicoes(
        db, QStringLiteral("AtribuicaoDisciplinas"),
        Columns("NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax HorasDadas AlunosDivisao "
                "SalaPreferencial NumAulas Opcao NomeTurno"));
    CRowWriter duracoes(db, QStringLiteral("DuracaoAulas"),
                        Columns("NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula"));
    CRowWriter atribDocentes(db, QStringLiteral("AtribuicaoDocentes"),
                             Columns("NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem"));
    // Turma, Disciplina, TipoAula and division together identify an assignment within the term.
    // The same four values are repeated in the duration, teacher, group, spacing, mark and lesson
    // rows, so they must be written alike everywhere.
    for (const auto& a : m_assignments) {
        const QString& turma = m_classes[a.turma].sigla;
        const QString& disc = m_subjects[a.disciplina].sigla;
        // A negative salaPreferencial means no preferred room and is written as an empty QString.
        // NumAulas is the number of durations, so it agrees with the DuracaoAulas rows written
        // next.
        atribuicoes({ep, turma, disc, a.tipoAula, a.divisao, static_cast<double>(a.Horas()), 0, a.alunos,
                     a.salaPreferencial >= 0 ? m_rooms[a.salaPreferencial].sigla : QString(),
                     static_cast<int>(a.duracoes.size()), a.opcao ? 1 : 0, a.nomeTurno});
        // One row per lesson, numbered from 1: durations {2, 1} give lesson 1 with 2 and lesson 2
        // with 1.
        for (int n = 0; n < static_cast<int>(a.duracoes.size()); ++n)
            duracoes({ep, turma, disc, a.tipoAula, a.divisao, n + 1, a.duracoes[n]});
        // Percentagem is 100 for each teacher, not shared out: two teachers on one assignment give
        // two rows of 100.
        for (int t : a.docentes)
            atribDocentes({ep, turma, disc, a.tipoAula, a.divisao, m_teachers[t].numero, 100});
    }
    CRowWriter agrupamento(db, QStringLiteral("AgrupamentoDisciplinas"),
                           Columns("NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala"));
    // A group has no row of its own. It exists as one row per member, tied together by the
    // repeated NomeGrupo, so a group without members leaves nothing in the table.
    for (const auto& g : m_groups)
        for (int m : g.membros) {
            const auto& a = m_assignments[m];
            agrupamento({ep, g.nome, m_classes[a.turma].sigla, m_subjects[a.disciplina].sigla, a.tipoAula,
                         a.divisao, g.mesmaSala ? 1 : 0});
        }
    CRowWriter espacamento(
        db, QStringLiteral("EspacamentoDisciplinasEx"),
        Columns("NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma "
                "Almoco MesmaDisciplina"));
    // Stored like the groups: one row per assignment, with the spacing's number and its settings
    // repeated in each.
    for (const auto& s : m_spacings)
        for (int m : s.atribuicoes) {
            const auto& a = m_assignments[m];
            espacamento({ep, s.numero, m_classes[a.turma].sigla, m_subjects[a.disciplina].sigla, a.tipoAula,
                         a.divisao, s.dias, s.horas, s.soTurma ? 1 : 0, s.almoco ? 1 : 0,
                         s.mesmaDisciplina ? 1 : 0});
        }
    CRowWriter directores(db, QStringLiteral("DirectorTurma"),
                          Columns("NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem"));
    // Turns a teacher index into the teacher's Numero, with 0 standing for nobody when the index
    // is negative.
    auto numero = [&](int t) { return t >= 0 ? m_teachers[t].numero : 0; };
    for (const auto& d : m_directors)
        directores({ep, m_classes[d.turma].sigla, numero(d.docente), numero(d.secretario1),
                    numero(d.secretario2), d.sala >= 0 ? m_rooms[d.sala].sigla : QString(), d.ordem});
    CRowWriter servico(db, QStringLiteral("ServicoDocente"),
                       Columns("NumEpoca NumDoc NumHoraExtra CargaHoraria"));
    for (const auto& s : m_services)
        servico({ep, m_teachers[s.docente].numero, s.horaExtra, s.carga});

    // Timetables and marks.
    CRowWriter apoio(db, QStringLiteral("AulasApoio"), Columns("NumEpoca Dia Hora HoraExtra NumDoc"));
    for (const auto& s : m_supports)
        apoio({ep, s.dia, s.hora, s.horaExtra, m_teachers[s.docente].numero});
    CRowWriter proibTurmas(db, QStringLiteral("ProibicaoTurmas"),
                           Columns("NumEpoca Turma Dia Hora TipoHora"));
    // The meaning of owner depends on the list: here it indexes m_classes, and in the next three
    // loops m_teachers, m_rooms and m_assignments.
    for (const auto& m : m_classMarks)
        proibTurmas({ep, m_classes[m.owner].sigla, m.dia, m.hora, m.tipoHora});
    CRowWriter proibDocentes(db, QStringLiteral("ProibicaoDocentes"),
                             Columns("NumEpoca NumDoc Dia Hora TipoHora"));
    for (const auto& m : m_teacherMarks)
        proibDocentes({ep, m_teachers[m.owner].numero, m.dia, m.hora, m.tipoHora});
    CRowWriter proibSalas(db, QStringLiteral("ProibicaoSalas"),
                          Columns("NumEpoca Sala Dia Hora TipoHora OcupacaoTexto"));
    for (const auto& m : m_roomMarks)
        proibSalas({ep, m_rooms[m.owner].sigla, m.dia, m.hora, m.tipoHora, m.texto});
    CRowWriter proibDisc(db, QStringLiteral("ProibicaoDisciplinas"),
                         Columns("NumEpoca Turma Disciplina TipoAula NumDivisao Dia Hora TipoHora"));
    for (const auto& m : m_assignmentMarks) {
        const auto& a = m_assignments[m.owner];
        proibDisc({ep, m_classes[a.turma].sigla, m_subjects[a.disciplina].sigla, a.tipoAula, a.divisao, m.dia,
                   m.hora, m.tipoHora});
    }
    // Without placement the Aulas table stays empty; everything written above is the same in both
    // cases.
    if (!placed)
        return;
    CRowWriter aulas(db, QStringLiteral("Aulas"),
                     Columns("NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa"));
    for (const auto& l : m_lessons) {
        const auto& a = m_assignments[l.atribuicao];
        // A lesson takes one row per hour it covers: hora 3 with duracao 2 gives rows for hours 3
        // and 4. Each lesson needs a valid room index, as no value stands for "no room" here.
        for (int h = l.hora; h < l.hora + l.duracao; ++h)
            aulas({ep, m_classes[a.turma].sigla, m_subjects[a.disciplina].sigla, a.tipoAula, a.divisao, l.dia,
                   h, m_rooms[l.sala].sigla, 0});
    }
}
