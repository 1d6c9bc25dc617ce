#pragma once

#include "timetable/CalendarPrintView.h"

// The week list that prints or exports the class timetables of every picked week.
class CCalendarTurmaView : public CCalendarPrintView {
    Q_OBJECT
public:
    explicit CCalendarTurmaView(CListaFrame* frame) : CCalendarPrintView(frame) {}

    bool Carrega() override;
    QList<TemHorario*> ListaHorarios() const override { return m_Horarios; }
    int GetTipo() const override { return 0; }
    QString GetNomeExporta() const override { return QStringLiteral("Turmas-Calendário"); }

private:
    QList<TemHorario*> m_Horarios;
};
