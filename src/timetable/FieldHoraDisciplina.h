#pragma once

#include "timetable/FieldHora.h"

// A cell of a subject window: the room of the first lesson ("Sem Sala" without one), else the
// marks. No tooltip.
class TFieldHoraDisciplina : public TFieldHora {
public:
    using TFieldHora::TFieldHora;

    void Refresh(bool redraw) override;
};
