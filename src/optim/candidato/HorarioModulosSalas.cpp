// Rooms of a candidate timetable: free rooms by type and capacity, the
// preferred room taken from movable holders, and the feasible moves that
// place a module and give it its rooms.
#include "optim/candidato/HorarioModulos.h"

#include "model/Dia.h"
#include "model/GrelhaSemanal.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosPop.h"

#include <algorithm>

namespace {

// Walks the teaching cells of a block from (dia, hora): f(slot, hora) for
// each marked cell until n of them were seen or the grid ends; an unmarked
// cell is skipped and does not count. f answers true to end the walk, and
// the walk answers whether it was ended so.
template <class F> bool PercorreBloco(const CHorarioModulos& c, int dia, int hora, int n, F&& f) {
    int s = c.GetSlot(dia, hora);
    if (s < 0)
        return false;
    for (int vistos = 0, h = hora; vistos < n && s < c.GetNumCelulas(); ++s, ++h) {
        if (!c.IsSlotMarcado(s))
            continue;
        if (f(s, h))
            return true;
        ++vistos;
    }
    return false;
}

// A room's seats beyond the lesson's pupils: a room with this many or more is never chosen.
constexpr int SobraMaxima = 9999;

} // namespace

// ---- Room counters.

int CHorarioModulos::SlotContado(int i) const {
    const CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(i)].get();
    if (!p->IsColocado() || p->GetHora() > m_Horas)
        return -1;
    return GetSlot(p->GetDia(), p->GetHora());
}

void CHorarioModulos::ContaSalas(int i, int slot, int sinal) {
    if (m_NumSalas == 0)
        return;
    const CPosicaoModulo& p = *m_Posicoes[static_cast<size_t>(i)];
    const int duracao = p.GetDuracao();
    // The cells of the block whose hour lies in q's block, when q has a room.
    const auto conta = [&](const CPosicaoModulo& q) {
        const int r = SalaContada(q.GetSala());
        if (r < 0)
            return;
        for (int k = 0; k < duracao && slot + k < m_NumCelulas; ++k) {
            const int celula = slot + k;
            const int h = celula % m_Horas + 1;
            if (h >= q.GetHora() && h < q.GetHora() + q.GetDuracao())
                ContaCelula(m_ContSala[static_cast<size_t>(r) * static_cast<size_t>(m_NumCelulas) +
                                       static_cast<size_t>(celula)],
                            m_MascSala, r, celula, sinal);
        }
    };
    if (const int dia = DiaDoBloco(p, slot); dia >= 0) {
        // A simple block inside its day from its own hour: every cell is in its room's block, the
        // hour bits in step with the cells.
        const int r = SalaContada(p.GetSala());
        if (r < 0)
            return;
        std::uint16_t* linha = m_ContSala.data() + static_cast<size_t>(r) * static_cast<size_t>(m_NumCelulas);
        std::uint64_t* mascara =
            m_Mascaras ? &m_MascSala[static_cast<size_t>(r) * static_cast<size_t>(m_Dias) + static_cast<size_t>(dia)]
                       : nullptr;
        ContaBlocoDia(linha, mascara, slot, slot + duracao, p.GetHora(), sinal);
        return;
    }
    if (p.IsSimples()) {
        conta(p);
        return;
    }
    // A composite answers with its own shared room and with each member's room.
    if (p.IsSalaUnica())
        conta(p);
    for (int k = 0; k < p.GetNumMembros(); ++k)
        conta(*p.GetMembro(k));
}

int CHorarioModulos::SalaContada(const SalaHorario* sala) const {
    return sala && m_NumSalas > 0 ? m_pPop->GetIndiceSala(sala) : -1;
}

bool CHorarioModulos::MascaraBloco(int dia, int hora, int n, std::uint64_t& mascara) const {
    if (!m_Mascaras || dia < 1 || dia > m_Dias || hora < 1 || hora > m_Horas)
        return false;
    // The walk takes the first n marked hours from hora on.
    std::uint64_t livres = m_HorasMarcadas & ~((std::uint64_t{1} << hora) - 1);
    mascara = 0;
    for (int k = 0; k < n; ++k) {
        if (livres == 0)
            return false;
        const std::uint64_t bit = livres & (~livres + 1);
        mascara |= bit;
        livres ^= bit;
    }
    return true;
}

void CHorarioModulos::ClearSala(int i) {
    CPosicaoModulo* p = GetPosicao(i);
    MudaSalas(i, [p] { p->ClearSala(); });
}

void CHorarioModulos::TrocaSala(int i, SalaHorario* nova, SalaHorario* antiga) {
    CPosicaoModulo* p = GetPosicao(i);
    MudaSalas(i, [&] { p->TrocaSala(nova, antiga); });
}

// ---- Free rooms.

bool CHorarioModulos::IsSalaOcupada(int dia, int hora, int n, const SalaHorario* sala) const {
    if (GetSlot(dia, hora) < 0)
        return true;
    std::uint64_t bloco = 0;
    if (const int r = SalaContada(sala); r >= 0 && MascaraBloco(dia, hora, n, bloco))
        return (GetSalaDia(r, dia) & bloco) != 0;
    return PercorreBloco(*this, dia, hora, n, [&](int s, int h) {
        for (std::int16_t i : GetCelula(s).GetModulos()) {
            if (GetPosicao(i)->FindPosicaoNaSala(sala, h))
                return true;
        }
        return false;
    });
}

bool CHorarioModulos::IsSalaLivre(int dia, int hora, int n, const SalaHorario* sala) const {
    if (GetSlot(dia, hora) < 0)
        return false;
    std::uint64_t bloco = 0;
    if (const int r = SalaContada(sala); r >= 0 && MascaraBloco(dia, hora, n, bloco))
        return ((GetSalaDia(r, dia) | m_pPop->GetHorasVedadasSala(r, dia)) & bloco) == 0;
    if (IsSalaOcupada(dia, hora, n, sala))
        return false;
    const Dia* d = sala->GetGrelha()->FindDia(dia);
    const bool marcada = PercorreBloco(*this, dia, hora, n, [&](int, int h) {
        return (d && d->IsReservada(h)) || sala->IsProibida(dia, h);
    });
    return !marcada;
}

SalaHorario* CHorarioModulos::FindSalaLivre(const TSala* tipo, int dia, int hora, int n, int alunos) const {
    const std::vector<SalaHorario*>* salas = GetSalas();
    if (!salas)
        return nullptr;
    int melhor = SobraMaxima;
    std::uint64_t bloco = 0;
    if (m_NumSalas > 0 && GetSlot(dia, hora) >= 0 && MascaraBloco(dia, hora, n, bloco)) {
        // The rooms of the type by capacity, each read from the counters and the room data: the
        // first free one that holds the group leaves the fewest seats over (the first in list order
        // among equals).
        for (int r : m_pPop->GetSalasTipo(tipo)) {
            const int sobra = m_pPop->GetCapacidadeSala(r) - alunos;
            if (sobra < 0)
                continue;
            if (sobra >= melhor)
                break;
            if (((GetSalaDia(r, dia) | m_pPop->GetHorasVedadasSala(r, dia)) & bloco) == 0)
                return (*salas)[static_cast<size_t>(r)];
        }
        return nullptr;
    }
    SalaHorario* escolhida = nullptr;
    for (SalaHorario* sala : *salas) {
        if (melhor == 0)
            break;
        // The type is a pointer compare: it goes before the walk of the block.
        if (tipo && sala->GetSala()->GetTipo() != tipo)
            continue;
        const int sobra = sala->GetSala()->GetCapacidade() - alunos;
        if (sobra < 0 || sobra >= melhor)
            continue;
        if (!IsSalaLivre(dia, hora, n, sala))
            continue;
        melhor = sobra;
        escolhida = sala;
    }
    return escolhida;
}

bool CHorarioModulos::HaSalaLivre(const TSala* tipo, int dia, int hora, int n, int alunos) const {
    // The scan by capacity stops at the first free room that holds the group.
    return FindSalaLivre(tipo, dia, hora, n, alunos) != nullptr;
}

void CHorarioModulos::ListaOcupantes(int dia, int hora, int n, const SalaHorario* sala,
                                     std::vector<SOcupante>& lista) const {
    lista.clear();
    PercorreBloco(*this, dia, hora, n, [&](int s, int h) {
        for (std::int16_t i : GetCelula(s).GetModulos()) {
            CPosicaoModulo* p = GetPosicao(i)->FindPosicaoNaSala(sala, h);
            if (p && !p->IsFixo() &&
                std::none_of(lista.begin(), lista.end(), [p](const SOcupante& o) { return o.posicao == p; }))
                lista.push_back({i, p});
        }
        return false;
    });
}

void CHorarioModulos::GetOcupantesSala(int dia, int hora, int n, const SalaHorario* sala,
                                       std::vector<CPosicaoModulo*>& lista) const {
    thread_local std::vector<SOcupante> ocupantes;
    ListaOcupantes(dia, hora, n, sala, ocupantes);
    lista.clear();
    for (const SOcupante& o : ocupantes)
        lista.push_back(o.posicao);
}

void CHorarioModulos::AtribuiSala(int dia, int hora, int i, CPosicaoModulo* p) {
    SalaHorario* antiga = p->GetSala();
    const int n = p->GetDuracao();
    SalaHorario* pref = p->GetModulo()->GetSalaPreferencial();
    if (pref && IsSalaLivre(dia, hora, n, pref)) {
        MudaSalas(i, [&] { p->TrocaSala(pref, antiga); });
        return;
    }
    if (pref) {
        // The holders of the preferred room move to another room when they
        // can; a fixed holder or one that prefers the room too keeps it.
        // Each holder that moves gets its own undo record: undoing the move
        // must give the room back to it, or it could keep a room the lesson
        // being moved gets back (two lessons in one room).
        thread_local std::vector<SOcupante> ocupantes;
        ListaOcupantes(dia, hora, n, pref, ocupantes);
        const bool tenta =
            !ocupantes.empty() && std::none_of(ocupantes.begin(), ocupantes.end(), [&](const SOcupante& o) {
                return o.posicao->GetModulo()->IsSalaPreferencial(pref);
            });
        if (tenta) {
            size_t mudados = 0;
            for (; mudados < ocupantes.size(); ++mudados) {
                CPosicaoModulo* o = ocupantes[mudados].posicao;
                SalaHorario* nova = FindSalaLivre(o->GetTipoSala(), o->GetDia(), o->GetHora(),
                                                  o->GetDuracao(), o->GetNumAlunos());
                if (!nova)
                    break;
                PushUndo(ocupantes[mudados].indice);
                MudaSalas(ocupantes[mudados].indice, [&] { o->TrocaSala(nova, pref); });
            }
            if (mudados == ocupantes.size() && IsSalaLivre(dia, hora, n, pref)) {
                MudaSalas(i, [&] { p->TrocaSala(pref, antiga); });
                return;
            }
            // Nothing changed in the end: the holders' records go too.
            if (mudados > 0)
                ClearUndo(static_cast<int>(mudados));
            while (mudados-- > 0) {
                CPosicaoModulo* o = ocupantes[mudados].posicao;
                MudaSalas(ocupantes[mudados].indice, [&] {
                    o->ClearSala();
                    o->TrocaSala(pref, nullptr);
                });
            }
        }
    }
    SalaHorario* livre = FindSalaLivre(p->GetTipoSala(), dia, hora, n, p->GetNumAlunos());
    MudaSalas(i, [&] { p->TrocaSala(livre, antiga); });
}

void CHorarioModulos::AtribuiSalas(int dia, int hora, int i) {
    CPosicaoModulo* p = GetPosicao(i);
    if (p->GetModulo()->IsSalaUnica()) {
        AtribuiSala(dia, hora, i, p);
        return;
    }
    for (int k = 0; k < p->GetNumMembros(); ++k)
        AtribuiSala(dia, hora, i, p->GetMembro(k));
}

void CHorarioModulos::AtribuiSalasLivres(int dia, int hora, int i) {
    CPosicaoModulo* p = GetPosicao(i);
    ClearSala(i);
    if (p->GetModulo()->IsSalaUnica()) {
        SalaHorario* sala = FindSalaLivre(p->GetTipoSala(), dia, hora, GetDuracao(i), p->GetNumAlunos());
        MudaSalas(i, [&] { p->TrocaSala(sala, nullptr); });
        return;
    }
    for (int k = 0; k < p->GetNumMembros(); ++k) {
        CPosicaoModulo* membro = p->GetMembro(k);
        SalaHorario* sala =
            FindSalaLivre(membro->GetTipoSala(), dia, hora, membro->GetDuracao(), membro->GetNumAlunos());
        MudaSalas(i, [&] { membro->TrocaSala(sala, nullptr); });
    }
}

int CHorarioModulos::MoveModulo(int dia, int hora, int i, bool livre, LeituraDia* leitura) {
    if (!IsColocavel(dia, hora, i, livre, leitura))
        return 0;
    DesColoca(i);
    ClearSala(i);
    Coloca(dia, hora, i);
    AtribuiSalas(dia, hora, i);
    return 1;
}

void CHorarioModulos::MoveModuloColocavel(int dia, int hora, int i) {
    ++m_NumTestesColocacao;
    DesColoca(i);
    ClearSala(i);
    Coloca(dia, hora, i);
    AtribuiSalas(dia, hora, i);
}

int CHorarioModulos::MoveModuloSalasLivres(int dia, int hora, int i) {
    if (!IsColocavel(dia, hora, i))
        return 0;
    DesColoca(i);
    ClearSala(i);
    Coloca(dia, hora, i);
    AtribuiSalasLivres(dia, hora, i);
    return 1;
}
