#pragma once

#include "model/LessonType.h"

#include <QDialog>
#include <QString>

#include <array>

class CFramePrincipal;
class Disciplina;
class FMEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SalaHorario;
class TabHora;

// "Atribuir Disciplina": the values of a new subject assignment of a class (subject, shift,
// students, total hours, lessons, option, lesson type and preferred room). It writes nothing:
// after OK the caller reads the values. OK opens once a subject is chosen and the students, hours
// and lessons are filled; a value out of range keeps the dialog open on its field.
class CDlgDiscTurmaEx : public QDialog {
    Q_OBJECT
public:
    // The main window (may be null) shows the chosen subject's name in its status bar.
    CDlgDiscTurmaEx(QWidget* parent, TabHora* tab, CFramePrincipal* frame = nullptr);

    void accept() override;

    QString GetDisciplina() const { return m_sDisciplina; }
    LessonType GetTipoAula() const { return m_TipoAula; }
    QString GetNomeTurno() const { return m_sNomeTurno; }
    int GetAlunos() const { return m_nAlunos; }
    int GetNumAulas() const { return m_nNumAulas; }
    double GetHoras() const { return m_dHoras; }
    bool IsOpcao() const { return m_bOpcao; }
    SalaHorario* GetSalaPreferencial() const { return m_pSala; }

    // Shared with "Alterar Disciplina": the room siglas of the current solution, and a refused
    // value (its box then has the focus, its text selected).
    static void PreencheSalas(QComboBox* salas, TabHora* tab);
    static void Recusa(QLineEdit* campo, const QString& nome);
    // The hours and the number of lessons a dialog gives, as the term's load will judge the rows
    // written from them (CRegrasCarga::CampoRecusado): false, after the box and with the field at
    // fault selected, when refused.
    static bool AceitaValores(TabHora* tab, double horas, int numAulas, QLineEdit* campoHoras,
                              QLineEdit* campoAulas);

private:
    void MudaDisciplina();
    void ActualizaOk();

    TabHora* m_pTabHora;
    CFramePrincipal* m_pFrame;
    QComboBox* m_pDisciplinas = nullptr;
    FMEdit* m_pTurno = nullptr;
    FMEdit* m_pAlunos = nullptr;
    FMEdit* m_pHoras = nullptr;
    FMEdit* m_pAulas = nullptr;
    QCheckBox* m_pOpcao = nullptr;
    std::array<QRadioButton*, 8> m_Tipos{};
    QComboBox* m_pSalas = nullptr;
    QPushButton* m_pOk = nullptr;

    SalaHorario* m_pSala = nullptr;
    QString m_sDisciplina;
    LessonType m_TipoAula;
    QString m_sNomeTurno;
    int m_nAlunos = 0;
    int m_nNumAulas = 0;
    double m_dHoras = 0.0;
    bool m_bOpcao = false;
    Disciplina* m_pDisciplina = nullptr;
};
