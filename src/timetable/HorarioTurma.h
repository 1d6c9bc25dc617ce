#pragma once

#include "timetable/HorarioDoc.h"

class TurmaHorario;

// The document of a class's timetable window (template 1). Networked, it reloads the class,
// marks it as being edited and locks the classes an edit could touch.
class CHorarioTurma : public CHorarioDoc {
    Q_OBJECT
public:
    explicit CHorarioTurma(CDocTemplate* tmpl = nullptr);
    ~CHorarioTurma() override;

    void InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                 CLink* link) override;
    TurmaHorario* GetTurmaHorario() const;

    bool IsGrupoAlterado() const override { return m_bGrupoAlterado; }
    void SetGrupoAlterado(bool alterado) override { m_bGrupoAlterado = alterado; }

    // Whether every lesson kept its room against what the database holds now (other users); a
    // lesson whose room is taken loses it. False when one lost it or on a database error.
    bool VerificaSalas();

protected:
    void OnCloseDocument() override;

private:
    bool m_bGrupoAlterado = false;
};
