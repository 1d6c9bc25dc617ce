/*
 * Keeps a closure per change and runs them from last to first, so each finds memory as its own
 * change left it.
 */
#include "interchange/MemoriaImportacao.h"

#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

void CMemoriaImportacao::SalaAcrescentada(CSolucaoHorario* solucao, SalaHorario* sala) {
    TabHora* tab = m_pTab;
    m_Desfazer.push_back([tab, solucao, sala] {
        // A solution replaced meanwhile took its timetables with it.
        if (tab->GetSolucao() == solucao)
            solucao->RemoveSalaHorario(sala, true);
    });
}

void CMemoriaImportacao::Repoe() {
    for (auto it = m_Desfazer.rbegin(); it != m_Desfazer.rend(); ++it)
        (*it)();
    // Without this a second Repoe would run the same steps again.
    Esquece();
}

void CMemoriaImportacao::Esquece() {
    m_Desfazer.clear();
    m_Guardados.clear();
}
