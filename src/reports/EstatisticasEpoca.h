#pragma once

#include <QString>
#include <QStringList>

class TabHora;

// The figures of the statistics sheet, counted over the current term's timetable as stored in the
// database: a second solution of the term is loaded for them and never made current, so the
// timetable in memory, unsaved edits included, stays as it is. The stored lessons load as they do
// for the term itself: a row that cannot stand is left out of the count and listed. Figures count
// cells of the week grid except the records (turmas, docentes, disciplinas, salas), the lesson
// blocks (aulas, colocadas) and the days with lessons summed over teachers.
struct SEstatisticasGrupo {
    int registos = 0;
    int aulas = 0;
    int livres = 0;
    int escolha[3] = {0, 0, 0};
    int furos = 0;
    int dias = 0;
    int colocadas = 0;
    int ocupados = 0;
    int escolhaOcupada[3] = {0, 0, 0};
    int porColocar = 0;
    int duracao = 0;
};

class EstatisticasEpoca {
public:
    SEstatisticasGrupo turmas;
    SEstatisticasGrupo docentes;
    SEstatisticasGrupo disciplinas;
    SEstatisticasGrupo salas;

    // The stored lesson rows left out of the count, and why (each reason once).
    int aulasIgnoradas = 0;
    QStringList motivosIgnoradas;
    // Why nothing was counted; empty when the figures were counted.
    QString semFiguras;

    // Counts; false (all 0, semFiguras says why) without a current term or solution, while the
    // assignment editor holds classes or teachers out of the solution, or when the stored lessons
    // could not be read.
    bool Conta(TabHora* tab);
    // What the sheet says under its figures: why there are none, or which stored lessons were
    // left out; empty when every stored lesson was counted.
    QString Nota() const;
};
