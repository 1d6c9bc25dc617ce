#pragma once

#include "pickers/DlgMultiTree.h"
#include "pickers/UtilizadoresSessao.h"

#include <vector>

class TabHora;
class TurmaHorario;

// The subject-assignment picker (one choice): classes with their assignments under them. A class
// that the session reports held by any user is left out. OK on an assignment stores its label
// and its class and answers 1; OK on a class or on nothing answers 2.
class CDlgDiscMultiTree : public CDlgMultiTree {
    Q_OBJECT
public:
    // The class timetables of the current solution.
    CDlgDiscMultiTree(QWidget* parent, TabHora* tabHora, QString* disciplina, QString* turma,
                      UtilizadoresSessao utilizadores = nullptr);

    void OnOK() override;

protected:
    // For the pickers that fill the tree themselves.
    CDlgDiscMultiTree(QWidget* parent, QString* disciplina, QString* turma);

    QString* m_pDisciplina;
    QString* m_pTurma;
};
