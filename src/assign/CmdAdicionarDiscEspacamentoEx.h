#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

#include <vector>

class EspacoDiscEx;

// Makes an assignment a member of each of a list of spacing rules (the document's) and writes its
// rows; Undo deletes the rows and takes it out of them.
class CCmdAdicionarDiscEspacamentoEx : public COrvoCommandEx {
public:
    CCmdAdicionarDiscEspacamentoEx(CAtribDoc* doc, const QString& turma, const QString& descricao,
                                   std::vector<EspacoDiscEx*> espacos);

    void Do() override;
    void Undo() override;

private:
    QString m_sTurma;
    QString m_sDescricao;
    std::vector<EspacoDiscEx*> m_Espacos;
    bool m_bEncontrada = false;
};
