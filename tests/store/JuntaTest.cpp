// Merge of a term: grid compatibility, extra-hour names and the time conflicts of old and merged
// lessons.
#include "OperacoesFixture.h"

namespace {

class JuntaTest : public OperacoesFixture {
protected:
    void SetUp() override {
        OperacoesFixture::SetUp();
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    }
    static QString Texto(const std::vector<BugData>& erros) {
        QStringList l;
        for (const BugData& b : erros)
            l << QStringLiteral("%1|%2|%3").arg(b.registo, b.erro).arg(b.marca);
        return l.join(QLatin1Char('\n'));
    }
};

TEST_F(JuntaTest, GrelhasCompativeis) {
    // Term 3 has its own hour table, equal to term 1's but for its names.
    Epoca(3, QStringLiteral("T3"), QDate(2025, 4, 7), 0, 5, 6);
    Exec("UPDATE Epocas SET IndiceTabNomeHoras=3 WHERE NumEpoca=3");
    for (int h = 1; h <= 6; ++h)
        Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {3, h, QStringLiteral("Outra%1").arg(h), 1});
    AbreStore();
    EXPECT_TRUE(tab->JuntaEpoca(2, 1));
    EXPECT_TRUE(tab->JuntaEpoca(3, 1));
    Exec("UPDATE Horas SET TipoHora=0 WHERE NumEpoca=3 AND Hora=4");
    EXPECT_FALSE(tab->JuntaEpoca(3, 1));
    Exec("UPDATE Horas SET TipoHora=1 WHERE NumEpoca=3 AND Hora=4");
    Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {3, 7, "H7", 1});
    EXPECT_FALSE(tab->JuntaEpoca(3, 1));
    EXPECT_FALSE(tab->JuntaEpoca(42, 1));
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
    EXPECT_EQ(Texto(erros), QStringLiteral("Hora Extra:|Anterior: Apoio; Nova: Clube|0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(NomeHoraExtra, ',') FROM (SELECT NomeHoraExtra FROM "
                                    "HorasExtra WHERE NumEpoca=1 ORDER BY NumHoraExtra)"))
                  .toString(),
              QStringLiteral("Clube,Tutoria"));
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
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 2, 2);
    Aula(QStringLiteral("7A"), QStringLiteral("POR"), 2, 2);
    AbreStore();
    tab->CriaInstantaneosJuncao(1);
    // What the merge brings: EV and FQ with their lessons.
    Atribuicao(QStringLiteral("7A"), QStringLiteral("EV"), {1});
    Atribuicao(QStringLiteral("7A"), QStringLiteral("FQ"), {1});
    Aula(QStringLiteral("7A"), QStringLiteral("EV"), 1, 1, QStringLiteral("S1"));
    Aula(QStringLiteral("7A"), QStringLiteral("EV"), 3, 3, QStringLiteral("S2"));
    Aula(QStringLiteral("7A"), QStringLiteral("FQ"), 3, 3, QStringLiteral("S2"));
    Lecciona("7A", "EV", 1);
    std::vector<BugData> erros;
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

} // namespace
