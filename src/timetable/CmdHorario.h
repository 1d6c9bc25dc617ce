#pragma once

// One timetable edit that the user can take back: the record is made right after the edit and
// pushed on the main frame's undo stack, which owns it. Undo replays the inverse change; there is
// no redo.
class CCmdHorario {
public:
    CCmdHorario() = default;
    CCmdHorario(const CCmdHorario&) = delete;
    CCmdHorario& operator=(const CCmdHorario&) = delete;
    virtual ~CCmdHorario() = default;

    virtual void Undo() = 0;
};
