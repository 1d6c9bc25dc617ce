#pragma once

#include "optim/candidato/HorarioModulos.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CSolucaoHorario;
class TabHora;

// One spacing rule of a module against a partner (candidate indices).
struct CEspacamento {
    int parceiro = 0;
    int espacoDias = 0;
    int espacoHoras = 0;
};

// One proximity rule: the candidate indices of the modules of each of its
// assignments (sorted, without duplicates, the shorter list first) and the
// distance allowed between them.
struct CAproximacao {
    std::vector<std::vector<int>> listas;
    int distancia = 0;
};

// The problem data shared by the candidates of one run, and the candidates:
// the solution they come from, the module numbering, the term's week shape,
// the 32 criterion weights in candidate order, and the spacing and proximity
// rules of the subject-spacing criterion. Every module has one candidate
// index: the movable modules 0..N-1, the fixed ones N onwards; a member of a
// composite is represented by its composite. Used by one thread at a time.
class CHorarioModulosPop {
public:
    // Builds the problem data from the store's current solution and term and
    // creates count candidates. Numbering writes the module indices into the
    // solution's modules and timetables, which keep them afterwards.
    CHorarioModulosPop(int count, TabHora* tabHora);
    CHorarioModulosPop(const CHorarioModulosPop&) = delete;
    CHorarioModulosPop& operator=(const CHorarioModulosPop&) = delete;
    virtual ~CHorarioModulosPop();

    CHorarioModulos* GetCandidato(int i);
    int GetNumCandidatos() const { return static_cast<int>(m_Candidatos.size()); }
    CSolucaoHorario* GetSolucao() const { return m_pSolucao; }
    bool AddCandidato(const CHorarioModulos& candidato);
    bool RemoveCandidato(int i);
    bool RemoveCandidato(const CHorarioModulos* candidato);
    void RemoveCandidatos();

    int GetNumModulos() const { return m_NumModulos; }
    int GetNumHorasMarcadas() const { return m_NumHorasMarcadas; }
    int GetNumDias() const { return m_Dias; }
    int GetNumHoras() const { return m_Horas; }
    int GetInicioAlmoco() const { return m_InicioAlmoco; }
    int GetFimAlmoco() const { return m_FimAlmoco; }
    // The weight of a criterion in candidate order; -1 outside the table.
    int GetPeso(int criterio) const {
        return criterio >= 0 && criterio < CHorarioModulos::NumCriterios
                   ? m_Pesos[static_cast<size_t>(criterio)]
                   : -1;
    }
    const std::vector<std::vector<CEspacamento>>& GetEspacamentos() const { return m_Espacamentos; }
    const std::vector<CAproximacao>& GetAproximacoes() const { return m_Aproximacoes; }
    // Record indices of the proximity rules that hold module m.
    const std::vector<int>& GetMembros(int m) const;
    // How many subject identity keys the build gave out: the assignments of the solution's
    // classes and modules are numbered 0..n-1, equal numbers for the same subject (IsMesmaDisc).
    int GetNumChavesDisciplina() const { return m_NumChavesDisciplina; }
    // Per candidate index: whether the module is of an optional subject (Modulo::IsOpcao), read
    // once when the data is built.
    const std::vector<std::uint8_t>& GetOpcoes() const { return m_Opcoes; }

    // Spacing counts over candidate ci (std::invalid_argument for a candidate
    // or module index outside the population).
    int GetViolacoesEspacamento(int ci, int m, int dia, int hora);
    int GetViolacoesEspacamentoModulo(int ci, int m, int dia, int hora, bool umSentido);
    int AreaEspacamento(int ci, int m1, int dia, int hora, int m2, int espacoDias, int espacoHoras);

    // Proximity counts over candidate ci.
    int GetAproximacao(int ci, int m);
    int GetAproximacaoModulo(int ci, int m);
    int GetAproximacaoPosicao(int ci, int m, int dia, int hora);
    void PreencheDistancias(std::vector<int>& matriz, const CAproximacao& r, int ci);
    void PreencheDistanciasPosicao(std::vector<int>& matriz, const CAproximacao& r, int ci, int m, int dia,
                                   int hora);
    int SomaDistanciasMinimas(const std::vector<int>& matriz, const CAproximacao& r) const;

    // The same counts answered for a candidate held outside the population
    // (a copy kept by the search) that shares this population's data.
    int GetViolacoesEspacamento(const CHorarioModulos& c, int m, int dia, int hora);
    int GetAproximacao(const CHorarioModulos& c, int m);
    int GetAproximacaoPosicao(const CHorarioModulos& c, int m, int dia, int hora);

private:
    void CarregaPesos(const TabHora* tabHora);
    void NumeraModulos();
    void IndexaProfessores();
    void IndexaTurmas();
    void CriaEspacamentos();
    void CriaAproximacoes();
    void AtribuiChavesIdentidade();
    const CHorarioModulos& Candidato(int ci) const;
    void CheckModulo(int m) const;
    int ViolacoesModulo(const CHorarioModulos& c, int m, int dia, int hora, bool umSentido) const;
    int Area(const CHorarioModulos& c, int m1, int dia, int hora, int m2, int espacoDias,
             int espacoHoras) const;
    void Distancias(std::vector<int>& matriz, const CAproximacao& r, const CHorarioModulos& c, int m, int dia,
                    int hora) const;
    int AproximacaoModulo(const CHorarioModulos& c, int m, int dia, int hora);

    CSolucaoHorario* m_pSolucao = nullptr;
    std::vector<CHorarioModulos> m_Candidatos;
    std::vector<std::vector<CEspacamento>> m_Espacamentos;
    std::vector<CAproximacao> m_Aproximacoes;
    std::vector<std::vector<int>> m_Membros;
    int m_NumModulos = 0;
    int m_NumHorasMarcadas = 0;
    int m_Dias = 0;
    int m_Horas = 0;
    int m_InicioAlmoco = 0;
    int m_FimAlmoco = 0;
    int m_NumChavesDisciplina = 0;
    std::vector<std::uint8_t> m_Opcoes;
    std::array<std::int16_t, CHorarioModulos::NumCriterios> m_Pesos{};
    // Scratch matrices of the proximity counts, kept to avoid allocating.
    std::vector<int> m_Matriz1;
    std::vector<int> m_Matriz2;
};
