#pragma once

#include "timetable/CalendarPrintView.h"

// The week list that prints or exports the room timetables of every picked week.
class CCalendarSalaView : public CCalendarPrintView {
    Q_OBJECT
public:
    explicit CCalendarSalaView(CListaFrame* frame) : CCalendarPrintView(frame) {}

    bool Carrega() override;
    QList<TemHorario*> ListaHorarios() const override { return m_Horarios; }
    int GetTipo() const override { return 3; }
    QString GetNomeExporta() const override { return QStringLiteral("Salas-Calendário"); }

private:
    QList<TemHorario*> m_Horarios;
};
