// The values of the platforms' files held to the limits of the fields they go into: a value that
// the forms would refuse is a row of the list, and its record is not written; the records beside it
// are.

#include "InterchangeFixture.h"

#include "interchange/ImportXmlFile.h"
#include "interchange/ImportXmlTables.h"
#include "store/LinhasTabela.h"

#include <functional>

namespace {

// Callers take the length one past a limit to hit its edge (51 against 50, 101 against 100), and
// 10000 to see how a very long value is shown in a row.
QString TextoRepetido(QChar c, int n) {
    return QString(n, c);
}

// What a row shows of a long value: its first 60 characters and an ellipsis.
QString MostradoNaLinha(const QString& valor) {
    // The cut starts at the 61st character: 60 characters are shown whole, while 10000 become 60
    // and the three dots, 63 in all. The siglas of 51 characters stay under it, so the rows
    // expected for them hold the whole sigla.
    return valor.size() <= 60 ? valor : valor.left(60) + QStringLiteral("...");
}

// The numbers come in as text, so that a case can write any value the file could hold, such as
// -2147483647. The rest is fixed and good: type T, teacher JS and one turn, which the readers
// store as division 0. A case that spoils one argument can therefore expect one row only. It needs
// the subject and teacher that Entidades() writes.
QString AulaDeFq(const QString& periodos, const QString& alunos, const QString& turma) {
    return QStringLiteral(
               "<AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina><Aula><Tipologias><Nome>T</Nome>"
               "<NumSlots>%1</NumSlots></Tipologias><GrupoProfessores><CodigoProfessor>JS"
               "</CodigoProfessor></GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>%2"
               "</NumAlunos><NomeTurma>%3</NomeTurma></Turno></Aula></AulasDisciplina>")
        .arg(periodos, alunos, turma);
}

} // namespace

// Term T1: 5 days of 6 hours, one time unit an hour: a week holds 30 units. The mapping tables
// are made.
class ImportLimites : public InterchangeFixture {
protected:
    // The base fixture goes first, since Abre() opens the school it prepares. The solution must be
    // there because the lessons test imports into the open term, and the mapping tables because
    // the readers write to them and the tests empty and count them. A failed ASSERT here makes
    // googletest skip the test body.
    void SetUp() override {
        InterchangeFixture::SetUp();
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
        ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
    }

    // Reads the text as a file of that platform with the readers given.
    void Le(const QString& xml, bool nonio,
            const std::vector<bool (CImportXmlFile::*)(std::vector<BugData>&)>& leitores) {
        // Each call makes its own reader object, so a later file finds the codes of an earlier one
        // only through what was stored in the database and in tab. The flag true selects the NONIO
        // layout and false the SiGES-DIGITALIS one.
        CImportXmlFile ficheiro(tab.get(), tab->GetEpoca(1), nonio);
        // Le returns nothing, so a failed ASSERT leaves this helper only: the test is marked as
        // failed but its body goes on after the call.
        ASSERT_TRUE(ficheiro.LoadXmlFile(Ficheiro(QStringLiteral("f.xml"), xml.toUtf8())));
        // All the readers run over the one loaded file, in the order given. Subjects come before
        // course plans in the lists below because a plan refers to subjects by their platform
        // code.
        for (auto leitor : leitores)
            ASSERT_TRUE((ficheiro.*leitor)(erros));
    }
    // The entities of the lessons: subject FQ (platform code M1) and teacher JS.
    void Entidades() {
        // The lessons tests call this before they read any lesson. Without the mapping from M1 to
        // FQ a lesson would give a row for an unknown subject, and without JS a row for an unknown
        // teacher, in place of the one row that each case expects.
        Le(QStringLiteral("<ENTIDADES><Disciplina><Codigo>M1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome>"
                          "</Disciplina><Professor><Codigo>JS</Codigo><Nome>João Silva</Nome></Professor>"
                          "</ENTIDADES>"),
           true, {&CImportXmlFile::ReadXmlDisciplinas, &CImportXmlFile::ReadXmlDocentes});
        // Rows left here would be mixed with those of the first case, which compares the whole
        // list.
        ASSERT_TRUE(erros.empty()) << Registos(erros).join(QLatin1Char('\n')).toStdString();
    }
    // A null or a text that is no number also comes out as 0, so a query expected to give 0 has to
    // be a plain COUNT, which always yields a number.
    long long Valor(const QString& sql) { return Scalar(sql).toLongLong(); }

    // The file readers hold a plain pointer to this object. They are all locals of a test or of
    // Le, so they are gone before the fixture releases it.
    std::unique_ptr<TabHora> tab;
    // Nothing in the helpers empties this list. A test that compares it whole must clear it before
    // each file, or the rows of the case before would be found again.
    std::vector<BugData> erros;
};

// Each case puts one bad record in front of good records of the three kinds and reads them
// together. It then checks two things: the list holds the expected row and nothing else, and the
// query shows that the bad record stayed out while the good ones went in.
TEST_F(ImportLimites, AValueBeyondItsFieldIsARowAndItsRecordIsNotWritten) {
    const QString codigo = TextoRepetido(QLatin1Char('X'), 10000);
    const QString sigla51 = TextoRepetido(QLatin1Char('S'), 51);
    // Names have a limit of their own, 100 characters, where codes, siglas, categories and areas
    // stop at 50.
    const QString nome101 = TextoRepetido(QLatin1Char('N'), 101);
    const QString digitos = TextoRepetido(QLatin1Char('7'), 10000);
    // The three readers run in every case, whatever kind of record is bad, so a row wrongly given
    // by one of the other two would also be noticed.
    const auto entidades = std::vector<bool (CImportXmlFile::*)(std::vector<BugData>&)>{
        &CImportXmlFile::ReadXmlDisciplinas, &CImportXmlFile::ReadXmlSalas, &CImportXmlFile::ReadXmlDocentes};
    // These follow the bad record in the file, so a reader that stopped at the first refusal would
    // lose them. Each kind adds one line to its mapping table, which is the 1 that the queries
    // count.
    const QString bom =
        QStringLiteral("<Professor><Codigo>OK</Codigo><Nome>Bom</Nome></Professor>"
                       "<Sala><Nome>Boa</Nome><Codigo>5</Codigo><Sigla>SB</Sigla></Sala>"
                       "<Disciplina><Codigo>B1</Codigo><Sigla>BOA</Sigla><Nome>Boa</Nome></Disciplina>");
    struct Caso {
        const char* descricao;
        QString xml;
        QString linha;
        // Rows that must be there when the bad record was left out and the good ones written.
        QString consulta;
        // Some queries join two counts in one number, the first times 10 plus the second. For the
        // long teacher code, 11 means that one of OK and JS is among the teachers and that one
        // teacher is mapped; had the bad record been mapped too, it would be 12.
        long long esperado;
    };
    // Where the value is shown in its row, the 10000 characters go through MostradoNaLinha. The
    // query for the room code of 10000 digits looks for 2147483647 because a number too large must
    // be refused, not brought down to the upper limit. The capacity of 1000 is the first value
    // above 999.
    const Caso casos[] = {
        {"teacher code of 10,000 characters",
         QStringLiteral("<Professor><Codigo>%1</Codigo><Nome>Longo</Nome></Professor>").arg(codigo),
         QStringLiteral(
             "Docente %1: / Erro na importação do docente Longo. Código com mais de 50 caracteres.")
             .arg(MostradoNaLinha(codigo)),
         QStringLiteral("SELECT (SELECT COUNT(*) FROM Docentes WHERE Codigo IN ('OK', 'JS')) * 10 + "
                        "(SELECT COUNT(*) FROM CodigoDocentesXml)"),
         11},
        {"teacher category of 51 characters",
         QStringLiteral(
             "<Professor><Codigo>JS</Codigo><Nome>João</Nome><Categoria>%1</Categoria></Professor>")
             .arg(sigla51),
         QStringLiteral(
             "Docente JS: / Erro na importação do docente João. Categoria com mais de 50 caracteres."),
         QStringLiteral("SELECT COUNT(*) FROM CodigoDocentesXml"), 1},
        {"teacher scientific area of 51 characters",
         QStringLiteral("<Professor><Codigo>JS</Codigo><Nome>João</Nome><AreaCientifica>%1</AreaCientifica>"
                        "</Professor>")
             .arg(sigla51),
         QStringLiteral(
             "Docente JS: / Erro na importação do docente João. Área científica com mais de 50 caracteres."),
         QStringLiteral("SELECT COUNT(*) FROM GrupoDocentes WHERE length(CodigoGrupo) > 50"), 0},
        {"room sigla of 51 characters",
         QStringLiteral("<Sala><Nome>Sala</Nome><Codigo>9</Codigo><Sigla>%1</Sigla></Sala>").arg(sigla51),
         QStringLiteral("Sala %1: / Erro na importação da sala %1. Sigla com mais de 50 caracteres.")
             .arg(sigla51),
         QStringLiteral("SELECT (SELECT COUNT(*) FROM Salas WHERE Sigla='SB') * 10 + (SELECT COUNT(*) FROM "
                        "CodigoSalasXml)"),
         11},
        {"room name of 101 characters",
         QStringLiteral("<Sala><Nome>%1</Nome><Codigo>9</Codigo><Sigla>S9</Sigla></Sala>").arg(nome101),
         QStringLiteral("Sala S9: / Erro na importação da sala S9. Nome com mais de 100 caracteres."),
         QStringLiteral("SELECT COUNT(*) FROM Salas WHERE Sigla='S9'"), 0},
        {"room code of 10,000 digits",
         QStringLiteral("<Sala><Nome>Sala</Nome><Codigo>%1</Codigo><Sigla>S9</Sigla></Sala>").arg(digitos),
         QStringLiteral(
             "Sala S9: / Erro na importação da sala S9. Código fora dos limites (0 a 2147483647): %1.")
             .arg(MostradoNaLinha(digitos)),
         QStringLiteral("SELECT COUNT(*) FROM CodigoSalasXml WHERE Codigo=2147483647"), 0},
        {"room capacity of 1000",
         QStringLiteral(
             "<Sala><Nome>Sala</Nome><Codigo>9</Codigo><Sigla>S9</Sigla><Capacidade>1000</Capacidade>"
             "</Sala>"),
         QStringLiteral(
             "Sala S9: / Erro na importação da sala S9. Capacidade fora dos limites (0 a 999): 1000."),
         QStringLiteral("SELECT COUNT(*) FROM Salas WHERE Sigla='S9'"), 0},
        {"subject sigla of 51 characters",
         QStringLiteral("<Disciplina><Codigo>M9</Codigo><Sigla>%1</Sigla><Nome>D</Nome></Disciplina>")
             .arg(sigla51),
         QStringLiteral(
             "Disciplina %1: / Erro na importação da disciplina com o código M9. Sigla com mais de 50 "
             "caracteres.")
             .arg(sigla51),
         QStringLiteral("SELECT (SELECT COUNT(*) FROM Disciplinas WHERE Codigo='B1') * 10 + (SELECT COUNT(*) "
                        "FROM CodigoDisciplinasXml)"),
         11},
        {"subject code of 51 characters",
         QStringLiteral("<Disciplina><Codigo>%1</Codigo><Sigla>D9</Sigla><Nome>D</Nome></Disciplina>")
             .arg(sigla51),
         QStringLiteral(
             "Disciplina D9: / Erro na importação da disciplina com o código %1. Código com mais de 50 "
             "caracteres.")
             .arg(sigla51),
         QStringLiteral("SELECT COUNT(*) FROM Disciplinas WHERE Sigla='D9'"), 0},
    };
    // The cases share one database. The good teacher, room and subject stay there from one round
    // to the next and are read again each time; the counts of 1 for room SB in the fourth case and
    // subject B1 in the eighth also show that a second reading makes no duplicate.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        erros.clear();
        // The three mapping tables are emptied so that their counts speak of this round only.
        // Otherwise a line left by an earlier round would hide that the good record was not mapped
        // in this one.
        Exec("DELETE FROM CodigoDocentesXml");
        Exec("DELETE FROM CodigoSalasXml");
        Exec("DELETE FROM CodigoDisciplinasXml");
        Le(QStringLiteral("<ENTIDADES>") + c.xml + bom + QStringLiteral("</ENTIDADES>"), true, entidades);
        // Comparing the whole list, and not looking for one row in it, also proves that the good
        // records gave no row and that the bad one was reported once.
        EXPECT_EQ(Registos(erros), QStringList{c.linha});
        EXPECT_EQ(Valor(c.consulta), c.esperado);
        // This runs after every case, so a long code or category that slipped in is caught even
        // where the case's own query looks at another table.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Docentes WHERE length(Codigo) > 50 OR "
                                       "length(Categoria) > 50")),
                  0);
    }

    // SiGES-DIGITALIS classes: only the mapping is written, held to the class's sigla.
    erros.clear();
    // The class that is too long comes first and 9B after it, so the line expected for 9B also
    // shows that the reader went on. The flag false is what makes this the other platform's
    // layout.
    Le(QStringLiteral("<Turmas><Turma><Turma>%1</Turma></Turma><Turma><Turma>9B</Turma></Turma></Turmas>")
           .arg(sigla51),
       false, {&CImportXmlFile::ReadXmlTurmas});
    EXPECT_EQ(
        Registos(erros),
        QStringList{QStringLiteral("Turma %1: / Erro na importação da turma com a sigla %1. Sigla com mais "
                                   "de 50 caracteres.")
                        .arg(sigla51)});
    // The whole table is compared: one line, for term 1 and class 9B, and none for the class
    // refused.
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("CodigoTurmasXml")), QStringList{QStringLiteral("1|'9B'")});
}

// The lessons' numbers: a lesson of no length or longer than a day, students outside 1 to 999, a
// class sigla too long, and weekly hours beyond the week, each a row; the assignment is not written (nor its
// teachers), and what is written loads whole.
TEST_F(ImportLimites, LessonNumbersTheLoadWouldIgnoreAreRowsAndNotWritten) {
    // This stands outside the loop because the cases remove only lessons, so the subject and the
    // teacher serve all of them.
    Entidades();
    const QString sigla51 = TextoRepetido(QLatin1Char('T'), 51);
    struct Caso {
        const char* descricao;
        QString aulas;
        QString linha;
        // The class given in the bad lesson. The checks look for its rows in the assignments and
        // in the teachers, and must find none.
        QString turma;
    };
    // The limit of 6 periods is the term's day, 6 hours at one time unit an hour, so 0 and 7 are
    // the values just outside it. For the students 1000 is the first value above the range. The
    // extreme integers are there to show that they are reported as written and do not wrap around
    // into the range.
    const Caso casos[] = {
        {"2147483647 periods",
         AulaDeFq(QStringLiteral("2147483647"), QStringLiteral("25"), QStringLiteral("10A")),
         QStringLiteral(
             "Disciplina FQ: / Erro na importação da aula da disciplina com o código: M1. NumSlots fora "
             "dos limites (1 a 6): 2147483647."),
         QStringLiteral("10A")},
        {"0 periods", AulaDeFq(QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("10A")),
         QStringLiteral(
             "Disciplina FQ: / Erro na importação da aula da disciplina com o código: M1. NumSlots fora "
             "dos limites (1 a 6): 0."),
         QStringLiteral("10A")},
        {"7 periods in a day of 6",
         AulaDeFq(QStringLiteral("7"), QStringLiteral("25"), QStringLiteral("10A")),
         QStringLiteral(
             "Disciplina FQ: / Erro na importação da aula da disciplina com o código: M1. NumSlots fora "
             "dos limites (1 a 6): 7."),
         QStringLiteral("10A")},
        {"-2147483647 students",
         AulaDeFq(QStringLiteral("2"), QStringLiteral("-2147483647"), QStringLiteral("10A")),
         QStringLiteral(
             "Disciplina FQ: / Erro na importação da aula da disciplina com o código: M1. Número de alunos "
             "fora dos limites (1 a 999): -2147483647."),
         QStringLiteral("10A")},
        {"1000 students", AulaDeFq(QStringLiteral("2"), QStringLiteral("1000"), QStringLiteral("10A")),
         QStringLiteral(
             "Disciplina FQ: / Erro na importação da aula da disciplina com o código: M1. Número de alunos "
             "fora dos limites (1 a 999): 1000."),
         QStringLiteral("10A")},
        {"a class sigla of 51 characters", AulaDeFq(QStringLiteral("2"), QStringLiteral("25"), sigla51),
         QStringLiteral("Turma %1: / Erro na importação da turma: %1. Sigla com mais de 50 caracteres.")
             .arg(sigla51),
         sigla51},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        erros.clear();
        CImportXmlFile aulas(tab.get(), tab->GetEpoca(1), true);
        // The good lesson for 9C comes after the bad one in the same file, so its row in the
        // database proves that the refusal ended one lesson and not the reading.
        ASSERT_TRUE(aulas.LoadXmlFile(
            Ficheiro(QStringLiteral("aulas.xml"),
                     (QStringLiteral("<FILEAULAS>") + c.aulas +
                      AulaDeFq(QStringLiteral("2"), QStringLiteral("25"), QStringLiteral("9C")) +
                      QStringLiteral("</FILEAULAS>"))
                         .toUtf8())));
        ASSERT_TRUE(aulas.ReadXmlAulasDisciplinas(erros));
        EXPECT_EQ(Registos(erros), QStringList{c.linha});
        // The class is bound as a parameter, as it changes with the case. The teachers are checked
        // apart because they are in a table of their own: an assignment refused after its teacher
        // was written would leave a line there.
        EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Turma=?"), {c.turma}), 0);
        EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("Turma=?"), {c.turma}), 0);
        EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Turma='9C'")), 1);
        // The three tables that a lesson fills are cleared of 9C before the next round. If the
        // assignment stayed, the count of 1 above would be met by the old line even when the new
        // lesson was not written, since a repeated lesson adds to its assignment and makes no
        // second line.
        Exec("DELETE FROM AtribuicaoDisciplinas WHERE Turma='9C'");
        Exec("DELETE FROM DuracaoAulas WHERE Turma='9C'");
        Exec("DELETE FROM AtribuicaoDocentes WHERE Turma='9C'");
    }

    // Six lessons of 6 periods for one class: the sixth would make 36 weekly hours of a week of 30.
    erros.clear();
    // The six lessons are equal, so they all go to the same assignment and its hours add up: 6,
    // 12, 18, 24, 30. Five fill the week of 5 days of 6 hours exactly, which is allowed; the sixth
    // is the first to pass it.
    QString seis;
    for (int i = 0; i < 6; ++i)
        seis += AulaDeFq(QStringLiteral("6"), QStringLiteral("25"), QStringLiteral("10A"));
    CImportXmlFile aulas(tab.get(), tab->GetEpoca(1), true);
    ASSERT_TRUE(aulas.LoadXmlFile(
        Ficheiro(QStringLiteral("aulas.xml"),
                 (QStringLiteral("<FILEAULAS>") + seis + QStringLiteral("</FILEAULAS>")).toUtf8())));
    ASSERT_TRUE(aulas.ReadXmlAulasDisciplinas(erros));
    // The number in the row is the total that the class would have had, 30 + 6 = 36, and not the 6
    // periods of the refused lesson.
    EXPECT_EQ(Registos(erros),
              QStringList{QStringLiteral("Disciplina FQ: / Erro na importação da aula da disciplina "
                                         "com o código: M1. Horas semanais da turma 10A fora dos "
                                         "limites (0 a 30): 36.")});
    // One line holds the five accepted lessons: 30.0 hours and 5 in the count of lessons. The
    // refused one changed neither, so the hours and the count still agree.
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Turma='10A'")),
              QStringList{QStringLiteral("1|'10A'|'FQ'|'Teo'|0|30.0|0|25|''|5|0|''")});
    // What was written loads whole: nothing of it is ignored.
    recorder->errors.clear();
    // A second TabHora reads the school again from the database, so what it holds comes from the
    // stored rows and not from what the import left in the memory of tab.
    auto nova = Abre();
    ASSERT_NE(nova->GetTurmaHorario(QStringLiteral("10A")), nullptr);
    // The lesson is found by subject, type and division: type 1 is the one stored as 'Teo', and
    // division 0 is that of a lesson with a single turn. The pointer belongs to nova and is good
    // only while nova lives.
    const DiscAtrib* fq =
        nova->GetTurmaHorario(QStringLiteral("10A"))->FindDiscNum(QStringLiteral("FQ"), LessonType(1), 0);
    ASSERT_NE(fq, nullptr);
    // Five lessons and 30 hours are the same values as in the stored line, so the load dropped no
    // lesson and did not cut the hours.
    EXPECT_EQ(fq->GetNumAulas(), 5);
    EXPECT_DOUBLE_EQ(fq->GetHorasMax(), 30.0);
}

// A record left out because it lacks what identifies or places it is a row of the list with its
// reason, as every other record left out; what the file holds beside it is written.
TEST_F(ImportLimites, EveryRecordLeftOutIsARowWithItsReason) {
    using Leitor = bool (CImportXmlFile::*)(std::vector<BugData>&);
    // The courses are read last, after the subjects that their plans may name. The same list
    // serves every case of the entities file, and a reader that finds no record of its kind must
    // add no row.
    const auto entidades = std::vector<Leitor>{
        &CImportXmlFile::ReadXmlDisciplinas, &CImportXmlFile::ReadXmlSalas, &CImportXmlFile::ReadXmlDocentes,
        &CImportXmlFile::ReadXmlCursosComPlanosCurriculares};
    // This list has a second use: the loop compares a case's readers with it to choose the root
    // element of the file.
    const auto aulas = std::vector<Leitor>{&CImportXmlFile::ReadXmlAulasDisciplinas};
    // A lesson of FQ for class 10A whose parts are given.
    const auto aula = [](const QString& tipologias, const QString& turnos) {
        // An empty argument leaves that part out of the lesson, which is how the case without a
        // type is made. The teacher is always there and known, so the missing part is the only
        // cause for a row.
        return QStringLiteral("<AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina><Aula>%1"
                              "<GrupoProfessores><CodigoProfessor>JS</CodigoProfessor></GrupoProfessores>%2"
                              "</Aula></AulasDisciplina>")
            .arg(tipologias, turnos);
    };
    // The complete form of the part, for the cases where something else is missing. Each case
    // should lack one thing only, or the reason in its row could be another one.
    const QString tipologias =
        QStringLiteral("<Tipologias><Nome>T</Nome><NumSlots>2</NumSlots></Tipologias>");
    const QString turno =
        QStringLiteral("<Turno><NumAlunos>25</NumAlunos><NomeTurma>10A</NomeTurma></Turno>");
    // The lesson is named in its row by its subject only, and the reason that follows tells the
    // cases apart.
    const QString prefixoAula =
        QStringLiteral("Disciplina FQ: / Erro na importação da aula da disciplina com o código: M1.");
    struct Caso {
        const char* descricao;
        QString xml;
        std::vector<Leitor> leitores;
        QString linha;
    };
    // The row names the record by what is left of it: the room without a sigla appears by its code
    // 9, and the teacher without a code has nothing before the slash. Turns are counted from 1,
    // and the first one missing ends the lesson: with two announced and none given, the row is for
    // turn 1 and there is none for turn 2.
    const Caso casos[] = {
        {"room without a sigla", QStringLiteral("<Sala><Nome>Sala</Nome><Codigo>9</Codigo></Sala>"),
         entidades, QStringLiteral("Sala 9: / Erro na importação da sala 9. Sigla em falta.")},
        {"room without a name", QStringLiteral("<Sala><Codigo>9</Codigo><Sigla>S9</Sigla></Sala>"), entidades,
         QStringLiteral("Sala S9: / Erro na importação da sala S9. Nome em falta.")},
        {"subject without a code", QStringLiteral("<Disciplina><Sigla>D9</Sigla><Nome>D</Nome></Disciplina>"),
         entidades, QStringLiteral("Disciplina D9: / Erro na importação da disciplina D9. Codigo em falta.")},
        {"teacher without a code", QStringLiteral("<Professor><Nome>Ana</Nome></Professor>"), entidades,
         QStringLiteral("Docente : / Erro na importação do docente Ana. Codigo em falta.")},
        {"course without a sigla", QStringLiteral("<Curso><Codigo>C9</Codigo><Nome>Curso</Nome></Curso>"),
         entidades, QStringLiteral("Curso : / Erro na importação do curso com o código C9. Sigla em falta.")},
        {"course plan without a year",
         QStringLiteral(
             "<Curso><Codigo>C9</Codigo><Sigla>CC</Sigla><Nome>Curso</Nome><PlanoCurricular><Codigo>P9"
             "</Codigo></PlanoCurricular></Curso>"),
         entidades,
         QStringLiteral("Plano de Curso P9: / Erro na importação do plano de curso P9. Ano em falta.")},
        {"lesson without its subject's code",
         QStringLiteral("<AulasDisciplina><Aula>%1</Aula></AulasDisciplina>").arg(tipologias), aulas,
         QStringLiteral(
             "Disciplina: / Erro na importação das aulas de uma disciplina. CodigoDisciplina em falta.")},
        {"lesson without a type", aula(QString(), QStringLiteral("<NumTurnos>1</NumTurnos>") + turno), aulas,
         prefixoAula + QStringLiteral(" Tipologias em falta.")},
        {"lesson without a length",
         aula(QStringLiteral("<Tipologias><Nome>T</Nome></Tipologias>"),
              QStringLiteral("<NumTurnos>1</NumTurnos>") + turno),
         aulas, prefixoAula + QStringLiteral(" Tipologias/NumSlots em falta.")},
        {"lesson without its number of turns", aula(tipologias, turno), aulas,
         prefixoAula + QStringLiteral(" NumTurnos em falta.")},
        {"lesson of no turn", aula(tipologias, QStringLiteral("<NumTurnos>0</NumTurnos>") + turno), aulas,
         prefixoAula + QStringLiteral(" NumTurnos fora dos limites (1 a 99): 0.")},
        {"lesson with fewer turns than it says", aula(tipologias, QStringLiteral("<NumTurnos>2</NumTurnos>")),
         aulas, prefixoAula + QStringLiteral(" Turno 1 em falta.")},
        {"turn without its students",
         aula(tipologias,
              QStringLiteral("<NumTurnos>1</NumTurnos><Turno><NomeTurma>10A</NomeTurma></Turno>")),
         aulas, prefixoAula + QStringLiteral(" Turno 1: NumAlunos em falta.")},
        {"turn without a class",
         aula(tipologias, QStringLiteral("<NumTurnos>1</NumTurnos><Turno><NumAlunos>25</NumAlunos></Turno>")),
         aulas, prefixoAula + QStringLiteral(" Turno 1: NomeTurma em falta.")},
    };
    // The records of every kind the readers write.
    const QString registos = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Salas) + (SELECT COUNT(*) FROM Disciplinas) + (SELECT COUNT(*) FROM "
        "Docentes) + (SELECT COUNT(*) FROM CodigoCursosXml) + (SELECT COUNT(*) FROM CodigoPlanoCursosXml) + "
        "(SELECT COUNT(*) FROM AtribuicaoDisciplinas)");
    // The subject and the teacher are written before the first count is taken, so they are in both
    // counts of every case and do not show in the difference.
    Entidades();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        erros.clear();
        // The total is taken anew in each round because the tables already hold records of the
        // school; only the change made by the case matters.
        const long long antes = Valor(registos);
        // The lists are compared element by element, so the lessons cases are known by their
        // reader and need no field of their own for the root.
        const QString raiz = c.leitores == aulas ? QStringLiteral("FILEAULAS") : QStringLiteral("ENTIDADES");
        Le(QStringLiteral("<%1>%2</%1>").arg(raiz, c.xml), true, c.leitores);
        EXPECT_EQ(Registos(erros), QStringList{c.linha});
        // For the plan without a year the difference is 1: the line of course C9 in
        // CodigoCursosXml. The sum does not count Cursos, and a plan written in spite of its
        // missing year would make it 2.
        const long long depois = Valor(registos);
        // Only the course of the plan without a year is written.
        EXPECT_EQ(depois - antes,
                  QLatin1String(c.descricao) == QLatin1String("course plan without a year") ? 1 : 0);
        // The course written by that one case is removed, both its mapping and the course itself,
        // so that the cases after it start without it. For the others there is no course CC to
        // remove.
        Exec("DELETE FROM CodigoCursosXml");
        Exec("DELETE FROM Cursos WHERE Sigla='CC'");
    }
}
