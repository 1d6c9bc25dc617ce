/*
 * Checks the move record of the search: a list of module positions with shifts, together with cost
 * changes and a flag. AddPosicao stores a copy of each position, Append merges another move, and
 * Clear empties the list but keeps the copies for reuse. The tests therefore look at the values
 * and also at whether two moves share storage or show leftovers from earlier use.
 */
#include "optim/candidato/AlgorithmMove.h"

#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "optim/candidato/PosicaoModulo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Two modules with positions over them. The modules are declared first because the positions take
// their addresses, and Em builds a fresh position by value for whichever module it is given.
struct Posicoes {
    Modulo a, b;
    CPosicaoModulo pa{&a}, pb{&b};
    CPosicaoModulo Em(Modulo* m, int dia, int hora) {
        CPosicaoModulo p(m);
        p.SetPosicao(dia, hora);
        return p;
    }
};

} // namespace

TEST(AlgorithmMoveTest, NewMoveIsEmptyUnchangedAndEqualToAnother) {
    CAlgorithmMove m, n;
    EXPECT_EQ(m.GetNumEntradas(), 0);
    EXPECT_EQ(m.m_DeltaCusto, 0);
    EXPECT_EQ(m.m_DeltaSecundario, 0);
    EXPECT_TRUE(m.m_bIgual);
    for (int v : m.m_DeltaCriterios)
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(m == n);
    // Outside the entries.
    EXPECT_EQ(m.GetModulo(-1), -1);
    EXPECT_EQ(m.GetModulo(0), -1);
    EXPECT_EQ(m.GetDeslocamento(0), -1);
    EXPECT_EQ(m.GetPosicao(0), nullptr);
}

TEST(AlgorithmMoveTest, EntriesAreUniquePerModuleDayAndHour) {
    Posicoes p;
    CAlgorithmMove m;
    m.AddPosicao(p.Em(&p.a, 2, 3), 0, 5);
    m.AddPosicao(p.Em(&p.a, 2, 3), 0, 7); // same module, day and hour: dropped
    m.AddPosicao(p.Em(&p.a, 2, 4), 0, 6); // another hour: kept
    m.AddPosicao(p.Em(&p.b, 2, 3), 1, -2);
    ASSERT_EQ(m.GetNumEntradas(), 3);
    // The first entry wins: its shift stays 5, and the 7 of the dropped duplicate is not taken
    // over.
    EXPECT_EQ(m.GetDeslocamento(0), 5);
    EXPECT_EQ(m.GetModulo(2), 1);
    EXPECT_EQ(m.GetDeslocamento(2), -2);
    EXPECT_EQ(m.GetModulo(3), -1);
    EXPECT_EQ(m.GetPosicao(3), nullptr);
    EXPECT_TRUE(m.HasModulo(1));
    EXPECT_FALSE(m.HasModulo(2));
    EXPECT_TRUE(m.HasModuloNoDia(0, 2));
    // The arguments are module and day. Module 1 is on day 2 at hour 3, so asking for day 3 fails.
    EXPECT_FALSE(m.HasModuloNoDia(1, 3));
    EXPECT_TRUE(m.ContemPosicao(0, 2, 4));
    EXPECT_FALSE(m.ContemPosicao(1, 2, 4));
    // The entry is a copy: changing the source leaves it.
    CPosicaoModulo fonte = p.Em(&p.b, 5, 1);
    m.AddPosicao(fonte, 1, 0);
    fonte.SetPosicao(1, 1);
    EXPECT_EQ(m.GetPosicao(3)->GetDia(), 5);
}

TEST(AlgorithmMoveTest, AppendSumsDeltasKeepsEntriesOnceAndAndsTheFlag) {
    Posicoes p;
    CAlgorithmMove m;
    m.AddPosicao(p.Em(&p.a, 1, 1), 0, 1);
    m.m_DeltaCusto = -30;
    m.m_DeltaSecundario = 4;
    m.m_DeltaCriterios[3] = 2;
    m.m_bIgual = true;
    CAlgorithmMove copia(m);
    copia.m_bIgual = false;
    // Both sides hold the same entry, so the list stays at one while the changes add up, as in -30
    // + -30 = -60. The flag survives only if both are true.
    m.Append(copia);
    EXPECT_EQ(m.GetNumEntradas(), 1);
    EXPECT_EQ(m.m_DeltaCusto, -60);
    EXPECT_EQ(m.m_DeltaSecundario, 8);
    EXPECT_EQ(m.m_DeltaCriterios[3], 4);
    EXPECT_FALSE(m.m_bIgual);
}

TEST(AlgorithmMoveTest, EqualityIgnoresShiftsRoomsAndCriteriaOrderIsByCost) {
    Posicoes p;
    CAlgorithmMove a, b;
    a.AddPosicao(p.Em(&p.a, 3, 2), 0, 1);
    b.AddPosicao(p.Em(&p.a, 3, 2), 0, 9);
    b.m_DeltaCriterios[0] = 7;
    EXPECT_TRUE(a == b);
    b.m_DeltaCusto = 1;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    b.m_DeltaCusto = 0;
    // The flag breaks equality but has no part in the order, so two moves can be unequal with
    // neither less than the other.
    b.m_bIgual = false;
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
}

TEST(AlgorithmMoveTest, CopiesAndAssignmentsAreIndependentAndReuseStorage) {
    Posicoes p;
    CAlgorithmMove a;
    a.AddPosicao(p.Em(&p.a, 1, 2), 0, 3);
    a.AddPosicao(p.Em(&p.b, 4, 5), 1, 6);
    a.m_DeltaCusto = -5;
    CAlgorithmMove b;
    b.AddPosicao(p.Em(&p.b, 2, 2), 1, 0);
    // The target already holds an entry, which must give way to both entries of the source.
    b = a;
    ASSERT_TRUE(b == a);
    EXPECT_NE(b.GetPosicao(0), a.GetPosicao(0));
    a.Clear();
    EXPECT_EQ(a.GetNumEntradas(), 0);
    EXPECT_EQ(a.m_DeltaCusto, -5); // deltas stay
    EXPECT_EQ(b.GetNumEntradas(), 2);
    EXPECT_EQ(b.GetPosicao(1)->GetHora(), 5);
    a = b; // reuses the copies Clear kept
    EXPECT_TRUE(a == b);
    CAlgorithmMove c(std::move(a));
    EXPECT_TRUE(c == b);
}

TEST(AlgorithmMoveTest, MovesMadeFromDestroyedOnesStartEmptyAndCopyFaithfully) {
    Posicoes p;
    CAlgorithmMove modelo;
    modelo.AddPosicao(p.Em(&p.a, 1, 2), 0, 3);
    modelo.AddPosicao(p.Em(&p.b, 4, 5), 1, 6);
    // From the second round on, new moves can get storage given up by those of the round before.
    // Nothing old may show, either in the copies or in the default-made move at the end.
    for (int volta = 0; volta < 3; ++volta) {
        std::vector<CAlgorithmMove> lista;
        for (int i = 0; i < 5; ++i)
            lista.push_back(modelo);
        lista.emplace_back();
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(lista[static_cast<size_t>(i)] == modelo);
            EXPECT_EQ(lista[static_cast<size_t>(i)].GetDeslocamento(1), 6);
            EXPECT_NE(lista[static_cast<size_t>(i)].GetPosicao(0), modelo.GetPosicao(0));
        }
        EXPECT_EQ(lista.back().GetNumEntradas(), 0);
    }
}

TEST(AlgorithmMoveTest, ASpareCompositeOfAnotherModuleTakesAllTheValues) {
    auto* ca = new ModuloComposto(5, 8, true, nullptr);
    auto* cb = new ModuloComposto(5, 8, true, nullptr);
    std::unique_ptr<CPosicaoModulo> pa(CPosicaoModulo::Cria(ca)), pb(CPosicaoModulo::Cria(cb));
    std::unique_ptr<ModuloComposto> da(ca), db(cb);
    // Confirms that Cria made a composite position; a simple one would leave the members untested.
    ASSERT_FALSE(pa->IsSimples());
    pa->SetPosicao(2, 3);
    pb->SetPosicao(4, 6);
    CAlgorithmMove mov;
    mov.AddPosicao(*pa, 0, 0);
    mov.Clear();
    // The copy that Clear kept was made for the first module's position. Reusing it here must
    // replace the module and members too, not just the day and hour.
    mov.AddPosicao(*pb, 1, 2);
    ASSERT_EQ(mov.GetNumEntradas(), 1);
    const CPosicaoModulo* copia = mov.GetPosicao(0);
    EXPECT_EQ(copia->GetModulo(), cb);
    EXPECT_EQ(copia->GetDia(), 4);
    EXPECT_EQ(copia->GetHora(), 6);
    EXPECT_EQ(copia->GetNumMembros(), pb->GetNumMembros());
}
