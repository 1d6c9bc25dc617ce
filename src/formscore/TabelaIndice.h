#pragma once

#include "formscore/RecordFormController.h"

#include <functional>

// The records of a form that has no cursor: a list whose current record is an index kept
// elsewhere (the assignment document's current class, spacing rule or group). The moves stop at
// the ends without a beep; the delete is the owner's.
class TabelaIndice : public RecordFormController::Tabela {
public:
    TabelaIndice(std::function<int()> contagem, std::function<int()> indice, std::function<void(int)> muda,
                 std::function<void()> apaga = {});

    int GetCount() const override;
    // 1-based; 0 without a current record.
    int GetPosicao() const override;
    void MoveNext() override;
    void MovePrev() override;
    void MoveFirst() override;
    void MoveLast() override;
    void Apaga() override;

private:
    std::function<int()> m_Contagem;
    std::function<int()> m_Indice;
    std::function<void(int)> m_Muda;
    std::function<void()> m_Apaga;
};
