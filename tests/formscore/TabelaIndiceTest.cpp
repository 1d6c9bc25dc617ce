// The records of a form without a cursor, walked by an index kept elsewhere.
#include "formscore/TabelaIndice.h"

#include <gtest/gtest.h>

namespace {

struct Lista {
    int n = 0;
    int indice = -1;
    int apagados = 0;
    TabelaIndice Tabela() {
        return TabelaIndice([this] { return n; }, [this] { return indice; }, [this](int i) { indice = i; },
                            [this] { ++apagados; });
    }
};

TEST(TabelaIndiceTest, MovesStopAtTheEndsAndThePositionIsOneBased) {
    Lista l{3, 1};
    TabelaIndice t = l.Tabela();
    EXPECT_EQ(t.GetPosicao(), 2);
    t.MoveLast();
    t.MoveNext();
    EXPECT_EQ(l.indice, 2);
    t.MoveFirst();
    t.MovePrev();
    EXPECT_EQ(l.indice, 0);
    EXPECT_EQ(t.GetPosicao(), 1);
    t.Apaga();
    EXPECT_EQ(l.apagados, 1);
}

TEST(TabelaIndiceTest, AnEmptyListHasNoPositionAndDoesNotMove) {
    Lista l{0, -1};
    TabelaIndice t = l.Tabela();
    t.MoveFirst();
    t.MoveLast();
    t.MoveNext();
    EXPECT_EQ(l.indice, -1);
    EXPECT_EQ(t.GetPosicao(), 0);
    EXPECT_EQ(t.GetCount(), 0);
    // An index left past the end (a record deleted elsewhere) is no position.
    l.n = 2;
    l.indice = 5;
    EXPECT_EQ(t.GetPosicao(), 0);
}

} // namespace
