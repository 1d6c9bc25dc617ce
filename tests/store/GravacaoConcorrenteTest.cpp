// Two programs on one file: the store open on the school, and another connection (another program,
// as the sqlite3 tool or another ORVO of the multi-user set-up would be) that commits between the
// store's read and its save. A save writes only what the store changed since it read it, so the
// other's work elsewhere stays; where both changed the same cell or column the save writes nothing
// and asks once: "Não" keeps the other's, "Sim" writes the store's.
#include "LinhasTabela.h"
#include "StoreFixture.h"

#include "model/Aula.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ParamOptimizacao.h"
#include "store/OrvoCursorDocente.h"
#include "store/OrvoCursorSala.h"

#include <functional>

namespace {

const QString kPergunta = QStringLiteral("Outro programa gravou alterações nestes dados");

// The tests' school with POR (teacher 2) at day 1 hour 1 and day 3 hour 2, room S2, and MAT
// (teacher 1) at day 2 hours 3 and 4 in room S1.
class GravacaoConcorrenteTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Repoe();
    }

public:
    // The lessons and the marks of the classes and the teachers as the school was set up: each
    // case of a table starts there.
    void Repoe() {
        Exec("DELETE FROM Aulas");
        Exec("DELETE FROM ProibicaoTurmas");
        Exec("DELETE FROM ProibicaoDocentes");
        Aula("7A", "POR", 1, 1, "S2");
        Aula("7A", "POR", 3, 2, "S2");
        Aula("7A", "MAT", 2, 3, "S1");
        Aula("7A", "MAT", 2, 4, "S1");
    }
    TurmaHorario* Turma(TabHora* tab) const { return tab->GetTurmaHorario(QStringLiteral("7A")); }
    DiscAtrib* Por(TabHora* tab) const {
        return Turma(tab)->FindDiscNum(QStringLiteral("POR"), LessonType(1), 0);
    }
    // The room of the cell's lesson.
    SalaHorario* SalaDaAula(TabHora* tab, int dia, int hora) const {
        const AulaList* aulas = Turma(tab)->GetAulas(dia, hora);
        const auto* aula =
            aulas && !aulas->empty() ? dynamic_cast<const AulaTurma*>(aulas->front()) : nullptr;
        return aula ? aula->GetSala() : nullptr;
    }
    // POR moved from one cell to another (to the same cell: taken out and put back as it was, the
    // cell marked with its rows as read), in the class, the teacher and the room.
    void Move(TabHora* tab, int dia, int hora, int paraDia, int paraHora) {
        SalaHorario* sala = SalaDaAula(tab, dia, hora);
        ASSERT_TRUE(tab->ApagaAulas(nullptr, Turma(tab), dia, hora, 1, false, false));
        tab->PreencheHoras(Turma(tab), Por(tab), sala, paraDia, paraHora, 1);
    }
    void Repoe(TabHora* tab, int dia, int hora) { Move(tab, dia, hora, dia, hora); }
};

// One case of the table: what the other program commits after the store has read the school,
// what the store changes, how it saves, the answer to the question, and what then holds.
struct SCasoCelulas {
    const char* nome;
    const char* outro;
    std::function<void(GravacaoConcorrenteTest&, TabHora*)> altera;
    std::function<bool(TabHora*)> grava;
    int resposta;
    bool pergunta;
    bool gravado;
    // Queries that must count one row, and queries that must count none.
    std::vector<const char*> ha;
    std::vector<const char*> naoHa;
};

bool GravaTurma(TabHora* tab) {
    return tab->GravaHorarioTurma(tab->GetTurmaHorario(QStringLiteral("7A")), tab->GetEpoca());
}
bool GravaDocente(TabHora* tab) {
    return tab->GravaHorarioProfessor(tab->GetProfessorHorario(2), tab->GetEpoca());
}
bool GravaEpoca(TabHora* tab) {
    return tab->GravaSolucaoEpoca(tab->GetEpoca()->GetNumEpoca());
}

TEST_F(GravacaoConcorrenteTest, ACellSaveKeepsTheOthersCommitOrAsksBeforeWritingOverIt) {
    const auto marca = [](int dia, int hora, int tipo) {
        return [=](GravacaoConcorrenteTest&, TabHora* tab) {
            TurmaHorario* turma = tab->GetTurmaHorario(QStringLiteral("7A"));
            if (tipo == 0)
                turma->SetProibicao(dia, hora);
            else
                turma->SetEscolha(dia, hora, tipo);
        };
    };
    const std::vector<SCasoCelulas> casos = {
        // The whole solution written (Época > Gravar, a run's "Sim") rewrites no cell that only
        // looks touched: the lesson the other deleted stays deleted, the teacher's forbidden hour
        // the other added stays.
        {"EpocaGravar_CelulaRepostaNaoDesfazOApagarDoOutro",
         "DELETE FROM Aulas WHERE Dia=1 AND Hora=1",
         [](GravacaoConcorrenteTest& t, TabHora* tab) { t.Repoe(tab, 1, 1); },
         GravaEpoca,
         IDYES,
         false,
         true,
         {},
         {"SELECT COUNT(*) FROM Aulas WHERE Dia=1 AND Hora=1"}},
        {"EpocaGravar_ProibicaoDoOutroNaCelulaDoDocenteFica",
         "INSERT INTO ProibicaoDocentes (NumEpoca, NumDoc, Dia, Hora, TipoHora) VALUES (1, 2, 5, 6, 0)",
         [](GravacaoConcorrenteTest& t, TabHora* tab) { t.Move(tab, 3, 2, 5, 6); },
         GravaEpoca,
         IDYES,
         false,
         true,
         {"SELECT COUNT(*) FROM ProibicaoDocentes WHERE NumDoc=2 AND Dia=5 AND Hora=6",
          "SELECT COUNT(*) FROM Aulas WHERE Disciplina='POR' AND Dia=5 AND Hora=6"},
         {"SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=2"}},
        {"JanelaDocente_CelulaTocadaNaoApagaAProibicaoDoOutro",
         "INSERT INTO ProibicaoDocentes (NumDoc, NumEpoca, Dia, Hora, TipoHora) VALUES (2, 1, 1, 1, 0)",
         [](GravacaoConcorrenteTest& t, TabHora* tab) { t.Repoe(tab, 1, 1); },
         GravaDocente,
         IDYES,
         false,
         true,
         {"SELECT COUNT(*) FROM ProibicaoDocentes WHERE NumDoc=2 AND Dia=1 AND Hora=1"},
         {}},
        // Both changed the same cell: nothing is written unasked.
        {"JanelaTurma_MesmaCelula_Nao_FicaODoOutro",
         "INSERT INTO ProibicaoTurmas (NumEpoca, Turma, Dia, Hora, TipoHora) VALUES (1, '7A', 4, 4, 2)",
         marca(4, 4, 0),
         GravaTurma,
         IDNO,
         true,
         false,
         {"SELECT COUNT(*) FROM ProibicaoTurmas WHERE Dia=4 AND Hora=4 AND TipoHora=2"},
         {"SELECT COUNT(*) FROM ProibicaoTurmas WHERE Dia=4 AND Hora=4 AND TipoHora=0"}},
        {"JanelaTurma_MesmaCelula_Sim_FicaODesteProgramaEOResto",
         "INSERT INTO ProibicaoTurmas (NumEpoca, Turma, Dia, Hora, TipoHora) VALUES (1, '7A', 4, 4, 2)",
         [marca](GravacaoConcorrenteTest& t, TabHora* tab) {
             marca(4, 4, 0)(t, tab);
             marca(5, 5, 3)(t, tab);
         },
         GravaTurma,
         IDYES,
         true,
         true,
         {"SELECT COUNT(*) FROM ProibicaoTurmas WHERE Dia=4 AND Hora=4 AND TipoHora=0",
          "SELECT COUNT(*) FROM ProibicaoTurmas WHERE Dia=5 AND Hora=5 AND TipoHora=3"},
         {"SELECT COUNT(*) FROM ProibicaoTurmas WHERE Dia=4 AND Hora=4 AND TipoHora=2"}},
        {"EpocaGravar_MesmaAulaMovida_Nao_NadaGravado",
         "UPDATE Aulas SET Sala='S1' WHERE Dia=3 AND Hora=2",
         [](GravacaoConcorrenteTest& t, TabHora* tab) { t.Move(tab, 3, 2, 5, 6); },
         GravaEpoca,
         IDNO,
         true,
         false,
         {"SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=2 AND Sala='S1'"},
         {"SELECT COUNT(*) FROM Aulas WHERE Dia=5 AND Hora=6"}},
        // The same change on both sides is no conflict.
        {"JanelaTurma_AMesmaAlteracao_SemPergunta",
         "INSERT INTO ProibicaoTurmas (NumEpoca, Turma, Dia, Hora, TipoHora) VALUES (1, '7A', 4, 4, 0)",
         marca(4, 4, 0),
         GravaTurma,
         IDNO,
         false,
         true,
         {"SELECT COUNT(*) FROM ProibicaoTurmas WHERE Dia=4 AND Hora=4 AND TipoHora=0"},
         {}},
        // What this program wrote itself (a room renamed in its record form rewrites the room's
        // lesson rows) is no other program's change, even once another program has committed.
        // Last: the room keeps its new name.
        {"EpocaGravar_AsEscritasDesteProgramaNaoSaoDeOutro",
         "UPDATE Categorias SET Descricao='Outra' WHERE Sigla='C'",
         [](GravacaoConcorrenteTest& t, TabHora* tab) {
             OrvoCursorSala salas(tab);
             ASSERT_TRUE(salas.Procura(QString(), QStringLiteral("S2"), QString()));
             ASSERT_TRUE(salas.Altera(QStringLiteral("S9"), QStringLiteral("N"), 30, nullptr, nullptr,
                                      QStringLiteral("0")));
             t.Turma(tab)->SetProibicao(1, 1);
             t.Move(tab, 3, 2, 5, 6);
         },
         GravaEpoca,
         IDNO,
         false,
         true,
         {"SELECT COUNT(*) FROM Aulas WHERE Disciplina='POR' AND Dia=5 AND Hora=6 AND Sala='S9'",
          "SELECT COUNT(*) FROM ProibicaoTurmas WHERE Dia=1 AND Hora=1 AND TipoHora=0"},
         {"SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=2"}},
    };
    for (const SCasoCelulas& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Repoe();
        auto tab = Abre();
        ASSERT_NE(Turma(tab.get()), nullptr);
        caso.altera(*this, tab.get());
        Exec(caso.outro);
        recorder->questions.clear();
        recorder->answer = caso.resposta;
        EXPECT_EQ(caso.grava(tab.get()), caso.gravado);
        ASSERT_EQ(recorder->questions.size(), caso.pergunta ? 1 : 0)
            << recorder->questions.join(QLatin1Char('|')).toStdString();
        if (caso.pergunta) {
            EXPECT_TRUE(recorder->questions[0].startsWith(kPergunta)) << recorder->questions[0].toStdString();
        }
        for (const char* sql : caso.ha)
            EXPECT_EQ(Scalar(QString::fromLatin1(sql)).toInt(), 1) << sql;
        for (const char* sql : caso.naoHa)
            EXPECT_EQ(Scalar(QString::fromLatin1(sql)).toInt(), 0) << sql;
        // What was not written stays to be saved.
        if (!caso.gravado) {
            EXPECT_TRUE(Turma(tab.get())->GetGrelha()->IsAlterado());
        }
    }
}

// The question names what the other program changed, once, whatever the timetables a save runs
// through: a class cell with its day and hour names.
TEST_F(GravacaoConcorrenteTest, TheQuestionNamesTheCellsTheOtherProgramChanged) {
    auto tab = Abre();
    Turma(tab.get())->SetProibicao(4, 4);
    Exec("INSERT INTO ProibicaoTurmas (NumEpoca, Turma, Dia, Hora, TipoHora) VALUES (1, '7A', 4, 4, 2)");
    recorder->answer = IDNO;
    EXPECT_FALSE(GravaEpoca(tab.get()));
    ASSERT_EQ(recorder->questions.size(), 1);
    EXPECT_TRUE(recorder->questions[0].contains(QStringLiteral("Turma 7A: D4, hora 4 (H4)")))
        << recorder->questions[0].toStdString();
    // Asked again at the next save: "Não" took nothing as read.
    EXPECT_FALSE(GravaTurma(tab.get()));
    EXPECT_EQ(recorder->questions.size(), 2);
}

// "Época > Configurar" writes the values the user changed: the other program's subtitle stays, a
// title both changed is written over only on "Sim".
TEST_F(GravacaoConcorrenteTest, TheTermsSetUpWritesOnlyTheChangedValuesAndAsksBeforeWritingOverAnother) {
    auto tab = Abre();
    Exec("UPDATE Epocas SET Titulo='Do outro', SubTitulo='Subtítulo do outro' WHERE NumEpoca=1");
    const auto titulo = [](TEpoca& e) { e.SetTitulo(QStringLiteral("Deste programa")); };
    recorder->answer = IDNO;
    EXPECT_FALSE(tab->GravaEpocaActual(titulo));
    ASSERT_EQ(recorder->questions.size(), 1);
    EXPECT_TRUE(recorder->questions[0].contains(QStringLiteral("Época T1: Titulo")))
        << recorder->questions[0].toStdString();
    EXPECT_EQ(Scalar("SELECT Titulo FROM Epocas WHERE NumEpoca=1").toString(), QStringLiteral("Do outro"));
    recorder->answer = IDYES;
    EXPECT_TRUE(tab->GravaEpocaActual(titulo));
    EXPECT_EQ(recorder->questions.size(), 2);
    EXPECT_EQ(Scalar("SELECT Titulo FROM Epocas WHERE NumEpoca=1").toString(),
              QStringLiteral("Deste programa"));
    EXPECT_EQ(Scalar("SELECT SubTitulo FROM Epocas WHERE NumEpoca=1").toString(),
              QStringLiteral("Subtítulo do outro"));
}

// A record form's F7 writes the fields the user changed: what the other program saved in the
// others stays; a field both changed is written over only on "Sim".
TEST_F(GravacaoConcorrenteTest, ARecordSaveWritesOnlyTheChangedFieldsAndAsksBeforeWritingOverAnother) {
    struct SCaso {
        const char* nome;
        const char* grau;
        const char* nomeDocente;
        int resposta;
        bool pergunta;
        bool gravado;
        const char* nomeGravado;
        const char* grauGravado;
    };
    const SCaso casos[] = {
        {"OutroCampo", "Mestre", "Ana Silva", IDNO, false, true, "Ana B. Silva", "Mestre"},
        {"MesmoCampo_Nao", "Mestre", "Ana S.", IDNO, true, false, "Ana B. Silva", ""},
        {"MesmoCampo_Sim", "Mestre", "Ana S.", IDYES, true, true, "Ana S.", "Mestre"},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Exec("UPDATE Docentes SET Nome='Ana Silva', Creditos=0, Grau_Academico='' WHERE Numero=1");
        auto tab = Abre();
        OrvoCursorDocente cursor(tab.get());
        ASSERT_TRUE(cursor.Procura(QStringLiteral("1"), QString(), QString(), QString()));
        Professor* p = cursor.GetActual();
        ASSERT_NE(p, nullptr);
        Exec("UPDATE Docentes SET Nome='Ana B. Silva', Creditos=4 WHERE Numero=1");
        recorder->questions.clear();
        recorder->answer = caso.resposta;
        EXPECT_EQ(cursor.Altera(p->GetCodigo(), QString::fromUtf8(caso.nomeDocente),
                                QString::fromUtf8(caso.grau), QStringLiteral("C"), p->GetHorasContratadas(),
                                p->GetEpocaInicio(), p->GetEpocaFim(), p->GetCreditos(), QString(),
                                p->GetEmail()),
                  caso.gravado);
        EXPECT_EQ(recorder->questions.size(), caso.pergunta ? 1 : 0);
        if (caso.pergunta) {
            EXPECT_TRUE(recorder->questions.value(0).contains(QStringLiteral("Docente AS: Nome")))
                << recorder->questions.value(0).toStdString();
        }
        EXPECT_EQ(Scalar("SELECT Nome FROM Docentes WHERE Numero=1").toString(),
                  QString::fromUtf8(caso.nomeGravado));
        EXPECT_EQ(Scalar("SELECT Grau_Academico FROM Docentes WHERE Numero=1").toString(),
                  QString::fromUtf8(caso.grauGravado));
        // The other's credits stay whatever is written.
        EXPECT_EQ(Scalar("SELECT Creditos FROM Docentes WHERE Numero=1").toDouble(), 4.0);
        EXPECT_EQ(p->GetGrauAcademico(), caso.gravado ? QStringLiteral("Mestre") : QString());
    }
}

// The rows that are not cells: a timetable's legend row (a teacher's notes, a class's or a
// subject's legend's place), the term's colours and the optimisation weights. A save writes only
// the columns this program changed since it read them: the other program's change of another
// column stays, and one of the same column is written over only on "Sim". A save that changed none
// of the row's own columns (a teacher's print mark only) leaves the other's notes alone.
TEST_F(GravacaoConcorrenteTest,
       LegendRowsColoursAndWeightsWriteOnlyTheChangedColumnsAndAskBeforeWritingOverAnother) {
    using Grava = std::function<bool(TabHora*)>;
    const Grava notas = [](TabHora* tab) {
        ProfessorHorario* p = tab->GetProfessorHorario(2);
        p->SetObservacoes(QStringLiteral("Deste programa"));
        p->SetAlterado(true);
        return tab->GravaHorarioProfessor(p, tab->GetEpoca());
    };
    const Grava soMarca = [](TabHora* tab) {
        ProfessorHorario* p = tab->GetProfessorHorario(2);
        p->SetAlterado(true);
        return tab->GravaHorarioProfessor(p, tab->GetEpoca());
    };
    const Grava legendaTurma = [this](TabHora* tab) {
        Turma(tab)->SetPosicaoLegenda(2, 1);
        return tab->GravaHorarioTurma(Turma(tab), tab->GetEpoca());
    };
    const Grava legendaDisciplina = [this](TabHora* tab) {
        Por(tab)->SetPosicaoLegenda(2, 1);
        return tab->GravaHorarioDisciplina(Por(tab), tab->GetEpoca());
    };
    const Grava cores = [](TabHora* tab) {
        return tab->GravaCoresEpoca([](TEpoca& e) { e.SetCorAulas(7); });
    };
    const Grava pesos = [](TabHora* tab) {
        ParamOptimizacao& p = tab->GetParametros();
        const ParamOptimizacao anterior = p;
        p.SetPeso(ParamOptimizacao::PesoTurmaFuros, 7);
        return p.Save(-1, anterior);
    };
    struct SCaso {
        const char* nome;
        const char* outro;
        Grava grava;
        int resposta;
        // The question's line naming the row and column, or null where none is asked.
        const char* pergunta;
        bool gravado;
        // Each query's value afterwards.
        std::vector<std::pair<const char*, QVariant>> depois;
    };
    const char* const comentario = "SELECT Comentario FROM ObservacoesDocente WHERE NumEpoca=1 AND NumDoc=2";
    const char* const pxDocente = "SELECT Px FROM ObservacoesDocente WHERE NumEpoca=1 AND NumDoc=2";
    const char* const pxTurma = "SELECT Px FROM LegendaTurmas WHERE NumEpoca=1 AND Turma='7A'";
    const char* const pyTurma = "SELECT Py FROM LegendaTurmas WHERE NumEpoca=1 AND Turma='7A'";
    const char* const pxDisciplina =
        "SELECT Px FROM LegendaDisciplinas WHERE NumEpoca=1 AND Disciplina='POR'";
    const char* const pyDisciplina =
        "SELECT Py FROM LegendaDisciplinas WHERE NumEpoca=1 AND Disciplina='POR'";
    const char* const corAulas = "SELECT CorAulas FROM Cores WHERE NumEpoca=1";
    const char* const corDias = "SELECT CorDias FROM Cores WHERE NumEpoca=1";
    const char* const furos = "SELECT PesoTurmaFuros FROM ParametrosOptimizacao WHERE NumEpoca=1";
    const char* const semSala = "SELECT PesoTurmaAulasSemSala FROM ParametrosOptimizacao WHERE NumEpoca=1";
    const SCaso casos[] = {
        {"Notas_OutraColuna",
         "UPDATE ObservacoesDocente SET Px=3",
         notas,
         IDNO,
         nullptr,
         true,
         {{comentario, "Deste programa"}, {pxDocente, 3}}},
        {"Notas_MesmaColuna_Nao",
         "UPDATE ObservacoesDocente SET Comentario='Do outro'",
         notas,
         IDNO,
         "Legenda do Docente BC: Observações",
         false,
         {{comentario, "Do outro"}}},
        {"Notas_MesmaColuna_Sim",
         "UPDATE ObservacoesDocente SET Comentario='Do outro'",
         notas,
         IDYES,
         "Legenda do Docente BC: Observações",
         true,
         {{comentario, "Deste programa"}}},
        {"Notas_SoAMarca",
         "UPDATE ObservacoesDocente SET Comentario='Do outro'",
         soMarca,
         IDNO,
         nullptr,
         true,
         {{comentario, "Do outro"}}},
        {"LegendaTurma_OutraColuna",
         "UPDATE LegendaTurmas SET Py=5",
         legendaTurma,
         IDNO,
         nullptr,
         true,
         {{pxTurma, 2}, {pyTurma, 5}}},
        {"LegendaTurma_MesmaColuna_Nao",
         "UPDATE LegendaTurmas SET Px=4",
         legendaTurma,
         IDNO,
         "Legenda da Turma 7A: Posição da legenda",
         false,
         {{pxTurma, 4}, {pyTurma, 1}}},
        {"LegendaDisciplina_OutraColuna",
         "UPDATE LegendaDisciplinas SET Py=5",
         legendaDisciplina,
         IDNO,
         nullptr,
         true,
         {{pxDisciplina, 2}, {pyDisciplina, 5}}},
        {"LegendaDisciplina_MesmaColuna_Nao",
         "UPDATE LegendaDisciplinas SET Px=4",
         legendaDisciplina,
         IDNO,
         "Legenda da Disciplina 7A POR Teo 0: Posição da legenda",
         false,
         {{pxDisciplina, 4}, {pyDisciplina, 1}}},
        {"Cores_OutraCor",
         "UPDATE Cores SET CorDias=99",
         cores,
         IDNO,
         nullptr,
         true,
         {{corAulas, 7}, {corDias, 99}}},
        {"Cores_MesmaCor_Nao",
         "UPDATE Cores SET CorAulas=99",
         cores,
         IDNO,
         "Cores: Aulas",
         false,
         {{corAulas, 99}}},
        {"Pesos_OutroPeso",
         "UPDATE ParametrosOptimizacao SET PesoTurmaAulasSemSala=8",
         pesos,
         IDNO,
         nullptr,
         true,
         {{furos, 7}, {semSala, 8}}},
        {"Pesos_MesmoPeso_Nao",
         "UPDATE ParametrosOptimizacao SET PesoTurmaFuros=8",
         pesos,
         IDNO,
         "Parâmetros da Otimização: Total de furos (Turmas)",
         false,
         {{furos, 8}}},
        {"Pesos_MesmoPeso_Sim",
         "UPDATE ParametrosOptimizacao SET PesoTurmaFuros=8",
         pesos,
         IDYES,
         "Parâmetros da Otimização: Total de furos (Turmas)",
         true,
         {{furos, 7}}},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each row as stored before either program changes it.
        Exec("DELETE FROM ParametrosOptimizacao");
        {
            auto primeiro = Abre();
            ASSERT_TRUE(primeiro->GetParametros().Save(-1));
        }
        Exec("UPDATE ParametrosOptimizacao SET PesoTurmaFuros=5, PesoTurmaAulasSemSala=3");
        Exec("INSERT OR REPLACE INTO ObservacoesDocente (NumEpoca, NumDoc, Comentario, Px, Py, HorasDadas, "
             "Impressao) VALUES (1, 2, 'Notas', 1, 1, 0, 0)");
        Exec("INSERT OR REPLACE INTO LegendaTurmas (NumEpoca, Turma, Px, Py, Impressao) VALUES (1, '7A', 1, "
             "1, 0)");
        Exec("INSERT OR REPLACE INTO LegendaDisciplinas (NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, "
             "Px, "
             "Py, Impressao) VALUES (1, '7A', 'POR', 'Teo', 0, 1, 1, 0)");
        Exec("INSERT OR REPLACE INTO Cores (NumEpoca, CorAulas, CorDias, CorHoras, CorTemposVazios, "
             "CorTemposNaoLectivos) VALUES (1, 1, 2, 3, 4, 5)");
        auto tab = Abre();
        Exec(caso.outro);
        recorder->questions.clear();
        recorder->answer = caso.resposta;
        EXPECT_EQ(caso.grava(tab.get()), caso.gravado);
        if (caso.pergunta) {
            EXPECT_EQ(recorder->questions.size(), 1);
            const QString pergunta = recorder->questions.value(0);
            EXPECT_TRUE(pergunta.startsWith(kPergunta)) << pergunta.toStdString();
            EXPECT_TRUE(pergunta.contains(QString::fromUtf8(caso.pergunta))) << pergunta.toStdString();
        } else {
            EXPECT_TRUE(recorder->questions.isEmpty())
                << recorder->questions.join(QLatin1Char('|')).toStdString();
        }
        for (const auto& [consulta, valor] : caso.depois)
            EXPECT_EQ(Scalar(QString::fromUtf8(consulta)).toString(), valor.toString()) << consulta;
    }
}

// The cell tables hand a freed top rowid to the next insert, whoever makes it. A rowid this program
// freed (its lessons deleted through the assignment editor's write, or an insert of a save's pass
// that rolled back) and another program's insert then took is that program's row: a save of the
// cell asks before writing over it, and "Não" keeps it.
TEST_F(GravacaoConcorrenteTest, ARowidThisProgramFreedAndAnotherProgramTookIsNeverTakenForThisProgramsRow) {
    using Liberta = std::function<void(TabHora*)>;
    // MAT's rows are the table's last ones: the assignment editor deletes its lessons, in the file
    // and in memory.
    const Liberta editor = [this](TabHora* tab) {
        DiscAtrib* mat = Turma(tab)->FindDiscNum(QStringLiteral("MAT"), LessonType(1), 0);
        ASSERT_NE(mat, nullptr);
        ASSERT_TRUE(tab->ApagaAulasDisciplina(mat, 1));
        for (int hora : {3, 4})
            if (const AulaList* aulas = Turma(tab)->GetAulas(2, hora); aulas && !aulas->empty()) {
                ASSERT_TRUE(tab->ApagaAulas(nullptr, Turma(tab), 2, hora, 1, false, false));
            }
    };
    // "Época > Gravar" inserts POR's row at day 5 hour 6 past the last rowid, meets another
    // program's mark on a teacher's cell this program also marked, and rolls back on "Não".
    const Liberta passagem = [this](TabHora* tab) {
        Move(tab, 1, 1, 5, 6);
        tab->GetProfessorHorario(1)->SetProibicao(4, 4);
        Exec("INSERT INTO ProibicaoDocentes (NumEpoca, NumDoc, Dia, Hora, TipoHora) VALUES (1, 1, 4, 4, 2)");
        recorder->answer = IDNO;
        EXPECT_FALSE(GravaEpoca(tab));
        ASSERT_EQ(recorder->questions.size(), 1);
    };
    const std::pair<const char*, Liberta> casos[] = {{"Editor", editor}, {"PassagemAnulada", passagem}};
    for (const auto& [nome, liberta] : casos) {
        SCOPED_TRACE(nome);
        Repoe();
        auto tab = Abre();
        ASSERT_NE(Turma(tab.get()), nullptr);
        recorder->questions.clear();
        liberta(tab.get());
        // The other program's lesson takes the last rowid this program freed, in the cell this
        // program then gives a lesson of its own.
        const qint64 livre = Scalar("SELECT MAX(rowid) FROM Aulas").toLongLong() + 1;
        Aula("7A", "MAT", 4, 5, "S1");
        ASSERT_EQ(Scalar("SELECT rowid FROM Aulas WHERE Dia=4 AND Hora=5").toLongLong(), livre);
        Move(tab.get(), 3, 2, 4, 5);
        recorder->questions.clear();
        recorder->answer = IDNO;
        EXPECT_FALSE(GravaTurma(tab.get()));
        EXPECT_EQ(recorder->questions.size(), 1);
        EXPECT_TRUE(recorder->questions.value(0).contains(QStringLiteral("Turma 7A: D4, hora 5 (H5)")))
            << recorder->questions.value(0).toStdString();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Aulas WHERE Disciplina='MAT' AND Dia=4 AND Hora=5").toInt(),
                  1);
    }
}

// A text that differs only in letter case is another text: this program's case-only edit is
// written, and another program's case-only change is asked about before this program's change of
// the same cell or field goes over it. The keys still match as the schema compares them.
TEST_F(GravacaoConcorrenteTest, AChangeOfLetterCaseOnlyIsWrittenAndAnotherProgramsIsAskedAbout) {
    const QString reserva =
        QStringLiteral("SELECT OcupacaoTexto FROM ProibicaoSalas WHERE Sala='S1' AND Dia=5 "
                       "AND Hora=5");
    const auto reserva_ = [](const char* texto) {
        return [texto](TabHora* tab) {
            SalaHorario* sala = tab->GetSalaHorario(QStringLiteral("S1"));
            EXPECT_TRUE(sala->RemoveReserva(5, 5));
            sala->InsertReserva(5, 5, QString::fromUtf8(texto));
            return tab->GravaHorarioSala(sala, tab->GetEpoca());
        };
    };
    const auto nome = [](const char* texto) {
        return [texto](TabHora* tab) {
            OrvoCursorDocente cursor(tab);
            EXPECT_TRUE(cursor.Procura(QStringLiteral("1"), QString(), QString(), QString()));
            Professor* p = cursor.GetActual();
            return cursor.Altera(p->GetCodigo(), QString::fromUtf8(texto), p->GetGrauAcademico(),
                                 QStringLiteral("C"), p->GetHorasContratadas(), p->GetEpocaInicio(),
                                 p->GetEpocaFim(), p->GetCreditos(), QString(), p->GetEmail());
        };
    };
    struct SCaso {
        const char* nome;
        const char* outro;
        std::function<bool(TabHora*)> grava;
        // The question's line, or null where none is asked (the answer is "Não").
        const char* pergunta;
        QString consulta;
        const char* depois;
    };
    const QString nomeDocente = QStringLiteral("SELECT Nome FROM Docentes WHERE Numero=1");
    const SCaso casos[] = {
        {"Reserva_DestePrograma", nullptr, reserva_("Reuniao Geral"), nullptr, reserva, "Reuniao Geral"},
        {"Reserva_DoOutro", "UPDATE ProibicaoSalas SET OcupacaoTexto='REUNIAO GERAL'", reserva_("Conselho"),
         "Sala S1: D5, hora 5 (H5)", reserva, "REUNIAO GERAL"},
        {"Nome_DoOutro", "UPDATE Docentes SET Nome='ANA SILVA' WHERE Numero=1", nome("Ana B. Silva"),
         "Docente AS: Nome", nomeDocente, "ANA SILVA"},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Exec("DELETE FROM ProibicaoSalas");
        Exec("INSERT INTO ProibicaoSalas (NumEpoca, Sala, Dia, Hora, TipoHora, OcupacaoTexto) VALUES (1, "
             "'S1', 5, "
             "5, 1, 'reuniao geral')");
        Exec("UPDATE Docentes SET Nome='Ana Silva' WHERE Numero=1");
        auto tab = Abre();
        ASSERT_NE(tab->GetSalaHorario(QStringLiteral("S1")), nullptr);
        if (caso.outro)
            Exec(caso.outro);
        recorder->questions.clear();
        recorder->answer = IDNO;
        EXPECT_EQ(caso.grava(tab.get()), caso.pergunta == nullptr);
        if (caso.pergunta) {
            EXPECT_EQ(recorder->questions.size(), 1);
            EXPECT_TRUE(recorder->questions.value(0).contains(QString::fromUtf8(caso.pergunta)))
                << recorder->questions.value(0).toStdString();
        } else {
            EXPECT_TRUE(recorder->questions.isEmpty())
                << recorder->questions.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(Scalar(caso.consulta).toString(), QString::fromUtf8(caso.depois));
    }
}

// F7 on a record another program has deleted since: the save says the record is gone and writes
// nothing, neither the record nor what its change would rename elsewhere, and memory keeps the
// record as read.
TEST_F(GravacaoConcorrenteTest, ARecordSaveOnARecordAnotherProgramDeletedSaysItIsGoneAndWritesNothing) {
    struct SCaso {
        const char* nome;
        const char* apaga;
        std::function<bool(TabHora*)> grava;
        std::function<bool(TabHora*)> memoriaComoLida;
    };
    const SCaso casos[] = {
        {"Sala", "DELETE FROM Salas WHERE Sigla='S2'",
         [](TabHora* tab) {
             OrvoCursorSala salas(tab);
             EXPECT_TRUE(salas.Procura(QString(), QStringLiteral("S2"), QString()));
             return salas.Altera(QStringLiteral("S9"), QStringLiteral("N"), 35, nullptr, nullptr,
                                 QStringLiteral("0"));
         },
         [](TabHora* tab) {
             const Sala* s = tab->GetSala(QStringLiteral("S2"));
             return s && s->GetCapacidade() == 30;
         }},
        {"Docente", "DELETE FROM Docentes WHERE Numero=2",
         [](TabHora* tab) {
             OrvoCursorDocente cursor(tab);
             EXPECT_TRUE(cursor.Procura(QStringLiteral("2"), QString(), QString(), QString()));
             Professor* p = cursor.GetActual();
             return cursor.Altera(p->GetCodigo(), QStringLiteral("Bruno C. Costa"), p->GetGrauAcademico(),
                                  QStringLiteral("C"), p->GetHorasContratadas(), p->GetEpocaInicio(),
                                  p->GetEpocaFim(), p->GetCreditos(), QString(), p->GetEmail());
         },
         [](TabHora* tab) {
             const Professor* p = tab->GetProfessor(2);
             return p && p->GetNome() == QStringLiteral("Bruno Costa");
         }},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto tab = Abre();
        Exec(caso.apaga);
        const QStringList apagado = Tudo(school.get());
        recorder->errors.clear();
        EXPECT_FALSE(caso.grava(tab.get()));
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Impossivel Alterar. Registo não existe.")});
        EXPECT_EQ(Diferencas(apagado, Tudo(school.get())), QStringList());
        EXPECT_TRUE(caso.memoriaComoLida(tab.get()));
    }
}

} // namespace
