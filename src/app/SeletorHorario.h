#pragma once

#include <QList>
#include <QString>

class TabHora;
class CLink;

// What the four timetable-opening commands ask of their pickers: one class, one teacher (given
// the teachers to leave out), one room, or one subject of a class. The picker dialogs implement
// it; each answers false when cancelled or when nothing was chosen.
class CSeletorHorario {
public:
    virtual ~CSeletorHorario() = default;
    virtual bool EscolheTurma(TabHora* tab, QString& sigla) = 0;
    virtual bool EscolheDocente(TabHora* tab, const QList<int>& excluidos, int& numero) = 0;
    virtual bool EscolheSala(TabHora* tab, CLink* link, QString& sigla) = 0;
    virtual bool EscolheDisciplina(TabHora* tab, CLink* link, QString& descricao, QString& turma) = 0;
};
