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

} // namespace

bool CHorarioModulos::IsSalaOcupada(int dia, int hora, int n, const SalaHorario* sala) const {
    if (GetSlot(dia, hora) < 0)
        return true;
    return PercorreBloco(*this, dia, hora, n, [&](int s, int h) {
        for (std::int16_t i : GetCelula(s).GetModulos()) {
            if (GetPosicao(i)->FindPosicaoNaSala(sala, h))
                return true;
        }
        return false;
    });
}

bool CHorarioModulos::IsSalaLivre(int dia, int hora, int n, const SalaHorario* sala) const {
    if (GetSlot(dia, hora) < 0 || IsSalaOcupada(dia, hora, n, sala))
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
    int melhor = 9999;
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

void CHorarioModulos::GetOcupantesSala(int dia, int hora, int n, const SalaHorario* sala,
                                       std::vector<CPosicaoModulo*>& lista) const {
    lista.clear();
    PercorreBloco(*this, dia, hora, n, [&](int s, int h) {
        for (std::int16_t i : GetCelula(s).GetModulos()) {
            CPosicaoModulo* p = GetPosicao(i)->FindPosicaoNaSala(sala, h);
            if (p && !p->IsFixo() && std::find(lista.begin(), lista.end(), p) == lista.end())
                lista.push_back(p);
        }
        return false;
    });
}

void CHorarioModulos::AtribuiSala(int dia, int hora, CPosicaoModulo* p) {
    SalaHorario* antiga = p->GetSala();
    const int n = p->GetDuracao();
    SalaHorario* pref = p->GetModulo()->GetSalaPreferencial();
    if (pref && IsSalaLivre(dia, hora, n, pref)) {
        p->TrocaSala(pref, antiga);
        return;
    }
    if (pref) {
        // The holders of the preferred room move to another room when they
        // can; a fixed holder or one that prefers the room too keeps it.
        thread_local std::vector<CPosicaoModulo*> ocupantes;
        GetOcupantesSala(dia, hora, n, pref, ocupantes);
        const bool tenta = !ocupantes.empty() &&
                           std::none_of(ocupantes.begin(), ocupantes.end(), [&](const CPosicaoModulo* o) {
                               return o->GetModulo()->IsSalaPreferencial(pref);
                           });
        if (tenta) {
            size_t mudados = 0;
            for (; mudados < ocupantes.size(); ++mudados) {
                CPosicaoModulo* o = ocupantes[mudados];
                SalaHorario* nova = FindSalaLivre(o->GetTipoSala(), o->GetDia(), o->GetHora(),
                                                  o->GetDuracao(), o->GetNumAlunos());
                if (!nova)
                    break;
                o->TrocaSala(nova, pref);
            }
            if (mudados == ocupantes.size() && IsSalaLivre(dia, hora, n, pref)) {
                p->TrocaSala(pref, antiga);
                return;
            }
            while (mudados-- > 0) {
                CPosicaoModulo* o = ocupantes[mudados];
                o->ClearSala();
                o->TrocaSala(pref, nullptr);
            }
        }
    }
    p->TrocaSala(FindSalaLivre(p->GetTipoSala(), dia, hora, n, p->GetNumAlunos()), antiga);
}

void CHorarioModulos::AtribuiSalas(int dia, int hora, int i) {
    CPosicaoModulo* p = GetPosicao(i);
    if (p->GetModulo()->IsSalaUnica()) {
        AtribuiSala(dia, hora, p);
        return;
    }
    for (int k = 0; k < p->GetNumMembros(); ++k)
        AtribuiSala(dia, hora, p->GetMembro(k));
}

void CHorarioModulos::AtribuiSalasLivres(int dia, int hora, int i) {
    CPosicaoModulo* p = GetPosicao(i);
    p->ClearSala();
    if (p->GetModulo()->IsSalaUnica()) {
        p->TrocaSala(FindSalaLivre(p->GetTipoSala(), dia, hora, GetDuracao(i), p->GetNumAlunos()), nullptr);
        return;
    }
    for (int k = 0; k < p->GetNumMembros(); ++k) {
        CPosicaoModulo* membro = p->GetMembro(k);
        membro->TrocaSala(
            FindSalaLivre(membro->GetTipoSala(), dia, hora, membro->GetDuracao(), membro->GetNumAlunos()),
            nullptr);
    }
}

int CHorarioModulos::MoveModulo(int dia, int hora, int i) {
    if (!IsColocavel(dia, hora, i))
        return 0;
    DesColoca(i);
    ClearSala(i);
    Coloca(dia, hora, i);
    AtribuiSalas(dia, hora, i);
    return 1;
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
