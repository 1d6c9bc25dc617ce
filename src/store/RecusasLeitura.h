#pragma once

#include "store/BugData.h"

#include <QString>

#include <memory>
#include <vector>

class CMessageHandler;

// While the read of another database merges its records, a refusal of the record checks is no box
// of its own: it becomes a row of the read's list, under the record being written, and the read
// ends with one box that counts them (a damaged table would otherwise show a box per record).
// Boxes met outside a record, and every question, reach the handler installed before. Active for
// the object's lifetime.
class CRecusasLeitura {
public:
    explicit CRecusasLeitura(std::vector<BugData>& erros);
    ~CRecusasLeitura();
    CRecusasLeitura(const CRecusasLeitura&) = delete;
    CRecusasLeitura& operator=(const CRecusasLeitura&) = delete;

    // The record the next writes are about ("Turma: 7A"); empty: none, boxes pass through.
    void SetRegisto(const QString& registo);
    // The refusals turned into rows so far.
    int GetRecusas() const;

private:
    class CRecolha;
    std::shared_ptr<CRecolha> m_pRecolha;
    std::shared_ptr<CMessageHandler> m_pAnterior;
};
