#pragma once

#include "timetable/FieldHora.h"

// A cell of a room window: a reservation first, then the lessons given in the room (the
// classes or the teachers in the tooltip, as the term says), then the marks.
class TFieldHoraSala : public TFieldHora {
public:
    using TFieldHora::TFieldHora;

    void Refresh(bool redraw) override;
};
