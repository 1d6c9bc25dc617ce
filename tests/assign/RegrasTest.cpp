// The arithmetic of assignment editing: lesson durations, division numbers, spacing numbers and
// the names of new subject groups.
#include "AtribFixture.h"

#include "assign/AtribRegras.h"

namespace {

// DuracoesAulas rounds the week's units, divides them evenly and gives the remainder to the first
// lesson. For 3 hours at 2 units each over 4 lessons, 6 units leave 1 apiece and 2 over, so {3, 1,
// 1, 1}. With no lessons the list is empty, which also keeps zero from being a divisor.
TEST(RegrasTest, DurationsShareTheWeeksRoundedUnitsAmongTheLessons) {
    const struct {
        double horas;
        double temposHora;
        int aulas;
        std::vector<unsigned> duracoes;
    } casos[] = {
        {3, 2, 4, {3, 1, 1, 1}}, {2, 2, 3, {2, 1, 1}}, {1.5, 1, 2, {1, 1}}, {2.5, 1, 1, {3}}, {2, 2, 0, {}}};
    for (const auto& c : casos)
        EXPECT_EQ(DuracoesAulas(c.temposHora, c.horas, c.aulas), c.duracoes) << c.horas << " h, " << c.aulas;
    EXPECT_EQ(TemposSemana(1, 2.5), 3) << "the bound of a typed duration is rounded too";
}

// The last lesson grows to fill the week: 5 units less the 2 of the first lesson give 3. When the
// lessons already exceed the total, as 4 + 4 does with 5, the list stays as it was. The durations
// are unsigned, so subtracting past zero would wrap to a huge number.
TEST(RegrasTest, TheLastDurationTakesUpWhatTheOthersLeave) {
    std::vector<unsigned> curtas{2, 1};
    CompletaUltimaDuracao(curtas, 5);
    EXPECT_EQ(curtas, (std::vector<unsigned>{2, 3}));
    std::vector<unsigned> longas{4, 4};
    CompletaUltimaDuracao(longas, 5);
    EXPECT_EQ(longas, (std::vector<unsigned>{4, 4}));
}

// The search starts at 0 for a division without a name and at 1 for a named one, so {1, 3} gives 2
// to a named division and {1} gives 0 to an unnamed one.
TEST(RegrasTest, ANewDivisionTakesTheLowestFreeNumber) {
    const struct {
        std::vector<int> divisoes;
        bool nomeVazio;
        int esperado;
    } casos[] = {{{}, true, 0},         {{}, false, 1}, {{1, 3}, false, 2},
                 {{0, 1, 2}, false, 3}, {{1}, true, 0}, {{0}, true, 1}};
    for (const auto& c : casos)
        EXPECT_EQ(NumDivisaoLivre(c.divisoes, c.nomeVazio), c.esperado);
    EXPECT_EQ(RotuloAtribuicao(QStringLiteral("MAT"), QStringLiteral("A"),
                               LessonType::FromSigla(QStringLiteral("Teo"))),
              QStringLiteral("MAT - A (T)"));
}

TEST_F(AtribTest, DivisionsAndSpacingNumbersComeFromTheTermsRows) {
    Atribuicao("11A", "EDV", 0);
    // Moving this row to 3 and adding a row numbered 1 leaves a gap at 2, which the named turn B
    // must fill.
    Exec("UPDATE AtribuicaoDisciplinas SET NumDivisao=3, NomeTurno='C' WHERE Turma='11A' AND "
         "Disciplina='EDV'");
    Linha("AtribuicaoDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax NumAulas",
          {1, "11A", "EDV", "Teo", 1, 2.0, 2});
    CAtribDoc* d = Carrega();
    const LessonType teo = LessonType::FromSigla(QStringLiteral("Teo"));
    EXPECT_EQ(d->GetNumDivisao(1, QStringLiteral("11A"), QStringLiteral("EDV"), teo, QStringLiteral("B")), 2);
    EXPECT_EQ(d->GetNumDivisao(1, QStringLiteral("11A"), QStringLiteral("EDV"), teo, QString()), 0);
    EXPECT_EQ(d->GetNumDivisao(1, QStringLiteral("10B"), QStringLiteral("EDV"), teo, QString()), 0);

    EXPECT_EQ(d->GetProximoNumEspaco(), 2);
    // The document is not loaded again after this delete, so the next number has to come from the
    // table itself.
    Exec("DELETE FROM EspacamentoDisciplinasEx");
    EXPECT_EQ(d->GetProximoNumEspaco(), 1);
    // Spacing numbers go one past the highest and leave gaps alone: 5, 1 and 2 give 6, not 3. The
    // highest comes first here, so taking the last row's number would fail.
    for (int n : {5, 1, 2})
        Linha("EspacamentoDisciplinasEx", "NumEpoca NumEspaco Turma Disciplina TipoAula Turno",
              {1, n, "10A", "MAT", "Teo", 0});
    EXPECT_EQ(d->GetProximoNumEspaco(), 6);
    int dias = -1;
    int horas = -1;
    EXPECT_FALSE(d->GetEspacamento(-1, dias, horas));
    EXPECT_FALSE(d->GetEspacamento(9, dias, horas));
    EXPECT_EQ(dias, -1);
}

TEST_F(AtribTest, ANewGroupNameIsTheLowestThatNoGroupOrRowUses) {
    Linha("Turmas", "Sigla Titulo", {"10ABCDEFG", "10ABCDEFG"});
    Atribuicao("10ABCDEFG", "MAT", 0);
    CAtribDoc* d = Carrega();
    const QString turma = QStringLiteral("10ABCDEFG");
    EXPECT_EQ(d->GetNovoNomeGrupo(turma), QStringLiteral("VQG_10ABCDE_001"));
    // The name is taken by a row written after loading, and the next one by a group held only in
    // memory, so both places must be searched.
    Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
          {1, "VQG_10ABCDE_001", "11A", "POR", "Teo", 0, 0});
    EXPECT_EQ(d->GetNovoNomeGrupo(turma), QStringLiteral("VQG_10ABCDE_002"));
    d->AddGrupoDisc(new GrupoDisc({}, QStringLiteral("VQG_10ABCDE_002"), false));
    EXPECT_EQ(d->GetNovoNomeGrupo(turma), QStringLiteral("VQG_10ABCDE_003"));
    EXPECT_EQ(d->GetNovoNomeGrupo(QStringLiteral("12Z")), QString());
}

TEST_F(AtribTest, TheEditBufferRedistributesTheDurationsOfNewHours) {
    CAtribDoc* d = Carrega();
    d->SetDiscAtribActual(QStringLiteral("MAT (T)"), QStringLiteral("10A"));
    EXPECT_EQ(d->GetNumDuracoes(), 2);
    d->SetValores(25, 3, 4, false, QString());
    EXPECT_EQ((std::vector<int>{d->GetDuracao(0), d->GetDuracao(1), d->GetDuracao(2), d->GetDuracao(3)}),
              (std::vector<int>{3, 1, 1, 1}));
    // An index past the last lesson reads as 0.
    EXPECT_EQ(d->GetDuracao(4), 0);
    d->SetModifiedFlag();
    d->OnEsc();
    EXPECT_FALSE(d->IsModified());
    EXPECT_EQ(d->GetBuffer().horas, 2.0);
    EXPECT_EQ(d->GetNumDuracoes(), 2);
}

} // namespace
