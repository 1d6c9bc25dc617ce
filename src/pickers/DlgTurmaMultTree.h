#pragma once

#include "pickers/DlgMultiTree.h"

#include <QStringList>

#include <vector>

class ArmazemModelo;
class CAtribDados;
class TabHora;
class Turma;
class TurmaHorario;

// The class picker: classes grouped by course (sorted by course sigla), the classes without a
// course after the courses. Mode 0 offers every class record, mode 1 every class timetable with
// at least one subject assignment, mode 2 every class record without a class timetable. On OK
// the chosen classes are appended to the caller's names, without repeats.
class CDlgTurmaMultTree : public CDlgMultiTree {
    Q_OBJECT
public:
    // The classes of an assignment document.
    CDlgTurmaMultTree(QWidget* parent, CAtribDados* doc, QStringList* nomes, int modo, bool single);
    CDlgTurmaMultTree(QWidget* parent, ArmazemModelo* armazem, const std::vector<TurmaHorario*>& horarios,
                      const std::vector<Turma*>& turmas, QStringList* nomes, int modo, bool single);
    // The data store's class records and the current solution's class timetables.
    CDlgTurmaMultTree(QWidget* parent, TabHora* tabHora, QStringList* nomes, int modo, bool single);

    void OnOK() override;

private:
    void Preenche();

    ArmazemModelo* m_pArmazem;
    std::vector<TurmaHorario*> m_Horarios;
    std::vector<Turma*> m_Turmas;
    QStringList* m_pNomes;
    int m_nModo;
};
