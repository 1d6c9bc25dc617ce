#pragma once

#include "optim/candidato/CustoCandidato.h"
#include "optim/candidato/HorarioModulos.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CSolucaoHorario;
class DiscAtrib;
class Modulo;
class SalaHorario;
class TSala;
class TabHora;

// One spacing rule of a module against a partner (candidate indices).
struct CEspacamento {
    int parceiro = 0;
    int espacoDias = 0;
    int espacoHoras = 0;
};

// One partner of a module as the solution links them for the spacing rules, in the module's
// own order: the partner's candidate index and the rule's day and hour values (a day value of -1
// is a proximity rule: the two should lie near each other).
struct CRelacaoModulo {
    int parceiro = 0;
    int espacoDias = 0;
    int espacoHoras = 0;
};

// The problem data shared by the candidates of one run, and the candidates:
// the solution they come from, the module numbering, the term's week shape,
// the 32 criterion weights in candidate order, and the spacing and proximity
// rules of the subject-spacing criterion. Every module has one candidate
// index: the movable modules 0..N-1, the fixed ones N onwards; a member of a
// composite is represented by its composite. Used by one thread at a time.
class CHorarioModulosPop {
public:
    // A run of indices in one of the problem data's flat lists.
    struct SIndices {
        const int* inicio;
        const int* fim;
        const int* begin() const { return inicio; }
        const int* end() const { return fim; }
    };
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
    const std::int16_t* GetPesos() const { return m_Pesos.data(); }
    const std::vector<std::vector<CEspacamento>>& GetEspacamentos() const { return m_Espacamentos; }
    // The partners of module m, spacing and proximity alike, in the solution's order.
    const std::vector<CRelacaoModulo>& GetRelacoes(int m) const;
    // How many subject identity keys the build gave out: the assignments of the solution's
    // classes and modules are numbered 0..n-1, equal numbers for the same subject (IsMesmaDisc).
    int GetNumChavesDisciplina() const { return m_NumChavesDisciplina; }
    // The same for the classes of the solution and of its modules (IsMesmaTurma).
    int GetNumChavesTurma() const { return m_NumChavesTurma; }
    // Per candidate index: whether the module is of an optional subject (Modulo::IsOpcao), read
    // once when the data is built.
    const std::vector<std::uint8_t>& GetOpcoes() const { return m_Opcoes; }
    // Per candidate index: the subject key of a simple module whose assignment has one, else -1,
    // read once the keys are given.
    const std::vector<int>& GetChavesDisciplinaSimples() const { return m_ChavesDiscSimples; }
    // Per candidate index its module's class ids (Modulo::GetIdTurma), teacher indices
    // (Modulo::GetIndiceProfessor) and, for a simple module, its class's key (-1 otherwise), read
    // when the data was built, so that a search reads one small array where it would read each
    // module.
    // TemListasModulos: whether they (and GetChavesDisciplinaSimples) were read for that many
    // candidate indices.
    bool TemListasModulos(int posicoes) const {
        const auto n = static_cast<size_t>(posicoes);
        return posicoes >= 0 && m_TurmasModulo.indices.size() == n + 1 &&
               m_ProfessoresModulo.indices.size() == n + 1 && m_ChavesDiscSimples.size() == n &&
               m_ChavesTurmaSimples.size() == n;
    }
    SIndices GetTurmasModulo(int i) const { return Lista(m_TurmasModulo, i); }
    SIndices GetProfessoresModulo(int i) const { return Lista(m_ProfessoresModulo, i); }
    const std::vector<int>& GetChavesTurmaSimples() const { return m_ChavesTurmaSimples; }
    // Per candidate index: the module's group (Modulo::GetId, CPosicaoModulo::GetGrupo), read once
    // with the keys; -1 for an index not read.
    int GetGrupo(int i) const {
        return i >= 0 && static_cast<size_t>(i) < m_Grupos.size() ? m_Grupos[static_cast<size_t>(i)] : -1;
    }
    // Whether the block of the module of candidate index i from hour hora takes a non-teaching
    // hour (Modulo::NumHorasNaoLectivas above 0), read once per module and start hour of the
    // term's days: 1 or 0, -1 for an index or hour not read.
    int IsInicioNaoLectivo(int i, int hora) const {
        if (i < 0 || static_cast<size_t>(i) >= m_InicioNaoLectivo.size() || hora < 0 || hora > m_Horas)
            return -1;
        return static_cast<int>((m_InicioNaoLectivo[static_cast<size_t>(i)] >> hora) & 1);
    }
    // The hours of the allowed points (Modulo::GetPontos) of the module of candidate index i on day
    // dia (1 to the term's days), in the module's order, from one array of every module's points
    // read day by day, a byte per point; false where the module's list does not come day by day
    // (the caller reads the module's own).
    bool GetHorasPontosDia(int i, int dia, const std::uint8_t*& inicio, const std::uint8_t*& fim) const {
        const size_t passo = static_cast<size_t>(m_Dias) + 2;
        const size_t base = static_cast<size_t>(i) * passo;
        if (i < 0 || dia < 1 || dia > m_Dias || base + passo > m_PontosDia.size() || m_PontosDia[base] < 0)
            return false;
        const std::uint8_t* horas = m_HorasPontos.data();
        inicio = horas + m_PontosDia[base + static_cast<size_t>(dia)];
        fim = horas + m_PontosDia[base + static_cast<size_t>(dia) + 1];
        return true;
    }
    // Per class index: the modules of optional subjects that have the class among their own.
    SIndices GetOpcoesTurma(int turma) const { return Lista(m_OpcoesTurma, turma); }

    // ---- The week grids of the problem, read once when the data is built (the search does not
    // change them): per cell (slot: hours x (day - 1) + hour - 1), whether a class's, teacher's or
    // subject assignment's own timetable prohibits it and its choice level. Empty (TemGrelhas
    // false) without a term whose shape the candidates share.
    bool TemGrelhas() const { return m_NumCelulas > 0; }
    bool IsProibidaTurma(int turma, int slot) const { return m_ProibTurma[Celula(turma, slot)] != 0; }
    int GetEscolhaTurma(int turma, int slot) const { return m_EscolhaTurma[Celula(turma, slot)]; }
    bool IsProibidaProfessor(int prof, int slot) const { return m_ProibProf[Celula(prof, slot)] != 0; }
    int GetEscolhaProfessor(int prof, int slot) const { return m_EscolhaProf[Celula(prof, slot)]; }
    // The same prohibitions per class (teacher) and day, bit h for hour h, when a day's hours fit in
    // a mask (TemProibidasDia).
    bool TemProibidasDia() const { return m_ProibidasDia; }
    std::uint64_t GetProibidasTurmaDia(int turma, int dia) const {
        return m_ProibDiaTurma[static_cast<size_t>(turma) * static_cast<size_t>(m_Dias) +
                               static_cast<size_t>(dia - 1)];
    }
    std::uint64_t GetProibidasProfessorDia(int prof, int dia) const {
        return m_ProibDiaProf[static_cast<size_t>(prof) * static_cast<size_t>(m_Dias) +
                              static_cast<size_t>(dia - 1)];
    }
    // The subject assignments: those of each class (in its list's order, none left out but
    // empty entries) and those of each module (a composite's members, each assignment once).
    SIndices GetDiscsTurma(int turma) const { return Lista(m_DiscsTurma, turma); }
    SIndices GetDiscsModulo(int m) const { return Lista(m_DiscsModulo, m); }
    const DiscAtrib* GetDisc(int d) const { return m_Discs[static_cast<size_t>(d)]; }
    bool IsDiscProibidaBloco(int d, int slot) const { return m_ProibBlocoDisc[Celula(d, slot)] != 0; }
    bool IsDiscProibida(int d, int slot) const { return m_ProibDisc[Celula(d, slot)] != 0; }
    int GetEscolhaDisc(int d, int slot) const { return m_EscolhaDisc[Celula(d, slot)]; }

    // ---- The rooms of the solution's list, read once with the grids (none without them or when a
    // day's hours do not fit in a mask): per room index (its place in the list) its type, capacity
    // and per day the hours it cannot take a lesson (bit h: reserved or prohibited at hour h).
    int GetNumSalas() const { return static_cast<int>(m_Salas.size()); }
    // The room's index; -1 for a room not in the list (or no room data).
    int GetIndiceSala(const SalaHorario* sala) const;
    int GetCapacidadeSala(int r) const { return m_CapacidadeSala[static_cast<size_t>(r)]; }
    std::uint64_t GetHorasVedadasSala(int r, int dia) const {
        return m_VedadasSala[static_cast<size_t>(r) * static_cast<size_t>(m_Dias) +
                             static_cast<size_t>(dia - 1)];
    }
    // The rooms of a type by capacity, smallest first, rooms of equal capacity in list order (so the
    // first free room that holds a group leaves the fewest seats over); every room for a null type.
    // Empty for a type no room has.
    SIndices GetSalasTipo(const TSala* tipo) const;

    // The day terms' counts per day of lessons, for the shape of the candidates built with the
    // population (null when there were none or their days are too long for it).
    const STabelaDias* GetTabelaDias() const { return m_TabelaDias.get(); }

    // Spacing counts over candidate ci (std::invalid_argument for a candidate
    // or module index outside the population).
    int GetViolacoesEspacamento(int ci, int m, int dia, int hora);
    int GetViolacoesEspacamentoModulo(int ci, int m, int dia, int hora, bool umSentido);
    int AreaEspacamento(int ci, int m1, int dia, int hora, int m2, int espacoDias, int espacoHoras);

    // Proximity counts over candidate ci, counted as the solution counts them: a module is as far
    // from each partner assignment as its nearest block of it, beyond the hours the rule allows,
    // and it counts that distance when the partner's blocks are not all near its own assignment.
    // The whole count (m negative) sums every placed simple module; the count of one module is the
    // whole count with it where it stands (GetAproximacaoPosicao: at day and hour) minus the whole
    // count without it.
    int GetAproximacao(int ci, int m);
    int GetAproximacaoModulo(int ci, int m);
    int GetAproximacaoPosicao(int ci, int m, int dia, int hora);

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
    // The candidate as the proximity counts see it: module m at (dia, hora), or left out with
    // dia 0.
    struct SVista;
    Modulo* ModuloDoIndice(int i) const;
    int DistanciaParceiro(const SVista& v, int a, const DiscAtrib* disc, int dia, int hora) const;
    int DistanciaAproximacao(const SVista& v, int i) const;
    int SomaAproximacao(const SVista& v, const std::vector<int>& modulos) const;
    int AproximacaoModulo(const CHorarioModulos& c, int m, int dia, int hora) const;

    void CriaGrelhas();
    // A room list the counters cannot follow (a room twice, or one without its room record) leaves
    // the candidates to ask the positions.
    void CriaSalas();
    void CriaListasModulos();
    // Appends the module's entries of m_PontosDia.
    void LePontosDia(const Modulo* modulo);
    void CriaSalasVazias();
    int AddDisc(DiscAtrib* disc);
    // The room's first entry to probe in m_TabelaSalas.
    size_t EntradaSala(const SalaHorario* sala) const;
    size_t Celula(int i, int slot) const {
        return static_cast<size_t>(i) * static_cast<size_t>(m_NumCelulas) + static_cast<size_t>(slot);
    }
    // Flat lists: entry i holds [indices[i], indices[i + 1]) of valores.
    struct SListas {
        std::vector<int> indices;
        std::vector<int> valores;
    };
    static SIndices Lista(const SListas& l, int i) {
        if (i < 0 || static_cast<size_t>(i) + 1 >= l.indices.size())
            return {nullptr, nullptr};
        const int* base = l.valores.data();
        return {base + l.indices[static_cast<size_t>(i)], base + l.indices[static_cast<size_t>(i) + 1]};
    }

    CSolucaoHorario* m_pSolucao = nullptr;
    int m_NumCelulas = 0;
    std::vector<std::uint8_t> m_ProibTurma;
    std::vector<int> m_EscolhaTurma;
    std::vector<std::uint8_t> m_ProibProf;
    std::vector<int> m_EscolhaProf;
    std::vector<std::uint64_t> m_ProibDiaTurma;
    std::vector<std::uint64_t> m_ProibDiaProf;
    bool m_ProibidasDia = false;
    std::vector<const DiscAtrib*> m_Discs;
    std::vector<std::uint8_t> m_ProibBlocoDisc;
    std::vector<std::uint8_t> m_ProibDisc;
    std::vector<int> m_EscolhaDisc;
    SListas m_DiscsTurma;
    SListas m_DiscsModulo;
    SListas m_TurmasModulo;
    SListas m_ProfessoresModulo;
    std::vector<int> m_ChavesTurmaSimples;
    std::vector<const SalaHorario*> m_Salas;
    // (room, index) in a hash table by the room's address (2^m_BitsTabelaSalas entries, free ones
    // null) for the room questions.
    std::vector<std::pair<const SalaHorario*, int>> m_TabelaSalas;
    int m_BitsTabelaSalas = 1;
    std::vector<int> m_CapacidadeSala;
    std::vector<std::uint64_t> m_VedadasSala;
    // Entry 0: every room; entry k: the rooms of type m_TiposSala[k - 1].
    std::vector<const TSala*> m_TiposSala;
    SListas m_SalasTipo;
    std::unique_ptr<STabelaDias> m_TabelaDias;
    std::vector<CHorarioModulos> m_Candidatos;
    std::vector<std::vector<CEspacamento>> m_Espacamentos;
    // Per candidate index: its partners, and the modules whose proximity count its position can
    // change (itself, its partners and theirs), for the modules that have any.
    std::vector<std::vector<CRelacaoModulo>> m_Relacoes;
    std::vector<std::vector<int>> m_Alcance;
    std::vector<int> m_ComAproximacao;
    int m_NumModulos = 0;
    int m_NumHorasMarcadas = 0;
    int m_Dias = 0;
    int m_Horas = 0;
    int m_InicioAlmoco = 0;
    int m_FimAlmoco = 0;
    int m_NumChavesDisciplina = 0;
    int m_NumChavesTurma = 0;
    std::vector<std::uint8_t> m_Opcoes;
    std::vector<int> m_ChavesDiscSimples;
    std::vector<std::uint64_t> m_InicioNaoLectivo;
    // Every module's allowed points by their hours, module after module; per module m_Dias + 2
    // entries of m_PontosDia: 0 when its points come day by day (-1 otherwise), then per day
    // 1..m_Dias + 1 the index in m_HorasPontos of the day's first point.
    std::vector<std::uint8_t> m_HorasPontos;
    std::vector<int> m_PontosDia;
    std::vector<int> m_Grupos;
    SListas m_OpcoesTurma;
    std::array<std::int16_t, CHorarioModulos::NumCriterios> m_Pesos{};
};
