#pragma once

#include "optim/model/ParamOptimizacao.h"

#include <QString>

#include <vector>

class DiscAtrib;
class EspacoDisc;
class EspacoDiscEx;
class GrupoDisc;
class Modulo;
class Sala;
class ProfessorHorario;
class SalaHorario;
class TabHora;
class TEpoca;
class TSala;
class TurmaHorario;

// The complete timetable solution of one term: it owns the class, teacher
// and room timetables, the subject groups and spacing rules, and the lesson
// modules built from them. Timetables reach the term and the data store
// through it.
class CSolucaoHorario {
public:
    // A solution of the data store's current term, or of the given term.
    explicit CSolucaoHorario(TabHora* tabHora, TEpoca* epoca = nullptr);
    CSolucaoHorario(const CSolucaoHorario&) = delete;
    CSolucaoHorario& operator=(const CSolucaoHorario&) = delete;
    virtual ~CSolucaoHorario();

    TabHora* GetTabHora() const { return m_pTabHora; }
    // The solution's own term: the one it was built for.
    TEpoca* GetEpoca() const;
    void SetEpoca(TEpoca* epoca) { m_pEpoca = epoca; }

    // The solution's own copy of the term's limits and weights.
    const ParamOptimizacao& GetParametros() const { return m_Parametros; }
    ParamOptimizacao& GetParametros() { return m_Parametros; }
    void SetParametros(const ParamOptimizacao& parametros) { m_Parametros = parametros; }

    // Built: the modules stand for the timetables; any change of the lists clears it.
    bool IsBuilt() const { return m_bBuilt; }
    void SetBuilt(bool built) { m_bBuilt = built; }
    // Set when writing into a term skipped a timetable whose entity is not active there.
    bool IsNecessitaReconstrucao() const { return m_bNecessitaReconstrucao; }

    // Loading, checking and writing the term's data.
    // One room timetable per room active in the term, replacing the present ones.
    void LoadSalas(const std::vector<Sala*>& salas);
    // Every class checks the lesson durations of its assignments.
    void UpdateTurmas();
    // Empties the lessons of every timetable and drops those whose entity is not active in the term.
    void RefreshTurmas();
    // Clears the changed marks and the must-save flags of every timetable.
    void LimpaAlteracoes();
    // Discards the modules and writes the class, teacher and room timetables active in the term
    // through the store's savers.
    void GravaHorarios(TabHora* tabHora, const TEpoca* epoca);
    // Cuts the classes' lessons into the modules the optimiser places.
    void Build();

    // Owned timetables, rules and groups.
    void AddTurma(TurmaHorario* turma) { m_Turmas.push_back(turma); }
    void AddProfessor(ProfessorHorario* professor) { m_Professores.push_back(professor); }
    void AddSala(SalaHorario* sala) { m_Salas.push_back(sala); }
    void AddGrupoDisc(GrupoDisc* grupo) { m_Grupos.push_back(grupo); }
    void AddEspacoDisc(EspacoDisc* espaco) { m_EspacosDisc.push_back(espaco); }
    void AddEspacoDiscEx(EspacoDiscEx* espaco) { m_EspacosDiscEx.push_back(espaco); }
    const std::vector<TurmaHorario*>& GetTurmas() const { return m_Turmas; }
    const std::vector<ProfessorHorario*>& GetProfessores() const { return m_Professores; }
    const std::vector<SalaHorario*>& GetSalas() const { return m_Salas; }
    const std::vector<GrupoDisc*>& GetGrupos() const { return m_Grupos; }
    const std::vector<EspacoDisc*>& GetEspacosDisc() const { return m_EspacosDisc; }
    const std::vector<EspacoDiscEx*>& GetEspacosDiscEx() const { return m_EspacosDiscEx; }

    // Owned modules: movable and fixed.
    void AddModulo(Modulo* modulo) { m_Modulos.push_back(modulo); }
    void AddModuloFixo(Modulo* modulo) { m_ModulosFixos.push_back(modulo); }
    const std::vector<Modulo*>& GetModulos() const { return m_Modulos; }
    const std::vector<Modulo*>& GetModulosFixos() const { return m_ModulosFixos; }
    // Modules no position of the week accepts.
    const std::vector<Modulo*>& GetModulosImpossiveis() const { return m_ModulosImpossiveis; }
    // Empties the timetables' module lists and deletes every module.
    void DeleteModulos();

    // Room search for a run of n teaching hours from (dia, hora); break hours
    // inside the run must be free too. The free room of the assignment's room
    // type whose capacity exceeds its students least; null when none fits.
    SalaHorario* FindSalaLivre(const DiscAtrib* disc, int dia, int hora, int n) const;
    // The same, never one of the excluded rooms.
    SalaHorario* FindSalaLivreEx(const DiscAtrib* disc, int dia, int hora, int n,
                                 const std::vector<SalaHorario*>& excluidas) const;
    // A room of exactly that type, free in memory and in the term's stored
    // lessons and room prohibitions, that fits the students best. The stored
    // occupancy is read once per call; a database error reaches the caller.
    SalaHorario* FindMelhorSala(const TSala* tipo, int dia, int hora, int n, int alunos) const;

    // The first room timetable of that sigla (case-sensitive); null when none.
    SalaHorario* FindSalaHorario(const QString& sigla) const;
    ProfessorHorario* FindProfessorHorario(int numero) const;
    TurmaHorario* FindTurmaHorario(const QString& sigla) const;

    // The term's lunch window on every class and teacher timetable.
    void AplicaDefinicoesEpoca();
    // Break hours of the term on every timetable.
    void MarcaHorasInactivas();
    void ResetDias(int dias, int horas);
    // Each class, teacher and room takes the Impressao of its legend row of the
    // term as its changed flag. A database error reaches the caller.
    void LoadFlagsImpressao();

    // Sizes of the legends.
    int GetMaxValorTurma() const;
    int GetMaxValorProfessor() const;
    int GetMaxValorSala() const;

protected:
    TabHora* m_pTabHora = nullptr;
    TEpoca* m_pEpoca = nullptr;
    std::vector<TurmaHorario*> m_Turmas;
    std::vector<ProfessorHorario*> m_Professores;
    std::vector<SalaHorario*> m_Salas;
    std::vector<GrupoDisc*> m_Grupos;
    std::vector<EspacoDisc*> m_EspacosDisc;
    std::vector<EspacoDiscEx*> m_EspacosDiscEx;
    std::vector<Modulo*> m_Modulos;
    std::vector<Modulo*> m_ModulosFixos;
    std::vector<Modulo*> m_ModulosImpossiveis;
    ParamOptimizacao m_Parametros;
    bool m_bBuilt = false;
    bool m_bNecessitaReconstrucao = false;
};
