#pragma once

#include "timetable/MapaDoc.h"

class TurmaHorario;

// The assigned teachers' map: one row per teacher of the term with assignments, one column per
// active class with assignments; a cell holds the labels of the assignments the teacher teaches
// in that class. No command opens it.
class CMapAtrPrf : public CMapaDoc {
    Q_OBJECT
public:
    explicit CMapAtrPrf(CDocTemplate* tmpl = nullptr);

    void Init(TabHora* tabHora, CFramePrincipal* mainFrame, Disciplina* disciplina) override;
    int GetFlag() const override { return 0; }
    QString GetNameHeading() const override { return QStringLiteral("Nome"); }
    bool ColunasDiaHora() const override { return false; }
    void OpenEntity(const QString& nome) override;

protected:
    void BuildRows() override;
    void BuildColumns() override;

private:
    std::vector<TurmaHorario*> m_Turmas;
};
