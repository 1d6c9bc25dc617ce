#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <type_traits>
#include <vector>

struct BugData;
struct ContextoExportXml;

class CSolucaoHorario;
class DiscAtrib;
class ModuloComposto;
class ParamOptimizacao;
class TemHorario;
class TEpoca;
class TSala;
class ProfessorHorario;
class SalaHorario;
class TurmaHorario;

// A non-owning reference to a callable taking one pointer: lets the measures
// walk classes and teachers through virtual calls without allocating.
template <class T> class VisitaRef {
public:
    // The callable must outlive the call it is passed to (a temporary does).
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, VisitaRef>>>
    VisitaRef(F&& fn) // NOLINT: implicit on purpose, like a function reference
        : m_pObj(const_cast<void*>(static_cast<const void*>(&fn))),
          m_pCall([](void* obj, T* item) { (*static_cast<std::remove_reference_t<F>*>(obj))(item); }) {}
    void operator()(T* item) const { m_pCall(m_pObj, item); }

private:
    void* m_pObj;
    void (*m_pCall)(void*, T*);
};

// A lesson module: one block of consecutive time units of one subject
// assignment of one class, the unit the optimiser places. Placing it writes
// its lessons into the class, assignment, teacher and room timetables;
// taking it out removes them. The solution owns the modules; the
// timetables only point to them.
class Modulo {
public:
    enum { KIND_SIMPLE = 0, KIND_COMPOSTO = 1 };

    Modulo();
    Modulo(DiscAtrib* disc, int dia, int hora, int duracao, SalaHorario* sala);
    Modulo(const Modulo& other);
    Modulo& operator=(const Modulo&) = delete;
    virtual ~Modulo();

    // Position and shape.
    int GetDia() const { return m_Dia; }
    int GetHora() const { return m_Hora; }
    int GetDuracao() const { return m_Duracao; }
    void SetDuracao(int duracao) { m_Duracao = duracao; }
    int GetFim() const { return m_Hora + m_Duracao - 1; }
    bool IsColocado() const { return m_Dia >= 1 && m_Hora >= 1; }
    int GetTipo() const { return m_Tipo; }
    bool IsComposto() const { return m_Tipo == KIND_COMPOSTO; }
    SalaHorario* GetSala() const { return m_pSala; }
    ModuloComposto* GetComposto() const { return m_pComposto; }
    void SetComposto(ModuloComposto* composto) { m_pComposto = composto; }
    int GetNumDias() const { return m_NumDias; }
    int GetNumHoras() const { return m_NumHoras; }
    int GetId() const { return m_Id; }
    void SetId(int id) { m_Id = id; }
    bool IsFixo() const { return m_bFixo; }

    int GetDiaGuardado() const { return m_DiaGuardado; }
    int GetHoraGuardada() const { return m_HoraGuardada; }
    SalaHorario* GetSalaGuardada() const { return m_pSalaGuardada; }
    int GetDiaAnterior() const { return m_DiaAnterior; }
    int GetHoraAnterior() const { return m_HoraAnterior; }
    int GetDiaMelhor() const { return m_DiaMelhor; }
    int GetHoraMelhor() const { return m_HoraMelhor; }

    // Interchangeable modules: same assignment and duration, or composites
    // equivalent member by member.
    bool IsEquivalente(const Modulo* other) const;
    bool IsMesmaPosicao(const Modulo* other) const;
    // Another module on the same day whose hours meet this one's.
    bool Sobrepoe(const Modulo* other) const;

    // Spacing partners.
    bool AddRelacao(Modulo* parceiro, int dias, int horas);
    bool GetRelacao(int i, int& dias, int& horas) const;
    Modulo* GetRelacionado(int i) const;
    int GetNumRelacoes() const { return static_cast<int>(m_Relacoes.size()); }

    // Class and teacher indices of the search's tables.
    void AddId(int indiceTurma);
    // -1 outside the list. Read on every count of the search: inline.
    int GetIdTurma(int i) const {
        return (i >= 0 && i < static_cast<int>(m_IdsTurma.size())) ? m_IdsTurma[static_cast<size_t>(i)] : -1;
    }
    int GetNumIdsTurma() const { return static_cast<int>(m_IdsTurma.size()); }
    int AddIndice(int indiceProfessor);
    int GetIndiceProfessor(int i) const {
        return (i >= 0 && i < static_cast<int>(m_IndicesProfessor.size()))
                   ? m_IndicesProfessor[static_cast<size_t>(i)]
                   : -1;
    }
    int GetNumIndicesProfessor() const { return static_cast<int>(m_IndicesProfessor.size()); }

    // Feasible positions (day in x, hour in y) and their days. Read on every
    // evaluation of the search: inline.
    QPoint GetPonto(int i) const { return m_Pontos.at(static_cast<size_t>(i)); }
    int GetNumPontos() const { return static_cast<int>(m_Pontos.size()); }
    const std::vector<QPoint>& GetPontos() const { return m_Pontos; }
    int GetDia(int i) const;
    int GetNumDiasPossiveis() const { return static_cast<int>(m_DiasPossiveis.size()); }
    int FindDia(int dia) const;

    // Day difference (returned) and teaching-hour difference of this
    // position against another module's.
    int GetDiferencaPosicao(const Modulo* other, int& difDias, int& difHoras) const;
    // 0 when placing the module at (dia, hora) breaks no hard rule, else the
    // code of the first rule broken (1 break or day limit, 2 overlap, 3 class
    // prohibition, 4 spacing, 5 same subject that day, 6 teacher day limit,
    // 7 teacher prohibition, 9 assignment prohibition, 10 hours in a row,
    // 11 lunch).
    int GetViolacao(int dia, int hora, const ParamOptimizacao& param);

    // Per-position tables of the search (score with its base, counters 1
    // and 2 with their orders, counter 3).
    unsigned GetPontuacao(int dia, int hora) const { return m_Pontuacao[Indice(dia, hora)]; }
    unsigned GetContador1(int dia, int hora) const { return m_Contador1[Indice(dia, hora)]; }
    unsigned GetContador2(int dia, int hora) const { return m_Contador2[Indice(dia, hora)]; }
    unsigned GetContador3(int dia, int hora) const { return m_Contador3[Indice(dia, hora)]; }
    void AddPontuacao(int dia, int hora, int valor);
    void IncContador1(int dia, int hora);
    void IncContador2(int dia, int hora);
    void IncContador3(int dia, int hora) { ++m_Contador3[Indice(dia, hora)]; }
    void ClearPontuacao();
    void ClearContadores();
    void InitPontuacao();
    void InitContadores();
    void SetPontuacaoBase(int dia, int hora, int valor) {
        m_PontuacaoBase[Indice(dia, hora)] = static_cast<unsigned>(valor);
    }
    unsigned GetPontuacaoBase(int dia, int hora) const { return m_PontuacaoBase[Indice(dia, hora)]; }
    int HoraContador1(int i) const;
    int DiaContador1(int i) const;
    int HoraContador2(int i) const;
    int DiaContador2(int i) const;
    int GetNumOrdem1() const { return static_cast<int>(m_Ordem1.size()); }
    int GetNumOrdem2() const { return static_cast<int>(m_Ordem2.size()); }
    struct PosicaoContador {
        int dia;
        int hora;
        int valor;
    };
    // Positions in order 1 that are not among the first n of order 2, until
    // the list holds max records.
    void GetPosicoesContador1(std::vector<PosicaoContador>& lista, int max, int n) const;

    // Spacing measures against one partner: the partner's lessons inside this
    // module's window at (dia, hora) widened by dias days and horas teaching
    // hours; the days and teaching hours between this module at (dia, hora)
    // and the partner; the smallest proximity distance to the placed
    // proximity partners of an assignment.
    int GetSobreposicaoEspacamento(const Modulo* outro, int dias, int horas, int dia, int hora) const;
    void GetIntervalo(const Modulo* outro, int dia, int hora, int& difDias, int& difHoras) const;
    int GetDistanciaParceiro(const DiscAtrib* disc, int dia, int hora) const;

    // The assignment is going away: the module no longer reaches it.
    void ForgetDiscAtrib(const DiscAtrib* disc) {
        if (m_pDisc == disc)
            m_pDisc = nullptr;
    }

    // Per-position tables of the search.
    int IndicePosicao(int dia, int hora) const { return (dia - 1) * m_NumHoras + hora - 1; }

    // Operations that a composite answers for its members.
    virtual DiscAtrib* GetDiscAtrib() const { return m_pDisc; }
    virtual bool IsHoraLectiva(int hora) const;
    virtual double GetTemposHora() const;
    virtual void AddIndiceProfessor(int indice, ProfessorHorario* professor);
    virtual void AddPosicaoPossivel(int dia, int hora);
    virtual void RemovePosicaoPossivel(int dia, int hora);
    virtual int GetTemposPorColocar() const;
    virtual int GetNumMembros() const { return 0; }
    virtual int GetNumAlunos() const;
    virtual bool IsMesmoComposto(const Modulo* other) const;
    virtual Modulo* FindModuloNaSala(const SalaHorario* sala);
    // The lesson's "Evento" record of an XML lesson export, with its problems as error rows (each
    // once); a composite writes one per member. A failed DOM call reaches the caller.
    virtual void ExportXml(ContextoExportXml& contexto, std::vector<BugData>& erros);
    // For the calendar: the context's other weeks whose class holds an equivalent module at this
    // day and hour (a composite as a whole), each match taken out of its class there so that the
    // walk of that week does not write it again.
    std::vector<const TEpoca*> RetiraSemanasIguais(ContextoExportXml& contexto);
    // The "Evento" record of this lesson, given in the context's week and in those weeks too.
    void ExportEvento(ContextoExportXml& contexto, std::vector<BugData>& erros,
                      const std::vector<const TEpoca*>& semanas);
    virtual TurmaHorario* GetTurmaHorario() const;
    virtual QString GetNomeTurma() const;
    virtual void GetProfessores(QList<ProfessorHorario*>& lista) const;
    virtual QString GetDescricao() const;
    virtual bool HasAulaFixa() const;
    virtual bool IsOpcao() const;
    virtual bool IsSalaUnica() const { return true; }
    virtual int CountSemSala() const { return m_pSala ? 0 : 1; }
    virtual bool HasAulasDiscDia(int dia) const;
    bool HasAulasDiscNoDia(int dia) const { return HasAulasDiscDia(dia); }
    virtual bool HasRelacoes() const { return !m_Relacoes.empty(); }
    virtual bool IsSalaPreferencial(const SalaHorario* sala) const;
    virtual TSala* GetTipoSala() const;
    virtual SalaHorario* GetSalaPreferencial() const;
    virtual bool IsSalaGuardada(const SalaHorario* sala) const;
    virtual double GetRacioHorasLivres() const;
    virtual int GetCustoEscolhaDisc(int dia, int hora, int w1, int w2, int w3) const;
    virtual int GetCustoEscolhaProfessores(int dia, int hora, int w1, int w2, int w3) const;
    virtual int GetCustoEscolhaTurma(int dia, int hora, int w1, int w2, int w3) const;
    // pesos: class weights 1-3, assignment weights 4-6, teacher weights 7-9.
    virtual int GetCustoEscolhaPorColocar(int dia, int hora, const int pesos[9]) const;
    virtual int CountEscolhaLivreDisc(int nivel) const;
    virtual bool PartilhaTurma(const Modulo* other) const;
    virtual bool PartilhaProfessor(const Modulo* other) const;

    virtual void SetPosicao(int dia, int hora);
    virtual void SetFixo(bool fixo);
    virtual void FixaAulas();
    virtual void SetSala(SalaHorario* sala, int dia, int hora);
    virtual void Coloca(int dia, int hora);
    virtual void DesColoca();
    virtual void RemoveSala();
    virtual void TrocaSala(SalaHorario* nova, SalaHorario* antiga);
    virtual void CopyPosicaoAnterior(const Modulo* other);
    virtual void CopySalaAnterior(const Modulo* other);
    // Any free room that fits; the preferred room of the assignment, moving
    // the movable modules that hold it to another room when one fits them.
    virtual void ColocaSalaLivre(CSolucaoHorario* solucao, int dia, int hora);
    virtual void ColocaSalaPreferencial(CSolucaoHorario* solucao, int dia, int hora);
    // The preferred room pref for the block (dia, hora, duracao): taken when
    // free, else when its movable holders fit in another room, else any free
    // room. SetSala and ColocaSalaLivre are this module's.
    void ColocaSalaPreferencialBloco(CSolucaoHorario* solucao, SalaHorario* pref, int dia, int hora,
                                     int duracao);
    virtual void RegistaProfessores();
    virtual void AddChaveProfessores(int indice);
    virtual void AddChaveTurma(int indice);

    virtual void GuardaMelhor();
    virtual void RepoeMelhor();
    virtual void GuardaAnterior();
    virtual void RepoeAnterior();
    virtual void GuardaPosicao();
    virtual void RepoePosicao();

    virtual bool IsDaDisciplina(const DiscAtrib* disc) const;
    virtual bool IsDaTurma(const TurmaHorario* turma) const;
    virtual bool TemProfessor(const ProfessorHorario* professor) const;
    virtual bool IsMesmaDisciplina(const Modulo* other, bool exacto) const;
    virtual bool TemMesmasDisciplinas(const Modulo* other, bool exacto) const;
    virtual void GetSalas(QList<SalaHorario*>& lista) const;
    virtual void GetTurmas(QList<TurmaHorario*>& lista) const;
    virtual void GetDisciplinas(QList<DiscAtrib*>& lista) const;
    virtual int NumHorasNaoLectivas(int hora) const;

    // Overlap measures over the class and teacher module lists.
    virtual int GetSobreposicao(const Modulo* other) const;
    virtual int GetSobreposicaoLista(const std::vector<Modulo*>& lista) const;
    virtual double GetCustoTurma();
    virtual double GetCustoProfessores();
    // Repeated-subject count on the module's day.
    virtual int CountMesmaDiscDia(bool flag) const;

    // Block tests at (dia, hora), whatever the module's position.
    virtual bool IsTurmaOcupada(int dia, int hora) const;
    virtual bool IsTurmaProibida(int dia, int hora) const;
    virtual bool IsProfessorProibido(int dia, int hora) const;
    virtual bool IsProfessorOcupado(int dia, int hora) const;
    virtual bool IsDiscProibida(int dia, int hora) const;
    virtual bool FaltaAlmocoTurmaCom(int dia, int hora) const;
    virtual bool FaltaAlmocoProfessoresCom(int dia, int hora) const;
    virtual bool SemViolacaoEspacoDias(int dia, int hora) const;

    // What the module contributes to each cost criterion. Measures that
    // compare with and without the module take it out and put it back at its
    // position (with its room) before they answer. Limits are in hours.
    int CountFurosTurma() const;
    int CountFurosProfessores() const;
    int CountDiasProfessores() const;
    int NumHorasEscolhaTurma(int nivel);
    int NumHorasEscolhaDisc(int nivel);
    int NumHorasEscolhaProfessores(int nivel);
    virtual int GetTemposSemSala() const;
    virtual int GetTemposForaDia() const;
    int CountProibidasTurma() const;
    virtual int CountProibidasDisc() const;
    int CountProibidasProfessores() const;
    int GetExcessoHorasDiaTurma(double limite);
    virtual int GetExcessoHorasDiaTurmaEm(int dia, int hora, double limite) const;
    int GetExcessoSeguidasTurma(double limite);
    virtual int GetExcessoSeguidasTurmaEm(int dia, int hora, double limite) const;
    virtual int GetDefeitoSeguidasTurmaEm(int dia, int hora, double limite);
    int GetDefeitoSeguidasTurma(double limite);
    int GetExcessoHorasDiaProfessores(double limite);
    int GetExcessoHorasDiaProfessoresEm(int dia, int hora, double limite) const;
    int GetExcessoSeguidasProfessores(double limite);
    int GetExcessoSeguidasProfessoresEm(int dia, int hora, double limite) const;
    int GetDefeitoSeguidasProfessores(double limite);
    int GetDefeitoSeguidasProfessoresEm(int dia, int hora, double limite) const;
    virtual int GetOpcaoMalColocada(int dia, int hora) const;
    int GetOpcaoMalColocadaDelta();
    int GetFaltaAlmocoTurma();
    int GetFaltaAlmocoProfessores();
    double GetDesvioTurma() const;
    double GetDesvioProfessores() const;
    virtual bool IsNaBordaMeioDia(int dia, int hora) const;
    int GetDistanciaAproximacao(int dia, int hora, bool flag) const;
    int GetViolacoesEspacamento(int dia, int hora, bool flag) const;
    virtual int GetViolacoesEspacamentoTotal(int dia, int hora, bool flag) const;

    // Distinct classes, teachers and assignments of the module, without
    // allocating: fn is called once for each.
    virtual void ForEachTurma(VisitaRef<TurmaHorario> fn) const;
    virtual void ForEachProfessor(VisitaRef<ProfessorHorario> fn) const;
    virtual void ForEachDisc(VisitaRef<DiscAtrib> fn) const;

protected:
    size_t Indice(int dia, int hora) const { return static_cast<size_t>(IndicePosicao(dia, hora)); }
    // Time units of a limit in hours; a limit that is not positive stands for
    // the whole day.
    int LimiteTemposEm(double limite) const;
    // Hours counted by the choice measures: the block, or for a composite
    // its longest member.
    virtual int GetDuracaoEscolha() const { return m_Duracao; }
    // Runs fn with the module out of every grid, then puts it back.
    template <class F> auto SemModulo(F fn) -> decltype(fn());
    // The free choice cells of level nivel in [hora, hora + n) once the module is out.
    static int CountEscolhaLivreBloco(const TemHorario* horario, int dia, int hora, int n, int nivel);
    // The class and assignment lessons of the placed block learn the room.
    void MarcaSalaAulas(SalaHorario* sala);

    void InitTabelas();
    // Records the fixed marks of the block's class lessons.
    void GuardaMarcas();

    int m_Dia = 0;
    int m_Hora = 0;
    int m_Duracao = 0;
    DiscAtrib* m_pDisc = nullptr;
    SalaHorario* m_pSala = nullptr;
    int m_Tipo = KIND_SIMPLE;
    ModuloComposto* m_pComposto = nullptr;
    int m_NumDias = 0;
    int m_NumHoras = 0;
    int m_Id = -1;
    int m_DiaAnterior = 0;
    int m_HoraAnterior = 0;
    SalaHorario* m_pSalaAnterior = nullptr;
    int m_DiaMelhor = 0;
    int m_HoraMelhor = 0;
    SalaHorario* m_pSalaMelhor = nullptr;
    int m_DiaGuardado = 0;
    int m_HoraGuardada = 0;
    SalaHorario* m_pSalaGuardada = nullptr;
    bool m_bFixo = false;
    std::vector<unsigned> m_MarcasFixas;
    std::vector<unsigned> m_Pontuacao;
    std::vector<unsigned> m_Contador1;
    std::vector<unsigned> m_Contador2;
    std::vector<unsigned> m_PontuacaoBase;
    std::vector<unsigned> m_Ordem1;
    std::vector<unsigned> m_Ordem2;
    std::vector<unsigned> m_Contador3;
    std::vector<Modulo*> m_Relacoes;
    std::vector<QPoint> m_ValoresRelacoes;
    std::vector<QPoint> m_Pontos;
    std::vector<int> m_DiasPossiveis;
    std::vector<int> m_IdsTurma;
    std::vector<int> m_IndicesProfessor;
};
