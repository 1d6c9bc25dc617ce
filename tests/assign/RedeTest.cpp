// The assignment document in multi-user mode: locks, edit marks and their release on the fake
// coordination server, and the class whose lessons cannot be read again.
#include "AtribFixture.h"

#include "session/SessionFixture.h"

namespace {

// Runs the assignment document over a link to the fake coordination server and checks the requests
// it sends while loading and closing. Sessao logs in two other users first and notes how many
// requests the server holds by then; Pedidos searches the ones after that by tag. A test opens the
// store, starts the session, then loads the chosen classes and teachers, since the load needs
// both. The last test switches multi-user mode off and expects silence.
class RedeTest : public EscolaAtrib<SessionTest> {
protected:
    // A session of user 3: two other users log in first.
    std::unique_ptr<CLink> Sessao() {
        outros.push_back(Open());
        outros.push_back(Open());
        auto link = Open();
        EXPECT_EQ(link->GetId(), 3);
        // An index into the server's whole list: Pedidos starts here, so the three logins are not
        // counted as requests of the document.
        primeiro = server.Requests().size();
        return link;
    }
    // The requests of that tag sent since the session logged in.
    std::vector<std::string> Pedidos(const std::string& tag) const {
        std::vector<std::string> lista;
        const std::vector<std::string> todos = server.Requests();
        for (size_t i = primeiro; i < todos.size(); ++i)
            if (FakeCoordServer::TagOf(todos[i]) == tag)
                lista.push_back(todos[i]);
        return lista;
    }
    CAtribDoc* CarregaEscolhidos(CLink* link, std::vector<Turma*> turmas,
                                 std::vector<Professor*> professores) {
        doc = std::make_unique<CAtribDoc>();
        doc->LoadAtribuicoes(tab.get(), link, &turmas, &professores);
        return doc.get();
    }

    // Held until the test ends, so that the two earlier sessions stay open beside the third.
    std::vector<std::unique_ptr<CLink>> outros;
    size_t primeiro = 0;
};

TEST_F(RedeTest, ChosenClassesAreMarkedTheirNeighboursLockedAndEverythingReleasedAtClose) {
    Abre();
    auto link = Sessao();
    CAtribDoc* d =
        CarregaEscolhidos(link.get(), {tab->GetTurma(QStringLiteral("10A"))}, {tab->GetProfessor(1)});
    EXPECT_TRUE(d->IsMultiUtilizador());
    EXPECT_EQ(d->GetTurmas().size(), 1u);
    // 10A has the group; teacher 1 and spacing rule 1 reach 11A.
    ASSERT_EQ(Pedidos("<LOCKCLASSES>").size(), 1u);
    const std::string bloqueio = Pedidos("<LOCKCLASSES>").front();
    EXPECT_NE(bloqueio.find("<T>10A/>"), std::string::npos) << bloqueio;
    EXPECT_NE(bloqueio.find("<T>11A/>"), std::string::npos) << bloqueio;
    // The edit mark is compared whole: it names 10A alone, while the lock above also names 11A,
    // which was not chosen.
    ASSERT_EQ(Pedidos("<EDITCLASS>").size(), 1u);
    EXPECT_EQ(Pedidos("<EDITCLASS>").front(), "<EDITCLASS><E>1/><T>10A/>/>");

    d->OnCloseDocument();
    ASSERT_EQ(Pedidos("<RESETCLASSES>").size(), 1u);
    const std::string libertacao = Pedidos("<RESETCLASSES>").front();
    EXPECT_NE(libertacao.find("<T>10A/>"), std::string::npos) << libertacao;
    EXPECT_NE(libertacao.find("<T>11A/>"), std::string::npos) << libertacao;
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RedeTest, AClassWhoseLessonsCannotBeReadIsDroppedAndGoesBackAtClose) {
    // The store is opened before the bad row goes in, so the solution is built without it and the
    // load meets it when it reads 11A's lessons again.
    Abre();
    auto link = Sessao();
    // A lesson of an assignment 11A does not have.
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {1, "11A", "EDV", "Teo", 0, 4, 4, "", 0});
    recorder->errors.clear();
    CAtribDoc* d =
        CarregaEscolhidos(link.get(), {tab->GetTurma(QStringLiteral("11A"))}, {tab->GetProfessor(3)});
    EXPECT_TRUE(recorder->errors.contains(QStringLiteral("Impossivel ler horário da turma:  11A ")));
    EXPECT_TRUE(d->GetTurmas().empty());
    EXPECT_TRUE(d->GetTurmasEscolhidas().empty());
    EXPECT_EQ(d->FindDiscTurmas(QStringLiteral("POR (T)")), nullptr);
    // The mark is still sent, but with no class in it, as the one chosen class was dropped.
    EXPECT_EQ(Pedidos("<EDITCLASS>").front(), "<EDITCLASS><E>1/>/>");

    d->OnCloseDocument();
    // Closing gives 11A back to the solution with both its assignments.
    const TurmaHorario* turma = tab->GetTurmaHorario(QStringLiteral("11A"));
    ASSERT_NE(turma, nullptr);
    EXPECT_EQ(turma->GetNumDiscs(), 2);
}

TEST_F(RedeTest, ALessonReadAgainKeepsItsFixedMarkThroughADeleteAndItsUndo) {
    Abre();
    auto link = Sessao();
    CAtribDoc* d =
        CarregaEscolhidos(link.get(), {tab->GetTurma(QStringLiteral("10A"))}, {tab->GetProfessor(1)});
    d->AlternaModo();
    ASSERT_TRUE(d->ApagarDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A")));
    d->Anular();
    d->OnCloseDocument();
    ASSERT_TRUE(tab->GravaSolucaoEpoca(1));
    // The inner query sorts first because group_concat joins rows in the order it gets them. MAT
    // has fixed and free lessons, so marking all or none would fail.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT group_concat(Dia || '.' || Hora || '=' || Fixa) FROM (SELECT * FROM "
                              "Aulas WHERE Turma='10A' AND Disciplina='MAT' ORDER BY Dia, Hora)"))
            .toString(),
        QStringLiteral("1.1=1,1.2=1,3.1=0,3.2=0"));
    EXPECT_EQ(Diferencas(Impressao(), ImpressaoRelida()), QStringList());
}

TEST_F(RedeTest, WithoutAUserIdNothingIsSent) {
    COrvoSettings::SetUserValue(QStringLiteral("MultiUser"), false);
    Abre();
    auto link = Open();
    EXPECT_EQ(link->GetId(), 0);
    CAtribDoc* d = Carrega(link.get());
    EXPECT_FALSE(d->IsMultiUtilizador());
    d->OnCloseDocument();
    // The whole list is checked, not Pedidos: with id 0 not even a login is sent.
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
