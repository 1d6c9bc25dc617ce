#pragma once

#include "timetable/HorarioDoc.h"

class SalaHorario;

// The document of a room's timetable window (template 3). Networked, it reloads the classes
// that use the room (except those open in a window of this program, whose unsaved lessons would
// be lost) and marks the room as being edited; it locks no classes.
class CHorarioSala : public CHorarioDoc {
    Q_OBJECT
public:
    explicit CHorarioSala(CDocTemplate* tmpl = nullptr);
    ~CHorarioSala() override;

    void InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                 CLink* link) override;
    SalaHorario* GetSalaHorario() const;

protected:
    void OnCloseDocument() override;
};
