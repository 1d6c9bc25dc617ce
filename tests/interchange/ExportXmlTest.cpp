// The lesson documents for SiGES-DIGITALIS and NONIO, the NONIO calendar and the INOVAR file,
// compared with the golden files of tests/interchange/golden.

#include "InterchangeFixture.h"

#include "interchange/Export2Inovar.h"
#include "interchange/Export2Xml.h"
#include "interchange/ImportXmlTables.h"
#include "interchange/XmlDocumento.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The running numbers of the events' names, in document order.
QStringList NomesEventos(const QByteArray& xml) {
    QStringList nomes;
    static const QRegularExpression evento(QStringLiteral("<Evento><Nome>([^<]*)</Nome>"));
    auto it = evento.globalMatch(QString::fromLatin1(xml));
    while (it.hasNext())
        nomes << it.next().captured(1);
    return nomes;
}

// The current directory for one scope.
class PastaCorrente {
public:
    explicit PastaCorrente(const QString& pasta) : m_sAnterior(QDir::currentPath()) {
        QDir::setCurrent(pasta);
    }
    ~PastaCorrente() { QDir::setCurrent(m_sAnterior); }

private:
    QString m_sAnterior;
};

} // namespace

// Two classes. 7A: MAT (teacher AS, room S1) in three lessons placed on days 1 to 3, POR (teacher
// BC) and ING (teacher AS) grouped in G1 and placed together on day 4. 8B: HIS (teacher BC, room
// S2) on day 2. The platform knows 7A, MAT, POR, teacher AS and room S1 (code 12).
class ExportXml : public InterchangeFixture {
protected:
    void SetUp() override {
        InterchangeFixture::SetUp();
        Exec("UPDATE Disciplinas SET Nome='Matemática', Codigo='M1' WHERE Sigla='MAT'");
        Exec("UPDATE Disciplinas SET Nome='Português', Codigo='P1' WHERE Sigla='POR'");
        Exec("UPDATE Docentes SET Email='ana@escola.pt' WHERE Numero=1");
        Exec("UPDATE Salas SET Codigo='12' WHERE Sigla='S1'");
        Exec("UPDATE AtribuicaoDisciplinas SET NumAulas=1, HorasMax=1 WHERE Disciplina='POR'");
        Exec("DELETE FROM DuracaoAulas WHERE Disciplina='POR' AND NumAula=2");
        Disciplina("ING");
        Disciplina("HIS");
        Atribuicao("7A", "ING", {1});
        Lecciona("7A", "ING", 1);
        Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
              {1, "G1", "7A", "POR", "Teo", 0, 0});
        Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
              {1, "G1", "7A", "ING", "Teo", 0, 0});
        Linha("Turmas", "Sigla Titulo", {"8B", "Oitavo B"});
        Atribuicao("8B", "HIS", {1});
        Lecciona("8B", "HIS", 2);
        for (auto [dia, hora] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 3}})
            Aula("7A", "MAT", dia, hora, QStringLiteral("S1"));
        Aula("7A", "POR", 4, 1);
        Aula("7A", "ING", 4, 1);
        Aula("8B", "HIS", 2, 4, QStringLiteral("S2"));
    }
    void Lecciona(const char* turma, const char* disc, int docente) {
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, turma, disc, "Teo", 0, docente, 100});
    }
    void Codigos() {
        ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
        Exec("INSERT INTO CodigoTurmasXml VALUES (1, '7A')");
        Exec("INSERT INTO CodigoDisciplinasXml VALUES (1, 'M1', 'MAT', 'Matemática')");
        Exec("INSERT INTO CodigoDisciplinasXml VALUES (1, 'P1', 'POR', 'Português')");
        Exec("INSERT INTO CodigoPlanoCursosXml VALUES (1, 'P7', 'C1', 'M1', 7, '')");
        Exec("INSERT INTO CodigoDocentesXml (Codigo, Nome, Numero) VALUES ('AS', 'Ana Silva', 1)");
        Exec("INSERT INTO CodigoSalasXml VALUES (12, 'S1', 'Sala € 1')");
    }
    void AbreEscola() {
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
        ASSERT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
        Codigos();
    }

    std::unique_ptr<TabHora> tab;
    std::vector<BugData> erros;
};

TEST_F(ExportXml, NonioTermMatchesGoldenFile) {
    AbreEscola();
    const QString caminho = pasta.filePath(QStringLiteral("epoca.xml"));
    CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaNonio());
    int recargas = 0;
    ASSERT_TRUE(exporta.ExportaNonio(caminho, false, erros, [&] {
        ++recargas;
        tab->RecarregaAulas();
        return true;
    }));
    EXPECT_EQ(recargas, 1);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    ComparaGolden(caminho, QStringLiteral("epoca_nonio.xml"));

    const QByteArray xml = Le(caminho);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\" standalone=\"yes\"?>"));
    // ISO-8859-15: "á" is one byte E1, "€" one byte A4.
    EXPECT_TRUE(xml.contains("Matem\xE1tica"));
    EXPECT_TRUE(xml.contains("Sala \xA4 1"));
    // A composite takes one number for its members.
    EXPECT_EQ(NomesEventos(xml),
              (QStringList{QStringLiteral("MA0"), QStringLiteral("MA1"), QStringLiteral("MA2"),
                           QStringLiteral("IN3"), QStringLiteral("PO3"), QStringLiteral("HI4")}));
    EXPECT_EQ(Registos(erros),
              (QStringList{
                  QStringLiteral("Código de Disciplina: M1 / Plano de curso inexistente da disciplina 'MAT' "
                                 "da turma '7A' do curso 'n/a'"),
                  QStringLiteral("Disciplina: ING / Código inexistente"),
                  QStringLiteral("Código de Disciplina: 0 / Plano de curso inexistente da disciplina 'ING' "
                                 "da turma '7A' do curso 'n/a'"),
                  QStringLiteral("Código de Disciplina: P1 / Plano de curso inexistente da disciplina 'POR' "
                                 "da turma '7A' do curso 'n/a'"),
                  QStringLiteral("Docente: BC / Docente 'Bruno Costa' inexistente na plataforma NONIO"),
                  QStringLiteral("Disciplina: HIS / Código inexistente"),
                  QStringLiteral("Turma: 8B / Turma inexistente na plataforma NONIO"),
                  QStringLiteral("Código de Disciplina: 0 / Plano de curso inexistente da disciplina 'HIS' "
                                 "da turma '8B' do curso 'n/a'"),
                  QStringLiteral("Sala: S2 / Sala inexistente na plataforma NONIO")}));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("epoca.xml")})
        << "no temporary file left";
}

// Characters that XML 1.0 does not allow never reach the file, which then reads back: they are
// written as "?" and the texts listed in a warning.
TEST_F(ExportXml, ControlCharactersAreWrittenAsQuestionMarksAndSaid) {
    Exec("UPDATE Disciplinas SET Nome=? WHERE Sigla='HIS'",
         {QStringLiteral("Hist\x01ória") + QChar(0xFFFE) + QStringLiteral("\tX")});
    Exec("UPDATE Docentes SET Nome=? WHERE Numero=2", {QStringLiteral("Bruno\x0B\x1F Costa")});
    AbreEscola();
    const QString caminho = pasta.filePath(QStringLiteral("epoca.xml"));
    CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaNonio());
    ASSERT_TRUE(exporta.ExportaNonio(caminho, false, erros, [] { return true; }));
    CXmlDocumento lido;
    QString razao;
    ASSERT_TRUE(lido.Carrega(caminho, razao)) << razao.toStdString();
    QStringList nomes;
    for (xmlNodePtr no : CXmlDocumento::Elementos(lido.Raiz(), "NomeDisciplina"))
        nomes << CXmlDocumento::Texto(no);
    EXPECT_TRUE(nomes.contains(QStringLiteral("Hist?ória?\tX")))
        << nomes.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONWARNING});
    EXPECT_TRUE(recorder->errors[0].startsWith(
        QStringLiteral("Alguns caracteres não são permitidos em XML e foram escritos como \"?\":\n")));
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("\nNomeDisciplina: Hist?ória?\tX")));
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("\nNome: Bruno?? Costa")));
}

TEST_F(ExportXml, StylesheetIsNeverReadFromDisk) {
    AbreEscola();
    CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaNonio());
    ASSERT_TRUE(exporta.ReadTimeSlots());
    ASSERT_TRUE(exporta.ExportListagemEventos(pasta.filePath(QStringLiteral("antes.xml")), erros));
    // A stylesheet planted where the program runs, and where the file goes.
    const QByteArray plantada =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\">plantada<xsl:copy-of select=\"document('/etc/hostname')\"/></xsl:template>"
        "</xsl:stylesheet>";
    Ficheiro(QStringLiteral("OrvoStyleSheet.xsl"), plantada);
    PastaCorrente corrente(pasta.path());
    ASSERT_TRUE(exporta.ExportListagemEventos(pasta.filePath(QStringLiteral("depois.xml")), erros));
    EXPECT_EQ(Le(pasta.filePath(QStringLiteral("depois.xml"))),
              Le(pasta.filePath(QStringLiteral("antes.xml"))));
}

TEST_F(ExportXml, FileNamesAndTheTeachersOffered) {
    struct Caso {
        const char* escolhido;
        const char* extensao;
        const char* nome;
    };
    for (const Caso& c : {Caso{"/p/x", "xml", "/p/x.xml"}, Caso{"/p/x.XML", "xml", "/p/x.XML"},
                          Caso{"/p/x.txt", "xml", "/p/x.txt.xml"}, Caso{"/p/x", "txt", "/p/x.txt"},
                          Caso{"/p/x.TXT", "txt", "/p/x.TXT"}})
        EXPECT_EQ(
            CExport2Xml::CompletaNome(QString::fromLatin1(c.escolhido), QString::fromLatin1(c.extensao)),
            QString::fromLatin1(c.nome));
    Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
          {5, "SH", "Sem Horário", "C", 0.0});
    AbreEscola();
    EXPECT_EQ(CExport2Xml::DocentesSemHorario(tab.get()), std::vector<int>{5});
}

TEST_F(ExportXml, TeachersLessonsRestartTheirNumbers) {
    AbreEscola();
    std::vector<ProfessorHorario*> professores{tab->GetProfessorHorario(1), tab->GetProfessorHorario(2)};
    ASSERT_TRUE(professores[0] && professores[1]);
    CExport2Xml exporta(tab.get(), professores, CExport2Xml::PlataformaDigitalis());
    ASSERT_TRUE(exporta.ReadTimeSlots());
    const QString caminho = pasta.filePath(QStringLiteral("docentes.xml"));
    ASSERT_TRUE(exporta.ExportListagemAulas(caminho, erros));
    const QByteArray xml = Le(caminho);
    EXPECT_TRUE(xml.contains("<ns1:ListagemAulas xmlns:ns1=\"urn:spaceListagemAulas\">"));
    // Ana's four lessons, then Bruno's two from 0 again.
    EXPECT_EQ(NomesEventos(xml),
              (QStringList{QStringLiteral("IN0"), QStringLiteral("MA1"), QStringLiteral("MA2"),
                           QStringLiteral("MA3"), QStringLiteral("PO0"), QStringLiteral("HI1")}));
}

TEST_F(ExportXml, AFailedWriteLeavesNoFile) {
    AbreEscola();
    CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaNonio());
    ASSERT_TRUE(exporta.ReadTimeSlots());
    // A folder that is not there, and a name that a folder holds.
    QDir(pasta.path()).mkdir(QStringLiteral("x.xml"));
    for (const QString& caminho :
         {pasta.filePath(QStringLiteral("nada/x.xml")), pasta.filePath(QStringLiteral("x.xml"))}) {
        recorder->errors.clear();
        EXPECT_FALSE(exporta.ExportListagemEventos(caminho, erros)) << caminho.toStdString();
        EXPECT_TRUE(erros.empty()) << "no list after a failed export";
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_TRUE(recorder->errors[0].startsWith(QStringLiteral("MSXML::DomDocument::load failed. \n")));
    }
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("x.xml")});
    EXPECT_TRUE(QFileInfo(pasta.filePath(QStringLiteral("x.xml"))).isDir());
}

// Weeks of T1 starting 2024-09-16, 23 and 30, each with 7A's MAT in one lesson of one hour.
class ExportCalendario : public InterchangeFixture {
protected:
    void SetUp() override {
        InterchangeFixture::SetUp();
        Exec("DELETE FROM AtribuicaoDisciplinas");
        Exec("DELETE FROM DuracaoAulas");
        Exec("DELETE FROM AtribuicaoDocentes");
        // The weeks name their days with a table of their own.
        for (int d = 1; d <= 5; ++d)
            Exec("INSERT INTO Dias (NumEpoca, NumDia, NomeDia) VALUES (9, ?, ?)",
                 {d, d == 1 ? QStringLiteral("Semana") : QStringLiteral("Dia %1").arg(d)});
    }
    void Semana(int numero, const QDate& inicio, int hora) {
        Epoca(numero, QStringLiteral("S%1").arg(numero), inicio, 1, 5, 6);
        Atribuicao(QStringLiteral("7A"), QStringLiteral("MAT"), {1}, numero);
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {numero, "7A", "MAT", "Teo", 0, 1, 100});
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {numero, "7A", "MAT", "Teo", 0, 2, hora, "S1", 0});
    }
    QByteArray Exporta() {
        auto tab = Abre();
        CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaNonio());
        EXPECT_TRUE(exporta.ReadTimeSlots());
        const QString caminho = pasta.filePath(QStringLiteral("calendario.xml"));
        EXPECT_TRUE(exporta.ExportCalendar(caminho, erros));
        // The weeks keep their own day names.
        for (const TEpoca* semana : tab->GetEpoca(1)->GetSemanas())
            EXPECT_EQ(semana->GetNomeDia(1), QStringLiteral("Semana"));
        return Le(caminho);
    }
    std::vector<BugData> erros;
};

TEST_F(ExportCalendario, OneEventPerLessonWithItsWeeksAndDates) {
    Semana(10, QDate(2024, 9, 16), 3);
    Semana(11, QDate(2024, 9, 23), 3);
    Semana(12, QDate(2024, 9, 30), 3);
    Exec("UPDATE Epocas SET IndiceTabNomeDias=9 WHERE IDPai=1");
    const QByteArray xml = Exporta();
    EXPECT_EQ(xml.count("<Evento>"), 1);
    EXPECT_TRUE(xml.contains("<DiaDaSemana>Ter\xE7"
                             "a</DiaDaSemana>"))
        << "the term's day names";
    EXPECT_TRUE(xml.contains("<Semanas><Data>2024-09-16</Data><Data>2024-09-23</Data><Data>2024-09-30</Data>"
                             "</Semanas><DatasDoDia><Data>2024-09-17</Data><Data>2024-09-24</Data>"
                             "<Data>2024-10-01</Data></DatasDoDia>"))
        << xml.constData();
}

TEST_F(ExportCalendario, AMovedLessonIsAnEventOfItsOwn) {
    Semana(10, QDate(2024, 9, 16), 3);
    Semana(11, QDate(2024, 9, 23), 4);
    Semana(12, QDate(2024, 9, 30), 3);
    Exec("UPDATE Epocas SET IndiceTabNomeDias=9 WHERE IDPai=1");
    EXPECT_EQ(Exporta().count("<Evento>"), 2);
    ComparaGolden(pasta.filePath(QStringLiteral("calendario.xml")), QStringLiteral("calendario_nonio.xml"));
}

// Lessons given together are one event each, with every week, as a single lesson is: POR and ING
// of group G1 on day 2 at hour 3, and FQ's two halves of the class on day 3 at hour 1 (two lessons
// of one class in one cell), the same in the three weeks.
TEST_F(ExportCalendario, LessonsGivenTogetherMergeAcrossTheWeeksAsOneLessonDoes) {
    Disciplina("ING");
    Disciplina("FQ");
    const QDate inicios[] = {QDate(2024, 9, 16), QDate(2024, 9, 23), QDate(2024, 9, 30)};
    for (int i = 0; i < 3; ++i) {
        const int numero = 10 + i;
        Semana(numero, inicios[i], 5);
        const auto atribui = [&](const char* disc, int divisao, int dia, int hora) {
            Linha("AtribuicaoDisciplinas",
                  "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
                  {numero, "7A", disc, "Teo", divisao, 1, 12, 1, 0});
            Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
                  {numero, "7A", disc, "Teo", divisao, 1, 1});
            Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
                  {numero, "7A", disc, "Teo", divisao, divisao == 2 ? 2 : 1, 100});
            Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                  {numero, "7A", disc, "Teo", divisao, dia, hora, "", 0});
        };
        atribui("POR", 0, 2, 3);
        atribui("ING", 0, 2, 3);
        for (const char* disc : {"POR", "ING"})
            Linha("AgrupamentoDisciplinas",
                  "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
                  {numero, "G1", "7A", disc, "Teo", 0, 0});
        atribui("FQ", 1, 3, 1);
        atribui("FQ", 2, 3, 1);
    }
    Exec("UPDATE Epocas SET IndiceTabNomeDias=9 WHERE IDPai=1");
    const QByteArray xml = Exporta();
    EXPECT_EQ(xml.count("<Evento>"), 5) << xml.constData();
    EXPECT_EQ(xml.count("<Semanas><Data>2024-09-16</Data><Data>2024-09-23</Data><Data>2024-09-30</Data>"
                        "</Semanas>"),
              5)
        << xml.constData();
    EXPECT_EQ(xml.count("<DatasDoDia><Data>2024-09-17</Data><Data>2024-09-24</Data><Data>2024-10-01</Data>"
                        "</DatasDoDia>"),
              3);
    EXPECT_EQ(xml.count("<DatasDoDia><Data>2024-09-18</Data><Data>2024-09-25</Data><Data>2024-10-02</Data>"
                        "</DatasDoDia>"),
              2);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExportCalendario, ATermWithoutWeeksHasNoEvent) {
    auto tab = Abre();
    CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaNonio());
    ASSERT_TRUE(exporta.ReadTimeSlots());
    const QString caminho = pasta.filePath(QStringLiteral("calendario.xml"));
    ASSERT_TRUE(exporta.ExportCalendar(caminho, erros));
    EXPECT_EQ(Le(caminho).count("<Evento"), 0);
    EXPECT_TRUE(Le(caminho).contains("ListagemEventos"));
}

// Teacher JS: MAT of 10A, division 2, in room S12 and MAT of 10ºA without room, both at day 1
// hour 3; a support lesson "Apoio" on day 2 hour 1, classes 4B, 12ºC and PT,
// and a lesson in the lunch hour.
class ExportInovar : public InterchangeFixture {
protected:
    void SetUp() override {
        InterchangeFixture::SetUp();
        Exec("UPDATE Horas SET Nomehora='09:40 - 10:30' WHERE NumEpoca=1 AND Hora=3");
        Exec("UPDATE Horas SET Nomehora='Almoço', TipoHora=0 WHERE NumEpoca=1 AND Hora=5");
        Exec("DELETE FROM AtribuicaoDisciplinas");
        Exec("DELETE FROM DuracaoAulas");
        Exec("DELETE FROM AtribuicaoDocentes");
        Exec("UPDATE Docentes SET Codigo=' JS ' WHERE Numero=1");
        Linha("Salas", "Sigla Tipo Capacidade", {"S12", "N", 30});
        for (const char* turma : {"10A", "10ºA", "4B", "12ºC", "PT"})
            Linha("Turmas", "Sigla Titulo", {turma, turma});
        Atribui("10A", 2, {1});
        Atribui("10ºA", 0, {1});
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "10A", "MAT", "Teo", 2, 1, 3, "S12", 0});
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "10ºA", "MAT", "Teo", 0, 1, 3, "", 0});
        int hora = 1;
        for (const char* turma : {"4B", "12ºC", "PT"}) {
            Atribui(turma, 0, {1});
            Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                  {1, turma, "MAT", "Teo", 0, 3, hora++, "S1", 0});
        }
        Atribui("7A", 0, {1});
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "7A", "MAT", "Teo", 0, 4, 5, "S1", 0});
        Linha("AulasApoio", "NumEpoca Dia Hora HoraExtra NumDoc", {1, 2, 1, 1, 1});
    }
    void Atribui(const char* turma, int divisao, const std::vector<int>& duracoes) {
        Linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao NomeTurno",
              {1, turma, "MAT", "Teo", divisao, 1, 25, 1, 0,
               divisao > 0 ? QString::number(divisao) : QString()});
        Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
              {1, turma, "MAT", "Teo", divisao, 1, duracoes[0]});
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, turma, "MAT", "Teo", divisao, 1, 100});
    }
};

TEST_F(ExportInovar, LinesOfLessonsAndSupportMatchGoldenFile) {
    auto tab = Abre();
    ASSERT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    const QString caminho = pasta.filePath(QStringLiteral("inovar.txt"));
    ASSERT_TRUE(CExport2Inovar(tab.get()).Export(caminho));
    ComparaGolden(caminho, QStringLiteral("inovar.txt"));
    const QByteArray texto = Le(caminho);
    EXPECT_TRUE(texto.contains("JS;10;A;MAT;S12;2;3;2;09:40;10:30\r\n"));
    EXPECT_TRUE(texto.contains("JS;10;A;MAT;;2;3;;09:40;10:30\r\n"));
    EXPECT_TRUE(texto.contains("JS;;;Apoio;;3;1;;08:15;09:05\r\n"));
    EXPECT_TRUE(texto.contains("JS;4;B;MAT;S1;4;1;;08:15;09:05\r\n"));
    EXPECT_TRUE(texto.contains("JS;12;C;MAT;S1;4;2;;09:15;10:05\r\n"));
    EXPECT_TRUE(texto.contains("JS;;PT;MAT;S1;4;3;;09:40;10:30\r\n"));
    EXPECT_FALSE(texto.contains(";5;5;")) << "the lunch hour is not a period";
    EXPECT_TRUE(recorder->errors.isEmpty()) << "12ºC is written in Windows-1252 without a warning";
}

TEST_F(ExportInovar, ABadHourNameWritesNoFile) {
    Exec("UPDATE Horas SET Nomehora='0815 - 0905' WHERE NumEpoca=1 AND Hora=1");
    auto tab = Abre();
    const QString caminho = pasta.filePath(QStringLiteral("inovar.txt"));
    EXPECT_FALSE(CExport2Inovar(tab.get()).Export(caminho));
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_EQ(recorder->errors,
              QStringList{
                  QStringLiteral("Formato dos tempos letivos não está de acordo com o sistema INOVAR.\nPara "
                                 "exportar correctamente os tempos lectivos têm que ter o seguinte formato: "
                                 "09:00 - 10:30")});
}

TEST_F(ExportInovar, AFileThatCannotBeCreatedIsSaid) {
    auto tab = Abre();
    const QString caminho = pasta.filePath(QStringLiteral("nada/inovar.txt"));
    EXPECT_FALSE(CExport2Inovar(tab.get()).Export(caminho));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].startsWith(
        QStringLiteral("Impossivel criar ficheiros de exportação para o sistema INOVAR. ")));
    EXPECT_GT(recorder->errors[0].size(),
              QStringLiteral("Impossivel criar ficheiros de exportação para o sistema INOVAR. ").size());
}

TEST_F(ExportInovar, CharactersOutsideWindows1252AreListedInOneWarning) {
    Exec("UPDATE HorasExtra SET NomeHoraExtra='Apoio ✓' WHERE NumEpoca=1 AND NumHoraExtra=1");
    auto tab = Abre();
    const QString caminho = pasta.filePath(QStringLiteral("inovar.txt"));
    ASSERT_TRUE(CExport2Inovar(tab.get()).Export(caminho));
    EXPECT_TRUE(Le(caminho).contains("JS;;;Apoio ?;;3;1;;08:15;09:05\r\n"));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("inovar.txt: JS;;;Apoio ✓;;3;1;;08:15;09:05")));
}

TEST_F(ExportInovar, ASeparatorOrALineBreakInACodeKeepsTheTenFields) {
    Exec("UPDATE Docentes SET Codigo=? WHERE Numero=1", {QStringLiteral("A;B\nC")});
    auto tab = Abre();
    const QString caminho = pasta.filePath(QStringLiteral("inovar.txt"));
    ASSERT_TRUE(CExport2Inovar(tab.get()).Export(caminho));
    const QByteArray texto = Le(caminho);
    ASSERT_TRUE(texto.endsWith("\r\n"));
    for (const QByteArray& linha : texto.chopped(1).split('\n')) {
        ASSERT_TRUE(linha.endsWith('\r')) << linha.toStdString();
        EXPECT_EQ(linha.count(';'), 9) << linha.toStdString();
    }
    EXPECT_TRUE(texto.contains("A B C;10;A;MAT;S12;2;3;2;09:40;10:30\r\n"));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].startsWith(
        QStringLiteral("Alguns valores continham o separador dos campos, uma quebra de linha ou um carácter "
                       "nulo, que foram escritos como espaços:\ninovar.txt: A B C;")));
}
