/*
 * Walks a list through callbacks: the count and the index are asked again at each call and no
 * position is kept here, so a move only hands the new index to the owner.
 */
#include "formscore/TabelaIndice.h"

TabelaIndice::TabelaIndice(std::function<int()> contagem, std::function<int()> indice,
                           std::function<void(int)> muda, std::function<void()> apaga)
    : m_Contagem(std::move(contagem)), m_Indice(std::move(indice)), m_Muda(std::move(muda)),
      m_Apaga(std::move(apaga)) {}

int TabelaIndice::GetCount() const {
    return m_Contagem ? m_Contagem() : 0;
}

int TabelaIndice::GetPosicao() const {
    const int i = m_Indice ? m_Indice() : -1;
    // Index 2 of 3 gives position 3; an index past a list that has shrunk gives 0.
    return i >= 0 && i < GetCount() ? i + 1 : 0;
}

void TabelaIndice::MoveNext() {
    const int i = m_Indice();
    if (i < GetCount() - 1)
        m_Muda(i + 1);
}

void TabelaIndice::MovePrev() {
    const int i = m_Indice();
    if (i > 0)
        m_Muda(i - 1);
}

void TabelaIndice::MoveFirst() {
    if (GetCount() > 0)
        m_Muda(0);
}

void TabelaIndice::MoveLast() {
    if (GetCount() > 0)
        m_Muda(GetCount() - 1);
}

void TabelaIndice::Apaga() {
    if (m_Apaga)
        m_Apaga();
}
