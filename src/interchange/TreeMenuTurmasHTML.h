#pragma once

#include "interchange/TreeMenuHTML.h"

class CCurso;

// A course of the classes' menu: an entry that unfolds into its classes, which are placed by
// sigla compared without regard to letter case (siglas differing only in case share an entry).
class NodeCurso {
public:
    explicit NodeCurso(CCurso* curso) : m_pCurso(curso) {}

    CCurso* GetCurso() const { return m_pCurso; }
    // The course's sigla, which places it among the courses.
    QString GetSigla() const;
    const CTreeMenuHTML::Nodes& GetTurmas() const { return m_Turmas; }
    void AddTurma(std::unique_ptr<NodeMenuHTML> turma);
    // The course's entry, labelled by its designation, and its classes with the item ids
    // `id` followed by "%d" of their position.
    void Write(SMenuHTML& menu, const QString& id, double inicio, int total) const;

private:
    CCurso* m_pCurso;
    CTreeMenuHTML::Nodes m_Turmas;
};

// The classes' menu: the courses, numbered "%03d", then the classes without a course, numbered
// "%03dt" of their place among those. A class's weeks always join the entry of its sigla.
class CTreeMenuTurmasHTML : public CTreeMenuHTML {
public:
    void AddSolucoes(const std::vector<CSolucaoHorario*>& solucoes) override;
    void AddHorarios(const std::vector<TemHorario*>& horarios) override;
    const std::vector<std::unique_ptr<NodeCurso>>& GetCursos() const { return m_Cursos; }
    const Nodes& GetSemCurso() const { return m_SemCurso; }

protected:
    void WriteNodes(SMenuHTML& menu) const override;

private:
    void AddTurma(TemHorario* horario, CSolucaoHorario* solucao);

    std::vector<std::unique_ptr<NodeCurso>> m_Cursos;
    Nodes m_SemCurso;
};
