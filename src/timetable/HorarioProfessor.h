#pragma once

#include "timetable/HorarioDoc.h"

class ProfessorHorario;

// The document of a teacher's timetable window (template 2). Networked, it reloads the teacher's
// classes and locks them; it marks nothing as being edited.
class CHorarioProfessor : public CHorarioDoc {
    Q_OBJECT
public:
    explicit CHorarioProfessor(CDocTemplate* tmpl = nullptr);
    ~CHorarioProfessor() override;

    void InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                 CLink* link) override;
    ProfessorHorario* GetProfessorHorario() const;

protected:
    void OnCloseDocument() override;
};
