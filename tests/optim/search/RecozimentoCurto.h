#pragma once

#include "optim/search/NewSA.h"

#include <QString>

class TabHora;

// A short run of the annealing on the store's open term, its statistics files written in the
// folder: a few moves suffice to write all four.
inline void CorreRecozimentoCurto(TabHora* tab, const QString& pasta) {
    CSAParam p;
    CNewSA::SetDefaultsIterativa(p);
    p.m_nIterEstagnacao = -1;
    p.m_nIterIniciais = 20;
    p.m_bHeuristicaInicial = false;
    p.m_nTotalAvaliacoes = 200;
    CNewSA sa(tab, &p, 0);
    sa.SetPastaEstatisticas(pasta);
    sa.SetSemente(7);
    sa.Start();
    sa.WaitFimExecucao();
}
