// Lookups, assignment-hour queries, the emptying of a term and group rows with quotes in keys.
#include "OperacoesFixture.h"

#include "db/ADODatabase.h"
#include "model/Curso.h"
#include "model/Professor.h"

namespace {

// Checks the store's lookups, its sums of planned and taught hours, the emptying of a term, and
// group rows whose keys hold quotes. Tests write rows to the school database first, open the store
// with AbreStore, then compare what the store returns with those rows; later statements on the
// same database show which answers are read again. ConsultasTest adds two weeks below term 1 for
// the hour sums, while ApagaEpocaTest gives two terms matching rows so that a delete in one can be
// checked against the other. Failures are observed through the messages collected in msg->erros.
class ConsultasTest : public OperacoesFixture {
protected:
    // Weeks 10 and 11 of term 1, with MAT of 7A planned for 3 and 2.5 hours and taught by teacher 1.
    void Semanas() {
        // The fourth argument makes term 1 the parent of both weeks, the link that the IDPai
        // condition in a later test relies on; a term of its own passes 0 there.
        Epoca(10, QStringLiteral("S10"), QDate(2024, 9, 16), 1, 5, 6);
        Epoca(11, QStringLiteral("S11"), QDate(2024, 9, 23), 1, 5, 6);
        const double horas[] = {3.0, 2.5};
        for (int i = 0; i < 2; ++i) {
            const int semana = 10 + i;
            Linha("AtribuicaoDisciplinas",
                  "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
                  {semana, "7A", "MAT", "Teo", 0, horas[i], 25, 2, 0});
            Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
                  {semana, "7A", "MAT", "Teo", 0, 1, 100});
        }
        // Week 10 gets two rows for the same teacher, 2.0 and 4.0, and week 11 one of 1.5. The
        // expected service total of 3.5 is thus 2.0 + 1.5, where adding every row would give 7.5.
        Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {10, 1, 1, 2.0});
        Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {10, 1, 2, 4.0});
        Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {11, 1, 1, 1.5});
    }
};

TEST_F(ConsultasTest, EpocasCarregadasUmaVezESemanasPelaEpoca) {
    Semanas();
    // This second TabHora gets nothing but the connection and does not go through AbreStore, so
    // its terms can come only from its own reading of the database.
    TabHora vazia;
    vazia.SetDatabase(school.get());
    TEpoca* semana = vazia.GetEpoca(11);
    ASSERT_NE(semana, nullptr);
    EXPECT_EQ(semana->GetSigla(), QStringLiteral("S11"));
    // Weeks 10 and 11 stay out of the list, which holds T1 alone. A week is therefore reachable by
    // number, as above, but not by its sigla, because the search by sigla does not find weeks.
    EXPECT_EQ(vazia.GetEpocas().size(), 1u);
    EXPECT_EQ(vazia.GetEpocaPorSigla(QStringLiteral("S11")), nullptr);
    ASSERT_NE(vazia.GetEpocaPorSigla(QStringLiteral("T1")), nullptr);
    // Read once: a term written afterwards is not seen.
    Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    EXPECT_EQ(vazia.GetEpoca(2), nullptr);
    EXPECT_EQ(vazia.GetEpocaPorSigla(QStringLiteral("T2")), nullptr);
}

TEST_F(ConsultasTest, DocentesCursosEHorariosPorChave) {
    // The stray spaces are deliberate: they tell apart the lookups that ignore outer spaces from
    // the one that compares the text exactly.
    Docente(3, " CD", "  Carla Dias ");
    Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {5, "CT", "Ciências", "ABC12"});
    AbreStore();
    // Turns a failed lookup into 0, so a miss shows up as a failed comparison instead of a null
    // dereference that would end the test run.
    auto numero = [](const Professor* p) { return p ? p->GetNumero() : 0; };
    EXPECT_EQ(numero(tab->GetProfessorPorCampo(QStringLiteral("Carla Dias"), QStringLiteral("Nome"))), 3);
    // With the field "sigla" the stored text must match to the space, so " CD" finds teacher 3 and
    // "CD" finds nobody. GetProfessorPorSigla ignores outer spaces on both sides: "CD " still
    // matches the stored " CD".
    EXPECT_EQ(numero(tab->GetProfessorPorCampo(QStringLiteral(" CD"), QStringLiteral("sigla"))), 3);
    EXPECT_EQ(numero(tab->GetProfessorPorCampo(QStringLiteral("CD"), QStringLiteral("sigla"))), 0);
    EXPECT_EQ(numero(tab->GetProfessorPorSigla(QStringLiteral("CD "))), 3);
    // The stored code is "ABC12"; finding it by "abc12" shows that letter case does not count for
    // the XML code.
    ASSERT_NE(tab->GetCursoPorCodigoXml(QStringLiteral("abc12")), nullptr);
    EXPECT_EQ(tab->GetCursoPorCodigoXml(QStringLiteral("abc12"))->GetCodigo(), 5);
    EXPECT_NE(tab->GetCursoPorSigla(QStringLiteral("CT")), nullptr);

    // One search covers classes, teachers and rooms, and must return the very object the store
    // holds for each, not merely an equal one.
    EXPECT_EQ(tab->ProcuraHorarioPorNome(QStringLiteral("7A")), T("7A"));
    EXPECT_EQ(tab->ProcuraHorarioPorNome(QStringLiteral("Ana Silva")), P(1));
    EXPECT_EQ(tab->ProcuraHorarioPorNome(QStringLiteral("S2")), S("S2"));
    EXPECT_EQ(tab->GetDiscAtrib(QStringLiteral("7A"), QStringLiteral("POR (T)")), D("7A", "POR"));
    EXPECT_EQ(tab->GetDiscAtrib(QStringLiteral("7Z"), QStringLiteral("POR (T)")), nullptr);
}

TEST_F(ConsultasTest, ParametrosChegamASolucao) {
    AbreStore();
    // p is a copy, so the new weight reaches the store only through SetParamOptimizacao, which
    // must also hand it on to the solution. Checking both places catches a store and a solution
    // that disagree.
    ParamOptimizacao p = tab->GetParametros();
    p.SetPeso(ParamOptimizacao::PesoDocFuros, 7);
    tab->SetParamOptimizacao(p);
    EXPECT_EQ(tab->GetParametros().GetPeso(ParamOptimizacao::PesoDocFuros), 7);
    EXPECT_EQ(tab->GetSolucao()->GetParametros().GetPeso(ParamOptimizacao::PesoDocFuros), 7);
}

TEST_F(ConsultasTest, HorasDasAtribuicoesSomadasPelasSemanas) {
    Semanas();
    AbreStore();
    DiscAtrib* mat = D("7A", "MAT");
    EXPECT_DOUBLE_EQ(tab->ObtemHorasDiscTurma(mat, 1), 5.0);
    // The weeks add up to 3.0 + 2.5 = 5.5, independently of the 5.0 planned for the term itself.
    // The teacher's assigned hours come to the same 5.5 because teacher 1 has 100 percent in both
    // weeks.
    EXPECT_DOUBLE_EQ(tab->ObtemHorasDiscTurmaSemanas(mat), 5.5);
    EXPECT_DOUBLE_EQ(tab->ObtemHorasMaxDocente(P(1), mat, 10), 3.0);
    EXPECT_DOUBLE_EQ(tab->ObtemHorasMaxDocente(P(2), mat, 10), 0.0);
    EXPECT_DOUBLE_EQ(tab->ObtemHorasAtribuidas(mat, P(1)), 5.5);
    // Only the first row of a week counts.
    EXPECT_DOUBLE_EQ(tab->ObtemHorasServico(P(1)), 3.5);
    EXPECT_TRUE(msg->erros.isEmpty());

    // The same calls gave 5.5 and 3.5 just before, so the zeros show that the sums are queried
    // each time and not kept in the store. A term without weeks gives 0.
    Exec("DELETE FROM Epocas WHERE IDPai=1");
    EXPECT_DOUBLE_EQ(tab->ObtemHorasDiscTurmaSemanas(mat), 0.0);
    EXPECT_DOUBLE_EQ(tab->ObtemHorasServico(P(1)), 0.0);
}

TEST_F(ConsultasTest, EpocaZeroNaoConsultaEErroDaBaseDaZero) {
    Semanas();
    AbreStore();
    DiscAtrib* mat = D("7A", "MAT");
    CADODatabase* db = tab->GetDatabase();
    // Without a connection, any query must report an error. Term 0 yields 0 with no message, which
    // proves that it returns before querying, whereas term 1 yields 0 with exactly one message.
    tab->SetDatabase(nullptr);
    EXPECT_DOUBLE_EQ(tab->ObtemHorasDiscTurma(mat, 0), 0.0);
    EXPECT_DOUBLE_EQ(tab->ObtemHorasMaxDocente(P(1), mat, 0), 0.0);
    EXPECT_TRUE(msg->erros.isEmpty());
    EXPECT_DOUBLE_EQ(tab->ObtemHorasDiscTurma(mat, 1), 0.0);
    EXPECT_EQ(msg->erros.size(), 1);
    // The connection must be back before the next part, which is about a query failing on an open
    // database and not about a missing one.
    tab->SetDatabase(db);

    msg->erros.clear();
    Exec("DROP TABLE ServicoDocente");
    EXPECT_DOUBLE_EQ(tab->ObtemHorasServico(P(1)), 0.0);
    EXPECT_EQ(msg->erros.size(), 1);
}

TEST_F(ConsultasTest, ExecutaSQLNumaOutraLigacaoNaoTocaNaDoArmazem) {
    AbreStore();
    SchoolDatabase outra;
    // The third argument picks the connection to run on; when it is left out, the store's own is
    // used. The row must appear in the other database and not in this one.
    tab->ExecutaSQL(QStringLiteral("INSERT INTO Turmas (Sigla, Titulo) VALUES (?, ?)"),
                    {QStringLiteral("9Z"), QStringLiteral("Nova")}, outra.get());
    EXPECT_EQ(outra.Count(QStringLiteral("Turmas"), QStringLiteral("Sigla='9Z'")), 1);
    EXPECT_EQ(Count(QStringLiteral("Turmas"), QStringLiteral("Sigla='9Z'")), 0);
    // Unlike the hour queries, which report the error and return 0, ExecutaSQL lets the exception
    // reach its caller, who has to handle it.
    EXPECT_THROW(tab->ExecutaSQL(QStringLiteral("DELETE FROM TabelaQueNaoExiste")), CADOException);
}

// ---- Emptying a term ---------------------------------------------------------------------------

class ApagaEpocaTest : public OperacoesFixture {
protected:
    void SetUp() override {
        OperacoesFixture::SetUp();
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "CT", "Ciências", "CT1"});
        // Both terms receive the same rows, so a delete that forgets its term condition shows up
        // as missing rows in term 2.
        for (int epoca : {1, 2}) {
            Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                  {epoca, "7A", "MAT", "Teo", 0, 1, 1, "S1", 0});
            Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {epoca, 1, 1, 2.0});
            Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {epoca, "7A", 1, 1, 0});
            Linha("AgrupamentoDisciplinas",
                  "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
                  {epoca, "G", "7A", "MAT", "Teo", 0, 0});
            Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {epoca, 1, "7A", 7});
            Linha("Cores", "NumEpoca CorAulas CorDias CorHoras CorTemposVazios CorTemposNaoLectivos",
                  {epoca, 1, 2, 3, 4, 5});
            Exec("INSERT INTO ParametrosOptimizacao (NumEpoca) VALUES (?)", {epoca});
        }
    }
    // Counts come in the order of Tabelas and cover all terms, so two results can be compared
    // whole, before and after a call.
    std::vector<long long> Contagens() {
        std::vector<long long> n;
        for (const char* tabela : Tabelas)
            n.push_back(Count(QString::fromLatin1(tabela)));
        return n;
    }
    long long DaEpoca(const char* tabela, int epoca) {
        return Count(QString::fromLatin1(tabela), QStringLiteral("NumEpoca=?"), {epoca});
    }
    // Tables the emptying tests watch. The last four hold the terms and the day and hour names,
    // which must survive. A table added here is expected to have no rows left for the emptied
    // term, unless the loop in the last test of this fixture names it as an exception.
    static constexpr const char* Tabelas[] = {"AgrupamentoDisciplinas",
                                              "AtribuicaoDisciplinas",
                                              "AtribuicaoDocentes",
                                              "Aulas",
                                              "AulasApoio",
                                              "DuracaoAulas",
                                              "EspacamentoDisciplinasEx",
                                              "LegendaDisciplinas",
                                              "LegendaTurmas",
                                              "ObservacoesDocente",
                                              "ProibicaoDisciplinas",
                                              "ProibicaoDocentes",
                                              "ProibicaoSalas",
                                              "ProibicaoTurmas",
                                              "ServicoDocente",
                                              "LegendaSalas",
                                              "DirectorTurma",
                                              "ReuniaoDias",
                                              "ReuniaoHoras",
                                              "Reunioes",
                                              "PlanoCursos",
                                              "ParametrosOptimizacao",
                                              "Cores",
                                              "Epocas",
                                              "Dias",
                                              "Horas",
                                              "HorasExtra"};
};

TEST_F(ApagaEpocaTest, ErroNumaTabelaDeixaTodasComoEstavam) {
    AbreStore();
    // SQLite fires this trigger per deleted row, so it depends on the ServicoDocente row that
    // SetUp wrote for term 1. RAISE(ABORT) undoes only the failing statement; deletes made earlier
    // in the same call come back only if ApagaTabelasEpoca rolls them back itself.
    Exec("CREATE TRIGGER bloqueia BEFORE DELETE ON ServicoDocente BEGIN SELECT RAISE(ABORT, 'bloqueado'); "
         "END");
    const auto antes = Contagens();
    EXPECT_FALSE(tab->ApagaTabelasEpoca(1, true));
    EXPECT_EQ(Contagens(), antes);
    ASSERT_EQ(msg->erros.size(), 1);
    EXPECT_TRUE(msg->erros[0].contains(QStringLiteral("bloqueado")));
    EXPECT_TRUE(msg->erros[0].endsWith(QStringLiteral("  ")));
}

TEST_F(ApagaEpocaTest, DentroDaTransaccaoDeQuemChamaSoDesfazOSeuTrabalho) {
    AbreStore();
    Exec("CREATE TRIGGER bloqueia BEFORE DELETE ON ServicoDocente BEGIN SELECT RAISE(ABORT, 'bloqueado'); "
         "END");
    CADODatabase* db = tab->GetDatabase();
    db->BeginTrans();
    // This row is the caller's own work, pending when the call fails. It must still be there after
    // the commit, along with the term 1 lesson, so the failed call may neither roll back the outer
    // transaction nor leave it unusable.
    db->Execute(QStringLiteral("INSERT INTO LegendaTurmas (NumEpoca, Turma, Px, Py) VALUES (2, '7A', 1, 1)"));
    EXPECT_FALSE(tab->ApagaTabelasEpoca(1, true));
    db->CommitTrans();
    EXPECT_EQ(DaEpoca("LegendaTurmas", 2), 1);
    EXPECT_EQ(DaEpoca("Aulas", 1), 1);
}

TEST_F(ApagaEpocaTest, SemParametrosGuardaParametrosECoresENuncaTocaNaEpocaENosNomes) {
    AbreStore();
    const long long epocas = Count(QStringLiteral("Epocas")), dias = Count(QStringLiteral("Dias")),
                    horas = Count(QStringLiteral("Horas")), extra = Count(QStringLiteral("HorasExtra"));
    EXPECT_TRUE(tab->ApagaTabelasEpoca(1, false));
    for (const char* tabela : Tabelas) {
        const QString nome = QString::fromLatin1(tabela);
        if (nome == QStringLiteral("ParametrosOptimizacao") || nome == QStringLiteral("Cores"))
            EXPECT_EQ(DaEpoca(tabela, 1), 1) << tabela;
        else if (nome == QStringLiteral("Epocas") || nome == QStringLiteral("Dias") ||
                 nome == QStringLiteral("Horas") || nome == QStringLiteral("HorasExtra"))
            continue;
        else
            EXPECT_EQ(DaEpoca(tabela, 1), 0) << tabela;
    }
    // Whole-table counts are compared here because in the name tables NumEpoca holds a name index
    // that terms can share, not necessarily the term's own number.
    EXPECT_EQ(Count(QStringLiteral("Epocas")), epocas);
    EXPECT_EQ(Count(QStringLiteral("Dias")), dias);
    EXPECT_EQ(Count(QStringLiteral("Horas")), horas);
    EXPECT_EQ(Count(QStringLiteral("HorasExtra")), extra);
    EXPECT_EQ(DaEpoca("Aulas", 2), 1);

    // The second call finds most tables already empty for term 1 and still succeeds; passing true
    // now removes the parameters and colours too, for that term alone.
    EXPECT_TRUE(tab->ApagaTabelasEpoca(1, true));
    EXPECT_EQ(DaEpoca("ParametrosOptimizacao", 1), 0);
    EXPECT_EQ(DaEpoca("Cores", 1), 0);
    EXPECT_EQ(DaEpoca("Cores", 2), 1);
    EXPECT_TRUE(msg->erros.isEmpty());
}

// ---- Keys with quotes ----------------------------------------------------------------------------

TEST_F(ConsultasTest, TurmaComApostrofoNoGrupoENasConsultas) {
    // An apostrophe in both the class and the group name would end a quoted SQL literal early, so
    // each statement that carries these keys has to cope with it.
    Turma("O'Neil");
    Grupo("G'2", {{"O'Neil", "POR"}, {"7A", "POR"}});
    AbreStore();
    TurmaHorario* turma = T("O'Neil");
    ASSERT_NE(turma, nullptr);
    DiscAtrib* por = D("O'Neil", "POR");
    // Inserting the lesson for this class alone takes its subject out of the group it shared with
    // 7A, which the null group confirms.
    EXPECT_EQ(tab->InsereAulas(nullptr, turma, por, 1, 2, 1), 1);
    EXPECT_EQ(por->GetGrupo(), nullptr);
    // The class's save writes the group row it left, and, after the undo, the row back.
    ASSERT_TRUE(tab->GravaHorarioTurma(turma, tab->GetEpoca()));
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("Turma=?"),
                    {QStringLiteral("O'Neil")}),
              0);
    // Undoing the insertion also restores the group membership, so the counts of the class's group
    // rows go from 0 after the first save to 1 after the second.
    frame.Anula();
    ASSERT_TRUE(tab->GravaHorarioTurma(turma, tab->GetEpoca()));
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("Turma=? AND NomeGrupo=?"),
                    {QStringLiteral("O'Neil"), QStringLiteral("G'2")}),
              1);
    EXPECT_NE(por->GetGrupo(), nullptr);
    EXPECT_DOUBLE_EQ(tab->ObtemHorasDiscTurma(por, 1), 2.0);
    EXPECT_TRUE(msg->erros.isEmpty());
}

} // namespace
