#pragma once

#include "model/solucao/EtapaBuild.h"
#include "model/solucao/NumCriterios.h"
#include "model/solucao/ParamOptimizacao.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

class CRelatorioCarga;
class DiscAtrib;
class EspacoDisc;
class EspacoDiscEx;
class GrupoDisc;
class Modulo;
class ProfessorHorario;
class Sala;
class SalaHorario;
class ArmazemModelo;
class TemHorario;
class TEpoca;
class TSala;
class TurmaHorario;

// The complete timetable solution of one term: it owns the class, teacher
// and room timetables, the subject groups and spacing rules, and the lesson
// modules built from them. Timetables reach the term and the data store
// through it.
//
// Modules live in five lists: the movable modules (each also in the placed
// or the unplaced list), the fixed modules and the impossible ones (no
// position of the week keeps the hard rules). The solution owns the modules
// of the movable, fixed and impossible lists; the timetables only point to
// them. Any change of the lists clears the built flag; Build cuts the
// timetables' lessons into modules again.
class CSolucaoHorario {
public:
    // Number of entries of the cost vector.
    static constexpr int NumCustos = NumCriteriosCusto;
    // Solution positions of the criteria in the cost vector.
    enum ECusto {
        CustoTurmaFuros = 0,
        CustoTurmaAulasSemSala = 1,
        CustoTurmaHoras_1Esc = 2,
        CustoTurmaHoras_2Esc = 3,
        CustoTurmaHoras_3Esc = 4,
        CustoTurmaMaxAulasDia = 5,
        CustoTurmaMaxAulasSeguidas = 6,
        CustoTurmaMinAulasSeguidas = 7,
        CustoTurmaTemposProib = 8,
        CustoTurmaAulasSobrepostas = 9,
        CustoTurmaDistriUniforme = 10,
        CustoTurmaDiscOpcao = 11,
        CustoTurmaAlmoco = 12,
        CustoDocFuros = 13,
        CustoDocDiasAulas = 14,
        CustoDocHoras_1Esc = 15,
        CustoDocHoras_2Esc = 16,
        CustoDocHoras_3Esc = 17,
        CustoDocTemposProib = 18,
        CustoDocAulasSobrepostas = 19,
        CustoDocMaxAulasDia = 20,
        CustoDocMaxAulasSeguidas = 21,
        CustoDocMinAulasSeguidas = 22,
        CustoDocDistriUniforme = 23,
        CustoDocAlmoco = 24,
        CustoDiscHoras_1Esc = 25,
        CustoDiscHoras_2Esc = 26,
        CustoDiscHoras_3Esc = 27,
        CustoDiscEspacoAulas = 28,
        CustoDiscTemposProib = 29,
        CustoDiscAulasMesmaDisc = 30,
        CustoAulasPorColocar = 31
    };

    // A solution of the data store's current term, or of the given term,
    // with a copy of the store's optimisation parameters.
    explicit CSolucaoHorario(ArmazemModelo* armazem, TEpoca* epoca = nullptr);
    // A copy of another solution's timetables, groups, rules and lessons
    // (not its modules: the copy must be built before they are used). Each
    // source grid is read under its timetable's lock, one at a time, so that
    // a run changing the grids meanwhile is never read half-way.
    CSolucaoHorario(const CSolucaoHorario& origem);
    CSolucaoHorario& operator=(const CSolucaoHorario&) = delete;
    virtual ~CSolucaoHorario();

    // The data store the solution reads from and writes through.
    ArmazemModelo* GetArmazem() const { return m_pArmazem; }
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

    // ---- Owned timetables, rules and groups.
    void AddTurma(TurmaHorario* turma);
    void AddProfessor(ProfessorHorario* professor);
    void AddSala(SalaHorario* sala);
    const std::vector<TurmaHorario*>& GetTurmas() const { return m_Turmas; }
    const std::vector<ProfessorHorario*>& GetProfessores() const { return m_Professores; }
    const std::vector<SalaHorario*>& GetSalas() const { return m_Salas; }
    const std::vector<GrupoDisc*>& GetGrupos() const { return m_Grupos; }
    const std::vector<EspacoDisc*>& GetEspacosDisc() const { return m_EspacosDisc; }
    const std::vector<EspacoDiscEx*>& GetEspacosDiscEx() const { return m_EspacosDiscEx; }

    // ---- Modules.
    const std::vector<Modulo*>& GetModulos() const { return m_Modulos; }
    const std::vector<Modulo*>& GetModulosColocados() const { return m_ModulosColocados; }
    const std::vector<Modulo*>& GetModulosPorColocar() const { return m_ModulosPorColocar; }
    const std::vector<Modulo*>& GetModulosFixos() const { return m_ModulosFixos; }
    // Modules no position of the week accepts.
    const std::vector<Modulo*>& GetModulosImpossiveis() const { return m_ModulosImpossiveis; }
    int GetNumModulos() const { return static_cast<int>(m_Modulos.size()); }
    Modulo* GetModulo(int i) const;
    // Appends to the movable (and the placed or unplaced) list, or to the fixed list.
    void AddModulo(Modulo* modulo);
    void AddModuloFixo(Modulo* modulo);
    // Deletes every module and empties the five lists and the timetables' module lists.
    void DeleteModulos();

    // ---- Lookups (linear, first match; names compared case-sensitively).
    TurmaHorario* FindTurmaHorario(const QString& sigla) const;
    TurmaHorario* FindTurmaHorarioIndex(const QString& sigla, int& indice) const;
    ProfessorHorario* FindProfessorHorario(int numero) const;
    ProfessorHorario* FindProfessorHorarioPorNome(const QString& nome) const;
    SalaHorario* FindSalaHorario(const QString& sigla) const;
    SalaHorario* FindSalaHorarioIndex(const QString& sigla, int& indice) const;
    SalaHorario* FindSalaHorarioPorSala(const Sala* sala) const;
    // Kind 0 a class by name, 1 a teacher by number, 3 a room by sigla; null otherwise.
    TemHorario* FindHorario(const QString& texto, int tipo) const;
    GrupoDisc* FindGrupoDisc(const QString& nome) const;
    GrupoDisc* FindGrupoDiscDe(const DiscAtrib* disc) const;
    // Another rule (number not numero) over the same two assignments, in either order.
    EspacoDisc* FindEspacoDisc(int numero, const std::vector<DiscAtrib*>& discs) const;
    // This solution's assignment equal to one of another solution.
    DiscAtrib* FindDiscAtrib(const DiscAtrib* outra) const;
    int GetTurmaIndex(const TurmaHorario* turma) const;
    // Index of the module (or its composite) in the movable list, else the
    // movable count plus its index in the fixed list; -1 when in neither.
    int GetIndiceModulo(const Modulo* modulo) const;
    // (dia - 1) x hours + hora - 1 of the term; -1 outside the week.
    int GetIndiceCelula(int dia, int hora) const;
    // The module-index lists of the search: of class i, of one class of
    // module i, of one teacher of module i (drawn with rand()); null outside.
    const std::vector<int>* GetModulosTurma(int i) const;
    const std::vector<int>* GetModulosTurmaAleatoria(int i) const;
    const std::vector<int>* GetModulosProfessorAleatorio(int i) const;
    TurmaHorario* GetTurmaAberta(int i) const;
    ProfessorHorario* GetProfessorAberto(int i) const;
    bool IsTurmaAberta(const TurmaHorario* turma) const;
    bool HasTurmaComAulas() const;
    // Sizes of the legends.
    int GetMaxValorTurma() const;
    int GetMaxValorProfessor() const;
    int GetMaxValorSala() const;
    bool IsMesmaEpoca(const CSolucaoHorario* outra) const;
    bool IsEpocaAnterior(const CSolucaoHorario* outra) const;
    // Sum over the other solution's modules of (cell + 1) x group number,
    // cells taken in this solution's term.
    long long GetHashValue(const CSolucaoHorario* outra) const;

    // ---- List maintenance (each change clears built).
    int AddGrupoDisc(GrupoDisc* grupo);
    void AddEspacoDisc(EspacoDisc* espaco);
    void AddEspacoDiscEx(EspacoDiscEx* espaco);
    void RemoveGrupoDisc(const QString& nome, bool apaga);
    void RemoveEspacoDisc(const EspacoDisc* espaco, bool apaga);
    void RemoveEspacoDiscEx(const EspacoDiscEx* espaco, bool apaga);
    void RemoveTurmaHorario(const TurmaHorario* turma, bool apaga);
    // Deleted (apaga), the room stops being any assignment's preferred room and any class's
    // meeting room first.
    void RemoveSalaHorario(const SalaHorario* sala, bool apaga);
    // Every assignment's preferred room and class's meeting room that is this room is cleared.
    void EsqueceSala(const SalaHorario* sala);
    void RemoveFromProfessores(const ProfessorHorario* professor, bool apaga);
    void RemoveProfessorHorario(ProfessorHorario* professor);
    void DeleteTurma(TurmaHorario* turma);
    void PurgeGruposDisc();
    void PurgeEspacosDisc();
    void ClearTurmas();
    void ClearProfessores();
    void ClearSalas();
    void ClearGruposDisc();
    void ClearEspacosDisc();
    void ClearEspacosDiscEx();
    void UpdateTurmaImportada(DiscAtrib* disc);
    void RemoveModuloLista(Modulo* modulo, std::vector<Modulo*>& lista, bool apaga);
    void RetiraModulo(Modulo* modulo);
    // Takes a module (or its composite) out of the grids and files it as
    // unplaced; false in a consolidated term or for a fixed module.
    bool DesColocaModulo(Modulo* modulo);

    // ---- Open windows per class and teacher timetable.
    int AddTurmaAberta(TurmaHorario* turma);
    int AddProfessorAberto(ProfessorHorario* professor);
    int ReleaseTurmaAberta(TurmaHorario* turma);
    int ReleaseProfessorAberto(ProfessorHorario* professor);

    // ---- Sorting for reports: the given list, or the solution's own when null.
    void OrdenaTurmas(bool ascendente, std::vector<TurmaHorario*>* lista = nullptr);
    void OrdenaProfessores(bool porNome, bool ascendente, std::vector<ProfessorHorario*>* lista = nullptr);

    // ---- Building the modules.
    // What Build tells while it runs: the step it is in, once as the step begins and again
    // before each class, group lesson, spacing member or module the step goes through.
    using AvisoBuild = std::function<void(EEtapaBuild)>;
    // Cuts the classes' lessons and the subject groups into modules, links
    // the spacing partners and computes every movable module's feasible
    // positions against the fixed modules; modules without any go to the
    // impossible list. The lessons are where they were when it ends. A large
    // term takes seconds, and a caller that gives `passo` may show how far
    // the build has gone (without one, each step only tests that it is empty).
    void Build(const AvisoBuild& passo = {});

    // ---- Cost, violations, distances and room search.
    // The cost of the whole solution (null) or of one module's contribution;
    // the entries stay in the cost vector.
    double CalculaCusto(Modulo* modulo = nullptr);
    const std::array<double, NumCustos>& GetCustos() const { return m_Custos; }
    double GetCusto(int i) const { return i >= 0 && i < NumCustos ? m_Custos[static_cast<size_t>(i)] : 0.0; }
    int GetNumAvaliacoes() const { return m_NumAvaliacoes; }
    int GetNumAvaliacoesModulo() const { return m_NumAvaliacoesModulo; }
    // Takes out the lessons of every placed movable module that breaks a hard rule.
    void LimpaViolacoes();
    long long DistanciaHash(const CSolucaoHorario* outra) const;
    double DistanciaEuclideana(const CSolucaoHorario* outra) const;
    int DistanciaHamming(const CSolucaoHorario* outra) const;
    // -1 when the module counts differ.
    int DistanciaPosicao(const CSolucaoHorario* outra) const;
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
    // Whether other users work on the class; false without a session.
    template <class Link> bool IsTurmaEmUsoPorOutros(const QString& turma, Link* link) const {
        if (!link)
            return false;
        QList<unsigned> ids;
        return link->GetClassUsersList(&ids, turma, GetNumEpoca()) && !ids.isEmpty();
    }

    // ---- Loading, checking and writing the term's data.
    // One room timetable per room active in the term, replacing the present ones.
    void LoadSalas(const std::vector<Sala*>& salas);
    // The term's subject assignments, creating the class timetables they
    // name; true when nothing new was reported.
    bool CheckAtribuicoesDisciplinas(CRelatorioCarga& erros);
    // The teachers of the term's assignments, creating their timetables.
    bool CheckAtribuicoesDocentes(CRelatorioCarga& erros);
    // Every class checks the lesson durations of its assignments; `passo`, when given, is called
    // before each class.
    void UpdateTurmas(const std::function<void()>& passo = {});
    // Empties the lessons of every timetable and drops those whose entity is not active in the term.
    void RefreshTurmas();
    // The stored lessons of one class (of every class of a teacher, of one
    // room) read again; false when a row names an unknown class or assignment.
    bool LoadAulasTurma(TurmaHorario* turma, int numEpoca);
    bool LoadAulasProfessor(ProfessorHorario* professor, int numEpoca);
    bool LoadAulasSala(const QString& sigla, int numEpoca);
    void LoadProibicoesTurma(TurmaHorario* turma, int numEpoca);
    void LoadProibicoesProfessor(ProfessorHorario* professor, int numEpoca);
    void LoadProibicoesSala(SalaHorario* sala, int numEpoca);
    // The stored print flags of the class, teacher and room timetables.
    void LoadFlagsImpressao();
    // Clears the changed marks and the must-save flags of every timetable.
    void LimpaAlteracoes();
    // The term's lunch window on every class and teacher timetable.
    void AplicaDefinicoesEpoca();
    // Break hours of the term on every timetable.
    void MarcaHorasInactivas();
    // The same two for one timetable made after the load (the lunch window only for a class or a
    // teacher: almoco).
    static void PreparaHorario(TemHorario* horario, const TEpoca* epoca, bool almoco);
    void SetDimensao(int dias, int horas);
    void ResetDias(int dias, int horas) { SetDimensao(dias, horas); }
    void ClearAlmocos();
    // Discards the modules and writes the class, teacher and room timetables
    // active in the term through the store's savers, stopping at the first that is not
    // written (false). The caller's transaction makes the write all or nothing.
    bool GravaHorarios(ArmazemModelo* armazem, const TEpoca* epoca);

protected:
    int GetNumEpoca() const;
    int GetNumDiasEpoca() const;
    int GetNumHorasEpoca() const;

    // Build steps.
    void CriaModulosGrupos(int contador, const AvisoBuild& passo);
    void LigaEspacamentos(const AvisoBuild& passo);
    void ClassificaModulos();
    void CalculaPosicoesModulos(const AvisoBuild& passo);
    int CalculaPosicoesPossiveis(Modulo* modulo);
    void RepoeAnteriores(const AvisoBuild& passo);
    Modulo* ExtraiMembroDisc(std::vector<Modulo*>& lista, const DiscAtrib* disc);
    void InsereModuloPorTurma(std::vector<Modulo*>& lista, Modulo* modulo);

    // Copy steps.
    void CopySalas(const std::vector<SalaHorario*>& salas);
    void CopyProfessores(const std::vector<ProfessorHorario*>& professores);
    void CopyTurmas(const std::vector<TurmaHorario*>& turmas);
    void CopyDiscAtribs(const TurmaHorario* origem, TurmaHorario* turma);
    void CopyGruposDisc(const std::vector<GrupoDisc*>& grupos);
    void CopyEspacosDisc(const std::vector<EspacoDisc*>& espacos);
    void CopyEspacosDiscEx(const std::vector<EspacoDiscEx*>& espacos);
    void CopyAulas(const CSolucaoHorario& origem);

    std::vector<int> OrdenaModulosPorPosicao() const;
    // Removes every lesson of an assignment from its rooms, its own grid, its
    // teachers and its class.
    static void RetiraAulasDisc(TurmaHorario* turma, DiscAtrib* disc);

    ArmazemModelo* m_pArmazem = nullptr;
    TEpoca* m_pEpoca = nullptr;
    std::vector<Modulo*> m_Modulos;
    std::vector<Modulo*> m_ModulosColocados;
    std::vector<Modulo*> m_ModulosPorColocar;
    std::vector<Modulo*> m_ModulosFixos;
    std::vector<Modulo*> m_ModulosImpossiveis;
    std::vector<TurmaHorario*> m_Turmas;
    std::vector<ProfessorHorario*> m_Professores;
    std::vector<SalaHorario*> m_Salas;
    std::vector<GrupoDisc*> m_Grupos;
    std::vector<EspacoDisc*> m_EspacosDisc;
    std::vector<EspacoDiscEx*> m_EspacosDiscEx;
    // Open windows, in the order first opened.
    std::vector<std::pair<TurmaHorario*, int>> m_TurmasAbertas;
    std::vector<std::pair<ProfessorHorario*, int>> m_ProfessoresAbertos;
    bool m_bBuilt = false;
    bool m_bNecessitaReconstrucao = false;
    ParamOptimizacao m_Parametros;
    std::array<double, NumCustos> m_Custos{};
    int m_NumAvaliacoes = 0;
    int m_NumAvaliacoesModulo = 0;
};
