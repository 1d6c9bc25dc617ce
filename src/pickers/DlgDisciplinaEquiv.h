#pragma once

#include "pickers/DlgDiscMultiTree.h"

class CAtribDados;
class DiscAtrib;

// Picks an assignment to be taught together with a reference assignment (the one of the class
// 'turma' labelled 'disciplina' on entry): the unplaced, ungrouped assignments of the document's
// classes that match it in hours, lessons and durations; without a reference, every unplaced,
// ungrouped assignment. Classes left without assignments are not shown.
class CDlgDisciplinaEquiv : public CDlgDiscMultiTree {
    Q_OBJECT
public:
    CDlgDisciplinaEquiv(QWidget* parent, QString* disciplina, QString* turma, CAtribDados* doc);

    DiscAtrib* GetReferencia() const { return m_pReferencia; }

private:
    DiscAtrib* m_pReferencia = nullptr;
};
