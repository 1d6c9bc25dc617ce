#pragma once

#include <QDialog>

#include <vector>

class AulaTurma;
class CLink;
class QComboBox;
class QLabel;
class SalaHorario;
class TabHora;
class TurmaHorario;

// "Alterar Sala": the room of a class's lessons in a run of hours of one day. It lists the
// lessons of the run's first cell, offers the rooms free for the whole run and changes the room
// of the chosen lesson (or of its subject group) in memory, each change with its undo record.
class TDlgMudaSala : public QDialog {
    Q_OBJECT
public:
    // n: the run length asked for; cut to the lesson's block in its room and written back.
    TDlgMudaSala(TabHora* tab, CLink* link, TurmaHorario* turma, int dia, int hora, int& n,
                 QWidget* parent = nullptr);

    // "&Executar": the chosen room for the chosen lesson; nothing without a lesson.
    void Executa();
    // "&Apagar": no room chosen.
    void Apaga();

    AulaTurma* GetAula() const { return m_pAula; }
    SalaHorario* GetSala() const { return m_pSala; }

private:
    void MudaAula();
    void MudaSalaEscolhida();
    void MostraSala();

    TabHora* m_pTabHora;
    CLink* m_pLink;
    TurmaHorario* m_pTurma;
    int m_nDia;
    int m_nHora;
    int m_nQuantas;
    QComboBox* m_pAulas = nullptr;
    QComboBox* m_pSalas = nullptr;
    QLabel* m_pAlunos = nullptr;
    QLabel* m_pTipoDisc = nullptr;
    QLabel* m_pCapacidade = nullptr;
    QLabel* m_pTipoSala = nullptr;
    std::vector<SalaHorario*> m_Salas;
    AulaTurma* m_pAula = nullptr;
    SalaHorario* m_pSala = nullptr;
};
