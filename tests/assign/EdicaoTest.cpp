// Editing the assignment document: what the undo list keeps, what the commands change in the
// model and the database, the incompatible-hours question and the release of deleted teachers.
#include "AtribFixture.h"

#include "assign/AtribObserver.h"
#include "assign/OrvoCommandEx.h"
#include "model/Dia.h"
#include "model/DiscTurmas.h"
#include "store/OrvoCursorDiscDoc.h"

#include <sqlite3.h>

#include <climits>

namespace {

// A listener that only records what it hears: each mode announced, in order, and how many updates
// came. The document is handed its address, so a test must take it off again with RemoveObserver
// before it goes out of scope.
class Vista : public CAtribObserver {
public:
    void OnModoAlterado(bool leitura) override { modos.push_back(leitura); }
    void OnActualiza(CAtribObserver*) override { ++actualizacoes; }
    std::vector<bool> modos;
    int actualizacoes = 0;
};

// Answers the incompatible-hours question for one scope, running something while it is open.
class PerguntaHoraIncomp {
public:
    // The handler is shared by the whole program, so the one in place before is kept for the
    // destructor to put back. The lambda captures this object's address, which means the object
    // must stay where it was built while the handler is installed.
    PerguntaHoraIncomp(int resposta, std::function<void()> durante = {}) {
        anterior = OrvoCursorDiscDoc::SetPerguntaHoraIncomp(
            [this, resposta, durante](ProfessorHorario*, DiscAtrib*) {
                ++perguntas;
                // With the default argument the function is empty, and calling an empty
                // std::function throws; the test lets a scope give an answer alone.
                if (durante)
                    durante();
                return resposta;
            });
    }
    // Putting the earlier handler back matters beyond tidiness: the installed one writes to this
    // object's counter and would be left pointing at a dead object.
    ~PerguntaHoraIncomp() { OrvoCursorDiscDoc::SetPerguntaHoraIncomp(anterior); }
    int perguntas = 0;

private:
    OrvoCursorDiscDoc::PerguntaHoraIncomp anterior;
};

TEST_F(AtribTest, TheUndoListKeepsWhatWasDoneAndUndoesTheNewestFirst) {
    CAtribDoc* d = Carrega();
    Vista vista;
    d->AddObserver(&vista);
    EXPECT_FALSE(d->IsAnularActivo());
    // A refused command returns false and is not listed, so there is nothing for an undo to
    // reverse.
    EXPECT_FALSE(d->InserirTurma(QStringLiteral("10A"))) << "a class already present";
    EXPECT_EQ(d->GetNumComandos(), 0);

    EXPECT_TRUE(d->AlterarDiscTurmas(QStringLiteral("MAT (T)"), Valores(2, 2, 20)));
    ASSERT_EQ(d->GetNumComandos(), 1);
    // The two changes differ in this flag: after the change made across the classes it is expected
    // to be false, after the change to one class below it is expected to be true. Undoing does not
    // depend on it, since both are listed and both are reversed.
    EXPECT_FALSE(d->GetComando(0)->IsDone());
    EXPECT_FALSE(d->UltimoComandoFeito());
    EXPECT_TRUE(d->AlterarDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A"), Valores(2, 2, 30)));
    EXPECT_TRUE(d->UltimoComandoFeito());
    EXPECT_EQ(d->GetBuffer().alunos, 30) << "the buffer follows the change";

    auto alunos = [&](const char* turma) {
        return Scalar(QStringLiteral("SELECT AlunosDivisao FROM AtribuicaoDisciplinas WHERE Turma=? AND "
                                     "Disciplina='MAT'"),
                      {turma})
            .toInt();
    };
    EXPECT_EQ(alunos("10A"), 30);
    EXPECT_EQ(alunos("11A"), 20);
    // 10A's pupils went 25, 20, 30: the change across the classes set 20 in 10A and 11A, then the
    // single change set 30 in 10A. Undoing in the opposite order gives 30 to 20 first and then 20
    // to 25. The other order would leave 10A on a number it should no longer have.
    d->Anular();
    EXPECT_EQ(alunos("10A"), 20);
    EXPECT_EQ(d->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A"))->GetAlunos(), 20);
    d->Anular();
    EXPECT_EQ(alunos("10A"), 25);
    EXPECT_EQ(alunos("11A"), 25);
    EXPECT_FALSE(d->IsAnularActivo());

    // Leaving edit mode keeps the rows and forgets the commands.
    d->ApagarDiscAtrib(QStringLiteral("EDV (T)"), QStringLiteral("10A"));
    d->AlternaModo();
    EXPECT_TRUE(d->IsLeitura());
    EXPECT_EQ(d->GetNumComandos(), 0);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Disciplina='EDV'")), 0);
    // Exactly one announcement, for read mode: none of the edits and undos before it may report a
    // change of mode.
    EXPECT_EQ(vista.modos, std::vector<bool>{true});
    d->RemoveObserver(&vista);
}

TEST_F(AtribTest, FewerHoursDropThePlacedLessonsAndTheGroupUntilUndone) {
    Exec("UPDATE Aulas SET Fixa=1 WHERE Disciplina='POR' AND Hora=3");
    CAtribDoc* d = Carrega();
    // Taken after one lesson hour was marked as fixed, so the comparison after the undo also
    // proves that the mark returns to the table and not just the lesson's place.
    const QStringList aulas =
        ::Linhas(school.db.get(), QStringLiteral("Aulas"), QStringLiteral("Disciplina='POR'"));
    DiscAtrib* por = d->FindDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("10A"));
    // These pointers are taken before the change and used again after the undo. The command must
    // therefore keep the same assignment and group objects alive and join them again, not build
    // equal ones.
    GrupoDisc* grupo = por->GetGrupo();
    ASSERT_NE(grupo, nullptr);
    TurmaHorario* turma = d->FindTurmaHorario(QStringLiteral("10A"));
    ProfessorHorario* bruno = d->FindProfessorHorario(2);
    SalaHorario* s2 = tab->GetSalaHorario(QStringLiteral("S2"));

    d->AlterarDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("10A"), Valores(3, 2, 25));
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("Disciplina='POR'")), 0);
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("Disciplina='POR'")), 0);
    // The class, the teacher, the room and the assignment each have a timetable of their own, so a
    // lesson must leave all four. One left behind in any of them would show an hour as taken by a
    // lesson that no longer exists.
    for (const TemHorario* h : std::initializer_list<const TemHorario*>{turma, bruno, s2, por})
        EXPECT_FALSE(h->GetGrelha()->GetDia(2).GetAulaDisc(por, 3)) << h->GetNome().toStdString();
    EXPECT_EQ(por->GetGrupo(), nullptr);
    // The group object outlives the loss of a member: POR leaves it and the other member stays,
    // which is what lets the undo join POR to the same group.
    EXPECT_EQ(grupo->GetNumMembros(), 1);
    // Three weekly hours are 6 time units, shared over 2 lessons as 3 and 3.
    EXPECT_EQ(por->GetDuracoes(), (std::vector<unsigned>{3, 3}));

    d->Anular();
    EXPECT_EQ(::Linhas(school.db.get(), QStringLiteral("Aulas"), QStringLiteral("Disciplina='POR'")), aulas);
    EXPECT_EQ(por->GetGrupo(), grupo);
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("Disciplina='POR'")), 1);
    for (const TemHorario* h : std::initializer_list<const TemHorario*>{turma, bruno, s2, por})
        EXPECT_TRUE(h->GetGrelha()->GetDia(2).GetAulaDisc(por, 3)) << h->GetNome().toStdString();
    EXPECT_TRUE(turma->GetGrelha()->IsAulaFixa(2, 3));
}

// A duration typed for one lesson of the buffer, of any size: judged without overflow against
// the weekly hours' time units and the length of a day (the last lesson as its write completes
// it); a refused one leaves the buffer, and what its write would give, as they were; the value the
// lesson holds changes nothing.
TEST_F(AtribTest, ATypedDurationOfAnySizeIsJudgedWithoutOverflow) {
    // 10A's MAT: 6 weekly hours (12 time units) in three lessons of 4; a day holds 6.
    Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=6, NumAulas=3 WHERE Turma='10A' AND Disciplina='MAT'");
    Exec("UPDATE DuracaoAulas SET DuracaoAula=4 WHERE Turma='10A' AND Disciplina='MAT'");
    Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
          {1, "10A", "MAT", "Teo", 0, 3, 4});
    CAtribDoc* d = Carrega();
    DiscAtrib* mat = d->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A"));
    const QString total = QStringLiteral("<Duração total das aulas>");
    const QString invalida = QStringLiteral("<Duração inválida duma aula>");
    struct Caso {
        long long valor;
        QString erro;
        std::vector<unsigned> duracoes;
    };
    // The lessons hold 4, 4, 4 of 12 units and the second one is replaced. Typing 5 makes 4 + 5 +
    // 4 = 13, over the total. INT_MAX would overflow an int once 4 is added, and UINT_MAX + 1 cut
    // to 32 bits would be 0 and get the other message, so the sum has to be made without narrowing
    // the value. Typing 2 leaves 12 - 6 = 6 for the last lesson, exactly a full day.
    const Caso casos[] = {
        {LLONG_MAX, total, {4, 4, 4}},
        {99999999999LL, total, {4, 4, 4}},
        {INT_MAX, total, {4, 4, 4}},
        {INT_MAX - 1LL, total, {4, 4, 4}},
        {UINT_MAX + 1LL, total, {4, 4, 4}},
        {5, total, {4, 4, 4}},
        {0, invalida, {4, 4, 4}},
        {LLONG_MIN, invalida, {4, 4, 4}},
        // The last lesson would be written as 12 - 5 = 7.
        {1, invalida, {4, 4, 4}},
        {4, QString(), {4, 4, 4}},
        {2, QString(), {4, 2, 4}},
    };
    // The case with 2 has to stay last: the save after the loop writes whatever the buffer holds
    // at that point.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        d->SetTipoSeleccionado(2);
        d->SetSeparador(0);
        // Choosing the assignment again fills the buffer from the model, so each case starts from
        // 4, 4, 4 whatever the previous one did. The modified flag is cleared afterwards, so that
        // what is read below comes from the typed value alone.
        d->SetDiscAtribActual(mat);
        d->SetModifiedFlag(false);
        EXPECT_EQ(d->AlteraDuracao(1, c.valor), c.erro);
        std::vector<unsigned> buffer;
        for (int i = 0; i < d->GetNumDuracoes(); ++i)
            buffer.push_back(static_cast<unsigned>(d->GetDuracao(i)));
        EXPECT_EQ(buffer, c.duracoes);
        // The flag follows the contents, not the act of typing: 4 is accepted but equals what the
        // lesson holds, so the document stays unmodified; only 2 sets the flag.
        EXPECT_EQ(d->IsModified(), buffer != mat->GetDuracoes());
        EXPECT_EQ(d->CampoRecusado(), CRegrasCarga::ECampo::Nenhum);
    }
    // The one taken is written with the last lesson completed, as the next load reads it.
    ASSERT_TRUE(d->GravaEdicao());
    // The buffer still showed 4, 2, 4, which is 10 units. Writing gives the last lesson what is
    // missing from 12, so it grows from 4 to 6.
    EXPECT_EQ(mat->GetDuracoes(), (std::vector<unsigned>{4, 2, 6}));
    // A second model is read from the same database file, so the durations checked below come from
    // the rows and owe nothing to the document in memory.
    TabHora relida(school.path, QDir::tempPath());
    const DiscAtrib* lida = relida.GetSolucao()
                                ->FindTurmaHorario(QStringLiteral("10A"))
                                ->FindDiscDescricao(QStringLiteral("MAT (T)"));
    ASSERT_NE(lida, nullptr);
    EXPECT_EQ(lida->GetDuracoes(), (std::vector<unsigned>{4, 2, 6}));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(AtribTest, ASubjectAssignedASecondTimeToAClassIsRefusedWithItsReason) {
    CAtribDoc* d = Carrega();
    const QStringList antes = Dump();
    EXPECT_FALSE(d->InserirDiscAtrib(QStringLiteral("10A"), QStringLiteral("POR"),
                                     LessonType::FromSigla(QStringLiteral("Teo")), Valores(3, 3, 20)));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(
        recorder->errors[0].startsWith(QStringLiteral("A disciplina POR (T) já está atribuída à turma 10A.")))
        << recorder->errors[0].toStdString();
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("<Turno>")));
    EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
    // Another division name makes it a second assignment of the class.
    CAtribDoc::SValores turno = Valores(3, 3, 20);
    turno.nomeTurno = QStringLiteral("B");
    EXPECT_TRUE(d->InserirDiscAtrib(QStringLiteral("10A"), QStringLiteral("POR"),
                                    LessonType::FromSigla(QStringLiteral("Teo")), turno));
    // The recorder still holds the first refusal, so a count of one means that the second
    // insertion reported nothing.
    EXPECT_EQ(recorder->errors.size(), 1);
}

TEST_F(AtribTest, ACopiedGroupInsideTheClassBecomesANewGroupOfTheTarget) {
    CAtribDoc* d = Carrega();
    ASSERT_TRUE(d->InserirDiscAtrib(QStringLiteral("10B"), QStringLiteral("MAT"),
                                    LessonType::FromSigla(QStringLiteral("Teo")), Valores(3, 3, 20)));
    // Taken after 10B got its MAT, so the undo has to stop there: the class and MAT belong to the
    // earlier command and must survive the undo of the copy.
    const QStringList antes = Dump();
    // The empty braces set every option to false, and the test then switches on only the one it is
    // about.
    CAtribDoc::OpcoesCopia opcoes{};
    opcoes[CAtribDoc::COPIA_GRUPOS] = true;
    ASSERT_TRUE(d->CopiarAtribuicao(QStringLiteral("10A"), QStringLiteral("10B"), opcoes));
    const GrupoDisc* novo = d->FindGrupoDiscNome(QStringLiteral("VQG_10B_001"));
    ASSERT_NE(novo, nullptr);
    EXPECT_TRUE(novo->IsMesmaSala());
    // The target gets its own group, named after 10B, with copies of both members. Adding 10B's
    // assignments to 10A's group instead would tie the two classes together.
    EXPECT_EQ(
        ::Linhas(school.db.get(), QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("Turma='10B'")),
        (QStringList{QStringLiteral("1|'VQG_10B_001'|'10B'|'EDV'|'Teo'|0|1"),
                     QStringLiteral("1|'VQG_10B_001'|'10B'|'POR'|'Teo'|0|1")}));
    // Without the teacher option nobody teaches the copies.
    EXPECT_TRUE(d->FindDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("10B"))->GetProfessores().empty());

    // The copy is a single entry in the undo list, so one undo takes out the copied assignments
    // and the new group together.
    d->Anular();
    EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
    EXPECT_EQ(d->FindGrupoDiscNome(QStringLiteral("VQG_10B_001")), nullptr);
    const TurmaHorario* b = d->FindTurmaHorario(QStringLiteral("10B"));
    ASSERT_EQ(b->GetDiscAtribs().size(), 1u);
    EXPECT_EQ(b->GetDiscAtribs()[0]->GetNome(), QStringLiteral("MAT (T)"));
}

TEST_F(AtribTest, LessonsKeptByAnOlderChangeReturnToTheAssignmentThatAnUndoBroughtBack) {
    CAtribDoc* d = Carrega();
    const QStringList aulas =
        ::Linhas(school.db.get(), QStringLiteral("Aulas"), QStringLiteral("Disciplina='POR'"));
    ASSERT_TRUE(d->AlterarDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("10A"), Valores(3, 2, 25)));
    ASSERT_TRUE(d->ApagarDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("10A")));
    d->Anular();
    d->Anular();
    // The assignment is looked up again and not held from before, because deleting and undoing may
    // have replaced the object. The older command kept the lessons, and must place them on the
    // assignment the document has now.
    const DiscAtrib* por = d->FindDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("10A"));
    ASSERT_NE(por, nullptr);
    EXPECT_EQ(por->GetColocadas(), 2);
    EXPECT_TRUE(d->FindTurmaHorario(QStringLiteral("10A"))->GetGrelha()->GetDia(2).GetAulaDisc(por, 4));
    EXPECT_EQ(::Linhas(school.db.get(), QStringLiteral("Aulas"), QStringLiteral("Disciplina='POR'")), aulas);
}

TEST_F(AtribTest, CopiedLessonsAndPreferencesAreWhatANewLoadReads) {
    CAtribDoc* d = Carrega();
    CAtribDoc::OpcoesCopia opcoes{};
    opcoes[CAtribDoc::COPIA_AULAS] = true;
    opcoes[CAtribDoc::COPIA_PREF_TURMA] = true;
    ASSERT_TRUE(d->CopiarAtribuicao(QStringLiteral("10A"), QStringLiteral("10B"), opcoes));
    const DiscAtrib* mat = d->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10B"));
    ASSERT_NE(mat, nullptr);
    // The fixed mark travels with the copied lesson, so the hour is as fixed in 10B as it is in
    // 10A.
    EXPECT_TRUE(d->FindTurmaHorario(QStringLiteral("10B"))->GetGrelha()->IsAulaFixa(1, 1));
    EXPECT_EQ(Count(QStringLiteral("ProibicaoDisciplinas"), QStringLiteral("Turma='10B'")), 1)
        << "EDV's mark";
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("Turma='10B'")), 1);
    EXPECT_EQ(Diferencas(Impressao(), ImpressaoRelida()), QStringList());
}

TEST_F(AtribTest, ATeacherWhoseHoursClashIsAskedAboutAndNoLeavesEverythingAsItWas) {
    // Dulce teaches nothing yet: the command brings her timetable into the document first.
    Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
          {4, "DE", "Dulce Esteves", "C", 22.0});
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 4, 1, 1, 0});
    CAtribDoc* d = Carrega();
    const QStringList antes = Dump();
    const QString modelo = Impressao();
    // Carla and Dulce may not teach on day 1 at hour 1, where 10A has MAT.
    for (int numero : {3, 4}) {
        SCOPED_TRACE(numero);
        // Carla is already in the document and Dulce is not. The answer no must leave each as she
        // was, so a timetable brought in just for the question has to go out again.
        const bool noDocumento = d->FindProfessorHorario(numero) != nullptr;
        // Built inside the loop, so the count starts from zero for each teacher and the earlier
        // handler is back before the next one.
        PerguntaHoraIncomp pergunta(IDNO);
        EXPECT_FALSE(d->AtribuirDocenteDiscAtrib(numero, QStringLiteral("MAT (T)"), QStringLiteral("10A")));
        EXPECT_EQ(pergunta.perguntas, 1);
        EXPECT_EQ(d->GetNumComandos(), 0);
        EXPECT_EQ(d->FindProfessorHorario(numero) != nullptr, noDocumento);
        EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
        EXPECT_EQ(Diferencas(modelo, Impressao()), QStringList());
    }
}

TEST_F(AtribTest, NoLockIsHeldWhileTheClashQuestionIsOpen) {
    CAtribDoc* d = Carrega();
    // No SQLite result code is -1, so the test also fails if the question is never asked and the
    // write never tried.
    int escrita = -1;
    PerguntaHoraIncomp pergunta(IDYES, [&] {
        sqlite3* outra = nullptr;
        sqlite3_open(school.path.toUtf8().constData(), &outra);
        // With no waiting time a lock held by the document makes the write fail at once, instead
        // of being hidden by a retry.
        sqlite3_busy_timeout(outra, 0);
        escrita = sqlite3_exec(outra, "UPDATE Turmas SET Titulo='Décimo A' WHERE Sigla='10A'", nullptr,
                               nullptr, nullptr);
        sqlite3_close(outra);
    });
    EXPECT_TRUE(d->AtribuirDocenteDiscAtrib(3, QStringLiteral("MAT (T)"), QStringLiteral("10A")));
    EXPECT_EQ(escrita, SQLITE_OK);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumDoc=3 AND Disciplina='MAT'")),
              1);
}

TEST_F(AtribTest, ATeacherWithServiceKeepsHisTimetableButLosesHisRows) {
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 2, 1, 2.0});
    CAtribDoc* d = Carrega();
    ASSERT_TRUE(d->ApagarDocente(2));
    const ProfessorHorario* bruno = d->FindProfessorHorario(2);
    // The service row is what keeps him: the timetable stays, without assignments, because a row
    // that is not deleted still refers to him. In the next test the teacher has no such row and is
    // gone from the document.
    ASSERT_NE(bruno, nullptr);
    EXPECT_EQ(bruno->GetNumDiscs(), 0);
    for (const char* tabela : {"ObservacoesDocente", "AulasApoio", "ProibicaoDocentes", "AtribuicaoDocentes"})
        EXPECT_EQ(Count(QLatin1String(tabela), QStringLiteral("NumDoc=2")), 0) << tabela;
    EXPECT_EQ(Count(QStringLiteral("ServicoDocente"), QStringLiteral("NumDoc=2")), 1);
    d->Anular();
    EXPECT_EQ(Count(QStringLiteral("AulasApoio"), QStringLiteral("NumDoc=2")), 1);
    EXPECT_EQ(d->FindProfessorHorario(2)->GetNumDiscs(), 2);
}

TEST_F(AtribTest, ADeletedTeacherStopsBeingDirectorOfAClassHeNoLongerTeaches) {
    Exec("DELETE FROM AtribuicaoDocentes WHERE NumDoc=2 AND Turma='10A'");
    Exec("UPDATE DirectorTurma SET NumDoc=2, [1Sec]=0 WHERE Turma='10A'");
    CAtribDoc* d = Carrega();
    TurmaHorario* turma = d->FindTurmaHorario(QStringLiteral("10A"));
    ASSERT_EQ(turma->GetDirector(), d->FindProfessorHorario(2));
    ASSERT_TRUE(d->ApagarDocente(2));
    EXPECT_EQ(d->FindProfessorHorario(2), nullptr);
    // The command still owns the timetable; once the list is emptied it goes and no class points at it.
    d->AlternaModo();
    EXPECT_EQ(turma->GetDirector(), nullptr);
    d->OnCloseDocument();
    // The comparison is made after the document has closed, so the model that remains must also be
    // without the deleted director, as the rows are.
    EXPECT_EQ(Diferencas(Impressao(), ImpressaoRelida()), QStringList());
}

TEST_F(AtribTest, ASharedSubjectDeletedFromEveryClassComesBackWithItsAssignments) {
    CAtribDoc* d = Carrega();
    ASSERT_TRUE(d->ApagarDiscTurmas(QStringLiteral("MAT (T)")));
    EXPECT_EQ(d->FindDiscTurmas(QStringLiteral("MAT (T)")), nullptr);
    d->Anular();
    // The shared subject is searched for by name again, as the entry left the document when its
    // last class lost it. The undo has to bring back both the entry and its two classes.
    const DiscTurmas* mat = d->FindDiscTurmas(QStringLiteral("MAT (T)"));
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetTurmas().size(), 2u);
    for (const char* turma : {"10A", "11A"})
        EXPECT_NE(d->FindDiscAtrib(QStringLiteral("MAT (T)"), QLatin1String(turma)), nullptr) << turma;
}

TEST(EdicaoTest, ListingIsOfferedForEverySelectionButNoneAndTheMismatchedTabs) {
    const struct {
        int tipo;
        int separador;
        bool activo;
    } casos[] = {{-1, 0, false}, {0, 0, true}, {0, 1, false}, {2, 0, false},
                 {2, 1, true},   {2, 2, true}, {3, 2, true}};
    // This document is never loaded: the answer must come from the selected type and the tab
    // alone, without touching a database. One object serves all the cases because both values are
    // set before each question.
    CAtribDoc d;
    for (const auto& c : casos) {
        d.SetTipoSeleccionado(c.tipo);
        d.SetSeparador(c.separador);
        EXPECT_EQ(d.IsListarActivo(), c.activo) << c.tipo << "/" << c.separador;
    }
}

} // namespace
