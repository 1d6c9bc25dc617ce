// Loading the assignment document from the solution and handing everything back at close.
#include "AtribFixture.h"

#include "model/DiscTurmas.h"

namespace {

TEST_F(AtribTest, LoadThenCloseGivesTheSolutionBackUnchanged) {
    Abre();
    const QString antes = Impressao();
    const std::vector<TurmaHorario*> turmas = tab->GetSolucao()->GetTurmas();
    CAtribDoc* d = Carrega();

    // The document edits 10A and 11A; the solution keeps nothing of what the document holds.
    ASSERT_EQ(d->GetTurmas().size(), 2u);
    EXPECT_TRUE(tab->GetSolucao()->GetTurmas().empty());
    EXPECT_TRUE(tab->GetSolucao()->GetGrupos().empty());
    EXPECT_TRUE(tab->GetSolucao()->GetEspacosDiscEx().empty());
    EXPECT_EQ(d->GetProfessores().size(), 3u);
    ASSERT_EQ(d->GetGrupos().size(), 1u);
    EXPECT_EQ(d->GetGrupos()[0]->GetNome(), QStringLiteral("Grupo d'Artes"));
    EXPECT_EQ(d->GetIndiceGrupo(), 0);
    ASSERT_EQ(d->GetEspacos().size(), 1u);
    EXPECT_EQ(d->GetEspacos()[0]->GetMembros().size(), 2u);
    // One shared subject per label: MAT (T) of both classes.
    ASSERT_NE(d->FindDiscTurmas(QStringLiteral("MAT (T)")), nullptr);
    EXPECT_EQ(d->FindDiscTurmas(QStringLiteral("MAT (T)"))->GetTurmas().size(), 2u);
    EXPECT_EQ(d->GetListaDiscTurmas().size(), 3u);
    EXPECT_EQ(Impressao(), antes);

    d->OnCloseDocument();
    EXPECT_EQ(Impressao(tab.get(), nullptr), antes);
    std::vector<TurmaHorario*> depois = tab->GetSolucao()->GetTurmas();
    std::sort(depois.begin(), depois.end());
    std::vector<TurmaHorario*> esperadas = turmas;
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(depois, esperadas) << "the same timetables, 10B too";
    EXPECT_EQ(tab->GetSolucao()->GetGrupos().size(), 1u);
    EXPECT_EQ(tab->GetSolucao()->GetEspacosDiscEx().size(), 1u);
    EXPECT_TRUE(recorder->errors.isEmpty());
}

TEST_F(AtribTest, LookUpsCompareWholeTextsAndFindClassesOutsideTheDocument) {
    Abre();
    doc = std::make_unique<CAtribDoc>();
    const std::vector<Turma*> so10A{tab->GetTurma(QStringLiteral("10A"))};
    doc->LoadAtribuicoes(tab.get(), nullptr, &so10A, nullptr);
    EXPECT_EQ(doc->GetTurmas().size(), 1u);
    EXPECT_EQ(doc->FindTurmaHorario(QStringLiteral("11A")), nullptr);
    // An assignment of a class the document does not hold is found in the solution.
    ASSERT_NE(doc->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("11A")), nullptr);
    EXPECT_EQ(doc->FindDiscAtrib(QStringLiteral("MAT"), QStringLiteral("10A")), nullptr);
    EXPECT_EQ(doc->FindDiscAtrib(QString(), QStringLiteral("10A")), nullptr);
    EXPECT_EQ(doc->FindProfessorHorario(0), nullptr);
    ASSERT_NE(doc->FindProfessorPorNome(QStringLiteral("Carla Dias")), nullptr);
    EXPECT_EQ(doc->FindProfessorPorNome(QStringLiteral("Carla")), nullptr);

    // The forms' search: a number in range, else the first name containing the text.
    EXPECT_TRUE(doc->FindTurma(QStringLiteral("1"), QString()));
    EXPECT_EQ(doc->GetTurmaDirector()->GetNome(), QStringLiteral("10A"));
    EXPECT_FALSE(doc->FindTurma(QStringLiteral("2"), QString()));
    EXPECT_FALSE(doc->FindTurma(QStringLiteral("0"), QStringLiteral("11")));
    EXPECT_TRUE(doc->FindTurma(QStringLiteral("5"), QStringLiteral("0A")));
    EXPECT_TRUE(doc->FindGrupoDisc(QString(), QStringLiteral("Artes")));
    EXPECT_FALSE(doc->FindGrupoDisc(QString(), QStringLiteral("artes")));
}

TEST_F(AtribTest, ARuleWhoseRowsDisagreeLeavesTheRowOutWithItsMessage) {
    const char* regra =
        "INSERT INTO EspacamentoDisciplinasEx (NumEpoca, NumEspaco, Turma, Disciplina, TipoAula, Turno, "
        "EspacoDias, EspacoHoras, SoTurma, Almoco, MesmaDisciplina) VALUES (1, ?, '10A', ?, 'Teo', ?, "
        "?, 2, 0, 0, 0)";
    Exec(regra, {3, "EDV", 0, 1});
    Exec(regra, {3, "MAT", 0, 2});
    Exec(regra, {2, "FIS", 3, 0});
    Exec(regra, {4, "XYZ", 0, 0});
    Abre();
    // The load of the term names a missing assignment as the document does, with its division
    // when it has one.
    const QString fis =
        QStringLiteral("Disciplina inexistente: 'FIS - 3 (T)'  em espaçamento de disciplinas  ");
    const QString xyz = QStringLiteral("Disciplina inexistente: 'XYZ (T)'  em espaçamento de disciplinas  ");
    EXPECT_EQ(recorder->errors.filter(QStringLiteral("Disciplina inexistente")), (QStringList{fis, xyz}));
    recorder->errors.clear();
    doc = std::make_unique<CAtribDoc>();
    doc->LoadAtribuicoes(tab.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(
        recorder->errors,
        (QStringList{
            fis, QStringLiteral("Espaçamento de dias diferente na disciplina 'MAT (T)' da turma '10A'.  "),
            xyz}));
    ASSERT_EQ(doc->GetEspacos().size(), 2u);
    const EspacoDiscEx* tres = doc->GetEspacos()[1];
    EXPECT_EQ(tres->GetNumero(), 3);
    ASSERT_EQ(tres->GetMembros().size(), 1u);
    EXPECT_EQ(tres->GetMembros()[0]->GetNome(), QStringLiteral("EDV (T)"));
}

} // namespace
