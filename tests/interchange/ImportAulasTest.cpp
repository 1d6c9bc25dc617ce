// The NONIO lessons: assignments, lesson durations and teachers of the classes of each turn, in
// the database and, for the open term, in its solution.

#include "InterchangeFixture.h"

#include "interchange/ImportXmlFile.h"
#include "interchange/ImportXmlTables.h"
#include "store/LinhasTabela.h"

namespace {

// The lessons of the subject of platform code `codigo`.
QString Aulas(const QString& codigo, const QString& aulas) {
    return QStringLiteral("<AulasDisciplina><CodigoDisciplina>%1</CodigoDisciplina>%2</AulasDisciplina>")
        .arg(codigo, aulas);
}

QString AulaXml(const QString& tipo, int periodos, int turnos, const QString& corpoTurnos,
                const QString& professores = QStringLiteral("<CodigoProfessor>JS</CodigoProfessor>")) {
    return QStringLiteral("<Aula><Tipologias><Nome>%1</Nome><NumSlots>%2</NumSlots></Tipologias>"
                          "<GrupoProfessores>%3</GrupoProfessores><NumTurnos>%4</NumTurnos>%5</Aula>")
        .arg(tipo)
        .arg(periodos)
        .arg(professores)
        .arg(turnos)
        .arg(corpoTurnos);
}

QString Turno(int alunos, const QStringList& turmas) {
    QString t = QStringLiteral("<Turno><NumAlunos>%1</NumAlunos>").arg(alunos);
    for (const QString& turma : turmas)
        t += QStringLiteral("<NomeTurma>%1</NomeTurma>").arg(turma);
    return t + QStringLiteral("</Turno>");
}

} // namespace

// Two time units an hour. The entities give the subject FQ (platform code M1), taught by JS, in
// the course plan P10 of course CH, year 10.
class ImportAulas : public InterchangeFixture {
protected:
    void SetUp() override {
        InterchangeFixture::SetUp();
        Exec("UPDATE Epocas SET Tempos_Hora=2");
        Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=HorasMax/2.0");
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
        ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
        CImportXmlFile entidades(tab.get(), tab->GetEpoca(1), true);
        ASSERT_TRUE(entidades.LoadXmlFile(Ficheiro(
            QStringLiteral("entidades.xml"),
            "<ENTIDADES><Disciplina><Codigo>m1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome></Disciplina>"
            "<Professor><Codigo>JS</Codigo><Nome>João Silva</Nome><Categoria>Categoria</Categoria>"
            "<AreaCientifica>510</AreaCientifica></Professor>"
            "<Curso><Codigo>C1</Codigo><Sigla>CH</Sigla><Nome>Ciências</Nome><PlanoCurricular><Codigo>P10</"
            "Codigo>"
            "<Ano>10</Ano><DisciplinaDoPlano><CodigoDisciplina>M1</CodigoDisciplina></DisciplinaDoPlano>"
            "</PlanoCurricular></Curso></ENTIDADES>")));
        ASSERT_TRUE(entidades.ReadXmlDisciplinas(erros) && entidades.ReadXmlDocentes(erros) &&
                    entidades.ReadXmlCursosComPlanosCurriculares(erros));
        ASSERT_TRUE(erros.empty()) << Registos(erros).join(QLatin1Char('\n')).toStdString();
    }

    bool LeAulas(const QString& corpo, int epoca = 1) {
        CImportXmlFile aulas(tab.get(), tab->GetEpoca(epoca), true);
        if (!aulas.LoadXmlFile(
                Ficheiro(QStringLiteral("aulas.xml"),
                         (QStringLiteral("<FILEAULAS>") + corpo + QStringLiteral("</FILEAULAS>")).toUtf8())))
            return false;
        return aulas.ReadXmlAulasDisciplinas(erros);
    }
    QStringList Atribuicoes() {
        return Linhas(school.get(), QStringLiteral("AtribuicaoDisciplinas"),
                      QStringLiteral("Disciplina='FQ'"));
    }
    QStringList Duracoes() {
        return Linhas(school.get(), QStringLiteral("DuracaoAulas"), QStringLiteral("Disciplina='FQ'"));
    }

    std::unique_ptr<TabHora> tab;
    std::vector<BugData> erros;
};

TEST_F(ImportAulas, TurnsBecomeDivisionsOfEachClass) {
    const QString aula = AulaXml(QStringLiteral("PL"), 3, 2,
                                 Turno(12, {QStringLiteral("10A"), QStringLiteral(" 10B ")}) +
                                     Turno(13, {QStringLiteral("10A"), QStringLiteral("10B")}) +
                                     Turno(99, {QStringLiteral("10C")}));
    // The platform's code in another case finds the subject.
    ASSERT_TRUE(LeAulas(Aulas(QStringLiteral("m1"), aula)));
    EXPECT_TRUE(erros.empty()) << Registos(erros).join(QLatin1Char('\n')).toStdString();
    // Columns: NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, HorasMax, HorasDadas,
    // AlunosDivisao, SalaPreferencial, NumAulas, Opcao, NomeTurno. Only two turns are read.
    EXPECT_EQ(Atribuicoes(), (QStringList{QStringLiteral("1|'10A'|'FQ'|'Pra'|1|1.5|0|12|''|1|0|'1'"),
                                          QStringLiteral("1|'10A'|'FQ'|'Pra'|2|1.5|0|13|''|1|0|'2'"),
                                          QStringLiteral("1|'10B'|'FQ'|'Pra'|1|1.5|0|12|''|1|0|'1'"),
                                          QStringLiteral("1|'10B'|'FQ'|'Pra'|2|1.5|0|13|''|1|0|'2'")}));
    EXPECT_EQ(Duracoes(), (QStringList{QStringLiteral("1|'10A'|'FQ'|'Pra'|1|1|3"),
                                       QStringLiteral("1|'10A'|'FQ'|'Pra'|2|1|3"),
                                       QStringLiteral("1|'10B'|'FQ'|'Pra'|1|1|3"),
                                       QStringLiteral("1|'10B'|'FQ'|'Pra'|2|1|3")}));
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("Disciplina='FQ' AND NumDoc=3")), 4);
    // The new classes, their course plan, and the subject's practical lessons.
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("PlanoCursos")),
              (QStringList{QStringLiteral("1|1|'10A'|10"), QStringLiteral("1|1|'10B'|10")}));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Aulas_Praticas || '|' || Tipo_Sala_Pratica FROM Disciplinas WHERE "
                              "Sigla='FQ'"))
            .toString(),
        QStringLiteral("1|N"));

    // The open term's solution follows.
    TurmaHorario* turma = tab->GetTurmaHorario(QStringLiteral("10B"));
    ASSERT_TRUE(turma);
    ASSERT_TRUE(turma->GetCurso());
    EXPECT_EQ(turma->GetCurso()->GetSigla(), QStringLiteral("CH"));
    DiscAtrib* disc = turma->FindDiscNum(QStringLiteral("FQ"), LessonType(2), 2);
    ASSERT_TRUE(disc);
    EXPECT_DOUBLE_EQ(disc->GetHorasMax(), 1.5);
    EXPECT_EQ(disc->GetDuracoes(), std::vector<unsigned>{3});
    ASSERT_EQ(disc->GetProfessores().size(), 1u);
    EXPECT_EQ(disc->GetProfessores().front()->GetNome(), QStringLiteral("João Silva"));

    // The same lesson again: a second lesson of each assignment.
    ASSERT_TRUE(LeAulas(Aulas(QStringLiteral("M1"), aula)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumAulas || '|' || HorasMax FROM AtribuicaoDisciplinas WHERE "
                                    "Turma='10A' AND Disciplina='FQ' AND NumDivisao=1"))
                  .toString(),
              QStringLiteral("2|3.0"));
    EXPECT_EQ(Count(QStringLiteral("DuracaoAulas"),
                    QStringLiteral("Disciplina='FQ' AND NumAula=2 AND DuracaoAula=3")),
              4);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("Disciplina='FQ'")), 4)
        << "assigned once";
    EXPECT_EQ(disc->GetNumAulas(), 2);
    EXPECT_EQ(disc->GetDuracoes(), (std::vector<unsigned>{3, 3}));
}

TEST_F(ImportAulas, LessonTypesAndUnknownCodes) {
    const QString turma = Turno(20, {QStringLiteral("10A")});
    ASSERT_TRUE(
        LeAulas(Aulas(QStringLiteral("M1"),
                      AulaXml(QStringLiteral(" T"), 2, 1, turma) + AulaXml(QStringLiteral("t"), 2, 0, turma) +
                          AulaXml(QStringLiteral("t"), 2, 1, turma,
                                  QStringLiteral("<CodigoProfessor>XX</CodigoProfessor>"
                                                 "<CodigoProfessor>XX</CodigoProfessor>"))) +
                Aulas(QStringLiteral("NADA"), AulaXml(QStringLiteral("T"), 2, 1, turma))));
    EXPECT_EQ(
        Registos(erros),
        (QStringList{
            QStringLiteral("Disciplina FQ: / Erro na importação da tipologia da aula da disciplina com o "
                           "código: M1. Tipologia ' T' inexistente. Assumida a tipologia "
                           "teórico-prática."),
            QStringLiteral("Disciplina FQ: / Erro na importação da aula da disciplina com o código: M1. "
                           "NumTurnos fora dos limites (1 a 99): 0."),
            QStringLiteral("Docente XX: / Erro na importação do docente atribuido à aula da disciplina "
                           "com o código: M1. Docente Inexistente."),
            QStringLiteral("Disciplina NADA: / Erro na importação das aulas da disciplina com o código "
                           "NADA. Disciplina inexistente")}));
    // " T" became theory-practice, "t" theory; division 0 with no name; NumTurnos 0 reads no turn
    // and is a row.
    EXPECT_EQ(Atribuicoes(), (QStringList{QStringLiteral("1|'10A'|'FQ'|'TP'|0|1.0|0|20|''|1|0|''"),
                                          QStringLiteral("1|'10A'|'FQ'|'Teo'|0|1.0|0|20|''|1|0|''")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Aulas_Teoricas || '|' || Tipo_Sala_Teorica || '|' || "
                                    "Tipo_Sala_Teorica_Pratica FROM Disciplinas WHERE Sigla='FQ'"))
                  .toString(),
              QStringLiteral("1|N|N"));
    ::Disciplina* fq = tab->GetDisciplina(QStringLiteral("FQ"));
    ASSERT_TRUE(fq);
    EXPECT_EQ(fq->GetTeorica(), 1);
    EXPECT_TRUE(fq->GetTipoTeoricaPratica());
}

TEST_F(ImportAulas, AnnouncedTurnsThatAreMissingEndTheLessonAtOnce) {
    ASSERT_TRUE(LeAulas(Aulas(QStringLiteral("M1"),
                              AulaXml(QStringLiteral("PL"), 2, 1000000, Turno(10, {QStringLiteral("10A")})) +
                                  // A turn without its students, and a lesson of no length.
                                  AulaXml(QStringLiteral("TP"), 2, 2,
                                          Turno(10, {QStringLiteral("10A")}) +
                                              QStringLiteral("<Turno><NomeTurma>10A</NomeTurma></Turno>")) +
                                  AulaXml(QStringLiteral("T"), 0, 1, Turno(10, {QStringLiteral("10A")})))));
    // The turns before the gap stay.
    EXPECT_EQ(Atribuicoes(), (QStringList{QStringLiteral("1|'10A'|'FQ'|'Pra'|1|1.0|0|10|''|1|0|'1'"),
                                          QStringLiteral("1|'10A'|'FQ'|'TP'|1|1.0|0|10|''|1|0|'1'")}));
}

TEST_F(ImportAulas, AnotherTermLeavesTheOpenTermAlone) {
    // The subject accepts practical lessons afterwards, whatever the term.
    auto semDisciplina = [](QStringList m) {
        m.removeIf([](const QString& l) { return l.startsWith(QLatin1String("disc FQ")); });
        return m;
    };
    const QStringList antes = semDisciplina(Memoria(tab.get()));
    ASSERT_TRUE(LeAulas(
        Aulas(QStringLiteral("M1"),
              AulaXml(QStringLiteral("PL"), 3, 1, Turno(12, {QStringLiteral("7A"), QStringLiteral("10A")}))),
        2));
    // T2 counts one time unit an hour.
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=2")),
              (QStringList{QStringLiteral("2|'10A'|'FQ'|'Pra'|0|3.0|0|12|''|1|0|''"),
                           QStringLiteral("2|'7A'|'FQ'|'Pra'|0|3.0|0|12|''|1|0|''")}));
    EXPECT_EQ(Count(QStringLiteral("CodigoTurmasXml"), QStringLiteral("NumEpoca=2")), 2);
    // Only the new class joins the store's classes; the open term's timetables are untouched.
    QStringList depois = semDisciplina(Memoria(tab.get()));
    depois.removeAll(QStringLiteral("turma 10A 10A"));
    EXPECT_EQ(depois, antes);
    EXPECT_FALSE(tab->GetTurmaHorario(QStringLiteral("10A")));
    EXPECT_TRUE(tab->GetTurma(QStringLiteral("10A")));
}

// A teacher given his first class of the open term by the import has the rows the term stores for
// him (here a forbidden hour and a note stored before the lessons file is read), as the load gives
// them: the next save of his timetable would otherwise delete them.
TEST_F(ImportAulas, ATeachersFirstClassFromTheImportBringsHisStoredRows) {
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 3, 4, 3, 0});
    Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py HorasDadas Impressao",
          {1, 3, "Nota", 3, 4, 0.0, 1});
    ASSERT_EQ(tab->GetProfessorHorario(3), nullptr);
    ASSERT_TRUE(LeAulas(
        Aulas(QStringLiteral("M1"), AulaXml(QStringLiteral("T"), 2, 1, Turno(12, {QStringLiteral("7A")})))));
    const ProfessorHorario* js = tab->GetProfessorHorario(3);
    ASSERT_NE(js, nullptr);
    EXPECT_TRUE(js->IsProibida(4, 3));
    EXPECT_EQ(js->GetObservacoes(), QStringLiteral("Nota"));
    int px = 0;
    int py = 0;
    js->GetPosicaoLegenda(px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(3, 4));
    EXPECT_FALSE(js->IsGravar());
}
