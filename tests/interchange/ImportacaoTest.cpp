// The two imports as the commands run them: the question, the files loaded and checked before
// anything is written, one transaction, and database and memory as they were after a failure.

#include "InterchangeFixture.h"

#include "interchange/ImportXmlTables.h"
#include "interchange/ImportacaoXml.h"
#include "store/LinhasTabela.h"

namespace {

const QByteArray kEntidades =
    "<ENTIDADES><Disciplina><Codigo>M1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome></Disciplina>"
    "<Sala><Nome>Laboratório</Nome><Codigo>12</Codigo><Sigla>LQ</Sigla><Caracteristica>Lab</Caracteristica></"
    "Sala>"
    "<Professor><Codigo>JS</Codigo><Nome>João Silva</Nome><Categoria>Categoria</Categoria>"
    "<AreaCientifica>510</AreaCientifica></Professor>"
    "<Curso><Codigo>C1</Codigo><Sigla>CH</Sigla><Nome>Ciências</Nome><PlanoCurricular><Codigo>P10</Codigo>"
    "<Ano>10</Ano><DisciplinaDoPlano><CodigoDisciplina>M1</CodigoDisciplina></DisciplinaDoPlano>"
    "</PlanoCurricular></Curso></ENTIDADES>";

const QByteArray kAulas =
    "<FILEAULAS><AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina><Aula><Tipologias><Nome>T</Nome>"
    "<NumSlots>2</NumSlots></Tipologias><GrupoProfessores><CodigoProfessor>JS</CodigoProfessor>"
    "<CodigoProfessor>AS</CodigoProfessor></GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>25"
    "</NumAlunos><NomeTurma>10A</NomeTurma><NomeTurma>7A</NomeTurma></Turno></Aula>"
    "<Aula><Tipologias><Nome>X</Nome><NumSlots>1</NumSlots></Tipologias><NumTurnos>1</NumTurnos><Turno>"
    "<NumAlunos>25</NumAlunos><NomeTurma>10A</NomeTurma></Turno></Aula></AulasDisciplina></FILEAULAS>";

} // namespace

class Importacao : public InterchangeFixture {
protected:
    void SetUp() override {
        InterchangeFixture::SetUp();
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
    }

    bool Nonio(int epoca, const QByteArray& atributos = "<FILEATRIBUTOS/>") {
        CImportacaoXml importacao(tab.get(), CImportacaoXml::Nonio);
        return importacao.Importa(tab->GetEpoca(epoca),
                                  {Ficheiro(QStringLiteral("atributos.xml"), atributos),
                                   Ficheiro(QStringLiteral("entidades.xml"), kEntidades),
                                   Ficheiro(QStringLiteral("aulas.xml"), kAulas)},
                                  erros);
    }
    // What a new store on the file holds, sorted.
    QStringList MemoriaNova() {
        auto nova = Abre();
        QStringList m = Memoria(nova.get());
        m.sort();
        return m;
    }
    QStringList MemoriaActual() const {
        QStringList m = Memoria(tab.get());
        m.sort();
        return m;
    }

    std::unique_ptr<TabHora> tab;
    std::vector<BugData> erros;
};

TEST_F(Importacao, DigitalisWithoutFilesAsksAndEmptiesTheTermsCodes) {
    ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
    Exec("INSERT INTO CodigoDocentesXml (Codigo, Nome, Numero) VALUES ('JS', 'J', 1)");
    Exec("INSERT INTO CodigoTurmasXml VALUES (1, '7A')");
    Exec("INSERT INTO CodigoTurmasXml VALUES (2, '7A')");
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Digitalis);
    recorder->answer = IDNO;
    EXPECT_FALSE(importacao.Confirma(tab->GetEpoca(1)));
    EXPECT_EQ(recorder->questions,
              QStringList{QStringLiteral("Vai apagar o conteúdo da época T1.\nDeseja Continuar ?")});
    EXPECT_EQ(recorder->captions, QStringList{QStringLiteral("Importação de SiGES-DIGITALIS")});

    ASSERT_TRUE(importacao.Importa(tab->GetEpoca(1), QStringList(7, QString()), erros));
    EXPECT_TRUE(erros.empty());
    EXPECT_TRUE(recorder->errors.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("CodigoDocentesXml")), 0);
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("CodigoTurmasXml")), QStringList{QStringLiteral("2|'7A'")});
    EXPECT_EQ(importacao.GetTituloLongo(),
              QStringLiteral("Erros de importação da plataforma SiGES-DIGITALIS"));
    EXPECT_EQ(importacao.GetTituloCurto(), QStringLiteral("Erros de importação de SiGES-DIGITALIS"));
}

TEST_F(Importacao, DigitalisReadsInItsOrderAndAFailingReaderWritesNothing) {
    ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
    // The rooms are refused unless the institution timetable was read before them.
    Exec("CREATE TRIGGER ordem BEFORE INSERT ON CodigoSalasXml WHEN (SELECT COUNT(*) FROM CodigoHorarioXml) "
         "= 0 "
         "BEGIN SELECT RAISE(ABORT, 'fora de ordem'); END");
    const QString horario =
        Ficheiro(QStringLiteral("horario.xml"), "<Horario><Instituicao><Slot>0:50</Slot><HoraInicio>8:00</"
                                                "HoraInicio><HoraFim>18:30</HoraFim></Instituicao>"
                                                "</Horario>");
    const QString salas =
        Ficheiro(QStringLiteral("salas.xml"),
                 "<Salas><Sala><Nome>Sala 7</Nome><Codigo>7</Codigo><Sigla>S7</Sigla></Sala></Salas>");
    const QString docentes =
        Ficheiro(QStringLiteral("docentes.xml"),
                 "<Docentes><Professor><Codigo>ZZ</Codigo><Nome>Zé</Nome></Professor></Docentes>");
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Digitalis);
    ASSERT_TRUE(importacao.Importa(tab->GetEpoca(1), {horario, salas, QString(), docentes}, erros));
    EXPECT_EQ(Registos(erros), QStringList{QStringLiteral("Docente ZZ: / Zé inexistente na base de dados")});
    EXPECT_EQ(Count(QStringLiteral("CodigoSalasXml")), 1);
    EXPECT_EQ(Count(QStringLiteral("CodigoHorarioXml"), QStringLiteral("NumEpoca=1")), 1);

    // The institution timetable without its period ends the import: nothing of it stays.
    erros.clear();
    const QStringList antes = Tudo();
    const QString semSlot =
        Ficheiro(QStringLiteral("horario.xml"),
                 "<Horario><Instituicao><HoraInicio>8:00</HoraInicio></Instituicao></Horario>");
    EXPECT_FALSE(importacao.Importa(tab->GetEpoca(1), {semSlot, salas, QString(), docentes}, erros));
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral("Erro na leitura do ficheiro XML: horario.xml.   ")});
    EXPECT_TRUE(erros.empty());
    EXPECT_EQ(Tudo(), antes);
}

TEST_F(Importacao, NonioRefusesAConsolidatedTerm) {
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=2");
    tab = Abre();
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Nonio);
    EXPECT_FALSE(importacao.Confirma(tab->GetEpoca(2)));
    EXPECT_TRUE(recorder->questions.isEmpty());
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Impossivel Alterar.  Época Consolidada. ")});
    // SiGES-DIGITALIS writes only the platform's codes: it asks.
    EXPECT_TRUE(CImportacaoXml(tab.get(), CImportacaoXml::Digitalis).Confirma(tab->GetEpoca(2)));
}

TEST_F(Importacao, NonioChecksEveryFileBeforeItWrites) {
    const QStringList antes = Tudo();
    const QStringList memoria = Memoria(tab.get());
    EXPECT_FALSE(Nonio(1, kEntidades));
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral("Ficheiro atributos.xml não tem o formato correto!  ")});
    EXPECT_EQ(Tudo(), antes);
    EXPECT_EQ(Memoria(tab.get()), memoria);
    EXPECT_TRUE(erros.empty());

    // A root in lower case, with a prefix, passes.
    recorder->errors.clear();
    ASSERT_TRUE(Nonio(1, "<n:fileAtributos xmlns:n=\"urn:nonio\"/>"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Importacao, NonioIntoTheOpenTermReplacesItsContent) {
    ASSERT_TRUE(Nonio(1));
    EXPECT_EQ(Registos(erros),
              QStringList{QStringLiteral(
                  "Disciplina FQ: / Erro na importação da tipologia da aula da disciplina com o "
                  "código: M1. Tipologia 'X' inexistente. Assumida a tipologia "
                  "teórico-prática.")});
    // The term was emptied: 7A keeps only the imported subject.
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("AtribuicaoDisciplinas")),
              (QStringList{QStringLiteral("1|'10A'|'FQ'|'TP'|0|1.0|0|25|''|1|0|''"),
                           QStringLiteral("1|'10A'|'FQ'|'Teo'|0|2.0|0|25|''|1|0|''"),
                           QStringLiteral("1|'7A'|'FQ'|'Teo'|0|2.0|0|25|''|1|0|''")}));
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes")), 4);
    EXPECT_EQ(MemoriaActual(), MemoriaNova());
    ASSERT_TRUE(tab->GetSolucao()->IsBuilt());
    EXPECT_TRUE(tab->GetSalaHorario(QStringLiteral("LQ")));
}

TEST_F(Importacao, NonioIntoAnotherTermLeavesTheOpenSolution) {
    const CSolucaoHorario* solucao = tab->GetSolucao();
    QStringList horarios = Memoria(tab.get()).filter(QStringLiteral("atrib "));
    ASSERT_TRUE(Nonio(2));
    EXPECT_EQ(tab->GetSolucao(), solucao);
    EXPECT_EQ(Memoria(tab.get()).filter(QStringLiteral("atrib ")), horarios);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=1")), 2);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=2")), 3);
    // The new room joined the open solution.
    EXPECT_TRUE(tab->GetSalaHorario(QStringLiteral("LQ")));
}

TEST_F(Importacao, AFailureMidReadLeavesDatabaseAndMemoryAsAFreshLoad) {
    // The trigger ends the whole transaction on the file's side, half-way through the lessons.
    Exec("CREATE TRIGGER falha BEFORE INSERT ON AtribuicaoDocentes WHEN NEW.NumDoc = 1 BEGIN "
         "SELECT RAISE(ROLLBACK, 'falha provocada'); END");
    for (int epoca : {1, 2}) {
        recorder->errors.clear();
        const QStringList antes = Tudo();
        const CSolucaoHorario* solucao = tab->GetSolucao();
        EXPECT_FALSE(Nonio(epoca)) << epoca;
        ASSERT_EQ(recorder->errors.size(), 1) << epoca;
        EXPECT_TRUE(
            recorder->errors[0].startsWith(QStringLiteral("Erro na leitura do ficheiro XML: aulas.xml. ")));
        EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("falha provocada")));
        EXPECT_TRUE(erros.empty());
        EXPECT_EQ(Tudo(), antes) << epoca;
        EXPECT_EQ(MemoriaActual(), MemoriaNova()) << epoca;
        if (epoca == 2) {
            EXPECT_EQ(tab->GetSolucao(), solucao) << "another term's import keeps the open solution";
        }
        ASSERT_TRUE(tab->GetTurmaHorario(QStringLiteral("7A")));
        EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A"))->GetTurma(),
                  tab->GetTurma(QStringLiteral("7A")));
    }
    // The connection is free again: the import goes through without the trigger.
    Exec("DROP TRIGGER falha");
    EXPECT_TRUE(Nonio(1));
}
