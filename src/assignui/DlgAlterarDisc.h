#pragma once

#include "model/LessonType.h"

#include <QDialog>
#include <QString>

class FMEdit;
class QCheckBox;
class QComboBox;
class SalaHorario;
class TabHora;

// "Alterar Disciplina": the values of an existing subject assignment. Subject, lesson type and
// shift are shown and stay; total hours, lessons, students, option and preferred room are edited.
// It writes nothing: after OK the caller reads them. The preferred room is the one picked from
// the list; a typed sigla that was not picked gives none.
class CDlgAlterarDisc : public QDialog {
    Q_OBJECT
public:
    // disciplina: the subject's sigla.
    CDlgAlterarDisc(QWidget* parent, TabHora* tab, const QString& disciplina, LessonType tipo,
                    const QString& nomeTurno, double horas, int numAulas, int alunos, bool opcao,
                    SalaHorario* sala);

    void accept() override;

    double GetHoras() const { return m_dHoras; }
    int GetNumAulas() const { return m_nNumAulas; }
    int GetAlunos() const { return m_nAlunos; }
    bool IsOpcao() const { return m_bOpcao; }
    SalaHorario* GetSalaPreferencial() const { return m_pSala; }

private:
    TabHora* m_pTabHora;
    FMEdit* m_pHoras = nullptr;
    FMEdit* m_pAulas = nullptr;
    FMEdit* m_pAlunos = nullptr;
    QCheckBox* m_pOpcao = nullptr;
    QComboBox* m_pSalas = nullptr;

    SalaHorario* m_pSala;
    int m_nAlunos;
    int m_nNumAulas;
    double m_dHoras;
    bool m_bOpcao;
};
