// The XML reader: hostile and malformed files, the code-mapping tables, and the reference
// elements of both platforms with their conversions.

#include "InterchangeFixture.h"

#include "store/LinhasTabela.h"

#include "interchange/ImportXmlFile.h"
#include "interchange/ImportXmlTables.h"
#include "interchange/ImportacaoXml.h"

namespace {

QByteArray Xml(const char* corpo) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + corpo;
}

} // namespace

// Holds an open store on term 1 with the mapping tables made, so that a test can run one reader
// alone through LeXml, without the whole import around it. Tests then compare three places: the
// mapping tables, the school's own tables and the objects in memory.
class ImportReferencias : public InterchangeFixture {
protected:
    // The order matters: the school must exist before a store opens on it, and the mapping tables
    // need that store. They are made here because a reader called on its own does not go through
    // CImportacaoXml.
    void SetUp() override {
        InterchangeFixture::SetUp();
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
        epoca = tab->GetEpoca(1);
        CImportXmlTables tabelas(tab.get());
        ASSERT_TRUE(tabelas.Create());
    }

    // Loads the text as a file and runs one reader of an object of that platform.
    bool LeXml(const QByteArray& xml, bool nonio, bool (CImportXmlFile::*leitor)(std::vector<BugData>&)) {
        // A new object for each call, so nothing of an earlier file is carried over in it. The
        // platform flag goes to the constructor, and the same reader behaves differently under
        // each: NONIO's writes school records where SiGES-DIGITALIS's only checks and maps.
        CImportXmlFile ficheiro(tab.get(), epoca, nonio);
        // A file that does not load and a reader that fails both give false. A test that must tell
        // them apart looks at the recorded errors or at the tables.
        if (!ficheiro.LoadXmlFile(Ficheiro(QStringLiteral("f.xml"), xml)))
            return false;
        // The list is handed over without being cleared, so a test that reads twice must expect
        // rows of both readings in it.
        return (ficheiro.*leitor)(erros);
    }

    std::unique_ptr<TabHora> tab;
    // Borrowed from the store: it dangles once `tab` is reset or replaced, so a test that reopens
    // the store fetches it again before calling LeXml.
    TEpoca* epoca = nullptr;
    // Problems of single records, which let the reader go on and return true. Failures of a whole
    // file go to the recorder instead.
    std::vector<BugData> erros;
};

// Runs each file through the full import of both platforms, since the refusal has to come before
// any table or list is touched, whichever reader would have followed.
TEST_F(ImportReferencias, HostileFilesAreRefusedBeforeAnythingIsRead) {
    // The real content of the file that the external entity names. If the parser had resolved the
    // entity, this text could show up in the error box.
    QByteArray hostname = Le(QStringLiteral("/etc/hostname")).trimmed();
    // In the first file "ha" grows tenfold at each level: &b; is 20 characters, &c; 200 and &d;
    // only 2,000. The expansion is small, so the refusal cannot rest on its size. The third file
    // declares no entity at all and must be refused as well.
    const QByteArray ficheiros[] = {
        // Billion laughs.
        Xml("<!DOCTYPE ENTIDADES [<!ENTITY a \"ha\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
            "<ENTIDADES><Professor><Codigo>X</Codigo><Nome>&d;</Nome></Professor></ENTIDADES>"),
        // An external entity naming a file of the machine.
        Xml("<!DOCTYPE ENTIDADES [<!ENTITY h SYSTEM \"file:///etc/hostname\">]>"
            "<ENTIDADES><Professor><Codigo>X</Codigo><Nome>&h;</Nome></Professor></ENTIDADES>"),
        // A DOCTYPE alone.
        Xml("<!DOCTYPE "
            "ENTIDADES><ENTIDADES><Professor><Codigo>X</Codigo><Nome>N</Nome></Professor></ENTIDADES>"),
        // 200,000 attributes on one element: minutes of the parser's time, refused at once.
        [] {
            // The start tag is left open here so that the loop can add attributes to it; the
            // return line closes it.
            QByteArray xml = Xml("<ENTIDADES><Professor");
            // The names run from a0 to a199999 and none repeats, so the file is not refused merely
            // for a duplicate attribute, which would make it malformed.
            for (int i = 0; i < 200000; ++i)
                xml += " a" + QByteArray::number(i) + "=''";
            return xml + "><Codigo>X</Codigo><Nome>N</Nome></Professor></ENTIDADES>";
        }()};
    for (const bool nonio : {false, true}) {
        for (const QByteArray& xml : ficheiros) {
            recorder->errors.clear();
            // Taken anew for each file, so a change made by one case cannot hide in the comparison
            // of the next.
            const QStringList antes = Tudo();
            const QString caminho = Ficheiro(QStringLiteral("docentes.xml"), xml);
            std::vector<BugData> linhas;
            CImportacaoXml importacao(tab.get(), nonio ? CImportacaoXml::Nonio : CImportacaoXml::Digitalis);
            // The position in the list tells the import what a file is: entities come second for
            // NONIO, teachers fourth for SiGES-DIGITALIS. An empty name stands for a file not
            // given.
            const QStringList nomes = nonio ? QStringList{QString(), caminho, QString()}
                                            : QStringList{QString(), QString(), QString(), caminho};
            EXPECT_FALSE(importacao.Importa(epoca, nomes, linhas)) << xml.constData();
            // Stops the test here when the count differs, because the lines below index the first
            // error.
            ASSERT_EQ(recorder->errors.size(), 1);
            // The box carries the bare file name, not the path in the temporary folder, so the
            // text is the same on every run.
            EXPECT_TRUE(recorder->errors[0].startsWith(
                QStringLiteral("MSXML::DomDocument::load failed in file docentes.xml. \n")))
                << recorder->errors[0].toStdString();
            // An empty name has to be skipped: every string contains the empty string, so the
            // check would fail on a machine where the file is missing or empty.
            if (!hostname.isEmpty()) {
                EXPECT_FALSE(recorder->errors[0].contains(QString::fromUtf8(hostname)));
            }
            EXPECT_TRUE(linhas.empty());
            EXPECT_EQ(Tudo(), antes);
        }
    }
}

TEST_F(ImportReferencias, ElementsAreFoundAtAnyDepthUnderADefaultNamespace) {
    // The room sits inside a Bloco and inherits the default namespace from the root, so a search
    // by plain path or by unqualified name would miss it.
    ASSERT_TRUE(LeXml(Xml("<Salas xmlns=\"urn:plataforma\"><Bloco><Sala><Nome>Sala 1</Nome><Codigo>7</Codigo>"
                          "<Sigla>S7</Sigla></Sala></Bloco></Salas>"),
                      false, &CImportXmlFile::ReadXmlSalas));
    // Joining the columns checks them at once. In SQL a NULL in either makes the whole text NULL,
    // so a missing value fails the comparison too.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Sigla || '|' || Nome FROM CodigoSalasXml WHERE Codigo=7")).toString(),
        QStringLiteral("S7|Sala 1"));
    // A malformed file names its file and the parser's reason.
    recorder->errors.clear();
    // The end tag of Salas arrives while Sala is still open, which no XML parser may accept.
    EXPECT_FALSE(LeXml(Xml("<Salas><Sala></Salas>"), false, &CImportXmlFile::ReadXmlSalas));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(
        recorder->errors[0].startsWith(QStringLiteral("MSXML::DomDocument::load failed in file f.xml. \n")));
    // The start of the text is fixed, so a longer text is the proof that a reason follows it. The
    // reason's wording is the parser's and is not compared.
    EXPECT_GT(recorder->errors[0].size(),
              QStringLiteral("MSXML::DomDocument::load failed in file f.xml. \n ").size());
    // A path that names no file.
    recorder->errors.clear();
    // LeXml cannot serve here, as it writes the file before loading it.
    CImportXmlFile ficheiro(tab.get(), epoca, false);
    EXPECT_FALSE(ficheiro.LoadXmlFile(pasta.filePath(QStringLiteral("nada.xml"))));
    // Unlike the box of a malformed file, this one gives the full path.
    EXPECT_EQ(
        recorder->errors,
        QStringList{
            QStringLiteral("Ficheiro %1 não existe!   ").arg(pasta.filePath(QStringLiteral("nada.xml")))});
}

TEST_F(ImportReferencias, MappingTablesTakeTheWidthsOfTheirMastersAndEmptyPerTerm) {
    // SetUp has already made the mapping tables, so the store is closed and the tables dropped;
    // otherwise Create would find nothing to do.
    tab.reset();
    for (const char* t : {"CodigoDocentesXml", "CodigoSalasXml", "CodigoCursosXml", "CodigoTurmasXml",
                          "CodigoDisciplinasXml", "CodigoPlanoCursosXml", "CodigoHorarioXml"})
        school.db->Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    Exec("DROP TABLE Turmas");
    // Turmas is made again with a known width for Sigla, 10, so that the width of the mapping
    // column below can be checked against a figure set in this test.
    Exec("CREATE TABLE Turmas (Sigla TEXT(10) NOT NULL COLLATE NOCASE, Titulo TEXT(100) COLLATE NOCASE, "
         "Epoca_Inicio INTEGER, Epoca_Fim INTEGER, PRIMARY KEY (Sigla))");
    Exec("INSERT INTO Turmas (Sigla, Titulo) VALUES ('7A', 'Sétimo A')");
    // One table is there already, with a row.
    Exec(
        "CREATE TABLE CodigoSalasXml (Codigo INTEGER, Sigla TEXT(50), Nome TEXT(100), PRIMARY KEY (Codigo))");
    Exec("INSERT INTO CodigoSalasXml VALUES (1, 'S1', 'Sala 1')");
    tab = Abre();
    CImportXmlTables tabelas(tab.get());
    // One of the seven tables exists at this point, which is not enough: the answer is true only
    // once Create has made the other six.
    EXPECT_FALSE(tabelas.IsCreated());
    ASSERT_TRUE(tabelas.Create());
    EXPECT_TRUE(tabelas.IsCreated());
    // The master's Sigla is 10 wide and 20 is expected here, so the mapping column does not simply
    // repeat the master's figure.
    EXPECT_EQ(CDatabaseSchema::GetColumnSize(school.get(), QStringLiteral("CodigoTurmasXml"),
                                             QStringLiteral("Sigla")),
              20);
    EXPECT_EQ(Count(QStringLiteral("CodigoSalasXml")), 1) << "an existing table is left alone";

    // Rows of terms 3 and 4 in every table; emptying term 3.
    Exec("INSERT INTO CodigoDocentesXml (Codigo, Nome, Numero) VALUES ('JS', 'J', 1)");
    // Courses, like teachers and rooms, have no term column, so one row serves for all terms. The
    // four tables in the loop below hold a row for each term.
    Exec("INSERT INTO CodigoCursosXml VALUES ('CH', 'C1')");
    for (int e : {3, 4}) {
        Exec("INSERT INTO CodigoTurmasXml VALUES (?, '10A')", {e});
        Exec("INSERT INTO CodigoDisciplinasXml VALUES (?, 'M1', 'MAT', 'Matemática')", {e});
        Exec("INSERT INTO CodigoPlanoCursosXml VALUES (?, 'P1', 'C1', 'M1', 10, '')", {e});
        // Times are minutes from midnight: 480 is 08:00 and 1110 is 18:30, with periods of 50
        // minutes.
        Exec("INSERT INTO CodigoHorarioXml VALUES (?, 480, 1110, 50)", {e});
    }
    // A bare term with nothing but its number set is enough, as the deletion goes by the number.
    TEpoca tres;
    tres.SetNumEpoca(3);
    ASSERT_TRUE(tabelas.DeleteRecordsXmlTables(&tres));
    // These tables cannot tell one term from another, so emptying term 3 empties them for term 4
    // as well.
    for (const char* t : {"CodigoDocentesXml", "CodigoSalasXml", "CodigoCursosXml"})
        EXPECT_EQ(Count(QString::fromLatin1(t)), 0) << t;
    for (const char* t :
         {"CodigoTurmasXml", "CodigoDisciplinasXml", "CodigoPlanoCursosXml", "CodigoHorarioXml"}) {
        EXPECT_EQ(Count(QString::fromLatin1(t), QStringLiteral("NumEpoca=3")), 0) << t;
        // The row of term 4 must survive; without this check a deletion that ignored the term
        // would pass.
        EXPECT_EQ(Count(QString::fromLatin1(t), QStringLiteral("NumEpoca=4")), 1) << t;
    }
}

TEST_F(ImportReferencias, InstitutionTimetableIsReadInMinutes) {
    // The values turn into minutes as follows: 0:50 is 50, 08:00 is 8 x 60 = 480, and 23:30:59 is
    // 23 x 60 + 30 = 1410, with the seconds dropped.
    ASSERT_TRUE(LeXml(Xml("<Horario><Instituicao><Slot>0:50</Slot><HoraInicio>08:00</HoraInicio>"
                          "<HoraFim>23:30:59</HoraFim></Instituicao></Horario>"),
                      false, &CImportXmlFile::ReadXmlHorarioInstituicao));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Tempo || '/' || HoraInicial || '/' || HoraFinal FROM CodigoHorarioXml "
                              "WHERE NumEpoca=1"))
            .toString(),
        QStringLiteral("50/480/1410"));
    // A missing or unreadable time ends the reader without a row: no "Slot", no "HoraFim", a
    // time by the locale's habits, hours past the day.
    for (const char* corpo :
         {"<Instituicao><HoraInicio>08:00</HoraInicio><HoraFim>18:00</HoraFim></Instituicao>",
          "<Instituicao><Slot>0:50</Slot><HoraInicio>08:00</HoraInicio></Instituicao>",
          "<Instituicao><Slot>0h50</Slot><HoraInicio>08:00</HoraInicio><HoraFim>18:00</HoraFim>"
          "</Instituicao>",
          "<Instituicao><Slot>0:50</Slot><HoraInicio>24:00</HoraInicio><HoraFim>18:00</HoraFim>"
          "</Instituicao>",
          "<Outra/>"}) {
        // Clears the row of the reading above, so that a count of 0 speaks for this body alone.
        Exec("DELETE FROM CodigoHorarioXml");
        // Each body is well-formed and loads, so the false comes from the reader.
        EXPECT_FALSE(LeXml(Xml(corpo), false, &CImportXmlFile::ReadXmlHorarioInstituicao)) << corpo;
        EXPECT_EQ(Count(QStringLiteral("CodigoHorarioXml")), 0) << corpo;
    }
    // A bad timetable fails the reader as a whole and adds no row to the list of problems.
    EXPECT_TRUE(erros.empty());
}

TEST_F(ImportReferencias, NonioRoomGetsItsTypeFromItsCharacteristics) {
    // The texts have spaces around them to show that they are trimmed before being stored. The two
    // characteristics of the first room are joined with a slash into one description, and that
    // description decides the room type. The second room has an empty code.
    ASSERT_TRUE(
        LeXml(Xml("<ENTIDADES><Sala><Nome> Laboratório </Nome><Codigo> 12 </Codigo><Sigla> LQ </Sigla>"
                  "<Capacidade>20</Capacidade><Caracteristica>Lab</Caracteristica>"
                  "<Caracteristica> Quimica </Caracteristica></Sala>"
                  "<Sala><Nome>Sem código</Nome><Codigo></Codigo><Sigla>X</Sigla></Sala></ENTIDADES>"),
              true, &CImportXmlFile::ReadXmlSalas));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Codigo || '|' || Sigla || '|' || Nome FROM CodigoSalasXml")).toString(),
        QStringLiteral("12|LQ|Laboratório"));
    // No type had this description, so one is made, with a sigla numbered from 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla='TIPO_1'")).toString(),
              QStringLiteral("Lab/Quimica"));
    EXPECT_EQ(Scalar(QStringLiteral(
                         "SELECT Codigo || '|' || Tipo || '|' || Capacidade FROM Salas WHERE Sigla='LQ'"))
                  .toString(),
              QStringLiteral("12|TIPO_1|20"));
    EXPECT_EQ(Count(QStringLiteral("Salas")), 3);
    // In memory: the room, its type, and its timetable in the open solution.
    Sala* sala = tab->GetSala(QStringLiteral("LQ"));
    // Asserted before use, since a room that was written but not added to memory would give a null
    // pointer here.
    ASSERT_TRUE(sala);
    ASSERT_TRUE(sala->GetTipo());
    EXPECT_EQ(sala->GetTipo()->GetSigla(), QStringLiteral("TIPO_1"));
    EXPECT_TRUE(tab->GetSalaHorario(QStringLiteral("LQ")));

    // The same code again changes the capacity only.
    ASSERT_TRUE(LeXml(
        Xml("<ENTIDADES><Sala><Nome>Outro</Nome><Codigo>12</Codigo><Sigla>LQ2</Sigla>"
            "<Capacidade>25</Capacidade><Caracteristica>Lab/Quimica</Caracteristica></Sala></ENTIDADES>"),
        true, &CImportXmlFile::ReadXmlSalas));
    // The mapping key rejects the code a second time: one row, and the room left as it was.
    EXPECT_EQ(Registos(erros).filter(QStringLiteral("Sala LQ2:")).size(), 1);
    // The file said 25. The refused mapping row keeps the element from reaching Salas, so the
    // first reading's 20 stays.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Capacidade FROM Salas WHERE Codigo='12'")).toInt(), 20);
}

TEST_F(ImportReferencias, NewCategoriesAndTeachersTakeTheNextFreeNumbers) {
    // The store is closed while the categories go in, so that the one opened afterwards loads
    // them.
    tab.reset();
    Exec("INSERT INTO Categorias (Sigla, Descricao) VALUES ('CAT_2', 'Contratado')");
    // The lower case is deliberate: the search for the highest number must count cat_7 as well.
    // CAT_X has no number and must not disturb it. The next sigla is therefore CAT_8, and the gap
    // from 3 to 6 is not filled.
    Exec("INSERT INTO Categorias (Sigla, Descricao) VALUES ('cat_7', 'Estagiário')");
    Exec("INSERT INTO Categorias (Sigla, Descricao) VALUES ('CAT_X', 'Outro')");
    tab = Abre();
    // The old pointer belonged to the store that was closed above.
    epoca = tab->GetEpoca(1);
    ASSERT_TRUE(
        LeXml(Xml("<ENTIDADES>"
                  "<Professor><Codigo>JS</Codigo><Nome>João Silva</Nome><Categoria>Efectivo</Categoria>"
                  "<AreaCientifica>500</AreaCientifica></Professor>"
                  "<Professor><Codigo>MR</Codigo><Nome>Maria Rosa</Nome><Categoria>Quadro</Categoria>"
                  "<AreaCientifica>500</AreaCientifica></Professor>"
                  "<Professor><Codigo>as</Codigo><Nome>Ana Sousa</Nome><Categoria>Contratado</Categoria>"
                  "<AreaCientifica>510</AreaCientifica></Professor>"
                  "</ENTIDADES>"),
              true, &CImportXmlFile::ReadXmlDocentes));
    EXPECT_TRUE(erros.empty()) << Registos(erros).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Categoria FROM Docentes WHERE Codigo='JS'")).toString(),
              QStringLiteral("CAT_8"));
    // The second new category counts on from the one made earlier in the same file: Efectivo took
    // CAT_8, so Quadro gets CAT_9.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Categoria FROM Docentes WHERE Codigo='MR'")).toString(),
              QStringLiteral("CAT_9"));
    // New teachers take the first free numbers; a known code (any case) changes its teacher.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero FROM Docentes WHERE Codigo='JS'")).toInt(), 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero FROM Docentes WHERE Codigo='MR'")).toInt(), 4);
    // The file's "as" finds teacher 1, whose code is AS, and changes the name. The category
    // Contratado is matched by its description to the existing CAT_2, so no new one is made.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Nome || '|' || Categoria FROM Docentes WHERE Numero=1")).toString(),
        QStringLiteral("Ana Sousa|CAT_2"));
    // JS and MR name the same area, 500, which must give a single group, not one for each teacher.
    EXPECT_EQ(Count(QStringLiteral("GrupoDocentes")), 2);
    // Memory as the database: the changed teacher keeps its code as stored.
    Professor* ana = tab->GetProfessor(1);
    ASSERT_TRUE(ana);
    // The file wrote the code in lower case; matching ignores the case and does not rewrite the
    // stored code.
    EXPECT_EQ(ana->GetCodigo(), QStringLiteral("AS"));
    EXPECT_EQ(ana->GetNome(), QStringLiteral("Ana Sousa"));
    ASSERT_TRUE(ana->GetCategoria());
    EXPECT_EQ(ana->GetCategoria()->GetSigla(), QStringLiteral("CAT_2"));
    ASSERT_TRUE(tab->GetProfessor(4));
    ASSERT_TRUE(tab->GetProfessor(4)->GetGrupo());
    EXPECT_EQ(tab->GetProfessor(4)->GetGrupo()->GetCodigo(), QStringLiteral("500"));
    // The mapping rows keep the number the school had then: 0 for a new teacher.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero FROM CodigoDocentesXml WHERE Codigo='JS'")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero FROM CodigoDocentesXml WHERE Codigo='as'")).toInt(), 1);
}

TEST_F(ImportReferencias, DigitalisTeachersAreOnlyCheckedAgainstTheSchool) {
    // Three cases: AS with spaces around it is trimmed and found, ZZ is unknown to the school, and
    // the last teacher has no code at all. None of them makes the reader fail.
    ASSERT_TRUE(
        LeXml(Xml("<Docentes><Professor><Codigo> AS </Codigo><Nome>Ana</Nome></Professor>"
                  "<Professor><Codigo>ZZ</Codigo><Nome>Zé Zacarias</Nome><Categoria>Q</Categoria></Professor>"
                  "<Professor><Nome>Sem código</Nome></Professor></Docentes>"),
              false, &CImportXmlFile::ReadXmlDocentes));
    // The teacher without a code is left out, with its reason.
    EXPECT_EQ(Registos(erros),
              (QStringList{
                  QStringLiteral("Docente ZZ: / Zé Zacarias inexistente na base de dados"),
                  QStringLiteral("Docente : / Erro na importação do docente Sem código. Codigo em falta.")}));
    // An unknown teacher is still mapped, with 0 in place of a number; AS below gets the number of
    // the school's record.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero FROM CodigoDocentesXml WHERE Codigo='ZZ'")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero FROM CodigoDocentesXml WHERE Codigo='AS'")).toInt(), 1);
    EXPECT_EQ(Count(QStringLiteral("Docentes")), 2) << "no school record made";
    // The Categoria given for ZZ is not turned into a category, as NONIO's reader would do.
    EXPECT_EQ(Count(QStringLiteral("Categorias")), 1);
}

// A SiGES-DIGITALIS class is mapped once, in whatever term and case it was mapped before; the inner
// "Turma" elements are no classes, and a class without its sigla is left out with its reason.
TEST_F(ImportReferencias, DigitalisClassesAreMappedOnceInAnyTerm) {
    // A mapping from a term other than the one being read, to show that the search for a known
    // class goes across terms.
    Exec("INSERT INTO CodigoTurmasXml (NumEpoca, Sigla) VALUES (2, '7A')");
    // Traced in order: " 7a " is trimmed and matches 7A of term 2, so it adds nothing; 9B is new
    // and is filed under term 1; 9b, nested in a Bloco, matches the 9B just filed; the last class
    // is empty and becomes a row of the list.
    ASSERT_TRUE(LeXml(Xml("<Turmas><Turma><Turma> 7a </Turma></Turma><Turma><Turma>9B</Turma></Turma>"
                          "<Bloco><Turma><Turma>9b</Turma></Turma></Bloco><Turma><Turma/></Turma></Turmas>"),
                      false, &CImportXmlFile::ReadXmlTurmas));
    EXPECT_EQ(Registos(erros),
              QStringList{QStringLiteral("Turma : / Erro na importação de uma turma. Turma em falta.")});
    // Each piece is the term number followed by the sigla: 27A is class 7A of term 2 and 19B is
    // class 9B of term 1.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT group_concat(NumEpoca || Sigla) FROM CodigoTurmasXml")).toString(),
        QStringLiteral("27A,19B"));
}

TEST_F(ImportReferencias, SubjectsKeepTheirTextsAndRepeatsGiveOneRow) {
    // LOC first belongs to code oc1, so the three OC2 elements collide with it. The apostrophe in
    // the name would break an SQL statement put together from unquoted text.
    ASSERT_TRUE(
        LeXml(Xml("<ENTIDADES>"
                  "<Disciplina><Codigo> oc1 </Codigo><Sigla>LOC</Sigla><Nome>Língua d'Oc</Nome></Disciplina>"
                  "<Disciplina><Codigo>OC2</Codigo><Sigla>LOC</Sigla><Nome>Outra</Nome></Disciplina>"
                  "<Disciplina><Codigo>OC2</Codigo><Sigla>LOC</Sigla><Nome>Outra</Nome></Disciplina>"
                  "<Disciplina><Codigo>OC2</Codigo><Sigla>LOC</Sigla><Nome>Outra</Nome></Disciplina>"
                  "<Disciplina><Codigo>M1</Codigo><Sigla>mat</Sigla><Nome>Matemática A</Nome></Disciplina>"
                  "<Disciplina><Codigo>E1</Codigo><Sigla></Sigla><Nome></Nome></Disciplina>"
                  "</ENTIDADES>"),
              true, &CImportXmlFile::ReadXmlDisciplinas));
    // The OC2 element appears three times and gives one row: equal problems are listed once.
    EXPECT_EQ(Registos(erros),
              (QStringList{QStringLiteral("Disciplina LOC: / Erro na importação da disciplina com o código "
                                          "OC2. Disciplina LOC já existe."),
                           QStringLiteral("Disciplina : / Erro na importação da disciplina com o código E1. "
                                          "Sigla em falta.")}));
    // The code was read as " oc1 " and is stored trimmed and in upper case. The first subject to
    // take the sigla keeps it.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Codigo || '|' || Nome FROM CodigoDisciplinasXml WHERE Sigla='LOC'"))
            .toString(),
        QStringLiteral("OC1|Língua d'Oc"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Nome FROM Disciplinas WHERE Sigla='LOC'")).toString(),
              QStringLiteral("Língua d'Oc"));
    // A known sigla in another case changes the subject as the database names it.
    EXPECT_EQ(Scalar(QStringLiteral(
                         "SELECT Sigla || '|' || Codigo || '|' || Nome FROM Disciplinas WHERE Codigo='M1'"))
                  .toString(),
              QStringLiteral("MAT|M1|Matemática A"));
    ASSERT_TRUE(tab->GetDisciplina(QStringLiteral("MAT")));
    EXPECT_EQ(tab->GetDisciplina(QStringLiteral("MAT"))->GetNome(), QStringLiteral("Matemática A"));
    // Only the code and the name come from the file; what the school had set for the subject
    // beyond them must not be reset by the update.
    EXPECT_EQ(tab->GetDisciplina(QStringLiteral("MAT"))->GetTeorica(), 1) << "its lesson types stay";
    ASSERT_TRUE(tab->GetDisciplina(QStringLiteral("LOC")));
    // A subject refused for its missing sigla leaves no mapping row either.
    EXPECT_EQ(Count(QStringLiteral("CodigoDisciplinasXml"), QStringLiteral("Codigo='E1'")), 0);
}

TEST_F(ImportReferencias, CoursesFoundBySiglaOrCodeAndTheirPlans) {
    tab.reset();
    // CodigoXml ties a course to its code on the platform, and it is the second way to find a
    // course when the sigla does not match.
    Exec("INSERT INTO Cursos (Codigo, Sigla, Designacao, CodigoXml) VALUES (1, 'CT', 'Ciências', 'C1')");
    Exec("INSERT INTO Cursos (Codigo, Sigla, Designacao, CodigoXml) VALUES (2, 'LH', 'Línguas', 'C2')");
    tab = Abre();
    epoca = tab->GetEpoca(1);
    // The order of the elements matters. The first course is found by C1 and renamed from CT to
    // CTE; only then does the sigla CTE of the second element name course 1 while its code C2
    // names course 2, which makes the conflict.
    ASSERT_TRUE(LeXml(Xml("<ENTIDADES>"
                          // Found by its code under another sigla: it takes the imported sigla.
                          "<Curso><Codigo>C1</Codigo><Sigla>CTE</Sigla><Nome>Ciências e Tecnologias</Nome>"
                          "<PlanoCurricular><Codigo>P10</Codigo><Ano>10</Ano>"
                          "<DisciplinaDoPlano><CodigoDisciplina>M1</CodigoDisciplina></DisciplinaDoPlano>"
                          "<DisciplinaDoPlano><CodigoDisciplina> </CodigoDisciplina></DisciplinaDoPlano>"
                          "</PlanoCurricular>"
                          "<PlanoCurricular><Codigo>P11</Codigo>"
                          "<DisciplinaDoPlano><CodigoDisciplina>M2</CodigoDisciplina></DisciplinaDoPlano>"
                          "</PlanoCurricular>"
                          "<PlanoCurricular><Codigo>P12</Codigo><Ano>12</Ano>"
                          "<DisciplinaDoPlano><CodigoDisciplina>M3</CodigoDisciplina></DisciplinaDoPlano>"
                          "</PlanoCurricular></Curso>"
                          // Its sigla names one course and its code another: neither changes.
                          "<Curso><Codigo>C2</Codigo><Sigla>CTE</Sigla><Nome>Mistura</Nome></Curso>"
                          "<Curso><Codigo>C9</Codigo><Sigla>AV</Sigla><Nome>Artes</Nome></Curso>"
                          "</ENTIDADES>"),
                      true, &CImportXmlFile::ReadXmlCursosComPlanosCurriculares));
    // The plan item without its subject and the plan without its year are left out, each a row.
    EXPECT_EQ(
        Registos(erros),
        (QStringList{QStringLiteral("Plano de Curso P10: / Erro na importação do plano de curso P10. "
                                    "CodigoDisciplina em falta."),
                     QStringLiteral("Plano de Curso P11: / Erro na importação do plano de curso P11. Ano "
                                    "em falta."),
                     QStringLiteral("Curso C2: / Erro na importação do curso Mistura. Sigla e código "
                                    "pertencem a cursos diferentes.")}));
    // Course 2 keeps its name, as the conflicting element changed neither course. The new course
    // takes the number after the highest, 3.
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("Cursos")),
              (QStringList{QStringLiteral("1|'CTE'|'Ciências e Tecnologias'|'C1'"),
                           QStringLiteral("2|'LH'|'Línguas'|'C2'"), QStringLiteral("3|'AV'|'Artes'|'C9'")}));
    ASSERT_TRUE(tab->GetCurso(1));
    // The course in memory must follow the new sigla along with the database row.
    EXPECT_EQ(tab->GetCurso(1)->GetSigla(), QStringLiteral("CTE"));
    ASSERT_TRUE(tab->GetCurso(3));
    // The plan without its year is left out; the course's next plan is read.
    EXPECT_EQ(
        Linhas(school.get(), QStringLiteral("CodigoPlanoCursosXml")),
        (QStringList{QStringLiteral("1|'P10'|'C1'|'M1'|10|''"), QStringLiteral("1|'P12'|'C1'|'M3'|12|''")}));
}
