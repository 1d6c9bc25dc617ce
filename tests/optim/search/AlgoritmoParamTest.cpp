/*
 * Checks the parameter blocks of the search algorithms: the fixed table of procedure names, the
 * ordered list of procedures a block carries, the defaults of each algorithm and the copy made
 * through the base class. The table is read both ways, index to name and name to index, with a
 * fixed answer for whatever is not in it. The copy test sets m_nMetodo to 4, where the default is
 * 1, so a freshly built block would not pass as a copy.
 */
#include "optim/search/AlgoritmoParam.h"

#include <climits>

#include <gtest/gtest.h>

TEST(AlgoritmoParamTest, ProcedureNamesOutsideTheTableDoNotExist) {
    // Valid indices run from 0 to 14, so 15 is the first past the end and -1 the last before the
    // start; the two extremes would expose a range check whose arithmetic overflows.
    for (int indice : {15, -1, INT_MAX, INT_MIN})
        EXPECT_EQ(CAlgoritmoParam::GetNomeProcedimento(indice), QStringLiteral("Não Existe")) << indice;
    EXPECT_EQ(CAlgoritmoParam::GetNomeProcedimento(14), QStringLiteral("GeraVizinhoSimples_1"));
    EXPECT_EQ(CAlgoritmoParam::GetNomeProcedimento(0), QStringLiteral("GeraSolucaoAleatoria"));
}

TEST(AlgoritmoParamTest, ProcedureLookupIsExactAndRoundTrips) {
    // The round trip holds only while the names in the table differ: a repeated name could give
    // back just one of its indices.
    for (int i = 0; i < CAlgoritmoParam::NumProcedimentos; ++i)
        EXPECT_EQ(CAlgoritmoParam::GetProcedimentoIndex(CAlgoritmoParam::GetNomeProcedimento(i)), i);
    EXPECT_EQ(CAlgoritmoParam::GetProcedimentoIndex(QStringLiteral("geravizinhoturma")), -1);
    EXPECT_EQ(CAlgoritmoParam::GetProcedimentoIndex(QStringLiteral("GeraVizinhoTurma ")), -1);
    EXPECT_EQ(CAlgoritmoParam::GetProcedimentoIndex(QString()), -1);
}

TEST(AlgoritmoParamTest, ProcedureList) {
    CHCParam p;
    p.AddProcedimento(5);
    p.AddProcedimento(10);
    // A repeated procedure is kept, not merged, so the list is 5, 10, 5 and index 2 reads the
    // second 5.
    p.AddProcedimento(5);
    EXPECT_EQ(p.GetNumProcedimentos(), 3);
    EXPECT_EQ(p.GetProcedimento(2), 5);
    EXPECT_EQ(p.GetProcedimento(3), -1);
    EXPECT_EQ(p.GetProcedimento(-1), -1);
    EXPECT_TRUE(p.ContemProcedimento(10));
    EXPECT_FALSE(p.ContemProcedimento(4));

    // Defaults keep the list; assigning a block with an empty list empties it.
    p.m_nVizinhos = 7;
    p.SetDefaults();
    EXPECT_EQ(p.GetNumProcedimentos(), 3);
    EXPECT_EQ(p.m_nVizinhos, 1);
    p = CHCParam();
    EXPECT_EQ(p.GetNumProcedimentos(), 0);
}

TEST(AlgoritmoParamTest, DefaultsPerAlgorithm) {
    CSAParam sa;
    CTSParam ts;
    CHCParam hc;
    EXPECT_EQ(sa.GetAlgoritmo(), CAlgoritmoParam::ALGORITMO_SA);
    EXPECT_EQ(ts.GetAlgoritmo(), CAlgoritmoParam::ALGORITMO_TS);
    EXPECT_EQ(hc.GetAlgoritmo(), CAlgoritmoParam::ALGORITMO_HC);
    EXPECT_EQ(CAlgoritmoParam().GetAlgoritmo(), CAlgoritmoParam::ALGORITMO_NENHUM);
    EXPECT_EQ(sa.m_nVizinhos, 1);
    EXPECT_EQ(ts.m_nVizinhos, 0);
    EXPECT_EQ(hc.m_nVizinhos, 1);
    EXPECT_TRUE(sa.m_bCalculaCusto);
    EXPECT_DOUBLE_EQ(sa.m_dAlfaMin, 0.995);
    EXPECT_DOUBLE_EQ(sa.m_dAlfaMax, 0.999);
    EXPECT_EQ(hc.m_nMetodo, 1);
    EXPECT_TRUE(hc.m_bMelhorVizinho);
    EXPECT_EQ(hc.m_nIterVizinhos, 100);
}

TEST(AlgoritmoParamTest, CopyByAlgorithmKeepsTheClassAndItsFields) {
    CHCParam hc;
    hc.m_nMetodo = 4;
    hc.m_nArranques = 3;
    hc.m_bCalcularFuncaoCusto = true;
    hc.m_sNomeEpoca = QStringLiteral("Base");
    hc.AddProcedimento(13);
    auto copia = CAlgoritmoParam::CopiaPorAlgoritmo(hc);
    // The copy comes back through a base pointer, so the cast is what shows that the derived class
    // was kept and not sliced away.
    auto* hcCopia = dynamic_cast<CHCParam*>(copia.get());
    ASSERT_NE(hcCopia, nullptr);
    EXPECT_EQ(hcCopia->m_nMetodo, 4);
    EXPECT_EQ(hcCopia->m_nArranques, 3);
    EXPECT_EQ(hcCopia->m_sNomeEpoca, QStringLiteral("Base"));
    EXPECT_EQ(hcCopia->GetProcedimentos(), std::vector<int>{13});
    EXPECT_FALSE(hcCopia->m_bCalcularFuncaoCusto); // the dialog's box is not carried

    CSAParam sa;
    sa.m_dVariacao = 0.25;
    auto saCopia = CAlgoritmoParam::CopiaPorAlgoritmo(sa);
    ASSERT_NE(dynamic_cast<CSAParam*>(saCopia.get()), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<CSAParam*>(saCopia.get())->m_dVariacao, 0.25);
    EXPECT_NE(dynamic_cast<CTSParam*>(CAlgoritmoParam::CopiaPorAlgoritmo(CTSParam()).get()), nullptr);

    EXPECT_EQ(CAlgoritmoParam::CopiaPorAlgoritmo(CAlgoritmoParam()), nullptr);
    EXPECT_EQ(CAlgoritmoParam::CopiaPorAlgoritmo(CAlgoritmoParam(3)), nullptr); // id without its class
}
