// Merge of a term: grid compatibility, extra-hour names and the time conflicts of old and merged
// lessons.
#include "OperacoesFixture.h"

#include "model/Turma.h"

namespace {

// Shared base of the merge tests. It adds an empty term 2 as the merge source beside the fixture's
// term 1, the destination, and leaves the store closed. Each test writes its own rows first and
// then calls AbreStore, so the store loads them.
class JuntaTest : public OperacoesFixture {
protected:
    void SetUp() override {
        OperacoesFixture::SetUp();
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    }
    // Flattens the report to one "registo|erro|marca" line per entry, in list order, so a single
    // comparison checks texts, marks, order and the absence of extra entries. An empty report
    // gives an empty string.
    static QString Texto(const std::vector<BugData>& erros) {
        QStringList l;
        for (const BugData& b : erros)
            l << QStringLiteral("%1|%2|%3").arg(b.registo, b.erro).arg(b.marca);
        return l.join(QLatin1Char('\n'));
    }
};

// JuntaEpoca takes the source term, then the destination, and only answers whether their grids
// fit. The test starts from two accepted pairs and spoils one property at a time, so each refusal
// has a single cause.
TEST_F(JuntaTest, GrelhasCompativeis) {
    // Term 3 has its own hour table, equal to term 1's but for its names.
    Epoca(3, QStringLiteral("T3"), QDate(2025, 4, 7), 0, 5, 6);
    // Rows of Horas are keyed by this index, not by the term itself. Without the update the rows
    // added below would not be term 3's hour table.
    Exec("UPDATE Epocas SET IndiceTabNomeHoras=3 WHERE NumEpoca=3");
    for (int h = 1; h <= 6; ++h)
        Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {3, h, QStringLiteral("Outra%1").arg(h), 1});
    AbreStore();
    EXPECT_TRUE(tab->JuntaEpoca(2, 1));
    EXPECT_TRUE(tab->JuntaEpoca(3, 1));
    // The store is already open here and is not reopened, so the answer can change only if the
    // check reads the hour types from the tables when it is called.
    Exec("UPDATE Horas SET TipoHora=0 WHERE NumEpoca=3 AND Hora=4");
    EXPECT_FALSE(tab->JuntaEpoca(3, 1));
    // Puts hour 4 back, so that the next refusal comes from the seventh hour alone.
    Exec("UPDATE Horas SET TipoHora=1 WHERE NumEpoca=3 AND Hora=4");
    Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {3, 7, "H7", 1});
    EXPECT_FALSE(tab->JuntaEpoca(3, 1));
    // No term 42 exists: an unknown source gives false.
    EXPECT_FALSE(tab->JuntaEpoca(42, 1));
    // Term 2 passed the first check above, so the units per hour are the only difference left to
    // refuse it.
    Exec("UPDATE Epocas SET Tempos_Hora=1.5 WHERE NumEpoca=2");
    EXPECT_FALSE(tab->JuntaEpoca(2, 1));
}

TEST_F(JuntaTest, HorasExtraRenomeadasSaoListadas) {
    Exec("UPDATE Epocas SET IndiceTabNomeHorasExtra=2 WHERE NumEpoca=2");
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {2, 1, "Clube"});
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {2, 2, "Tutoria"});
    AbreStore();
    std::vector<BugData> erros;
    ASSERT_TRUE(tab->JuntaHorasExtra(2, erros));
    // Extra hours are matched by number. Number 1 exists in both terms under different names, so
    // it is renamed and listed; number 2 exists only in the source, so it is added without an
    // entry.
    EXPECT_EQ(Texto(erros), QStringLiteral("Hora Extra:|Anterior: Apoio; Nova: Clube|0"));
    // The subquery sorts the rows before group_concat joins them, because the aggregate has no
    // order of its own here.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(NomeHoraExtra, ',') FROM (SELECT NomeHoraExtra FROM "
                                    "HorasExtra WHERE NumEpoca=1 ORDER BY NumHoraExtra)"))
                  .toString(),
              QStringLiteral("Clube,Tutoria"));
    // The open store's term must show the new name too, without a reload.
    EXPECT_EQ(tab->GetEpoca(1)->GetNomeHoraExtra(2), QStringLiteral("Tutoria"));
    // The same names again change nothing and list nothing.
    erros.clear();
    ASSERT_TRUE(tab->JuntaHorasExtra(2, erros));
    EXPECT_TRUE(erros.empty());
}

TEST_F(JuntaTest, ConflitosSoEntreAulasAntigasENovas) {
    Disciplina("EV");
    Disciplina("FQ");
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1, QStringLiteral("S1"));
    // MAT and POR of 7A share day 2, hour 2, before the merge. This is the one overlap the load
    // reports, and both its lessons are old.
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 2, 2);
    Aula(QStringLiteral("7A"), QStringLiteral("POR"), 2, 2);
    AbreStore();
    // The load reports the old overlap; the merge's check does not list it again.
    EXPECT_EQ(msg->erros.size(), 1);
    msg->erros.clear();
    // The snapshots fix which lessons count as old, so they must be taken before any merged row is
    // inserted. Rows written afterwards count as new.
    tab->CriaInstantaneosJuncao(1);
    // What the merge brings: EV and FQ with their lessons.
    Atribuicao(QStringLiteral("7A"), QStringLiteral("EV"), {1});
    Atribuicao(QStringLiteral("7A"), QStringLiteral("FQ"), {1});
    Aula(QStringLiteral("7A"), QStringLiteral("EV"), 1, 1, QStringLiteral("S1"));
    // EV and FQ clash with each other in class 7A and room S2 at day 3, hour 3, but both lessons
    // are new, so the expected list has no entry for D3.
    Aula(QStringLiteral("7A"), QStringLiteral("EV"), 3, 3, QStringLiteral("S2"));
    Aula(QStringLiteral("7A"), QStringLiteral("FQ"), 3, 3, QStringLiteral("S2"));
    // Teacher 1 now has EV as well as the old MAT lesson in the same cell, which produces the
    // third expected conflict.
    Lecciona("7A", "EV", 1);
    std::vector<BugData> erros;
    // The three checks append to the same list, so their call order gives the order of the
    // expected text: class, room, teacher.
    tab->VerificarHorarioTurmas(erros);
    tab->VerificarHorarioSalas(erros);
    tab->VerificarHorarioDocentes(erros);
    EXPECT_EQ(Texto(erros),
              QStringLiteral(
                  "Turma: 7A|Tem aulas em simultâneo em duas ou mais disciplinas no dia: D1 à hora: H1|1\n"
                  "Sala: S1|Está ocupada em simultâneo em duas ou mais disciplinas no dia: D1 à hora: H1|1\n"
                  "Docente: AS|Docente: Ana Silva lecciona em simultâneo em duas ou mais disciplinas no "
                  "dia: D1 à hora: H1|1"));
    EXPECT_TRUE(msg->erros.isEmpty());
    tab->ApagaInstantaneosJuncao();
    // Nothing of the snapshots is left in the file.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Tmp'")).toInt(), 0);
}

// Fills term 2 with rows that partly collide with term 1 and partly are new to it, so one merge
// shows both what is refused and what is copied.
class JuntaTabelasTest : public JuntaTest {
protected:
    // Term 2 holds MAT of 7A again (with its teacher), EV of 7A with a lesson on the cell of an old
    // MAT lesson, class 9Z ending in term 5, a legend and a director of 7A.
    void SetUp() override {
        JuntaTest::SetUp();
        Epoca(5, QStringLiteral("T5"), QDate(2025, 6, 2), 0, 5, 6);
        Disciplina("EV");
        // This lesson has no room and term 2's EV has no teacher, so the clash with EV at day 1,
        // hour 1, is reported for the class only, not for room S1 or a teacher.
        Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1);
        Linha("DirectorTurma", "NumEpoca Turma NumDoc", {1, "7A", 1});
        Atribuicao(QStringLiteral("7A"), QStringLiteral("MAT"), {2, 2, 1}, 2);
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {2, "7A", "MAT", "Teo", 0, 1, 100});
        Atribuicao(QStringLiteral("7A"), QStringLiteral("EV"), {1}, 2);
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {2, "7A", "EV", "Teo", 0, 1, 1, "S1", 1});
        Linha("Turmas", "Sigla Titulo Epoca_Fim", {"9Z", "Nono Z", 5});
        Atribuicao(QStringLiteral("9Z"), QStringLiteral("POR"), {1}, 2);
        Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {2, "7A", 3, 3, 1});
        // 9Z has no assignment in term 1, so its legend is accepted while 7A's is refused. It is
        // stored with Impressao 1 here and must arrive as 0.
        Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {2, "9Z", 3, 3, 1});
        Linha("DirectorTurma", "NumEpoca Turma NumDoc", {2, "7A", 2});
    }
    // Summary of what a merge can change in term 1: the row count of six tables, then the end term
    // of 9Z. Tests compare it before and after a refused or failed merge; it sees added or removed
    // rows, not edited values.
    QStringList Conteudo() {
        QStringList l;
        for (const char* t : {"AtribuicaoDisciplinas", "DuracaoAulas", "Aulas", "LegendaTurmas",
                              "DirectorTurma", "AtribuicaoDocentes"})
            l << QStringLiteral("%1:%2")
                     .arg(QLatin1String(t))
                     .arg(Count(QString::fromLatin1(t), QStringLiteral("NumEpoca=1")));
        l << Scalar(QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='9Z'")).toString();
        return l;
    }
};

TEST_F(JuntaTabelasTest, JuntaListaColisoesEReconstroi) {
    AbreStore();
    msg->erros.clear();
    std::vector<BugData> erros;
    ASSERT_TRUE(tab->JuntaEpocaNaCorrente(2, erros));
    // The entries follow the order of the merge steps: subject assignments, lesson conflicts,
    // teachers, directors, legends. Conflicts carry mark 1 and refused rows mark 0.
    EXPECT_EQ(Texto(erros),
              QStringLiteral(
                  "Disciplina: MAT (T)|Atribuição de Disciplinas: Disciplina da turma '7A' já está atribuida "
                  "na época "
                  "de destino|0\n"
                  "Turma: 7A|Tem aulas em simultâneo em duas ou mais disciplinas no dia: D1 à hora: H1|1\n"
                  "Disciplina: MAT (T)|Atribuição de Docentes: Disciplina da turma '7A' já está atribuida ao "
                  "docente "
                  "'Ana Silva' na época de destino|0\n"
                  "Diretor da Turma: 7A|Já está atribuido na época de destino|0\n"
                  "Legenda da Turma: 7A|Turma já se encontra atribuida na época de destino e por isso não é "
                  "possivel "
                  "colocar legenda da turma|0"));
    // Term 1 starts with MAT and POR of 7A. Of term 2's three assignments MAT is refused, while EV
    // of 7A and POR of 9Z come in: 2 + 2 = 4.
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=1")), 4);
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca=1 AND Disciplina='EV' AND Fixa=1")), 1);
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Impressao FROM LegendaTurmas WHERE NumEpoca=1 AND Turma='9Z'")).toInt(),
        0);
    // 9Z ended in term 5 before the merge. Its end must be cleared both in the table and in the
    // store's own record.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='9Z'")).toInt(), 0);
    EXPECT_EQ(tab->GetTurma(QStringLiteral("9Z"))->GetEpocaFim(), nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Tmp'")).toInt(), 0);
    // The model was rebuilt from the merged tables.
    ASSERT_NE(T("9Z"), nullptr);
    // The cell lists its lessons separated by commas: the old MAT and the merged EV make two. A
    // conflict is reported, but the new lesson is still placed.
    EXPECT_EQ(Celula("7A", 1, 1).split(QLatin1Char(',')).size(), 2);

    // The second run finds nearly everything present.
    erros.clear();
    ASSERT_TRUE(tab->JuntaEpocaComCursor(2, erros));
    EXPECT_GT(erros.size(), 4u);
}

// Three refusals in turn: the open term merged into itself, a grid that does not fit, and a "no"
// to the question. The report is never cleared between them, so the last check covers all three.
TEST_F(JuntaTabelasTest, RecusasDoComando) {
    AbreStore();
    msg->erros.clear();
    std::vector<BugData> erros;
    EXPECT_FALSE(tab->JuntaEpocaNaCorrente(1, erros));
    EXPECT_EQ(msg->erros, QStringList{QStringLiteral("Impossivel juntar. Época corrente.")});
    Exec("UPDATE Epocas SET Numero_Horas=7 WHERE NumEpoca=2");
    EXPECT_FALSE(tab->JuntaEpocaNaCorrente(2, erros));
    EXPECT_TRUE(
        msg->erros.back().startsWith(QStringLiteral("A época 'T2' que pretende juntar é incompativel")));
    // Restores the six hours so that the third refusal can come only from the answer IDNO.
    Exec("UPDATE Epocas SET Numero_Horas=6 WHERE NumEpoca=2");
    const QStringList antes = Conteudo();
    msg->resposta = IDNO;
    EXPECT_FALSE(tab->JuntaEpocaNaCorrente(2, erros));
    EXPECT_EQ(Conteudo(), antes);
    EXPECT_TRUE(erros.empty());
}

TEST_F(JuntaTabelasTest, FalhaDeixaABaseComoEstava) {
    AbreStore();
    msg->erros.clear();
    // Only an accepted legend fires this trigger, which here is 9Z's, since 7A's is refused first.
    // Legends come after the assignments, lessons and directors, so the failure strikes with
    // earlier writes already made that must be undone.
    Exec("CREATE TRIGGER falha BEFORE INSERT ON LegendaTurmas WHEN NEW.NumEpoca=1 BEGIN SELECT RAISE(ABORT, "
         "'falha "
         "forçada'); END");
    const QStringList antes = Conteudo();
    std::vector<BugData> erros;
    EXPECT_FALSE(tab->JuntaEpocaNaCorrente(2, erros));
    EXPECT_EQ(Conteudo(), antes);
    // Collisions found before the failure must not reach the caller, as nothing was merged.
    EXPECT_TRUE(erros.empty());
    // The store's record of 9Z must still point to the same term 5 object, matching the restored
    // table.
    EXPECT_EQ(tab->GetTurma(QStringLiteral("9Z"))->GetEpocaFim(), tab->GetEpoca(5));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%Tmp'")).toInt(), 0);
    EXPECT_EQ(msg->erros.back(), QStringLiteral("Não foi possível realizar a junção de épocas!  "));
}

// Covers collisions that depend on which key is compared. Entries are searched for one by one, so
// their order and any further entries do not matter.
TEST_F(JuntaTest, ColisoesDeGruposTurnosPlanosEDocentes) {
    // Destination: POR of 7A in division 1 named "A", group G1 with MAT, a course plan, a service.
    Linha("AtribuicaoDisciplinas",
          "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao NomeTurno",
          {1, "7A", "POR", "Pra", 1, 1.0, 10, 1, 0, "A"});
    Grupo("G1", {{"7A", "MAT"}});
    Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "CT", "Ciencias", "1"});
    Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {2, "HU", "Humanidades", "2"});
    Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "8B", 8});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 1, 2.5});
    // Source: the same division 1 named "B"; G1 again; MAT of 8B in group G2 with a plan of
    // another course; teacher 1 (present) with a service.
    Linha("AtribuicaoDisciplinas",
          "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao NomeTurno",
          {2, "7A", "POR", "Pra", 1, 1.0, 10, 1, 0, "B"});
    Linha("Turmas", "Sigla Titulo", {"8B", "Oitavo B"});
    Atribuicao(QStringLiteral("8B"), QStringLiteral("MAT"), {1}, 2);
    Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
          {2, "G1", "8B", "MAT", "Teo", 0, 0});
    // MAT of 8B is in both source groups. G1 is refused because its name exists in term 1, and
    // that refusal must not keep the same subject from coming in through G2.
    Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
          {2, "G2", "8B", "MAT", "Teo", 0, 0});
    Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {2, 2, "8B", 8});
    Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
          {2, "8B", "MAT", "Teo", 0, 1, 100});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {2, 1, 1, 9.0});
    AbreStore();
    std::vector<BugData> erros;
    ASSERT_TRUE(tab->JuntaEpocaComCursor(2, erros));
    const QString t = Texto(erros);
    // Shifts collide by division number, not by name: both rows are division 1 of POR, so "B" is
    // refused although term 1 calls it "A".
    EXPECT_TRUE(t.contains(QStringLiteral("Disciplina: POR - B (P)|Atribuição de Disciplinas: Disciplina da "
                                          "turma '7A' com o mesmo Id do turno já "
                                          "está atribuida na época de destino (POR - A (P))|0")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral(
        "Agrupamento de disciplinas: G1|Este agrupamento de disciplinas já existe na época de destino|0")));
    EXPECT_TRUE(t.contains(QStringLiteral(
        "Turma: 8B|Plano de Cursos: Turma está definida no plano de curso 'HU' na época de destino|0")));
    EXPECT_TRUE(t.contains(QStringLiteral("Servico Docente de: AS|Docente 'Ana Silva' já se encontra "
                                          "atribuido na época de destino e por isso não é "
                                          "possível atribuir novo serviço docente|0")));
    // G2's row goes in: MAT of 8B was in no destination group.
    EXPECT_EQ(
        Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("NumEpoca=1 AND NomeGrupo='G2'")), 1);
    // The destination's load of 2.5 stays; the source's 9.0 neither replaces it nor is added to
    // it.
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT CargaHoraria FROM ServicoDocente WHERE NumEpoca=1")).toDouble(), 2.5);
}

} // namespace
