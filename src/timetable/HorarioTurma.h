#pragma once

#include "timetable/HorarioDoc.h"

class CADORecordset;
class DiscAtrib;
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

    // Whether every lesson kept its room against what the database holds now for the other
    // classes (the class's own rows are what the save replaces); a lesson whose room is taken
    // loses it, in the class and in the room's timetable. False when one lost it or on a
    // database error (shown); lida, when given, tells whether the database could be read.
    bool VerificaSalas(bool* lida = nullptr);

protected:
    void OnCloseDocument() override;

private:
    // Whether the stored lesson at the recordset's row may share its room with a lesson of
    // that assignment: a common teacher, or the same subject group.
    bool PartilhaSala(CADORecordset& aulas, const DiscAtrib* propria) const;

    bool m_bGrupoAlterado = false;
};
