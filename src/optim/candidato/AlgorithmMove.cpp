#include "optim/candidato/AlgorithmMove.h"

#include "optim/candidato/PosicaoModulo.h"

#include <algorithm>

namespace {

// Storage of a destroyed move: its lists (empty, capacity kept) and its spare
// position copies. The neighbourhood lists are cleared and refilled with
// copies every step; a new move takes the storage a destroyed one left, so a
// warmed-up search creates and destroys moves without touching the heap.
struct Armazem {
    std::vector<CPosicaoModulo*> posicoes;
    std::vector<int> modulos;
    std::vector<int> deslocamentos;
    std::vector<CPosicaoModulo*> livres;
};

// One per thread, so the searches running side by side never share it; a move
// may still be destroyed on another thread than the one that made it, its
// storage then simply joins that thread's reserve.
class Reserva {
public:
    Reserva() { m_Armazens.reserve(Maximo); }
    ~Reserva();
    Reserva(const Reserva&) = delete;
    Reserva& operator=(const Reserva&) = delete;

    bool Toma(Armazem& a) {
        if (m_Armazens.empty())
            return false;
        a = std::move(m_Armazens.back());
        m_Armazens.pop_back();
        return true;
    }
    // False when full: the caller frees the storage itself.
    bool Guarda(Armazem& a) {
        if (m_Armazens.size() >= Maximo)
            return false;
        m_Armazens.push_back(std::move(a));
        return true;
    }

private:
    // Enough for the longest neighbour lists the searches keep (tens of moves).
    static constexpr size_t Maximo = 256;
    std::vector<Armazem> m_Armazens;
};

// Set once the thread's reserve is gone (moves destroyed during thread exit
// after it): a trivially destructible flag stays readable then.
thread_local bool t_ReservaTerminada = false;
thread_local Reserva t_Reserva;

Reserva::~Reserva() {
    t_ReservaTerminada = true;
    for (Armazem& a : m_Armazens) {
        for (CPosicaoModulo* p : a.livres)
            delete p;
    }
}

Reserva* ReservaDaThread() {
    return t_ReservaTerminada ? nullptr : &t_Reserva;
}

} // namespace

void CAlgorithmMove::TomaArmazem() {
    Armazem a;
    if (Reserva* r = ReservaDaThread(); r && r->Toma(a)) {
        m_Posicoes.swap(a.posicoes);
        m_Modulos.swap(a.modulos);
        m_Deslocamentos.swap(a.deslocamentos);
        m_Livres.swap(a.livres);
        return;
    }
    m_Posicoes.reserve(10);
    m_Modulos.reserve(10);
    m_Deslocamentos.reserve(10);
}

CAlgorithmMove::CAlgorithmMove() {
    TomaArmazem();
}

CAlgorithmMove::CAlgorithmMove(const CAlgorithmMove& other)
    : m_DeltaCriterios(other.m_DeltaCriterios), m_DeltaSecundario(other.m_DeltaSecundario),
      m_DeltaCusto(other.m_DeltaCusto), m_bIgual(other.m_bIgual) {
    TomaArmazem();
    const size_t n = other.m_Modulos.size();
    m_Posicoes.reserve(n);
    m_Modulos.reserve(n);
    m_Deslocamentos.reserve(n);
    for (size_t i = 0; i < n; ++i)
        AddPosicao(*other.m_Posicoes[i], other.m_Modulos[i], other.m_Deslocamentos[i]);
}

CAlgorithmMove::CAlgorithmMove(CAlgorithmMove&& other) noexcept
    : m_DeltaCriterios(other.m_DeltaCriterios), m_DeltaSecundario(other.m_DeltaSecundario),
      m_DeltaCusto(other.m_DeltaCusto), m_bIgual(other.m_bIgual), m_Posicoes(std::move(other.m_Posicoes)),
      m_Modulos(std::move(other.m_Modulos)), m_Deslocamentos(std::move(other.m_Deslocamentos)),
      m_Livres(std::move(other.m_Livres)) {
    other.m_Posicoes.clear();
    other.m_Modulos.clear();
    other.m_Deslocamentos.clear();
    other.m_Livres.clear();
}

CAlgorithmMove& CAlgorithmMove::operator=(const CAlgorithmMove& other) {
    if (this == &other)
        return *this;
    m_DeltaCusto = other.m_DeltaCusto;
    m_DeltaSecundario = other.m_DeltaSecundario;
    m_bIgual = other.m_bIgual;
    Clear();
    for (size_t i = 0; i < other.m_Modulos.size(); ++i)
        AddPosicao(*other.m_Posicoes[i], other.m_Modulos[i], other.m_Deslocamentos[i]);
    m_DeltaCriterios = other.m_DeltaCriterios;
    return *this;
}

CAlgorithmMove& CAlgorithmMove::operator=(CAlgorithmMove&& other) noexcept {
    if (this != &other) {
        CAlgorithmMove tmp(std::move(other));
        swap(tmp);
    }
    return *this;
}

CAlgorithmMove::~CAlgorithmMove() {
    // A moved-from move has nothing worth keeping.
    if (m_Posicoes.capacity() > 0 || !m_Livres.empty()) {
        Clear();
        if (Reserva* r = ReservaDaThread()) {
            Armazem a{std::move(m_Posicoes), std::move(m_Modulos), std::move(m_Deslocamentos),
                      std::move(m_Livres)};
            if (r->Guarda(a))
                return;
            m_Livres = std::move(a.livres);
        }
    }
    LibertaEntradas();
    for (auto it = m_Livres.rbegin(); it != m_Livres.rend(); ++it)
        delete *it;
}

void CAlgorithmMove::swap(CAlgorithmMove& other) noexcept {
    std::swap(m_DeltaCriterios, other.m_DeltaCriterios);
    std::swap(m_DeltaSecundario, other.m_DeltaSecundario);
    std::swap(m_DeltaCusto, other.m_DeltaCusto);
    std::swap(m_bIgual, other.m_bIgual);
    m_Posicoes.swap(other.m_Posicoes);
    m_Modulos.swap(other.m_Modulos);
    m_Deslocamentos.swap(other.m_Deslocamentos);
    m_Livres.swap(other.m_Livres);
}

void CAlgorithmMove::LibertaEntradas() {
    for (auto it = m_Posicoes.rbegin(); it != m_Posicoes.rend(); ++it)
        delete *it;
    m_Posicoes.clear();
    m_Modulos.clear();
    m_Deslocamentos.clear();
}

bool CAlgorithmMove::operator==(const CAlgorithmMove& other) const {
    if (m_DeltaCusto != other.m_DeltaCusto || m_DeltaSecundario != other.m_DeltaSecundario ||
        m_bIgual != other.m_bIgual || m_Modulos.size() != other.m_Modulos.size())
        return false;
    for (size_t i = 0; i < m_Modulos.size(); ++i) {
        if (m_Modulos[i] != other.m_Modulos[i] || m_Posicoes[i]->GetDia() != other.m_Posicoes[i]->GetDia() ||
            m_Posicoes[i]->GetHora() != other.m_Posicoes[i]->GetHora())
            return false;
    }
    return true;
}

CPosicaoModulo* CAlgorithmMove::NovaCopia(const CPosicaoModulo& posicao) {
    // A spare of the same kind (a composite: with as many members, so its
    // member copies are reused too) takes the position's values.
    const bool simples = posicao.IsSimples();
    for (size_t k = m_Livres.size(); k-- > 0;) {
        CPosicaoModulo* livre = m_Livres[k];
        if (livre->IsSimples() == simples && (simples || livre->GetNumMembros() == posicao.GetNumMembros())) {
            m_Livres.erase(m_Livres.begin() + static_cast<std::ptrdiff_t>(k));
            *livre = posicao;
            return livre;
        }
    }
    return CPosicaoModulo::Copia(posicao);
}

void CAlgorithmMove::AddPosicao(const CPosicaoModulo& posicao, int modulo, int deslocamento) {
    if (ContemPosicao(modulo, posicao.GetDia(), posicao.GetHora()))
        return;
    CPosicaoModulo* copia = NovaCopia(posicao);
    m_Posicoes.push_back(copia);
    m_Modulos.push_back(modulo);
    m_Deslocamentos.push_back(deslocamento);
}

void CAlgorithmMove::Append(const CAlgorithmMove& other) {
    for (size_t i = 0; i < other.m_Modulos.size(); ++i)
        AddPosicao(*other.m_Posicoes[i], other.m_Modulos[i], other.m_Deslocamentos[i]);
    for (int k = 0; k < NumCriterios; ++k)
        m_DeltaCriterios[static_cast<size_t>(k)] += other.m_DeltaCriterios[static_cast<size_t>(k)];
    m_DeltaCusto += other.m_DeltaCusto;
    m_DeltaSecundario += other.m_DeltaSecundario;
    m_bIgual = m_bIgual && other.m_bIgual;
}

void CAlgorithmMove::Clear() {
    // The copies are kept for reuse; the spare list is bounded by the largest
    // move this object has held.
    for (auto it = m_Posicoes.rbegin(); it != m_Posicoes.rend(); ++it)
        m_Livres.push_back(*it);
    m_Posicoes.clear();
    m_Modulos.clear();
    m_Deslocamentos.clear();
}

bool CAlgorithmMove::HasModulo(int modulo) const {
    return std::find(m_Modulos.begin(), m_Modulos.end(), modulo) != m_Modulos.end();
}

bool CAlgorithmMove::HasModuloNoDia(int modulo, int dia) const {
    for (size_t i = 0; i < m_Modulos.size(); ++i) {
        if (m_Modulos[i] == modulo && m_Posicoes[i]->GetDia() == dia)
            return true;
    }
    return false;
}

bool CAlgorithmMove::ContemPosicao(int modulo, int dia, int hora) const {
    for (size_t i = 0; i < m_Modulos.size(); ++i) {
        if (m_Modulos[i] == modulo && m_Posicoes[i]->GetDia() == dia && m_Posicoes[i]->GetHora() == hora)
            return true;
    }
    return false;
}
