/*
 * Holds the structure of a school database as data and turns it into SQL. Small builders describe
 * columns and tables, three lists group the tables by kind, and one generator writes each CREATE
 * TABLE from a description and a list of widths. Creating a new file runs from the catalog through
 * the hold on the path to the schema, its default rows and the caller's own filling, in that
 * order. Code-mapping and temporary tables are made later, on request, in a database that is
 * already open. The lists are built once and shared, so their contents must stay unchanged.
 */
#include "db/DatabaseSchema.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/ADOXCatalog.h"
#include "platform/PosseEscrita.h"

#include <QFile>

namespace {

// Widths of the text columns that have no width of their own in the
// structure: siglas and codes are short, names and descriptions longer.
constexpr int kSigla = 50;
constexpr int kCodigo = 50;
constexpr int kNome = 100;
constexpr int kDescricao = 100;
constexpr int kLongText = 255;

// The one-letter builders leave the other fields at their defaults: width 0, nullable, no source
// column. NN and Sized wrap them to change those.
SColumnDef L(const char* n) {
    return {n, EColumnType::Long};
}
SColumnDef S(const char* n) {
    return {n, EColumnType::Short};
}
SColumnDef I(const char* n) {
    return {n, EColumnType::Integer};
}
SColumnDef D(const char* n) {
    return {n, EColumnType::Double};
}
// A width of 0 is allowed and makes DeclaredType answer LONGTEXT, as for Email.EmailMsg.
SColumnDef T(const char* n, int width) {
    return {n, EColumnType::Text, width};
}
SColumnDef B(const char* n) {
    return {n, EColumnType::YesNo};
}
// Works on its own copy, so it can wrap another builder in a column list. Key columns do not need
// it, because ColumnSql adds NOT NULL to them anyway.
SColumnDef NN(SColumnDef c) {
    c.notNull = true;
    return c;
}
// The source is written "Table.Column", because CreateCodeMappingTable splits it at the dot. Just
// the pointer is kept, so pass a string literal. The width already in the column stays as the
// fallback for when the source has no size in the open database.
SColumnDef Sized(SColumnDef c, const char* from, int factor = 1) {
    c.sizeFrom = from;
    c.sizeFactor = factor;
    return c;
}

// Spell the key names exactly like the column names. CreateSql looks them up with regard to case,
// and a key column spelled differently would lose its NOT NULL while SQLite still accepted the
// PRIMARY KEY clause.
STableDef Table(const char* name, std::vector<SColumnDef> columns, QStringList key,
                ETableKind kind = ETableKind::Permanent) {
    STableDef t;
    t.name = QString::fromLatin1(name);
    t.kind = kind;
    t.columns = std::move(columns);
    t.key = std::move(key);
    return t;
}

// CreateSchema creates the tables in this order. No foreign keys are declared, so links between
// tables, such as Docentes.Categoria to Categorias.Sigla, are not enforced by the database. In a
// per-term table NumEpoca must stay the first column, because hasNumEpoca looks at no other.
std::vector<STableDef> BuildPermanentTables() {
    std::vector<STableDef> t;
    // Terms and settings.
    t.push_back(Table("Definicoes", {I("EpocaInicio"), I("Versao")}, {}));
    // Data_Inicio is written out in braces because no builder exists for day numbers. A key of one
    // INTEGER column, as here, becomes SQLite's rowid itself; a Short key would not, since its
    // declared type is SMALLINT.
    t.push_back(Table("Epocas",
                      {L("NumEpoca"),
                       T("Sigla", kSigla),
                       {"Data_Inicio", EColumnType::DayNumber},
                       I("Numero_Dias"),
                       I("Numero_Horas"),
                       D("Tempos_Hora"),
                       I("Inicio_Noite"),
                       D("Creditos_Noite"),
                       I("IndiceTabNomeDias"),
                       I("IndiceTabNomeHoras"),
                       I("IndiceTabNomeHorasExtra"),
                       T("Titulo", kLongText),
                       T("SubTitulo", kLongText),
                       I("Legenda_Docentes"),
                       I("Contabilizacao_Horas_Extra"),
                       I("Horas_Efectivas"),
                       I("Horas_Extraordinarias"),
                       I("Grau_Academico"),
                       I("Leg_Docentes_Fixa"),
                       I("Legenda_Turmas"),
                       I("Leg_Turmas_Sigla_Disciplina"),
                       I("Leg_Turmas_Nome_Disciplina"),
                       I("Leg_Turmas_Nome_Docente"),
                       I("Leg_Turmas_Director_Turma"),
                       I("Leg_Turmas_Fixa"),
                       I("Salas_Sigla_Turma"),
                       I("Legenda_Salas"),
                       I("Leg_Salas_Fixa"),
                       I("Leg_Salas_Codigo_Docente"),
                       I("Leg_Salas_Nome_Docente"),
                       I("Visivel"),
                       I("Duracao_Almoco"),
                       I("Inicio_Almoco"),
                       I("Fim_Almoco"),
                       I("Consolidada"),
                       I("Tempos_Nao_Lectivos_Turmas"),
                       I("Tempos_Nao_Lectivos_Docentes"),
                       I("Tempos_Nao_Lectivos_Salas"),
                       I("Leg_Docentes_Igual_Todos"),
                       I("Leg_Turmas_Codigo_Docentes"),
                       L("IDPai")},
                      {"NumEpoca"}));
    // Rows with NumEpoca 0 belong to no real term here: InsertDefaultRows stores the default day
    // names under that number, and does the same in Horas and HorasExtra.
    t.push_back(Table("Dias", {L("NumEpoca"), I("NumDia"), T("NomeDia", kNome)}, {"NumEpoca", "NumDia"}));
    t.push_back(Table("Horas", {L("NumEpoca"), I("Hora"), T("Nomehora", kNome), I("TipoHora")},
                      {"NumEpoca", "Hora"}));
    t.push_back(Table("HorasExtra", {L("NumEpoca"), I("NumHoraExtra"), T("NomeHoraExtra", kNome)},
                      {"NumEpoca", "NumHoraExtra"}));
    t.push_back(Table("Cores",
                      {L("NumEpoca"), L("CorAulas"), L("CorDias"), L("CorHoras"), L("CorTemposVazios"),
                       L("CorTemposNaoLectivos")},
                      {"NumEpoca"}));
    {
        // The list starts with the key column and the loop appends the names as integers in the
        // order written, which is also their order in the table. The list is moved into the
        // description afterwards, so it must not be used again.
        std::vector<SColumnDef> c{L("NumEpoca")};
        for (const char* n : {"NumTurmaMaxHorasDia",
                              "NumTurmaMaxHorasSeguidas",
                              "NumDocMaxHorasDia",
                              "NumDocMaxHorasSeguidas",
                              "PesoTurmaFuros",
                              "PesoTurmaAulasSemSala",
                              "PesoTurmaDistriUniforme",
                              "PesoTurmaHoras_1Esc",
                              "PesoTurmaHoras_2Esc",
                              "PesoTurmaHoras_3Esc",
                              "PesoTurmaMaxAulasDia",
                              "PesoTurmaTemposProib",
                              "PesoTurmaAulasSobrepostas",
                              "PesoDocFuros",
                              "PesoDocDiasAulas",
                              "PesoDocDistriUniforme",
                              "PesoDocHoras_1Esc",
                              "PesoDocHoras_2Esc",
                              "PesoDocHoras_3Esc",
                              "PesoDocMaxAulasDia",
                              "PesoDocTemposProib",
                              "PesoDocAulasSobrepostas",
                              "PesoDiscHoras_1Esc",
                              "PesoDiscHoras_2Esc",
                              "PesoDiscHoras_3Esc",
                              "PesoDiscTemposProib",
                              "PesoDiscEspacoAulas",
                              "PesoDiscAulasMesmaDisc",
                              "NumDocMinHorasSeguidas",
                              "NumTurmaMinHorasSeguidas",
                              "PesoDocAlmoco",
                              "PesoDocMaxAulasSeguidas",
                              "PesoDocMinAulasSeguidas",
                              "PesoTurmaAlmoco",
                              "PesoTurmaDiscOpcao",
                              "PesoTurmaMaxAulasSeguidas",
                              "PesoTurmaMinAulasSeguidas"})
            c.push_back(I(n));
        t.push_back(Table("ParametrosOptimizacao", std::move(c), {"NumEpoca"}));
    }

    // Master data, shared by all terms.
    t.push_back(
        Table("Categorias",
              {T("Sigla", kSigla), T("Descricao", kDescricao), D("Max_Horas_Dia"), D("Numero_Max_Horas")},
              {"Sigla"}));
    t.push_back(Table("GrupoDocentes", {L("IDGrupo"), T("CodigoGrupo", kCodigo), T("Descricao", kDescricao)},
                      {"IDGrupo"}));
    // Codigo is required although it is not part of the key. The declared sizes of Codigo and Nome
    // also set the widths of the same columns in CodigoDocentesXml.
    t.push_back(Table("Docentes",
                      {L("Numero"), T("Nome", kNome), T("Categoria", kSigla), D("Numero_Horas_Contratadas"),
                       I("Epoca_Inicio"), I("Epoca_Final"), D("Creditos"), T("Grau_Academico", kSigla),
                       NN(T("Codigo", kCodigo)), L("IDGrupo"), T("Email", kNome)},
                      {"Numero"}));
    t.push_back(Table("TiposSala", {T("Sigla", kSigla), T("Descricao", kDescricao)}, {"Sigla"}));
    t.push_back(Table("Salas",
                      {T("Sigla", kSigla), NN(T("Tipo", kSigla)), I("Capacidade"), I("Epoca_Inicio"),
                       I("Epoca_Fim"), T("Codigo", kCodigo)},
                      {"Sigla"}));
    t.push_back(
        Table("Disciplinas",
              {T("Sigla", kSigla), T("Nome", kNome), T("Codigo", kCodigo), I("Epoca_Inicio"), I("Epoca_Fim"),
               I("Aulas_Teoricas"), I("Aulas_Praticas"), T("Tipo_Sala_Teorica", kSigla),
               T("Tipo_Sala_Pratica", kSigla), T("Tipo_Sala_Teorica_Pratica", kSigla),
               T("Tipo_Sala_Laboratorio", kSigla), T("Tipo_Sala_Seminario", kSigla),
               T("Tipo_Sala_Estagio", kSigla), T("Tipo_Sala_Tutorial", kSigla), T("Tipo_Sala_Campo", kSigla)},
              {"Sigla"}));
    t.push_back(Table("Cursos",
                      {I("Codigo"), T("Sigla", kSigla), T("Designacao", kNome), T("CodigoXml", kCodigo)},
                      {"Codigo"}));
    // The class sigla is 50 wide here and in the Turma columns of the per-term tables, so change
    // them together. SQLite does not enforce the number; it serves as the declared size that
    // GetColumnSize reads back.
    t.push_back(
        Table("Turmas", {T("Sigla", 50), T("Titulo", kNome), I("Epoca_Inicio"), I("Epoca_Fim")}, {"Sigla"}));
    t.push_back(Table("Email", {T("EmailMsg", 0), I("DiasAvanco")}, {}));

    // Assignments, per term.
    t.push_back(Table("PlanoCursos", {L("NumEpoca"), I("CodigoCurso"), T("SiglaTurma", 50), I("AnoCurso")},
                      {"NumEpoca", "CodigoCurso", "SiglaTurma"}));
    // Five columns together identify a division. DuracaoAulas repeats them and adds NumAula, so
    // one division can have several durations.
    t.push_back(Table("AtribuicaoDisciplinas",
                      {L("NumEpoca"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("NumDivisao"),
                       D("HorasMax"), I("HorasDadas"), I("AlunosDivisao"), T("SalaPreferencial", kSigla),
                       I("NumAulas"), I("Opcao"), T("NomeTurno", 5)},
                      {"NumEpoca", "Turma", "Disciplina", "TipoAula", "NumDivisao"}));
    t.push_back(Table("DuracaoAulas",
                      {L("NumEpoca"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("NumDivisao"),
                       I("NumAula"), I("DuracaoAula")},
                      {"NumEpoca", "Turma", "Disciplina", "TipoAula", "NumDivisao", "NumAula"}));
    // The key order differs from the column order: NumDoc comes second, so the key's index can
    // serve a search by term and NumDoc without the class.
    t.push_back(Table("AtribuicaoDocentes",
                      {L("NumEpoca"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("Turno"),
                       L("NumDoc"), I("Percentagem")},
                      {"NumEpoca", "NumDoc", "Turma", "Disciplina", "TipoAula", "Turno"}));
    t.push_back(Table("AgrupamentoDisciplinas",
                      {L("NumEpoca"), T("NomeGrupo", kNome), T("Turma", 50), T("Disciplina", 50),
                       T("TipoAula", 3), S("NumDivisao"), I("MesmaSala")},
                      {"NumEpoca", "NomeGrupo", "Turma", "Disciplina", "TipoAula", "NumDivisao"}));
    t.push_back(Table("EspacamentoDisciplinasEx",
                      {L("NumEpoca"), L("NumEspaco"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3),
                       S("Turno"), I("EspacoDias"), I("EspacoHoras"), I("SoTurma"), I("Almoco"),
                       I("MesmaDisciplina")},
                      {"NumEpoca", "NumEspaco", "Turma", "Disciplina", "TipoAula", "Turno"}));
    t.push_back(Table(
        "DirectorTurma",
        {L("NumEpoca"), T("Turma", 50), L("NumDoc"), L("1Sec"), L("2Sec"), T("Sala", kSigla), I("Ordem")},
        {"NumEpoca", "Turma"}));
    t.push_back(Table("ServicoDocente", {L("NumEpoca"), L("NumDoc"), I("NumHoraExtra"), D("CargaHoraria")},
                      {"NumEpoca", "NumDoc", "NumHoraExtra"}));

    // Timetables and marks, per term.
    t.push_back(Table("Aulas",
                      {L("NumEpoca"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("NumTurno"),
                       S("Dia"), S("Hora"), T("Sala", kSigla), I("Fixa")},
                      {"NumEpoca", "Turma", "Disciplina", "TipoAula", "NumTurno", "Dia", "Hora"}));
    // The key allows one row for each NumDoc and slot of a term; HoraExtra is outside it, so two
    // different extra hours cannot share a slot.
    t.push_back(Table("AulasApoio", {L("NumEpoca"), S("Dia"), S("Hora"), I("HoraExtra"), L("NumDoc")},
                      {"NumEpoca", "NumDoc", "Dia", "Hora"}));
    t.push_back(Table("ProibicaoTurmas", {L("NumEpoca"), T("Turma", 50), S("Dia"), S("Hora"), I("TipoHora")},
                      {"NumEpoca", "Turma", "Dia", "Hora"}));
    t.push_back(Table("ProibicaoDocentes", {L("NumEpoca"), L("NumDoc"), S("Dia"), S("Hora"), I("TipoHora")},
                      {"NumEpoca", "NumDoc", "Dia", "Hora"}));
    t.push_back(Table(
        "ProibicaoSalas",
        {L("NumEpoca"), T("Sala", kSigla), S("Dia"), S("Hora"), I("TipoHora"), T("OcupacaoTexto", kLongText)},
        {"NumEpoca", "Sala", "Dia", "Hora"}));
    t.push_back(Table("ProibicaoDisciplinas",
                      {L("NumEpoca"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("NumDivisao"),
                       S("Dia"), S("Hora"), I("TipoHora")},
                      {"NumEpoca", "Turma", "Disciplina", "TipoAula", "NumDivisao", "Dia", "Hora"}));
    t.push_back(Table("LegendaTurmas", {L("NumEpoca"), T("Turma", 50), I("Px"), I("Py"), B("Impressao")},
                      {"NumEpoca", "Turma"}));
    t.push_back(Table("LegendaSalas", {L("NumEpoca"), T("Sala", kSigla), I("Px"), I("Py"), B("Impressao")},
                      {"NumEpoca", "Sala"}));
    // Px and Py are Long here and Integer in the other legend tables. Both are declared INTEGER,
    // so the files show no difference.
    t.push_back(Table("LegendaDisciplinas",
                      {L("NumEpoca"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("NumDivisao"),
                       L("Px"), L("Py"), B("Impressao")},
                      {"NumEpoca", "Turma", "Disciplina", "TipoAula", "NumDivisao"}));
    t.push_back(Table("ObservacoesDocente",
                      {L("NumEpoca"), L("NumDoc"), T("Comentario", kLongText), I("Px"), I("Py"),
                       D("HorasDadas"), B("Impressao")},
                      {"NumEpoca", "NumDoc"}));

    // Meetings, per term.
    t.push_back(Table("ReuniaoDias",
                      {L("NumEpoca"), I("IDPai"), I("IDDia"), T("Nome", kNome), T("Descricao", kLongText),
                       I("Duracao"), D("Valor")},
                      {"NumEpoca", "IDDia"}));
    t.push_back(Table("ReuniaoHoras", {L("NumEpoca"), I("IDDia"), I("IDHora"), L("Hora")},
                      {"NumEpoca", "IDDia", "IDHora"}));
    // Turma is part of the key, so one meeting and group can hold a row for each of several
    // classes.
    t.push_back(Table("Reunioes",
                      {L("NumEpoca"),
                       I("IDReuniao"),
                       I("IDGrupo"),
                       T("Turma", 50),
                       {"Data", EColumnType::DateTime},
                       T("Sala", kSigla)},
                      {"NumEpoca", "IDReuniao", "IDGrupo", "Turma"}));
    return t;
}

// CreateSchema does not make these tables; CreateCodeMappingTable does, one at a time. The widths
// given here are the defaults, used where the master column yields no size.
std::vector<STableDef> BuildCodeMappingTables() {
    const auto K = ETableKind::CodeMapping;
    std::vector<STableDef> t;
    // NumEpoca alone is the key, so a term has at most one row.
    t.push_back(Table("CodigoHorarioXml",
                      {L("NumEpoca"), NN(S("HoraInicial")), NN(S("HoraFinal")), NN(S("Tempo"))}, {"NumEpoca"},
                      K));
    t.push_back(
        Table("CodigoDocentesXml",
              {Sized(T("Codigo", kCodigo), "Docentes.Codigo"), Sized(T("Nome", kNome), "Docentes.Nome"),
               T("Categoria", 50), T("Grupo", 50), L("Numero")},
              {"Codigo"}, K));
    t.push_back(Table("CodigoSalasXml",
                      {L("Codigo"), NN(Sized(T("Sigla", kSigla), "Salas.Sigla")), NN(T("Nome", 100))},
                      {"Codigo"}, K));
    // Twice the width of Turmas.Sigla: with the declared 50 that gives 100, the same as the
    // default written here.
    t.push_back(Table("CodigoTurmasXml", {L("NumEpoca"), NN(Sized(T("Sigla", 100), "Turmas.Sigla", 2))},
                      {"NumEpoca", "Sigla"}, K));
    t.push_back(
        Table("CodigoDisciplinasXml",
              {L("NumEpoca"), Sized(T("Codigo", kCodigo), "Disciplinas.Codigo"),
               Sized(T("Sigla", kSigla), "Disciplinas.Sigla"), Sized(T("Nome", kNome), "Disciplinas.Nome")},
              {"NumEpoca", "Codigo", "Sigla"}, K));
    t.push_back(Table(
        "CodigoCursosXml",
        {Sized(T("SiglaCurso", kSigla), "Cursos.Sigla"), Sized(T("CodigoXml", kCodigo), "Cursos.CodigoXml")},
        {"SiglaCurso", "CodigoXml"}, K));
    // Codigo gets twice the width of Cursos.CodigoXml, 2 * 50 = 100 by default; the default and
    // the factor have to be changed together.
    t.push_back(Table("CodigoPlanoCursosXml",
                      {L("NumEpoca"), Sized(T("Codigo", 2 * kCodigo), "Cursos.CodigoXml", 2),
                       Sized(T("CodigoCurso", kCodigo), "Cursos.CodigoXml"),
                       Sized(T("CodigoDisciplina", kCodigo), "Disciplinas.Codigo"), S("AnoCurso"),
                       T("PeriodoCurso", 30)},
                      {"NumEpoca", "Codigo", "CodigoCurso", "CodigoDisciplina", "AnoCurso"}, K));
    return t;
}

// These are ordinary tables in the school's file, not SQLite TEMP tables, so they and their rows
// outlast the connection until something drops them. CreateTemporaryTable therefore drops before
// it creates.
std::vector<STableDef> BuildTemporaryTables() {
    const auto K = ETableKind::Temporary;
    std::vector<STableDef> t;
    // The six columns of Aulas that the merge compares, without a key.
    t.push_back(Table("AulasTmp",
                      {L("NumEpoca"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("NumTurno"),
                       T("Sala", kSigla)},
                      {}, K));
    t.push_back(Table("AulasDocentesTmp",
                      {L("NumEpoca"), L("NumDoc"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3),
                       S("NumTurno"), S("Dia"), S("Hora")},
                      {"NumEpoca", "NumDoc", "Turma", "Disciplina", "TipoAula", "NumTurno", "Dia", "Hora"},
                      K));
    t.push_back(Table("AtribuicaoDisciplinasTmp",
                      {L("NumEpoca"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("NumDivisao"),
                       T("NomeTurno", 5)},
                      {"NumEpoca", "Turma", "Disciplina", "TipoAula", "NumDivisao"}, K));
    t.push_back(
        Table("AtribuicaoDocentesTmp",
              {L("NumEpoca"), L("NumDoc"), T("Turma", 50), T("Disciplina", 50), T("TipoAula", 3), S("Turno")},
              {"NumEpoca", "NumDoc", "Turma", "Disciplina", "TipoAula", "Turno"}, K));
    return t;
}

// Identifiers that do not start with a letter (1Sec, 2Sec) need brackets.
QString SqlName(const QString& name) {
    // The emptiness test comes first because front() must not be called on an empty string. Names
    // that start with a letter go out unquoted, so a column must not be named after an SQL
    // keyword.
    if (!name.isEmpty() && name.front().isLetter())
        return name;
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The width comes separately so that a code-mapping table can use one measured in the open
// database. It is set on a copy, as the description is shared. A required text code of width 50
// comes out as "Codigo TEXT(50) NOT NULL COLLATE NOCASE".
QString ColumnSql(const SColumnDef& c, bool inKey, int width) {
    SColumnDef sized = c;
    sized.width = width;
    QString sql =
        SqlName(QString::fromLatin1(c.name)) + QLatin1Char(' ') + CDatabaseSchema::DeclaredType(sized);
    // SQLite accepts NULL in primary-key columns other than a single INTEGER one, so the key alone
    // would not keep it out.
    if (c.notNull || inKey)
        sql += QStringLiteral(" NOT NULL");
    // The primary key follows the column's collation, so siglas "10a" and "10A" count as
    // duplicates. SQLite's built-in NOCASE folds ASCII letters alone: "Ç" and "ç" stay different.
    if (c.type == EColumnType::Text)
        sql += QStringLiteral(" COLLATE NOCASE");
    return sql;
}

// widths runs parallel to the columns and needs an entry for each of them, including those that
// are not text. Dias, for example, gives "CREATE TABLE Dias (NumEpoca INTEGER NOT NULL, NumDia
// INTEGER NOT NULL, NomeDia TEXT(100) COLLATE NOCASE, PRIMARY KEY (NumEpoca, NumDia))".
QString CreateSql(const STableDef& table, const std::vector<int>& widths) {
    QStringList parts;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const auto& c = table.columns[i];
        parts << ColumnSql(c, table.key.contains(QString::fromLatin1(c.name)), widths[i]);
    }
    if (!table.key.isEmpty()) {
        QStringList key;
        for (const auto& k : table.key)
            key << SqlName(k);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, parts.join(QStringLiteral(", ")));
}

// Columns without a width get a 0 entry, which keeps the indexes in step with the columns.
std::vector<int> DefaultWidths(const STableDef& table) {
    std::vector<int> w;
    for (const auto& c : table.columns)
        w.push_back(c.width);
    return w;
}

// The schema's own statements: the DDL path of the connection.
void Exec(CADODatabase* db, const QString& sql) {
    db->ExecuteScript(sql);
}

} // namespace

// Built at the first call and kept until the program ends, so pointers into the list, such as
// those FindTable returns, stay valid. The same holds for the two lists below.
const std::vector<STableDef>& CDatabaseSchema::PermanentTables() {
    static const std::vector<STableDef> tables = BuildPermanentTables();
    return tables;
}

const std::vector<STableDef>& CDatabaseSchema::CodeMappingTables() {
    static const std::vector<STableDef> tables = BuildCodeMappingTables();
    return tables;
}

const std::vector<STableDef>& CDatabaseSchema::TemporaryTables() {
    static const std::vector<STableDef> tables = BuildTemporaryTables();
    return tables;
}

// Callers that build SQL use the name in the returned description, not the one they passed in, so
// the statement contains a name known to the schema, in its own spelling.
const STableDef* CDatabaseSchema::FindTable(const QString& name) {
    for (const auto* list : {&PermanentTables(), &CodeMappingTables(), &TemporaryTables()})
        for (const auto& t : *list)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

// The words matter to SQLite, which derives a column's affinity from them: INTEGER and SMALLINT
// give integer affinity, DOUBLE gives real, and BOOLEAN and DATETIME give numeric.
QString CDatabaseSchema::DeclaredType(const SColumnDef& column) {
    switch (column.type) {
    case EColumnType::Long:
    case EColumnType::Integer:
    case EColumnType::DayNumber:
        return QStringLiteral("INTEGER");
    case EColumnType::Short:
        return QStringLiteral("SMALLINT");
    case EColumnType::Double:
        return QStringLiteral("DOUBLE");
    case EColumnType::Text:
        // An unbounded text is a long text (memo); LONGTEXT keeps SQLite's text affinity.
        return column.width > 0 ? QStringLiteral("TEXT(%1)").arg(column.width) : QStringLiteral("LONGTEXT");
    case EColumnType::YesNo:
        return QStringLiteral("BOOLEAN");
    case EColumnType::DateTime:
        return QStringLiteral("DATETIME");
    }
    // Reached just for a value outside the enumeration; the switch covers the named ones.
    return QStringLiteral("TEXT");
}

QString CDatabaseSchema::CreateTableSql(const STableDef& table) {
    return CreateSql(table, DefaultWidths(table));
}

QString CDatabaseSchema::CreateDatabaseFile(const QString& path,
                                            const std::function<void(CADODatabase*)>& preenche) {
    CADOXCatalog catalog;
    // Stands outside the try block: when the catalog refuses the path, for instance because a file
    // exists there, the handler that removes the new file does not run.
    catalog.CreateDatabase(path);
    // Held while it is made, as every school an ORVO writes (CPosseEscrita): an ORVO that opens the
    // new school meanwhile only reads it, and never writes from the half-made school it read.
    const CPosseEscrita posse(path);
    // Another ORVO opened the new file meanwhile: its files are not ours to write or take away. Held
    // under another name, the new file is nobody's, and goes.
    if (posse.GetEstado() == CPosseEscrita::EEstado::DeOutro ||
        posse.GetEstado() == CPosseEscrita::EEstado::OutroNome) {
        if (posse.GetEstado() == CPosseEscrita::EEstado::OutroNome)
            catalog.ApagaCriada();
        // Thrown before the try block on purpose of the rule above: with a file held by another
        // program, the handler's ApagaCriada must not be reached.
        throw CADOException(SQLITE_BUSY, QStringLiteral("outro programa abriu-a entretanto."));
    }
    try {
        // Written only held: another ORVO could otherwise open the half-made school and write it.
        if (!posse.IsEscrita())
            throw CADOException(
                SQLITE_CANTOPEN,
                QStringLiteral("não pôde ser marcada como aberta para escrita: %1.").arg(posse.GetMotivo()));
        // Declared inside the try block, so it is destroyed before the handler removes the file.
        // The hold was declared outside and lasts until the function returns or throws.
        CADODatabase db;
        db.Open(path);
        // The schema is committed before the callback runs. A failure in the callback is therefore
        // undone by removing the whole file, not by this transaction.
        CreateSchema(&db);
        if (preenche)
            preenche(&db);
        db.Close();
    } catch (...) {
        // A file without the schema would later be refused as a wrong version; one half filled is
        // no school.
        catalog.ApagaCriada();
        // Passes on the original exception, whatever its type, since the callback may throw
        // something other than CADOException.
        throw;
    }
    return catalog.GetAviso();
}

void CDatabaseSchema::CreateSchema(CADODatabase* db) {
    // Outside the try block, so a transaction that failed to begin is not rolled back.
    db->BeginTrans();
    try {
        // SQLite includes CREATE TABLE in the transaction, so a failure at any table leaves none
        // of them behind. There is no IF NOT EXISTS: a database that already has one of the tables
        // makes the whole call fail.
        for (const auto& t : PermanentTables())
            Exec(db, CreateTableSql(t));
        InsertDefaultRows(db);
        db->CommitTrans();
    } catch (...) {
        db->RollbackTrans();
        throw;
    }
}

// Run it once, after the tables exist and inside a transaction as CreateSchema does. A second run
// would add another row to Definicoes and Email, which have no key, and then fail on the duplicate
// key (0, 1) in Dias.
void CDatabaseSchema::InsertDefaultRows(CADODatabase* db) {
    // The default rows are the program's own constants; no outside text.
    Exec(db, QStringLiteral("INSERT INTO Definicoes (EpocaInicio, Versao) VALUES (0, %1)").arg(Version));

    const QString notice = QStringLiteral(
        "Caro(a) $NOME$,\r\n\r\nInformamos que a reunião da turma $TURMA$ se realiza no dia $DIA$ às $HORA$, "
        "na sala $SALA$.\r\n\r\nCom os melhores cumprimentos.");
    // The text goes between single quotes in the statement, so an apostrophe added to the notice
    // would have to be doubled.
    Exec(db, QStringLiteral("INSERT INTO Email (EmailMsg, DiasAvanco) VALUES ('%1', 2)").arg(notice));

    // Name set 0: the day, hour and extra-hour names a new term starts from. The days are named
    // as the platforms' exports want them, so that a new school sends its timetables as it is.
    const char* dias[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
    // Days count from 1: Segunda is 1 and Domingo is 7.
    for (int i = 0; i < 7; ++i)
        Exec(db, QStringLiteral("INSERT INTO Dias (NumEpoca, NumDia, NomeDia) VALUES (0, %1, '%2')")
                     .arg(i + 1)
                     .arg(QString::fromUtf8(dias[i])));
    // Lessons of 50 minutes every hour from 08:00, all of them teaching hours.
    for (int h = 1; h <= 14; ++h) {
        // Hour 1 starts at 7 + 1 = 8 and is named "08:00 - 08:50"; hour 14 starts at 21 and is
        // named "21:00 - 21:50". One arg call fills both places of %1, padded to two digits with a
        // zero.
        const int start = 7 + h;
        const QString name = QStringLiteral("%1:00 - %1:50").arg(start, 2, 10, QLatin1Char('0'));
        Exec(db,
             QStringLiteral("INSERT INTO Horas (NumEpoca, Hora, Nomehora, TipoHora) VALUES (0, %1, '%2', 1)")
                 .arg(h)
                 .arg(name));
    }
    const char* extras[] = {"Direcção de Turma", "Apoio Educativo", "Coordenação",
                            "Reuniões",          "Biblioteca",      "Desporto Escolar"};
    // The bound repeats the number of names above, so change both when the list changes. The
    // numbers stored run from 1 to 6.
    for (int i = 0; i < 6; ++i)
        Exec(db, QStringLiteral(
                     "INSERT INTO HorasExtra (NumEpoca, NumHoraExtra, NomeHoraExtra) VALUES (0, %1, '%2')")
                     .arg(i + 1)
                     .arg(QString::fromUtf8(extras[i])));
}

int CDatabaseSchema::ReadVersion(CADODatabase* db) {
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT * FROM Definicoes"), CADORecordset::openQuery);
    // With no row the answer is -1, which can never equal Version, so CheckVersion refuses such a
    // database.
    if (rs.IsBof())
        return -1;
    int version = 0;
    rs.GetFieldValueInt(QStringLiteral("Versao"), version);
    return version;
}

bool CDatabaseSchema::CheckVersion(CADODatabase* db, QString* message) {
    // The versions must match exactly: 17 and 19 are both refused. On success *message is left as
    // it was.
    if (ReadVersion(db) == Version)
        return true;
    if (message)
        *message = WrongVersionText();
    return false;
}

// The name is compared without regard to case because SQLite treats table names that way, while a
// plain comparison of the stored text would not. Views and indexes do not count.
bool CDatabaseSchema::TableExists(CADODatabase* db, const QString& table) {
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
            QVariantList{table});
    return !rs.IsBof();
}

// Reads the size from the open file, not from the description, so the two may differ. A table that
// the schema does not describe gives 0 even if the file has it.
int CDatabaseSchema::GetColumnSize(CADODatabase* db, const QString& table, const QString& column) {
    const STableDef* def = FindTable(table);
    if (!def || !TableExists(db, def->name))
        return 0;
    CADORecordset rs(db);
    // The condition is never true, so no rows are read; the query serves to get at the column's
    // declaration.
    rs.Open(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(def->name), CADORecordset::openQuery);
    CADOColumnInfo info;
    if (rs.GetFieldIndex(column) < 0 || !rs.GetFieldInfo(column, &info))
        return 0;
    return static_cast<int>(info.m_lDefinedSize);
}

// False can mean an unknown name, a table of another kind or a table that already exists; the
// caller cannot tell these apart. An existing table keeps its widths, even if the master columns
// have changed since.
bool CDatabaseSchema::CreateCodeMappingTable(CADODatabase* db, const QString& table) {
    const STableDef* def = FindTable(table);
    if (!def || def->kind != ETableKind::CodeMapping || TableExists(db, def->name))
        return false;
    std::vector<int> widths = DefaultWidths(*def);
    for (size_t i = 0; i < def->columns.size(); ++i) {
        const auto& c = def->columns[i];
        if (!c.sizeFrom)
            continue;
        const QStringList from = QString::fromLatin1(c.sizeFrom).split(QLatin1Char('.'));
        const int size = GetColumnSize(db, from[0], from[1]);
        // A master Turmas.Sigla declared TEXT(30) gives CodigoTurmasXml.Sigla a width of 30 * 2 =
        // 60. A size of 0 keeps the default, since a width of 0 would turn the column into
        // LONGTEXT.
        if (size > 0)
            widths[i] = size * c.sizeFactor;
    }
    Exec(db, CreateSql(*def, widths));
    // The key of this table is Codigo, so a search by Sigla needs an index of its own. SQLite
    // index names are unique within a database, so no other table may use this one.
    if (def->name == QLatin1String("CodigoSalasXml"))
        Exec(db, QStringLiteral("CREATE INDEX Sigla_Index ON CodigoSalasXml (Sigla)"));
    return true;
}

void CDatabaseSchema::CreateTemporaryTable(CADODatabase* db, const QString& table) {
    const STableDef* def = FindTable(table);
    // The kind is tested before the DROP below: without it, the name of a permanent table such as
    // Aulas would delete the school's data. Unlike CreateCodeMappingTable, a wrong name is an
    // exception here.
    if (!def || def->kind != ETableKind::Temporary)
        throw CADOException(0, QStringLiteral("Tabela temporária desconhecida: %1").arg(table));
    Exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(def->name));
    Exec(db, CreateTableSql(*def));
}
