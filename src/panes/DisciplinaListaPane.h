#pragma once

#include "panes/ListDockPane.h"

class DiscAtrib;
class TurmaHorario;

// The pane beside a class timetable: the class's subject assignments with the time units still
// to place ("Disciplina" / "Tempos por Atribuir"); the counts follow the timetable.
class CDisciplinaListaPane : public CListDockPane {
    Q_OBJECT
public:
    CDisciplinaListaPane(const QString& titulo, QWidget* dono, TurmaHorario* turma);

    void FillList() override { ShowList(); }
    void Refresh() override { ShowList(); }
    void ShowList();
    DiscAtrib* GetDisc(int entrada) const;

private:
    TurmaHorario* m_pTurma;
    std::vector<DiscAtrib*> m_Entradas;
};
