// The subject-assignment and teacher-assignment cursors of a class.
#include "OperacoesFixture.h"

#include "store/OrvoCursorDiscDoc.h"
#include "store/OrvoCursorDiscTurma.h"

namespace {

// Checks two cursors over the assignments of a class: one inserts, changes and deletes subject
// assignments with their lesson durations, the other maintains the teachers of each assignment. A
// test seeds rows, opens the store, creates a cursor for a class and moves it to a row before
// changing or deleting there. Both cursors hand out the store's own assignment objects, so each
// write has to show in the tables, in those objects and in the cursor's count and position.
// Refusals are read from the messages in msg, and answers to questions are set there or through a
// callback. The duration split is tested on its own, without a store.
const LessonType Teo(1);

class CursorAtribuicaoTest : public OperacoesFixture {
protected:
    // The callback is static and outlives the test, while the lambdas set below capture locals by
    // reference. Without this reset a later test could call one whose variables are gone.
    void TearDown() override {
        OrvoCursorDiscDoc::SetPerguntaHoraIncomp({});
        OperacoesFixture::TearDown();
    }
    // Counts over all errors since the start of the test, so the expected numbers are running
    // totals and not one per call.
    int Mensagens(const QString& texto) const {
        int n = 0;
        for (const QString& e : msg->erros)
            n += e.contains(texto) ? 1 : 0;
        return n;
    }
    // The default condition is true for each row, so the whole table is counted, in all terms and
    // classes.
    long long Linhas(const char* tabela, const char* onde = "1=1") {
        return Count(QString::fromUtf8(tabela), QString::fromUtf8(onde));
    }
    // The class's assignment count in memory and in the cursor agree.
    void ContagemIgual(const OrvoCursor& c, const char* turma = "7A") {
        // Compares the cursor with the number the class reports and with the real length of its
        // list, so a counter that drifts away from the list shows up.
        EXPECT_EQ(c.GetCount(), T(turma)->GetNumDiscs());
        EXPECT_EQ(c.GetCount(), static_cast<int>(T(turma)->GetDiscAtribs().size()));
    }
};

// The total is hours times units per hour, rounded. Each lesson gets the whole quotient and the
// first also takes the remainder: 2.5 x 2 = 5 over 3 lessons gives 1 each and 2 left, hence 3, 1,
// 1. 1.3 x 3 = 3.9 rounds to 4 and gives 2, 2, while 0.4 rounds to 0 and leaves a lesson of length
// 0.
TEST(DuracoesTest, TotalArredondadoEORestoNaPrimeiraAula) {
    struct Caso {
        int aulas;
        double horas, temposHora;
        std::vector<unsigned> duracoes;
    } casos[] = {{3, 2.5, 2, {3, 1, 1}}, {2, 2, 1, {1, 1}}, {2, 1.3, 3, {2, 2}}, {1, 0.4, 1, {0}}};
    for (const Caso& c : casos)
        EXPECT_EQ(OrvoCursorDiscTurma::Duracoes(c.aulas, c.horas, c.temposHora), c.duracoes) << c.horas;
}

TEST_F(CursorAtribuicaoTest, NovaAtribuicaoGravaDuracoesEContagem) {
    // Two units per hour turn the 2.5 hours below into 5 units, which three lessons share as 3, 1
    // and 1.
    Exec("UPDATE Epocas SET Tempos_Hora=2 WHERE NumEpoca=1");
    Disciplina("ING");
    AbreStore();
    OrvoCursorDiscTurma c(tab.get(), T("7A"));
    ASSERT_TRUE(c.ValidaInsere(QStringLiteral("ING"), 0, Teo, 3, 2.5, 20, QStringLiteral("S1"), true));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT group_concat(NumAula || ':' || DuracaoAula, ',') FROM (SELECT * FROM "
                              "DuracaoAulas WHERE Disciplina='ING' ORDER BY NumAula)"))
            .toString(),
        QStringLiteral("1:3,2:1,3:1"));
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "Disciplina='ING' AND SalaPreferencial='S1' AND Opcao=1"), 1);
    ContagemIgual(c);
    ASSERT_NE(D("7A", "ING"), nullptr);
    EXPECT_EQ(D("7A", "ING")->GetDuracoes(), (std::vector<unsigned>{3, 1, 1}));

    // Subject, division and lesson type are those of the row just written. Different lessons and
    // hours do not make it a new assignment, so the key is refused and the counts stay.
    EXPECT_FALSE(c.ValidaInsere(QStringLiteral("ING"), 0, Teo, 1, 1, 20, QString(), false));
    EXPECT_EQ(Mensagens(QStringLiteral("Violação de chave. ")), 1);
    ContagemIgual(c);
}

// An assignment without a lesson type could never be loaded again: neither a new one nor a change
// to one is written.
TEST_F(CursorAtribuicaoTest, SemTipoDeAulaNadaSeGrava) {
    Disciplina("ING");
    AbreStore();
    const long long atribuicoes = Linhas("AtribuicaoDisciplinas");
    const long long duracoes = Linhas("DuracaoAulas");
    OrvoCursorDiscTurma c(tab.get(), T("7A"));
    EXPECT_FALSE(c.ValidaInsere(QStringLiteral("ING"), 0, LessonType(), 2, 2, 20, QString(), false));
    c.MoveFirst();
    const DiscAtrib* d = c.GetActual();
    ASSERT_NE(d, nullptr);
    // Repeats the current row's subject, lessons and hours, so the empty lesson type is what
    // stands out in this call.
    EXPECT_FALSE(c.Altera(d->GetSiglaDisciplina(), 0, LessonType(), d->GetNumAulas(), d->GetHorasMax(), 25,
                          QString(), false));
    EXPECT_EQ(Mensagens(QStringLiteral("Campo necessário está vazio.  <Tipo Aula>")), 2);
    // No question was asked, so the missing type is refused before the user is asked about
    // replacing anything.
    EXPECT_TRUE(msg->perguntas.isEmpty());
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas"), atribuicoes);
    // As many Teo rows as there were rows at the start: no row had its type blanked.
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "TipoAula='Teo'"), atribuicoes);
    EXPECT_EQ(Linhas("DuracaoAulas"), duracoes);
    ContagemIgual(c);
}

TEST_F(CursorAtribuicaoTest, EpocaConsolidadaRecusa) {
    Disciplina("ING");
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=1");
    AbreStore();
    OrvoCursorDiscTurma c(tab.get(), T("7A"));
    EXPECT_FALSE(c.ValidaInsere(QStringLiteral("ING"), 0, Teo, 1, 1, 20, QString(), false));
    c.MoveFirst();
    c.Altera(QStringLiteral("MAT"), 0, Teo, 3, 6, 25, QString(), false);
    // One message from the insert and one from the change, which share the same text. Deleting
    // teachers has a text of its own.
    EXPECT_EQ(Mensagens(QStringLiteral("Impossivel atribuir.  Época consolidada")), 2);
    OrvoCursorDiscDoc d(tab.get(), T("7A"));
    d.MoveFirst();
    d.Apaga();
    EXPECT_EQ(Mensagens(QStringLiteral("Impossivel apagar atribuição professores.  Época consolidada")), 1);
    EXPECT_EQ(Linhas("AtribuicaoDocentes"), 2);
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas"), 2);
}

TEST_F(CursorAtribuicaoTest, DirectorCriadoComAPrimeiraEApagadoComAUltima) {
    // Teacher number 0 means that the class has a director row but no director.
    Linha("DirectorTurma", "NumEpoca Turma NumDoc", {1, "7A", 0});
    AbreStore();
    OrvoCursorDiscTurma c(tab.get(), T("7A"));
    c.MoveLast();
    c.Apaga(); // POR: the class keeps MAT and its director row
    EXPECT_EQ(Linhas("DirectorTurma", "Turma='7A'"), 1);
    // Deleting the last of two rows moves the cursor to the one before it, so the next Apaga hits
    // MAT without another move.
    EXPECT_EQ(c.GetPosicao(), 1);
    c.Apaga();
    EXPECT_EQ(Linhas("DirectorTurma", "Turma='7A'"), 0);
    // Counts cannot be negative, so a sum of 0 means that all three tables are empty: durations
    // and teachers went along with their assignment.
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas") + Linhas("DuracaoAulas") + Linhas("AtribuicaoDocentes"), 0);
    EXPECT_EQ(c.GetCount(), 0);
    // Position 0 means no current row; rows are numbered from 1.
    EXPECT_EQ(c.GetPosicao(), 0);
    ContagemIgual(c);
    ASSERT_TRUE(c.ValidaInsere(QStringLiteral("MAT"), 0, Teo, 2, 2, 20, QString(), false));
    // The director row returns with the first assignment of an empty class. The second insert, of
    // POR, must not add another.
    EXPECT_EQ(Linhas("DirectorTurma", "Turma='7A'"), 1);
    EXPECT_EQ(c.GetPosicao(), 1);
    ASSERT_TRUE(c.ValidaInsere(QStringLiteral("POR"), 0, Teo, 2, 2, 20, QString(), false));
    EXPECT_EQ(Linhas("DirectorTurma", "Turma='7A'"), 1);
    ContagemIgual(c);
}

TEST_F(CursorAtribuicaoTest, MudarSoOsAlunosEscreveSoADivisao) {
    // A second MAT assignment that differs from the seeded one in its division, 1 instead of 0,
    // and in its students. A write that left the division out of its condition would hit both.
    Linha("AtribuicaoDisciplinas",
          "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
          {1, "7A", "MAT", "Teo", 1, 5, 12, 3, 0});
    for (int i = 1; i <= 3; ++i)
        Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
              {1, "7A", "MAT", "Teo", 1, i, i == 3 ? 1 : 2});
    AbreStore();
    OrvoCursorDiscTurma c(tab.get(), T("7A"));
    c.MoveFirst();
    // The assertion ends the test if the rows run out before division 1 of MAT is found.
    while (c.GetActual() && !(c.GetActual()->GetSiglaDisciplina() == QStringLiteral("MAT") &&
                              c.GetActual()->GetNumDivisao() == 1))
        ASSERT_TRUE(c.MoveNext());
    // Lessons and hours stay at 3 and 5; only the students, 12 to 30, and the preferred room are
    // new.
    c.Altera(QStringLiteral("MAT"), 1, Teo, 3, 5, 30, QStringLiteral("S2"), false);
    ASSERT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "NumDivisao=1 AND AlunosDivisao=30 AND SalaPreferencial='S2'"),
              1);
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "Disciplina='MAT' AND NumDivisao=0 AND AlunosDivisao=25"), 1);
    EXPECT_EQ(T("7A")->FindDiscNum(QStringLiteral("MAT"), Teo, 0)->GetAlunos(), 25);
    EXPECT_EQ(T("7A")->FindDiscNum(QStringLiteral("MAT"), Teo, 1)->GetAlunos(), 30);
}

TEST_F(CursorAtribuicaoTest, MudarAsHorasSubstituiDepoisDaPergunta) {
    AbreStore();
    OrvoCursorDiscTurma c(tab.get(), T("7A"));
    c.MoveFirst();
    ASSERT_EQ(c.GetActual()->GetSiglaDisciplina(), QStringLiteral("MAT"));
    // Answers are used up in order: the first change is declined and the second accepted.
    msg->respostas = {IDNO, IDYES};
    c.Altera(QStringLiteral("MAT"), 0, Teo, 2, 4, 25, QString(), false);
    EXPECT_EQ(msg->perguntas.size(), 1);
    // After a no, the old hours and the teacher must both still be there.
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "Disciplina='MAT' AND HorasMax=5"), 1);
    EXPECT_EQ(Linhas("AtribuicaoDocentes", "Disciplina='MAT'"), 1);

    c.Altera(QStringLiteral("MAT"), 0, Teo, 2, 4, 25, QString(), false);
    EXPECT_EQ(msg->perguntas.size(), 2);
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "Disciplina='MAT' AND HorasMax=4 AND NumAulas=2"), 1);
    EXPECT_EQ(Linhas("DuracaoAulas", "Disciplina='MAT'"), 2);
    // A change of hours replaces the assignment, so its teachers are dropped and its three
    // durations become two.
    EXPECT_EQ(Linhas("AtribuicaoDocentes", "Disciplina='MAT'"), 0);
    // The current row has to be asked for again, because the object from before the change was
    // replaced.
    ASSERT_NE(c.GetActual(), nullptr);
    EXPECT_EQ(c.GetActual()->GetHorasMax(), 4);
    EXPECT_TRUE(c.GetActual()->GetProfessores().empty());
    ContagemIgual(c);
}

// A change that replaces a division keeps its name, which the form cannot type back: in the
// database and in what the windows show. A name that only repeats the old number follows a new
// number, and the whole class has none.
TEST_F(CursorAtribuicaoTest, UmaDivisaoSubstituidaMantemOSeuNome) {
    // The field guardado is the name seeded in the row; nomeGuardado and nomeMostrado are the
    // stored and the displayed name expected after the change.
    struct Caso {
        const char* nome;
        const char* guardado;
        int divisao;
        int aulas;
        double horas;
        const char* nomeGuardado;
        const char* nomeMostrado;
    };
    // The seeded row is division 1 with 3 lessons and 5 hours, and each case departs from that in
    // one value. Name 1 moved to division 3 is stored empty and shown as 3, because an empty name
    // falls back on the number. Division 0 is the whole class and shows nothing.
    const Caso casos[] = {
        {"horas", "T1", 1, 3, 6, "T1", "T1"},
        {"número de aulas", "T1", 1, 2, 5, "T1", "T1"},
        {"outra divisão", "T1", 3, 3, 5, "T1", "T1"},
        {"nome que é o número, outra divisão", "1", 3, 3, 5, "", "3"},
        {"nome que é o número, mesma divisão", "1", 1, 3, 6, "1", "1"},
        {"turma inteira", "T1", 0, 3, 5, "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Removes what the case before left, so each case starts from the same single POR row.
        Exec("DELETE FROM AtribuicaoDisciplinas WHERE Disciplina='POR'");
        Exec("DELETE FROM DuracaoAulas WHERE Disciplina='POR'");
        Exec("DELETE FROM AtribuicaoDocentes WHERE Disciplina='POR'");
        Linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao NomeTurno",
              {1, "7A", "POR", "Teo", 1, 5, 12, 3, 0, caso.guardado});
        for (int i = 1; i <= 3; ++i)
            Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
                  {1, "7A", "POR", "Teo", 1, i, i == 3 ? 1 : 2});
        // The store of the case before goes first: stores are registered and unregistered in turn.
        tab.reset();
        AbreStore();
        OrvoCursorDiscTurma c(tab.get(), T("7A"));
        c.MoveFirst();
        while (c.GetActual() && c.GetActual()->GetSiglaDisciplina() != QLatin1String("POR"))
            ASSERT_TRUE(c.MoveNext());
        msg->resposta = IDYES;
        ASSERT_TRUE(
            c.Altera(QStringLiteral("POR"), caso.divisao, Teo, caso.aulas, caso.horas, 12, QString(), false));
        EXPECT_TRUE(msg->erros.isEmpty()) << msg->erros.join(QLatin1Char('|')).toStdString();
        // In SQL a comparison with an empty text does not match NULL, so a name that is dropped
        // has to be stored as empty text for this count to be 1.
        EXPECT_EQ(
            Linhas("AtribuicaoDisciplinas",
                   QStringLiteral("Disciplina='POR' AND NumDivisao=%1 AND HorasMax=%2 AND NomeTurno='%3'")
                       .arg(caso.divisao)
                       .arg(caso.horas)
                       .arg(QLatin1String(caso.nomeGuardado))
                       .toUtf8()
                       .constData()),
            1);
        const DiscAtrib* d = T("7A")->FindDiscNum(QStringLiteral("POR"), Teo, caso.divisao);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetNomeTurno(), QLatin1String(caso.nomeMostrado));
        ContagemIgual(c);
    }
}

TEST_F(CursorAtribuicaoTest, FalhaNumaLinhaDependenteDeixaAtribuicaoComoEstava) {
    // Blocks the deletion of durations, which hang on the assignment, so the delete fails part of
    // the way through.
    Exec("CREATE TRIGGER falha BEFORE DELETE ON DuracaoAulas BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    AbreStore();
    OrvoCursorDiscTurma c(tab.get(), T("7A"));
    c.MoveFirst();
    DiscAtrib* mat = c.GetActual();
    c.Apaga();
    EXPECT_EQ(msg->erros.size(), 1);
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "Disciplina='MAT'"), 1);
    EXPECT_EQ(Linhas("AtribuicaoDocentes", "Disciplina='MAT'"), 1);
    // Compares pointers: after the failure the class must still hold the same object, with its
    // teacher, and not one built anew.
    EXPECT_EQ(D("7A", "MAT"), mat);
    EXPECT_EQ(mat->GetProfessores().size(), 1u);
    EXPECT_EQ(c.GetCount(), 2);
    ContagemIgual(c);
}

TEST_F(CursorAtribuicaoTest, GravarListaDeDocentesSubstituiAsLinhas) {
    Docente(7, "D7", "Sete");
    Docente(9, "D9", "Nove");
    Docente(12, "D12", "Doze");
    // Replaces the seeded teacher of MAT by 7 and 9.
    Exec("DELETE FROM AtribuicaoDocentes WHERE Disciplina='MAT'");
    Lecciona("7A", "MAT", 7);
    Lecciona("7A", "MAT", 9);
    AbreStore();
    OrvoCursorDiscDoc c(tab.get(), T("7A"));
    c.MoveFirst();
    ASSERT_EQ(c.GetActual(), D("7A", "MAT"));
    // Against the stored 7 and 9, 12 is new, 7 stays, 9 is missing and 55 is no known teacher.
    std::vector<int> numeros{12, 7, 55};
    c.Grava(numeros);
    ASSERT_TRUE(msg->erros.isEmpty());
    // Sorted by number, not in list order. Teacher 9 lost his row, and 55 is left out without an
    // error message.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT group_concat(NumDoc || '/' || Percentagem, ',') FROM (SELECT * FROM "
                              "AtribuicaoDocentes WHERE Disciplina='MAT' ORDER BY NumDoc)"))
            .toString(),
        QStringLiteral("7/100,12/100"));
    EXPECT_FALSE(D("7A", "MAT")->HasProfessor(P(9)));
    EXPECT_TRUE(D("7A", "MAT")->HasProfessor(P(12)));
    EXPECT_TRUE(D("7A", "MAT")->HasProfessor(P(7)));
}

TEST_F(CursorAtribuicaoTest, ListaVaziaTiraODirectorQueNadaMaisLecciona) {
    Linha("DirectorTurma", "NumEpoca Turma NumDoc", {1, "7A", 1});
    AbreStore();
    ASSERT_EQ(T("7A")->GetDirector(), P(1));
    OrvoCursorDiscDoc c(tab.get(), T("7A"));
    c.MoveFirst();
    std::vector<int> nenhum;
    c.Grava(nenhum);
    EXPECT_EQ(Linhas("AtribuicaoDocentes", "Disciplina='MAT'"), 0);
    // The director row stays with teacher 0 instead of being deleted, since the class still has
    // assignments.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc FROM DirectorTurma WHERE Turma='7A'")).toInt(), 0);
    EXPECT_EQ(T("7A")->GetDirector(), nullptr);
}

TEST_F(CursorAtribuicaoTest, DocenteIncompativelSoFicaComSim) {
    Turma7B();
    AbreStore();
    Coloca("7B", "POR", 1, 1);
    // Both lessons are at day 1, hour 1, so giving MAT to the teacher of the 7B lesson would put
    // him in two classes at once.
    Coloca("7A", "MAT", 1, 1);
    OrvoCursorDiscDoc c(tab.get(), T("7A"));
    c.MoveFirst();
    int perguntas = 0;
    // Captured by reference, so the later change to IDYES alters the answer without setting the
    // callback again.
    int resposta = IDNO;
    OrvoCursorDiscDoc::SetPerguntaHoraIncomp([&](ProfessorHorario* p, DiscAtrib* d) {
        ++perguntas;
        EXPECT_EQ(p, P(2));
        EXPECT_EQ(d, D("7A", "MAT"));
        return resposta;
    });
    std::vector<int> numeros{1, 2};
    c.Grava(numeros);
    EXPECT_EQ(perguntas, 1);
    // Grava takes the list by reference and removes the teacher who was declined. That is why the
    // list is filled again before the second call.
    EXPECT_EQ(numeros, (std::vector<int>{1}));
    EXPECT_EQ(Linhas("AtribuicaoDocentes", "Disciplina='MAT'"), 1);
    resposta = IDYES;
    numeros = {1, 2};
    c.Grava(numeros);
    EXPECT_EQ(Linhas("AtribuicaoDocentes", "Disciplina='MAT'"), 2);
    EXPECT_TRUE(D("7A", "MAT")->HasProfessor(P(2)));
}

// Teacher 9 has no class, service or covered time at load, so no timetable yet; the hour he has
// forbidden is under a placed lesson of 7A's MAT. Giving him MAT asks the question, with his
// forbidden hour weighed, as it does for a teacher who has classes: "Não" leaves no row and no
// timetable behind, "Sim" writes him and his timetable keeps the forbidden hour.
TEST_F(CursorAtribuicaoTest, DocenteSemHorarioComHoraProibidaPergunta) {
    Docente(9, "D9", "Nove");
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 9, 2, 3, 0});
    // Names 9 as director although he has no timetable yet, so GetDirector is null until he gets
    // one.
    Linha("DirectorTurma", "NumEpoca Turma NumDoc", {1, "7A", 9});
    AbreStore();
    ASSERT_EQ(tab->GetProfessorHorarioEmUso(9), nullptr);
    Coloca("7A", "MAT", 2, 3, 2);
    // The order matters, as both rounds share one store: the round with IDNO must leave nothing
    // behind for the IDYES round to start from.
    for (const int resposta : {IDNO, IDYES}) {
        SCOPED_TRACE(resposta);
        int perguntas = 0;
        OrvoCursorDiscDoc::SetPerguntaHoraIncomp([&](ProfessorHorario* p, DiscAtrib* d) {
            ++perguntas;
            EXPECT_EQ(p->GetNumero(), 9);
            EXPECT_TRUE(p->IsProibida(2, 3));
            EXPECT_EQ(d, D("7A", "MAT"));
            return resposta;
        });
        OrvoCursorDiscDoc c(tab.get(), T("7A"));
        c.MoveFirst();
        std::vector<int> numeros{1, 9};
        c.Grava(numeros);
        EXPECT_EQ(perguntas, 1);
        const bool sim = resposta == IDYES;
        EXPECT_EQ(Linhas("AtribuicaoDocentes", "Disciplina='MAT' AND NumDoc=9"), sim ? 1 : 0);
        ProfessorHorario* nove = tab->GetProfessorHorarioEmUso(9);
        EXPECT_EQ(nove != nullptr, sim);
        // The class's director is his timetable only once he has one.
        EXPECT_EQ(T("7A")->GetDirector(), nove);
        if (nove) {
            EXPECT_TRUE(D("7A", "MAT")->HasProfessor(nove));
            EXPECT_TRUE(nove->IsProibida(2, 3));
        }
    }
}

TEST_F(CursorAtribuicaoTest, UltimaAtribuicaoDoDocenteLevaApoioObservacoesEProibicoes) {
    Linha("AulasApoio", "NumEpoca Dia Hora HoraExtra NumDoc", {1, 1, 1, 1, 1});
    Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario", {1, 1, "nota"});
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 1, 2, 2, 0});
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 2, 2, 2, 0});
    AbreStore();
    OrvoCursorDiscDoc c(tab.get(), T("7A"));
    // MAT is the only assignment of teacher 1, so removing him from it must also clear his other
    // rows for the term.
    EXPECT_TRUE(c.ApagaDocente(P(1), D("7A", "MAT"), true));
    EXPECT_EQ(Linhas("AtribuicaoDocentes", "NumDoc=1"), 0);
    EXPECT_EQ(Linhas("AulasApoio") + Linhas("ObservacoesDocente"), 0);
    // The row left is the one of teacher 2, which shows that the clean-up looks at the teacher and
    // not only at the term.
    EXPECT_EQ(Linhas("ProibicaoDocentes"), 1);
    EXPECT_FALSE(D("7A", "MAT")->HasProfessor(P(1)));
}

TEST_F(CursorAtribuicaoTest, LigaPassaAOutraTurmaSemRegistoCorrente) {
    Linha("Turmas", "Sigla Titulo", {"8B", "Oitavo B"});
    Atribuicao("8B", "POR", {2});
    AbreStore();
    OrvoCursorDiscTurma c(tab.get(), T("7A"));
    OrvoCursorDiscDoc d(tab.get(), T("7A"));
    // Both cursors stand on their last row, so a position carried over to the new class would show
    // up below.
    c.MoveLast();
    d.MoveLast();
    c.Liga(T("8B"));
    d.Liga(T("8B"));
    for (const OrvoCursor* cursor :
         {static_cast<const OrvoCursor*>(&c), static_cast<const OrvoCursor*>(&d)}) {
        // The count is known as soon as the class changes, but there is no current row until the
        // cursor is moved.
        EXPECT_EQ(cursor->GetCount(), 1);
        EXPECT_EQ(cursor->GetPosicao(), 0);
    }
    EXPECT_EQ(c.GetActual(), nullptr);
    EXPECT_EQ(d.GetActual(), nullptr);
    c.MoveFirst();
    d.MoveFirst();
    EXPECT_EQ(c.GetActual(), D("8B", "POR"));
    EXPECT_EQ(d.GetActual(), D("8B", "POR"));
    // Writes go to the new class.
    ASSERT_TRUE(c.ValidaInsere(QStringLiteral("MAT"), 0, Teo, 1, 1, 20, QString(), false));
    // 8B goes from one assignment to two, while 7A keeps its two.
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "Turma='8B'"), 2);
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", "Turma='7A'"), 2);
    ContagemIgual(c, "8B");
    // A null class is accepted and leaves the cursor empty.
    c.Liga(nullptr);
    EXPECT_EQ(c.GetCount(), 0);
}

} // namespace
