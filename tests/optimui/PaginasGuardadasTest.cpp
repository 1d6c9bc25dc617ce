// The weights and options sheets over a term's stored row: every box shows its column's value
// whole, each spin reaches the end of its range, and OK writes back only what the user changed.

#include "store/StoreFixture.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "controls/SpinAnexo.h"
#include "model/solucao/ParamOptimizacao.h"
#include "optimui/OpcaoSheet.h"
#include "optimui/PaginaOptimizacao.h"
#include "optimui/ParOptimiSheet.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>

#include <climits>

namespace {

// One control of the sheets: its sheet (weights or options), page, check box, edit box and column.
struct SControlo {
    bool pesos;
    int pagina;
    int check;
    int edit;
    const char* coluna;
};

const SControlo kControlos[] = {
    {true, 0, 1010, 1004, "PesoTurmaFuros"},
    {true, 0, 1011, 1016, "PesoTurmaAulasSemSala"},
    {true, 0, 1012, 1007, "PesoTurmaHoras_1Esc"},
    {true, 0, 1014, 1008, "PesoTurmaHoras_2Esc"},
    {true, 0, 1015, 1009, "PesoTurmaHoras_3Esc"},
    {true, 0, 1022, 1023, "PesoTurmaTemposProib"},
    {true, 0, 1017, 1013, "PesoTurmaMaxAulasDia"},
    {true, 0, 1026, 1027, "PesoTurmaMaxAulasSeguidas"},
    {true, 0, 1028, 1029, "PesoTurmaMinAulasSeguidas"},
    {true, 0, 1036, 1037, "PesoTurmaAulasSobrepostas"},
    {true, 0, 1034, 1035, "PesoTurmaAlmoco"},
    {true, 1, 1010, 1004, "PesoDocFuros"},
    {true, 1, 1011, 1016, "PesoDocDiasAulas"},
    {true, 1, 1012, 1007, "PesoDocHoras_1Esc"},
    {true, 1, 1014, 1008, "PesoDocHoras_2Esc"},
    {true, 1, 1015, 1009, "PesoDocHoras_3Esc"},
    {true, 1, 1022, 1023, "PesoDocTemposProib"},
    {true, 1, 1017, 1013, "PesoDocMaxAulasDia"},
    {true, 1, 1026, 1027, "PesoDocMaxAulasSeguidas"},
    {true, 1, 1028, 1029, "PesoDocMinAulasSeguidas"},
    {true, 1, 1036, 1037, "PesoDocAulasSobrepostas"},
    {true, 1, 1034, 1035, "PesoDocAlmoco"},
    {true, 2, 1012, 1007, "PesoDiscHoras_1Esc"},
    {true, 2, 1014, 1008, "PesoDiscHoras_2Esc"},
    {true, 2, 1015, 1009, "PesoDiscHoras_3Esc"},
    {true, 2, 1024, 1025, "PesoDiscEspacoAulas"},
    {true, 2, 1022, 1023, "PesoDiscTemposProib"},
    {true, 2, 1032, 1033, "PesoTurmaDiscOpcao"},
    {true, 2, 1020, 1021, "PesoDiscAulasMesmaDisc"},
    {false, 0, 1010, 1004, "NumTurmaMaxHorasDia"},
    {false, 0, 1031, 1005, "NumTurmaMaxHorasSeguidas"},
    {false, 0, 1032, 1006, "NumTurmaMinHorasSeguidas"},
    {false, 1, 1010, 1004, "NumDocMaxHorasDia"},
    {false, 1, 1031, 1005, "NumDocMaxHorasSeguidas"},
    {false, 1, 1032, 1006, "NumDocMinHorasSeguidas"},
};

// The stored row of a round: every weight at one value, every limit at another; on each page the
// user changes one box (the n-th of the page) to `novo`.
struct SRonda {
    const char* nome;
    int peso;
    int limite;
    int mudada;
    int novo;
};

const SRonda kRondas[] = {
    // A stored 10 is obligatory in a soft row too; a limit may be any number.
    {"máximos", ParamOptimizacao::PesoObrigatorio, INT_MAX, 0, 7},
    {"mínimos", 0, 0, 2, 3},
    {"um", 1, 1, 1, 4},
};

class PaginasGuardadas : public StoreFixture {
protected:
    // Term 1's row with every weight and limit of the table at the round's values.
    void GuardaLinha(const SRonda& r) {
        Exec("DELETE FROM ParametrosOptimizacao");
        ParamOptimizacao omissao;
        ASSERT_TRUE(omissao.Save(school.get(), 1));
        for (const SControlo& c : kControlos)
            Exec(QStringLiteral("UPDATE ParametrosOptimizacao SET %1=? WHERE NumEpoca=1")
                     .arg(QLatin1String(c.coluna))
                     .toUtf8()
                     .constData(),
                 {c.pesos ? r.peso : r.limite});
    }
    int Coluna(const char* coluna) {
        return Scalar(QStringLiteral("SELECT %1 FROM ParametrosOptimizacao WHERE NumEpoca=1")
                          .arg(QLatin1String(coluna)))
            .toInt();
    }
};

// The changed box of each page: its position among the page's rows.
bool Mudada(const SControlo& c, const SRonda& r) {
    int n = 0;
    for (const SControlo& outro : kControlos) {
        if (&outro == &c)
            return n == r.mudada;
        if (outro.pesos == c.pesos && outro.pagina == c.pagina)
            ++n;
    }
    return false;
}

TEST_F(PaginasGuardadas, CadaCaixaMostraOValorInteiroEOKSoGravaOQueOUtilizadorMudou) {
    for (const SRonda& r : kRondas) {
        SCOPED_TRACE(r.nome);
        GuardaLinha(r);
        auto tab = Abre();
        ParamOptimizacao copia = tab->GetParametros();
        // A term of 12 hours a day: the minimum in a row goes up to 11.
        CParOptimiSheet pesos(&copia, QStringLiteral("Parâmetros de Otimização"), nullptr);
        COpcaoSheet opcoes(&copia, 12, QStringLiteral("Opções"), nullptr);
        for (const SControlo& c : kControlos) {
            SCOPED_TRACE(c.coluna);
            CFolhaOptimizacao* folha = c.pesos ? static_cast<CFolhaOptimizacao*>(&pesos) : &opcoes;
            QWidget* pagina = folha->GetTabs()->widget(c.pagina);
            FMEdit* caixa = Controlo<FMEdit>(pagina, c.edit);
            ASSERT_NE(caixa, nullptr);
            const int valor = c.pesos ? r.peso : r.limite;
            EXPECT_EQ(caixa->text(), valor ? QString::number(valor) : QString());
            EXPECT_EQ(caixa->isEnabled(), valor != 0);
            // Whole on the screen as well.
            EXPECT_GE(caixa->width(), caixa->fontMetrics().horizontalAdvance(caixa->text()));
            if (!Mudada(c, r))
                continue;
            // The user changes one box of the page: ticks its row when clear, and types.
            if (!caixa->isEnabled()) {
                Controlo<QCheckBox>(pagina, c.check)->click();
                ASSERT_TRUE(caixa->isEnabled());
            }
            caixa->selectAll();
            QTest::keyClicks(caixa, QString::number(r.novo));
            EXPECT_EQ(caixa->text(), QString::number(r.novo));
        }
        if (r.peso == ParamOptimizacao::PesoObrigatorio)
            SaveScreen(&opcoes, QStringLiteral("opcoes_limites_inteiros"));
        pesos.accept();
        opcoes.accept();
        for (const SControlo& c : kControlos) {
            SCOPED_TRACE(c.coluna);
            const int valor = c.pesos ? r.peso : r.limite;
            EXPECT_EQ(Coluna(c.coluna), Mudada(c, r) ? r.novo : valor);
        }
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    }
}

// OK on a weight another program has saved since the sheet's copy was read: "Não" writes nothing
// and keeps the sheet open with the value typed; OK again with "Sim" writes it and closes.
TEST_F(PaginasGuardadas, OKQueNaoGravaDeixaAFolhaAbertaComOValorEscrito) {
    GuardaLinha(kRondas[2]);
    auto tab = Abre();
    ParamOptimizacao& parametros = tab->GetParametros();
    CParOptimiSheet pesos(&parametros, QStringLiteral("Parâmetros de Otimização"), nullptr);
    FMEdit* caixa = Controlo<FMEdit>(pesos.GetTabs()->widget(0), 1004);
    ASSERT_NE(caixa, nullptr);
    caixa->selectAll();
    QTest::keyClicks(caixa, QStringLiteral("7"));
    Exec("UPDATE ParametrosOptimizacao SET PesoTurmaFuros=8 WHERE NumEpoca=1");
    recorder->answer = IDNO;
    pesos.accept();
    ASSERT_EQ(recorder->questions.size(), 1);
    EXPECT_NE(pesos.result(), int(QDialog::Accepted));
    EXPECT_EQ(caixa->text(), QStringLiteral("7"));
    EXPECT_EQ(Coluna("PesoTurmaFuros"), 8);
    EXPECT_EQ(parametros.GetPeso(ParamOptimizacao::PesoTurmaFuros), 1) << "memory as read";
    recorder->answer = IDYES;
    pesos.accept();
    EXPECT_EQ(recorder->questions.size(), 2);
    EXPECT_EQ(pesos.result(), int(QDialog::Accepted));
    EXPECT_EQ(Coluna("PesoTurmaFuros"), 7);
    EXPECT_EQ(parametros.GetPeso(ParamOptimizacao::PesoTurmaFuros), 7);
}

// Every spin reaches both ends of its range, whatever the box's own length: the minimum in a row
// of a term of 12 hours goes to 11 and can be typed as well; a soft weight's spin stops at 9 and
// brings a stored obligatory 10 down to 9.
TEST_F(PaginasGuardadas, CadaSetaChegaAosFinsDoSeuIntervalo) {
    auto tab = Abre();
    ParamOptimizacao copia = tab->GetParametros();
    copia.SetPeso(ParamOptimizacao::PesoTurmaHoras_1Esc, ParamOptimizacao::PesoObrigatorio);
    COpcaoSheet opcoes(&copia, 12, QStringLiteral("Opções"), nullptr);
    CParOptimiSheet pesos(&copia, QStringLiteral("Parâmetros de Otimização"), nullptr);
    const auto roda = [](QWidget* pagina, int spin, int passos) {
        auto* s = Controlo<CSpinAnexo>(pagina, spin);
        for (int i = 0; i < std::abs(passos); ++i)
            s->stepBy(passos > 0 ? 1 : -1);
        return s->GetAnexo()->text();
    };
    const struct {
        CFolhaOptimizacao* folha;
        int pagina, spin;
        QString topo, fundo;
    } casos[] = {
        {&opcoes, 0, 1047, "12", "0"}, {&opcoes, 0, 1049, "12", "0"}, {&opcoes, 0, 1050, "11", "0"},
        {&opcoes, 1, 1047, "12", "0"}, {&opcoes, 1, 1049, "12", "0"}, {&opcoes, 1, 1050, "11", "0"},
        {&pesos, 0, 1051, "9", "1"},   {&pesos, 0, 1057, "10", "1"},
    };
    for (const auto& c : casos) {
        QWidget* pagina = c.folha->GetTabs()->widget(c.pagina);
        SCOPED_TRACE(c.spin);
        EXPECT_EQ(roda(pagina, c.spin, 30), c.topo);
        EXPECT_EQ(roda(pagina, c.spin, -30), c.fundo);
    }
    FMEdit* minimo = Controlo<FMEdit>(opcoes.GetTabs()->widget(0), 1006);
    minimo->clear();
    QTest::keyClicks(minimo, QStringLiteral("11"));
    EXPECT_EQ(minimo->text(), QStringLiteral("11"));

    // The stored 10 of a soft row: shown whole; its spin goes down to 9 and no higher.
    CParOptimiSheet outra(&copia, QStringLiteral("Parâmetros de Otimização"), nullptr);
    QWidget* turmas = outra.GetTabs()->widget(0);
    EXPECT_EQ(Controlo<FMEdit>(turmas, 1007)->text(), QStringLiteral("10"));
    EXPECT_EQ(roda(turmas, 1051, 1), QStringLiteral("9"));
    EXPECT_EQ(roda(turmas, 1051, 5), QStringLiteral("9"));
}

} // namespace
