/*
 * Checks the XML elements that teachers, rooms, subjects and classes write under an Aula node, and
 * whether each writer answers true or false after looking its code up in the database. A test
 * makes the code table it needs with Tabela, fills it with Linha, calls a writer, then compares
 * the text from Xml. Limpa gives a fresh root between two exports of one test. LinhasRegisto reads
 * the trace log back, which tells a code that was not found from a query that failed. A test that
 * never calls Tabela has no code table, and so makes queries fail on purpose.
 */
#include "EscolaFixture.h"
#include "support/SchoolDatabase.h"

#include "model/Curso.h"
#include "model/GrupoDisc.h"
#include "platform/TrcLogger.h"

#include <QTemporaryDir>

#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The exchange XML writers against a school database whose code tables are made on demand,
// with the trace log captured in a temporary folder.
class EntidadesXml : public ::testing::Test {
protected:
    // The root is attached to the document first, so the writers have both a parent node and its
    // document. The log folder, name and level are set before logging is switched on, so what is
    // traced lands in the temporary folder that LinhasRegisto reads.
    void SetUp() override {
        doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
        aula = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("Aula"));
        xmlDocSetRootElement(doc, aula);
        CTrcLogger::SetLogDir(registo.path().toStdString());
        CTrcLogger::SetNamePostfix("XML");
        CTrcLogger::SetTraceLevel(2);
        CTrcLogger::SetLogActive(true);
    }
    // Freeing the document frees its whole tree, so aula must not be freed as well. The log folder
    // is reset here because registo, a member, deletes its folder only after TearDown has run.
    void TearDown() override {
        xmlFreeDoc(doc);
        CTrcLogger::SetLogDir("");
    }

    // Tables are made one at a time so that a test can leave one out and see the query fail.
    void Tabela(const char* nome) {
        CDatabaseSchema::CreateCodeMappingTable(base.get(), QString::fromLatin1(nome));
    }
    // Values are passed apart from the SQL text, one for each question mark and in the same order.
    void Linha(const QString& sql, const QVariantList& valores) { base.get()->Execute(sql, valores); }

    // The document as text, without the XML declaration.
    QString Xml() const {
        // libxml allocates the buffer and the caller must release it with xmlFree. The length n is
        // in bytes, not characters, which matters for accented names, and fromUtf8 takes bytes
        // too.
        xmlChar* mem = nullptr;
        int n = 0;
        xmlDocDumpMemoryEnc(doc, &mem, &n, "UTF-8");
        QString texto = QString::fromUtf8(reinterpret_cast<const char*>(mem), n);
        xmlFree(mem);
        // Cutting at the root tag drops the declaration, and trimming drops the line break libxml
        // puts at the end, so the expected texts can be written as bare elements.
        return texto.mid(texto.indexOf(QStringLiteral("<Aula"))).trimmed();
    }
    // Counts the log lines that contain the text; a line holding it twice still counts once. The
    // flush comes first so that lines still buffered are in the file when it is read.
    int LinhasRegisto(const char* texto) const {
        CTrcLogger::Flush();
        std::ifstream in(CTrcLogger::GetLogPath());
        std::stringstream s;
        s << in.rdbuf();
        int n = 0;
        for (std::string linha; std::getline(s, linha);)
            n += linha.find(texto) != std::string::npos ? 1 : 0;
        return n;
    }
    // Swaps in an empty root. xmlReplaceNode unlinks the old node and returns it without freeing
    // it, so it is freed here with its children. The member must then follow the new root, or the
    // next export would write into freed memory.
    void Limpa() {
        xmlNodePtr novo = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("Aula"));
        xmlFreeNode(xmlReplaceNode(aula, novo));
        aula = novo;
    }

    SchoolDatabase base;
    // Lives as long as the test object, so the folder is there for the whole of SetUp, the test
    // and TearDown.
    QTemporaryDir registo;
    Escola escola;
    xmlDocPtr doc = nullptr;
    xmlNodePtr aula = nullptr;
};

// The answer says whether the code is in the table, while the elements come out alike in both
// cases. Sigla carries the e-mail address and is an empty element when there is none.
TEST_F(EntidadesXml, TeacherKnownOrNotWritesTheSameElements) {
    Tabela("CodigoDocentesXml");
    Linha(QStringLiteral("INSERT INTO CodigoDocentesXml (Codigo, Nome, Numero) VALUES (?, ?, ?)"),
          {QStringLiteral("P7"), QStringLiteral("Ana"), 7});
    // The name differs from the Ana stored in the table, which shows that the teacher's own name
    // is written. Its ampersand must come out escaped.
    Professor ana(7, QStringLiteral("P7"), QStringLiteral("Ana & Filhos"), QString(), nullptr, 22.0, nullptr,
                  nullptr, 0.0, nullptr, QStringLiteral("ana@escola.pt"));
    EXPECT_TRUE(ana.ExportXml(aula, doc, base.get()));
    EXPECT_EQ(Xml(),
              QStringLiteral("<Aula><Professor><Nome>Ana &amp; Filhos</Nome><Sigla>ana@escola.pt</Sigla>"
                             "<Codigo>P7</Codigo></Professor></Aula>"));
    Limpa();
    // A code with a quote is a value like any other.
    Professor outro(8, QStringLiteral("X'9"), QStringLiteral("Rui"), QString(), nullptr, 22.0, nullptr,
                    nullptr, 0.0, nullptr, QString());
    // The teacher's timetable exports through the same call and gives the same Professor element
    // as the teacher would.
    ProfessorHorario horario(escola.solucao.get(), &outro, 5, 10);
    EXPECT_FALSE(horario.ExportXml(aula, doc, base.get()));
    EXPECT_EQ(
        Xml().toStdString(),
        QStringLiteral("<Aula><Professor><Nome>Rui</Nome><Sigla/><Codigo>X'9</Codigo></Professor></Aula>")
            .toStdString());
    // A code that is not found is an ordinary answer and leaves no line in the log.
    EXPECT_EQ(LinhasRegisto("ExportXml"), 0);
}

// A found code replaces the room's name with the one in the table, but Sigla stays the room's own:
// B1 is written, not S12. Without a match the name falls back to B1.
TEST_F(EntidadesXml, RoomNameComesFromThePlatformWhenItKnowsTheCode) {
    Tabela("CodigoSalasXml");
    Linha(QStringLiteral("INSERT INTO CodigoSalasXml (Codigo, Sigla, Nome) VALUES (?, ?, ?)"),
          {12, QStringLiteral("S12"), QStringLiteral("Sala Grande")});
    TSala tipo(QStringLiteral("N"), QStringLiteral("Normal"));
    const struct {
        const char* codigo;
        bool encontrado;
        const char* xml;
    } casos[] = {
        {"12", true,
         "<Aula><Sala><Sigla>B1</Sigla><Nome>Sala Grande</Nome><Codigo>12</Codigo></Sala></Aula>"},
        {"13", false, "<Aula><Sala><Sigla>B1</Sigla><Nome>B1</Nome><Codigo>13</Codigo></Sala></Aula>"},
        {"12 OR 1=1", false,
         "<Aula><Sala><Sigla>B1</Sigla><Nome>B1</Nome><Codigo>12 OR 1=1</Codigo></Sala></Aula>"},
    };
    for (const auto& c : casos) {
        Sala sala(QStringLiteral("B1"), &tipo, 30, nullptr, nullptr, QString::fromUtf8(c.codigo));
        EXPECT_EQ(sala.ExportXml(aula, doc, base.get()), c.encontrado) << c.codigo;
        EXPECT_EQ(Xml().toStdString(), std::string(c.xml));
        Limpa();
    }
}

// The log tells the two refusals apart. A12 is turned down before the database is asked, so
// nothing is logged; 5 is a number, so the query runs, fails for lack of a table and logs one
// line.
TEST_F(EntidadesXml, RoomCodeThatIsNotANumberIsNotFoundWithoutAQuery) {
    TSala tipo(QStringLiteral("N"), QStringLiteral("Normal"));
    Sala sala(QStringLiteral("B1"), &tipo, 30, nullptr, nullptr, QStringLiteral("A12"));
    // No code table at all: a query would fail and be logged.
    EXPECT_FALSE(sala.ExportXml(aula, doc, base.get()));
    EXPECT_EQ(LinhasRegisto("Sala::ExportXml"), 0);
    Sala numerica(QStringLiteral("B2"), &tipo, 30, nullptr, nullptr, QStringLiteral("5"));
    EXPECT_FALSE(numerica.ExportXml(aula, doc, base.get()));
    EXPECT_EQ(LinhasRegisto("Sala::ExportXml() - "), 1);
}

// Follows the subject code through its sources: the table when it has the subject, otherwise the
// subject's own code. Own code 0 gives an empty element and 35 is written as it is, yet both
// answer false because the table did not supply them.
TEST_F(EntidadesXml, SubjectCodeTypeAndGroup) {
    Tabela("CodigoDisciplinasXml");
    TurmaHorario* turma = escola.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = escola.AddDisc(turma, QStringLiteral("MAT"), 4);
    DiscAtrib* fq = escola.AddDisc(turma, QStringLiteral("FQ"), 0);
    // Subjects are stored in the order AddDisc first meets them, so index 0 is MAT and index 1 is
    // FQ.
    escola.disciplinas[0]->SetDados(QStringLiteral("MAT"), QStringLiteral("Matemática"), 1, 0, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, QStringLiteral("0"));
    escola.disciplinas[1]->SetDados(QStringLiteral("FQ"), QStringLiteral("Física"), 1, 0, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, QStringLiteral("35"));
    GrupoDisc sozinho({fq}, QStringLiteral("Sozinho"), false);

    // The table exists but has no rows yet, so this is a plain miss. MAT is in no group either,
    // hence the empty Agrupamento.
    EXPECT_FALSE(mat->ExportXml(aula, doc, &escola.epoca, base.get()));
    EXPECT_EQ(Xml().toStdString(),
              QStringLiteral(
                  "<Aula><NomeDisciplina>Matemática</NomeDisciplina><SiglaDisciplina>MAT</SiglaDisciplina>"
                  "<Tipologia>TL</Tipologia><CodigoDisciplina/><Agrupamento/></Aula>")
                  .toStdString());
    Limpa();
    // NumEpoca 1 is the number the fixture gives its term; the lookup is made for that term.
    Linha(QStringLiteral(
              "INSERT INTO CodigoDisciplinasXml (NumEpoca, Codigo, Sigla, Nome) VALUES (?, ?, ?, ?)"),
          {1, QStringLiteral("77"), QStringLiteral("MAT"), QStringLiteral("Matemática")});
    DiscAtrib* ing = escola.AddDisc(turma, QStringLiteral("ING"));
    GrupoDisc tres({mat, fq, ing}, QStringLiteral("Opções"), false);
    EXPECT_TRUE(mat->ExportXml(aula, doc, &escola.epoca, base.get()));
    EXPECT_EQ(Xml().toStdString(),
              QStringLiteral(
                  "<Aula><NomeDisciplina>Matemática</NomeDisciplina><SiglaDisciplina>MAT</SiglaDisciplina>"
                  "<Tipologia>TL</Tipologia><CodigoDisciplina>77</CodigoDisciplina>"
                  "<Agrupamento>Opções</Agrupamento></Aula>")
                  .toStdString());
    Limpa();
    // The new row is for MAT, so FQ still misses and keeps its own 35. Lesson type 0 has no text,
    // so Tipologia is empty, where type 4 gave TL.
    EXPECT_FALSE(fq->ExportXml(aula, doc, &escola.epoca, base.get()));
    EXPECT_TRUE(Xml().contains(QStringLiteral("<Tipologia/><CodigoDisciplina>35</CodigoDisciplina>")));
}

// No code table is made here, so each of the three writers runs into a failing query. Each must
// log one line under its own name, answer false and not throw.
TEST_F(EntidadesXml, DatabaseErrorIsLoggedOnceAndAnswersFalse) {
    TurmaHorario* turma = escola.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = escola.AddDisc(turma, QStringLiteral("MAT"), 1);
    EXPECT_FALSE(mat->ExportXml(aula, doc, &escola.epoca, base.get()));
    EXPECT_EQ(LinhasRegisto("Disciplina::ExportXml() - "), 1);
    EXPECT_TRUE(Xml().contains(QStringLiteral("<Agrupamento/>"))) << "the elements are written in any case";
    Professor rui(8, QStringLiteral("R8"), QStringLiteral("Rui"), QString(), nullptr, 22.0, nullptr, nullptr,
                  0.0, nullptr, QString());
    EXPECT_FALSE(rui.ExportXml(aula, doc, base.get()));
    EXPECT_EQ(LinhasRegisto("Professor::ExportXml() - "), 1);
    // The class has no course, and the logged line shows that the plan is looked up all the same.
    EXPECT_FALSE(mat->ExportTurmaXml(aula, doc, base.get(), 1));
    EXPECT_EQ(LinhasRegisto("DiscAtrib::ExportTurmaXml() - "), 1);
}

// Year and course code come from the class and are written whether or not a plan is found; the
// answer tells whether one was. A class without a course leaves both elements empty.
TEST_F(EntidadesXml, ClassCoursePlan) {
    Tabela("CodigoPlanoCursosXml");
    TurmaHorario* semCurso = escola.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = escola.AddDisc(semCurso, QStringLiteral("MAT"), 1);
    EXPECT_FALSE(mat->ExportTurmaXml(aula, doc, base.get(), 1));
    EXPECT_EQ(Xml().toStdString(),
              QStringLiteral("<Aula><Turma><NomeTurma>10A</NomeTurma><Ano/><CodigoCurso/></Turma></Aula>")
                  .toStdString());
    Limpa();
    CCurso curso(3, QStringLiteral("CT"), QStringLiteral("Ciências"), QStringLiteral("C1"));
    TurmaHorario* comCurso = escola.AddTurma(QStringLiteral("11B"));
    comCurso->SetCurso(3, &curso, 11);
    // The same subject short name returns the Disciplina already made for 10A, so disciplinas[0]
    // below is the subject of this assignment too.
    DiscAtrib* fq = escola.AddDisc(comCurso, QStringLiteral("MAT"), 1);
    EXPECT_FALSE(fq->ExportTurmaXml(aula, doc, base.get(), 1));
    EXPECT_EQ(
        Xml().toStdString(),
        QStringLiteral("<Aula><Turma><NomeTurma>11B</NomeTurma><Ano>11</Ano><CodigoCurso>C1</CodigoCurso>"
                       "</Turma></Aula>")
            .toStdString());
    Limpa();
    // The row agrees with the assignment in term 1, course C1, subject code and year 11, which
    // turns the answer to true.
    Linha(QStringLiteral(
              "INSERT INTO CodigoPlanoCursosXml (NumEpoca, Codigo, CodigoCurso, CodigoDisciplina, AnoCurso) "
              "VALUES (?, ?, ?, ?, ?)"),
          {1, QStringLiteral("P1"), QStringLiteral("C1"), escola.disciplinas[0]->GetCodigo(), 11});
    EXPECT_TRUE(fq->ExportTurmaXml(aula, doc, base.get(), 1));
}

} // namespace
