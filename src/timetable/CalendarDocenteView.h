#pragma once

#include "timetable/CalendarPrintView.h"

// The week list that prints or exports the teacher timetables of every picked week.
class CCalendarDocenteView : public CCalendarPrintView {
    Q_OBJECT
public:
    explicit CCalendarDocenteView(CListaFrame* frame) : CCalendarPrintView(frame) {}

    bool Carrega() override;
    QList<TemHorario*> ListaHorarios() const override { return m_Horarios; }
    int GetTipo() const override { return 1; }
    QString GetNomeExporta() const override { return QStringLiteral("Docentes-Calendário"); }

private:
    QList<TemHorario*> m_Horarios;
};
