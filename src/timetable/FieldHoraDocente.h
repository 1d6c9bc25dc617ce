#pragma once

#include "timetable/FieldHora.h"

// A cell of a teacher window: the teacher's lessons, else the support lesson of the hour, else
// the marks.
class TFieldHoraDocente : public TFieldHora {
public:
    using TFieldHora::TFieldHora;

    void OnRelease() override;
    void Refresh(bool redraw) override;

    Hora* GetHoraApoio() const { return m_pHoraApoio; }
    void SetHoraApoio(Hora* hora) { m_pHoraApoio = hora; }

private:
    Hora* m_pHoraApoio = nullptr;
};
