#pragma once

#include "model/solucao/ParamOptimizacao.h"

#include <QString>

#include <functional>

class CADODatabase;
class CCurso;
class Disciplina;
class Professor;
class ProfessorHorario;
class SalaHorario;
class TEpoca;
class Turma;
class TurmaHorario;

// The data store as the model and its solution see it: the connection, the current term, the
// reference records the solution's loaders look up, the optimisation parameters and the savers
// of one timetable. The store (TabHora) derives from it and answers from the database; a bare
// instance answers with what was set on it and finds no records, which is all that a model
// built in memory needs.
class ArmazemModelo {
public:
    ArmazemModelo();
    ArmazemModelo(const ArmazemModelo&) = delete;
    ArmazemModelo& operator=(const ArmazemModelo&) = delete;
    virtual ~ArmazemModelo();

    CADODatabase* GetDatabase() const { return m_pDatabase; }
    void SetDatabase(CADODatabase* database) { m_pDatabase = database; }
    // A database that cannot be written refuses a write before it is tried, with the refusal's
    // prefix ("Impossivel gravar. ", "Impossivel alterar. ") and the reason; true when refused.
    bool RecusaSoLeitura(const QString& prefixo) const;

    // The open term; null before a term is loaded.
    TEpoca* GetEpoca() const { return m_pEpoca; }
    TEpoca* GetCurrentEpoca() const { return m_pEpoca; }
    // Points at a term the caller keeps.
    void SetEpoca(TEpoca* epoca) { m_pEpoca = epoca; }

    ParamOptimizacao& GetParametros() { return m_Parametros; }
    const ParamOptimizacao& GetParametros() const { return m_Parametros; }

    // Reference records; null (or 0) when absent.
    virtual Turma* GetTurma(const QString& sigla) const;
    virtual Disciplina* GetDisciplina(const QString& sigla) const;
    virtual Professor* GetProfessor(int numero) const;
    virtual CCurso* GetCurso(int codigo) const;
    // The class's course and year in the current term; 0 and 0 without one.
    virtual void GetCursoTurma(const QString& sigla, int& codigoCurso, int& anoCurso) const;

    // Each writes one timetable's changed cells into the term and answers whether it was written.
    virtual bool GravaHorarioTurma(TurmaHorario* turma, const TEpoca* epoca);
    virtual bool GravaHorarioProfessor(ProfessorHorario* professor, const TEpoca* epoca);
    virtual bool GravaHorarioSala(SalaHorario* sala, const TEpoca* epoca);
    // One writing operation of the model (the optimisation parameters): the store runs the steps
    // in one transaction checked against what another program has committed since this program
    // read it, asking before it writes over that; a bare instance just runs them. Answers whether
    // they were written.
    virtual bool ExecutaGravacao(const std::function<bool()>& passos);

protected:
    CADODatabase* m_pDatabase = nullptr;
    TEpoca* m_pEpoca = nullptr;
    ParamOptimizacao m_Parametros{this};
};
