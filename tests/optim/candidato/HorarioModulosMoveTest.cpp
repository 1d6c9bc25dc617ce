/*
 * Applies a move of two modules and checks that undoing it restores the candidate exactly. Each
 * position in the move leaves one undo record, and UndoMoves takes the number of records to roll
 * back. Snapshots in EstadoCandidato are compared before and after.
 */
#include "optim/candidato/AlgorithmMove.h"
#include "optim/candidato/CandidatoFixture.h"

#include <gtest/gtest.h>

TEST(HorarioModulos, UndoOfAppliedMoves) {
    CandidatoEscola e(5, 8);
    SalaHorario* sala = e.escola.AddSala("S1");
    e.AddModulo(e.disc, 1, 1, 2);
    e.AddModulo(e.disc, 2, 3, 1);
    e.AddModulo(e.disc, 0, 0, 1);
    CHorarioModulos& c = e.Candidato();
    const EstadoCandidato original(c);

    CPosicaoModulo destino0(*c.GetPosicao(0));
    destino0.SetPosicao(4, 5);
    destino0.SetSala(sala);
    CPosicaoModulo destino2(*c.GetPosicao(2));
    destino2.SetPosicao(1, 8);
    CAlgorithmMove movimento;
    movimento.AddPosicao(destino0, 0, 0);
    movimento.AddPosicao(destino2, 2, 0);
    c.AplicaMovimento(movimento);
    EXPECT_EQ(c.GetDia(0), 4);
    EXPECT_EQ(c.GetPosicao(0)->GetSala(), sala);
    // Module 0 lasts 2 units, so starting at hour 5 it must also be counted at hour 6.
    EXPECT_EQ(c.GetContadorTurma(0, c.GetSlot(4, 6)), 1);
    EXPECT_EQ(c.GetNumUndo(), 2);
    c.UndoMoves(2);
    EXPECT_TRUE(EstadoCandidato(c) == original);
    EXPECT_EQ(c.GetNumUndo(), 0);

    // Three records: more than the count undoes none, 0 undoes all.
    c.AplicaMovimento(movimento);
    // The record has to be taken before DesColoca, while the module's old position is still there
    // to save.
    c.PushUndo(1);
    c.DesColoca(1);
    const EstadoCandidato aplicado(c);
    c.UndoMoves(5);
    EXPECT_TRUE(EstadoCandidato(c) == aplicado);
    EXPECT_EQ(c.GetNumUndo(), 3);
    c.UndoMoves(0);
    EXPECT_TRUE(EstadoCandidato(c) == original);
    EXPECT_EQ(c.GetNumUndo(), 0);
}
