#pragma once

#include "timetable/FieldHora.h"

// A cell of a class window: its lessons (pushpin when one is fixed, a mark when it holds more
// than one, white with red text when the first has no teacher) or its marks.
class TFieldHoraTurma : public TFieldHora {
public:
    using TFieldHora::TFieldHora;

    void DrawAula(QPainter& p) override;
    void OnRelease() override;
    void OnDragOver() override;
    void Refresh(bool redraw) override;

    bool IsSemProfessor() const { return m_nSemProfessor != 0; }
    int GetMascaraFixa() const { return m_nFixa; }

private:
    int m_nSemProfessor = 0;
    int m_nFixa = 0;
};
