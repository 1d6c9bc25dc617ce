#pragma once

#include "pickers/DlgMultiTree.h"

#include <vector>

class CAtribDados;
class DiscAtrib;

// Picks the classes of joint subjects: each joint subject with its classes under it. On OK the
// chosen (subject, class) pairs become the document's assignments, each subject of a class once.
class CDlgDiscAtribMultiTree : public CDlgMultiTree {
    Q_OBJECT
public:
    CDlgDiscAtribMultiTree(QWidget* parent, CAtribDados* doc, bool single);

    void OnOK() override;
    // The chosen assignments (the document's own objects).
    const std::vector<DiscAtrib*>& GetEscolhidas() const { return m_Escolhidas; }

private:
    CAtribDados* m_pDoc;
    std::vector<DiscAtrib*> m_Escolhidas;
};
