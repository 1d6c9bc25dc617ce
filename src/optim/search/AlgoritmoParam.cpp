/*
 * Fills, validates and copies the parameter blocks of the iterative algorithms, and translates
 * between procedure names and their indices. A derived block is built in layers: the base
 * constructor records the algorithm id and sets the shared defaults, then the derived constructor
 * applies its own. Procedure indices are stored as given, so a list has to pass the validation
 * before a run relies on it. Copying through a base reference needs the id and the dynamic type to
 * agree.
 */
#include "optim/search/AlgoritmoParam.h"

#include <algorithm>
#include <array>

namespace {

// The neighbourhood procedures of the optimisation model, by index. The names are shown in the
// parameter dialogs and read from batch files.
constexpr std::array<const char*, CAlgoritmoParam::NumProcedimentos> NomesProcedimentos = {
    "GeraSolucaoAleatoria",
    "GeraSolucaoAleatoria_1",
    "GeraMinimoLocal",
    "GeraMinimoLocal_1",
    "GeraVizinhoTurma",
    "GeraVizinhoTurma_1",
    "GeraVizinhoTurma_2",
    "GeraVizinhoTurma_3",
    "GeraVizinhoDocente",
    "GeraVizinhoDocente_1",
    "BestLocalSingleMove",
    "GeraMelhorVizinhoTodasTurmas",
    "GeraMelhorVizinhoTodasTurmas_1",
    "GeraVizinhoSimples",
    "GeraVizinhoSimples_1",
};

} // namespace

CAlgoritmoParam::CAlgoritmoParam() {
    // While the base is being constructed no derived override can run, so each derived constructor
    // calls its own version afterwards.
    CAlgoritmoParam::SetDefaults();
}

CAlgoritmoParam::CAlgoritmoParam(int algoritmo) : m_nAlgoritmo(algoritmo) {
    CAlgoritmoParam::SetDefaults();
}

// Leaves the algorithm id and the procedure list alone, so resetting an edited block keeps its
// chosen procedures.
void CAlgoritmoParam::SetDefaults() {
    m_bCustoIntegral = false;
    m_nExecucoes = 0;
    m_nIterSemMelhoria = 0;
    m_bHeuristicaInicial = false;
    m_nProcedimentoInicial = 0;
    m_bCalculaCusto = true;
    m_nIterIniciais = 0;
    m_bExtensaoVizinhanca = false;
    m_nVizinhos = 1;
    m_bMesmaSolucaoInicial = false;
    m_sNomeEpoca.clear();
    m_bReporCorrente = false;
    m_nTotalIteracoes = 0;
    m_bContaAvaliacoes = false;
}

// With the list {10, 3}, i = 1 gives 3 and i = 2 gives -1. A stored entry can itself be -1,
// because adding does not check the index.
int CAlgoritmoParam::GetProcedimento(int i) const {
    if (i < 0 || i >= GetNumProcedimentos())
        return -1;
    return m_Procedimentos[static_cast<size_t>(i)];
}

bool CAlgoritmoParam::ContemProcedimento(int indice) const {
    return std::find(m_Procedimentos.begin(), m_Procedimentos.end(), indice) != m_Procedimentos.end();
}

// Stops at the first index outside 0 to 14; duplicates pass. This is where a -1 from a failed name
// lookup, added to the list unchecked, gets caught.
QString CAlgoritmoParam::ValidaProcedimentos() const {
    if (m_Procedimentos.empty())
        return QStringLiteral("Não foi escolhido nenhum procedimento de vizinhança.");
    for (int id : m_Procedimentos) {
        if (id < 0 || id >= NumProcedimentos)
            return QStringLiteral("Procedimento de vizinhança desconhecido.");
    }
    return QString();
}

// The position in the table is the index, so "BestLocalSingleMove" gives 10; reordering the names
// would change what existing indices mean.
int CAlgoritmoParam::GetProcedimentoIndex(const QString& nome) {
    for (int i = 0; i < NumProcedimentos; ++i) {
        if (nome == QLatin1String(NomesProcedimentos[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

QString CAlgoritmoParam::GetNomeProcedimento(int indice) {
    if (indice < 0 || indice >= NumProcedimentos)
        return QStringLiteral("Não Existe");
    return QString::fromLatin1(NomesProcedimentos[static_cast<size_t>(indice)]);
}

std::unique_ptr<CAlgoritmoParam> CAlgoritmoParam::CopiaPorAlgoritmo(const CAlgoritmoParam& origem) {
    // The id says the class: a block whose id does not match its class is not copied.
    switch (origem.GetAlgoritmo()) {
    case ALGORITMO_SA:
        // The id alone proves nothing, since the base class can be constructed with any id; such a
        // block fails the cast and ends in the null return.
        if (auto* sa = dynamic_cast<const CSAParam*>(&origem))
            return std::make_unique<CSAParam>(*sa);
        break;
    case ALGORITMO_TS:
        if (auto* ts = dynamic_cast<const CTSParam*>(&origem))
            return std::make_unique<CTSParam>(*ts);
        break;
    case ALGORITMO_HC:
        if (auto* hc = dynamic_cast<const CHCParam*>(&origem))
            return std::make_unique<CHCParam>(*hc);
        break;
    default:
        break;
    }
    return nullptr;
}

CSAParam::CSAParam() : CAlgoritmoParam(ALGORITMO_SA) {
    CSAParam::SetDefaults();
}

void CSAParam::SetDefaults() {
    CAlgoritmoParam::SetDefaults();
    m_bTemperaturaAdaptativa = true;
    m_bFixedLength = false;
    m_nChainLength = 0;
    m_dAlfaMin = 0.995;
    m_dAlfaMax = 0.999;
    m_nIterEstagnacao = 0;
    m_dVariacao = 0.0;
    m_bMinimizacaoLocal = false;
    m_nProcedimentoLocal = 0;
    m_nTotalAvaliacoes = 0;
    m_bEquilibrioCriterio = false;
}

CTSParam::CTSParam() : CAlgoritmoParam(ALGORITMO_TS) {
    CTSParam::SetDefaults();
}

// The base call must come first: it sets the neighbour count to 1, which would otherwise overwrite
// the 0 chosen here.
void CTSParam::SetDefaults() {
    CAlgoritmoParam::SetDefaults();
    // The tabu search examines every neighbour unless told otherwise.
    m_nVizinhos = 0;
    m_nCiclos = 0;
    m_nCiclosSemMelhoria = 0;
    m_nIterMin = 0;
    m_nIterMax = 0;
    m_nCriterioTabu = 0;
}

CHCParam::CHCParam() : CAlgoritmoParam(ALGORITMO_HC) {
    CHCParam::SetDefaults();
}

// The members are listed by hand, so a new setting must be added both here and in the assignment.
// The omitted m_bCalcularFuncaoCusto starts at its initialiser, false, in the copy.
CHCParam::CHCParam(const CHCParam& other)
    : CAlgoritmoParam(other), m_nMetodo(other.m_nMetodo), m_nIterSemMelhoriaHC(other.m_nIterSemMelhoriaHC),
      m_nArranques(other.m_nArranques), m_bMelhorVizinho(other.m_bMelhorVizinho),
      m_dPercentagemNeutralidade(other.m_dPercentagemNeutralidade), m_nIterVizinhos(other.m_nIterVizinhos) {}

CHCParam& CHCParam::operator=(const CHCParam& other) {
    if (this == &other)
        return *this;
    // Carries over the shared settings together with the algorithm id and the procedure list; the
    // target keeps its own m_bCalcularFuncaoCusto.
    CAlgoritmoParam::operator=(other);
    m_nMetodo = other.m_nMetodo;
    m_nIterSemMelhoriaHC = other.m_nIterSemMelhoriaHC;
    m_nArranques = other.m_nArranques;
    m_bMelhorVizinho = other.m_bMelhorVizinho;
    m_dPercentagemNeutralidade = other.m_dPercentagemNeutralidade;
    m_nIterVizinhos = other.m_nIterVizinhos;
    return *this;
}

void CHCParam::SetDefaults() {
    CAlgoritmoParam::SetDefaults();
    m_nMetodo = METODO_ALEATORIO_DESCIDA;
    m_nIterSemMelhoriaHC = 0;
    m_nArranques = 0;
    m_bMelhorVizinho = true;
    m_dPercentagemNeutralidade = 0.0;
    m_nIterVizinhos = 100;
}
