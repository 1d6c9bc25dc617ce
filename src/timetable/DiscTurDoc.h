#pragma once

#include "timetable/MapaDoc.h"

// The map of one subject: one row per hour of the term, one column per day on which the subject
// is taught; a cell names the classes that have a lesson of the subject then.
class CDiscTurDoc : public CMapaDoc {
    Q_OBJECT
public:
    explicit CDiscTurDoc(CDocTemplate* tmpl = nullptr);

    void Init(TabHora* tabHora, CFramePrincipal* mainFrame, Disciplina* disciplina) override;
    int GetFlag() const override { return 32975; }
    bool ColunasDiaHora() const override { return false; }
    Disciplina* GetDisciplina() const { return m_pDisciplina; }
    // The days (1-based) that have a column.
    const std::vector<int>& GetDiasComColuna() const { return m_Dias; }

protected:
    void BuildRows() override;
    void BuildColumns() override;

private:
    Disciplina* m_pDisciplina = nullptr;
    std::vector<int> m_Dias;
};
