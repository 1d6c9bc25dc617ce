#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <vector>

class DiscAtrib;
class ModuloComposto;
class ProfessorHorario;
class SalaHorario;
class TurmaHorario;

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
    int GetIdTurma(int i) const;
    int GetNumIdsTurma() const { return static_cast<int>(m_IdsTurma.size()); }
    int AddIndice(int indiceProfessor);
    int GetIndiceProfessor(int i) const;
    int GetNumIndicesProfessor() const { return static_cast<int>(m_IndicesProfessor.size()); }

    // Feasible positions (day in x, hour in y) and their days.
    QPoint GetPonto(int i) const;
    int GetNumPontos() const { return static_cast<int>(m_Pontos.size()); }
    int GetDia(int i) const;
    int GetNumDiasPossiveis() const { return static_cast<int>(m_DiasPossiveis.size()); }
    int FindDia(int dia) const;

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
    virtual TurmaHorario* GetTurmaHorario() const;
    virtual QString GetNomeTurma() const;
    virtual void GetProfessores(QList<ProfessorHorario*>& lista) const;
    virtual QString GetDescricao() const;
    virtual bool HasAulaFixa() const;
    virtual bool IsOpcao() const;
    virtual bool IsSalaUnica() const { return true; }
    virtual int CountSemSala() const { return m_pSala ? 0 : 1; }
    virtual bool HasAulasDiscDia(int dia) const;

    virtual void SetPosicao(int dia, int hora);
    virtual void SetFixo(bool fixo);
    virtual void FixaAulas();
    virtual void SetSala(SalaHorario* sala, int dia, int hora);
    virtual void Coloca(int dia, int hora);
    virtual void DesColoca();
    virtual void RemoveSala();
    virtual void TrocaSala(SalaHorario* nova, SalaHorario* antiga);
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

protected:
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
