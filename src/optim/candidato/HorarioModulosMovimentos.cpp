// The move primitives of the neighbourhood code: relocating one module to
// its best, best-on-a-day, first other or a random allowed position, and
// exchanging two modules by slot or by day, each priced by the moved
// modules' cost parts.
#include "optim/candidato/HorarioModulosUtil.h"

#include "model/solucao/Modulo.h"
#include "optim/candidato/VerificacaoCusto.h"

#include <QPoint>

#include <algorithm>
#include <cstdint>

namespace {

// Per day, the hours where one of a module's classes or teachers is busy, read while the module is
// out and nothing else moves: in a full timetable most blocks are refused for them, and such a block
// is refused here without the placement test (which is counted all the same). The placement tests of
// the other blocks of the day keep here what they read of the day.
class TurmasOcupadas {
public:
    TurmasOcupadas(CHorarioModulos& c, int m)
        : m_c(c), m_m(m), m_Duracao(c.GetDuracao(m)),
          m_Bloco(m_Duracao >= 1 && m_Duracao < 63 ? (std::uint64_t{1} << m_Duracao) - 1 : 0) {}

    bool Recusa(int dia, int hora) {
        if (dia != m_Dia) {
            m_Dia = dia;
            m_Horas = m_c.GetHorasTurmasOcupadas(m_m, dia) | m_c.GetHorasDocentesOcupados(m_m, dia);
            // The two reads answer for every hard overlap criterion of the day.
            m_Lidas = m_c.TemMascaras() && m_c.GetParam() && dia >= 1 && dia <= m_c.GetNumDias();
            m_Leitura.Esquece();
        }
        if (m_Horas == 0 || !DentroDoDia(hora) || ((m_Bloco << hora) & m_Horas) == 0)
            return false;
        m_c.ContaTesteRecusado();
        return true;
    }

    // After Recusa said no on the same day: whether the block was read free of the module's classes
    // and teachers, so that the overlap tests of IsColocavel can only pass.
    bool Livre(int hora) const { return m_Lidas && m_Bloco != 0 && DentroDoDia(hora); }
    // What IsColocavel keeps of the day read last.
    CHorarioModulos::LeituraDia* Leitura() { return &m_Leitura; }

private:
    bool DentroDoDia(int hora) const { return hora >= 1 && hora + m_Duracao - 1 <= m_c.GetNumHoras(); }

    CHorarioModulos& m_c;
    int m_m;
    int m_Duracao;
    std::uint64_t m_Bloco;
    int m_Dia = 0;
    std::uint64_t m_Horas = 0;
    bool m_Lidas = false;
    CHorarioModulos::LeituraDia m_Leitura;
};

} // namespace

void CHorarioModulosUtil::Retira(CHorarioModulos& cand, int m) {
    cand.DesColoca(m);
    cand.ClearSala(m);
}

void CHorarioModulosUtil::DesfazAte(CHorarioModulos& cand, int marca) {
    const int n = cand.GetNumUndo() - marca;
    if (n > 0)
        cand.UndoMoves(n);
}

void CHorarioModulosUtil::LimpaAte(CHorarioModulos& cand, int marca) {
    const int n = cand.GetNumUndo() - marca;
    if (n > 0)
        cand.ClearUndo(n);
}

int CHorarioModulosUtil::EmMudanca(const CHorarioModulos&, bool integral, double r, Valores& v, int c0,
                                   const Valores& l0) {
    if (!integral)
        return static_cast<int>(r);
    SomaCriterios(v, l0, -1);
    return static_cast<int>(r) - c0;
}

// The module's part at its place, from the procedure's record when it holds one taken in this same
// state, else counted (and kept in the record when there is one); the module then taken out with
// its rooms cleared.
int CHorarioModulosUtil::RetiraComCusto(CHorarioModulos& cand, int m, Valores& l, CCustoModulo* antes) {
    int custo = 0;
    if (!antes) {
        custo = cand.CalculaCustoRetira(l, m);
    } else {
        if (!antes->valido) {
            antes->custo = cand.CalculaCustoRetira(antes->valores, m);
            antes->valido = true;
        } else {
            cand.ContaAvaliacoesIncrementais(1);
            if (CVerificacaoCusto::IsActiva())
                CVerificacaoCusto::VerificaGuardado(cand, m, antes->custo, antes->valores);
            cand.DesColoca(m);
        }
        l = antes->valores;
        custo = antes->custo;
    }
    cand.ClearSala(m);
    return custo;
}

// Takes a placed module out: the change of its cost part, and of its values in v.
double CHorarioModulosUtil::Retirada(CHorarioModulos& cand, int m, Valores& v, bool integral,
                                     CCustoModulo* antes) {
    if (integral) {
        Retira(cand, m);
        return 0;
    }
    Valores l;
    const int custoAntes = RetiraComCusto(cand, m, l, antes);
    Valores depois;
    const int custoDepois = cand.CalculaCustoFora(depois, m);
    SomaCriterios(depois, l, -1);
    SomaCriterios(v, depois, 1);
    return custoDepois - custoAntes;
}

int CHorarioModulosUtil::CustoNoPonto(CHorarioModulos& cand, int m, int x, int y, int melhor, bool algum,
                                      Valores& l) {
    const CPosicaoModulo* p = cand.GetPosicao(m);
    if (!p->GetModulo()->IsSalaUnica()) {
        // Each member takes a room of its own, each search seeing the rooms taken before it.
        cand.DesColoca(m);
        cand.ClearSala(m);
        cand.Coloca(x, y, m);
        cand.AtribuiSalasLivres(x, y, m);
        const int t = cand.CalculaCusto(l, m);
        Retira(cand, m);
        return t;
    }
    // One room for the whole block: the module is priced without it, and a free room found takes
    // its time units out of the count of those without a room (the only term that reads its room).
    int t = cand.CalculaCustoEm(l, x, y, m);
    const int semSala = l[CHorarioModulos::CriterioSemSala];
    if (semSala > 0) {
        const int reduz = cand.GetPeso(CHorarioModulos::CriterioSemSala) * semSala;
        // Without a chance to come first the room is not looked for.
        if ((!algum || t - reduz < melhor) &&
            cand.HaSalaLivre(p->GetTipoSala(), x, y, cand.GetDuracao(m), p->GetNumAlunos())) {
            t -= reduz;
            l[CHorarioModulos::CriterioSemSala] = 0;
        }
    }
    if (CVerificacaoCusto::IsActiva()) {
        // The check's own count is not one of the run's (a search may stop on their number).
        cand.Coloca(x, y, m);
        cand.AtribuiSalasLivres(x, y, m);
        const int comSala = cand.CalculaCusto(l, m);
        cand.ContaAvaliacoesIncrementais(-1);
        if (comSala != t && (!algum || std::min(comSala, t) < melhor))
            CVerificacaoCusto::Diferenca("custo num ponto", m, CHorarioModulos::CriterioSemSala, comSala, t);
        Retira(cand, m);
    }
    return t;
}

int CHorarioModulosUtil::CustoColocado(CHorarioModulos& cand, int m, int custo, const Valores& valores,
                                       Valores& l) {
    l = valores;
    cand.ContaAvaliacoesIncrementais(1);
    const int peso = cand.GetPeso(CHorarioModulos::CriterioSemSala);
    if (peso >= 1) {
        int& semSala = l[CHorarioModulos::CriterioSemSala];
        const int agora = cand.GetPosicao(m)->GetTemposSemSala();
        custo += peso * (agora - semSala);
        semSala = agora;
    }
    if (CVerificacaoCusto::IsActiva()) {
        Valores contado;
        const int c = cand.CalculaCusto(contado, m);
        cand.ContaAvaliacoesIncrementais(-1);
        if (c != custo || contado != l)
            CVerificacaoCusto::Diferenca("custo no ponto escolhido", m, -1, c, custo);
    }
    return custo;
}

double CHorarioModulosUtil::AvaliaMelhor(CHorarioModulos& cand, int m, int diaAlvo, int dia, int hora,
                                         Valores& v, bool integral, CCustoModulo* antes) {
    LimpaCriterios(v);
    Valores l;
    int delta = 0;
    int d0 = dia, h0 = hora;
    const bool colocado = cand.IsColocado(m);
    // An undo record also for an unplaced module, so that the caller's undo
    // to its mark always takes the placement back.
    cand.PushUndo(m);
    if (colocado) {
        d0 = cand.GetDia(m);
        h0 = cand.GetPrimeiraHora(m);
        delta = -RetiraComCusto(cand, m, l, antes);
        SomaCriterios(v, l, -1);
        // Its part out of the grid would be added and taken off again: both counts are known equal.
        cand.ContaAvaliacoesIncrementais(2);
    } else {
        delta -= cand.CalculaCustoFora(l, m);
        SomaCriterios(v, l, -1);
    }

    const int kept = cand.GetVizinhosIguais();
    const int duracao = cand.GetDuracao(m);
    int melhor = 0;
    int melhorDia = 0, melhorHora = 0;
    Valores melhorValores;
    bool fora = colocado; // out of the cells with its rooms cleared
    TurmasOcupadas ocupadas(cand, m);
    // The module's points (one day's for a day to try), read from the population's array.
    cand.ParaCadaPonto(m, diaAlvo, [&](int x, int y) {
        if (x == d0 && y >= h0 && y < h0 + duracao)
            return;
        if (ocupadas.Recusa(x, y) || !cand.IsColocavel(x, y, m, ocupadas.Livre(y), ocupadas.Leitura()))
            return;
        if (!fora) {
            Retira(cand, m);
            fora = true;
        }
        const int t = CustoNoPonto(cand, m, x, y, melhor, melhorDia != 0, l);
        if (melhorDia == 0 || t < melhor) {
            melhor = t;
            melhorDia = x;
            melhorHora = y;
            melhorValores = l;
        }
    });

    if (melhorDia > 0) {
        // The point passed the placement test in this same state.
        cand.MoveModuloColocavel(melhorDia, melhorHora, m);
        cand.IncMoveCount(m);
        if (diaAlvo > 0)
            RegistaPosicao(cand, m, melhorDia, melhorHora);
        if (integral)
            return cand.CalculaCusto(v, -1);
        delta += CustoColocado(cand, m, melhor, melhorValores, l);
        SomaCriterios(v, l, 1);
        return delta;
    }
    cand.SetVizinhosIguais(kept + 1);
    if (colocado) {
        // Nowhere to go: the module stays out, and its undo record with it.
        if (integral)
            return cand.CalculaCusto(v, -1);
        delta += cand.CalculaCustoFora(l, m);
        SomaCriterios(v, l, 1);
        return delta;
    }
    cand.ClearUndo(1);
    LimpaCriterios(v);
    return integral ? cand.CalculaCusto(v, -1) : 0;
}

double CHorarioModulosUtil::AvaliaMovimento(CHorarioModulos& cand, int m, int dia, int hora, Valores& v,
                                            bool integral) {
    return AvaliaMelhor(cand, m, 0, dia, hora, v, integral);
}

double CHorarioModulosUtil::AvaliaMovimentoDia(CHorarioModulos& cand, int m, int diaAlvo, int dia, int hora,
                                               Valores& v, bool integral, CCustoModulo* antes) {
    if (diaAlvo < 1) {
        // No day to try: nothing can be found.
        diaAlvo = -1;
    }
    return AvaliaMelhor(cand, m, diaAlvo, dia, hora, v, integral, antes);
}

double CHorarioModulosUtil::MovePrimeiraPosicao(CHorarioModulos& cand, int m, int a, int b, Valores& v,
                                                bool integral, bool calcula) {
    const int e = cand.GetDia(m), f = cand.GetPrimeiraHora(m);
    cand.PushUndo(m);
    Valores l{};
    int g = 0;
    if (calcula && !integral)
        g = -cand.CalculaCustoFora(l, m);
    const int kept = cand.GetVizinhosIguais();
    const bool colocado = cand.IsColocado(m);
    if (colocado)
        Retira(cand, m);
    const Modulo* modulo = cand.GetPosicao(m)->GetModulo();
    TurmasOcupadas ocupadas(cand, m);
    for (const QPoint& p : modulo->GetPontos()) {
        if ((p.x() == a && p.y() == b) || (p.x() == e && p.y() == f))
            continue;
        if (ocupadas.Recusa(p.x(), p.y()))
            continue;
        if (cand.MoveModulo(p.x(), p.y(), m, ocupadas.Livre(p.y()), ocupadas.Leitura())) {
            if (calcula && integral) {
                g = cand.CalculaCusto(v, -1);
            } else if (calcula) {
                g += cand.CalculaCusto(v, m);
                SomaCriterios(v, l, -1);
            }
            cand.IncMoveCount(m);
            break;
        }
    }
    if (!cand.IsColocado(m)) {
        if (colocado)
            cand.UndoMoves(1);
        else
            cand.ClearUndo(1);
        LimpaCriterios(v);
        cand.SetVizinhosIguais(kept + 1);
        g = 0;
    }
    return g;
}

// One side of an exchange: module m, now out, into (dia, hora).
double CHorarioModulosUtil::TrocaPosicao(CHorarioModulos& cand, int m, int dia, int hora, Valores& v,
                                         bool integral, bool calcula) {
    const bool custo = calcula && !integral;
    Valores fora{};
    const int custoFora = custo ? cand.CalculaCustoFora(fora, m) : 0;
    if (!cand.MoveModulo(dia, hora, m))
        return 0;
    cand.IncMoveCount(m);
    if (!custo)
        return 0;
    const int custoNovo = cand.CalculaCusto(v, m);
    SomaCriterios(v, fora, -1);
    return custoNovo - custoFora;
}

void CHorarioModulosUtil::RetiraPrimeiro(CHorarioModulos& cand, int m1, bool integral, CCustoModulo* antes,
                                         CPrimeiroFora& out) {
    out.m = m1;
    cand.PushUndo(m1);
    out.dia = cand.GetDia(m1);
    out.hora = cand.GetPrimeiraHora(m1);
    LimpaCriterios(out.valores);
    out.parte = cand.IsColocado(m1) ? Retirada(cand, m1, out.valores, integral, antes) : 0;
}

double CHorarioModulosUtil::TrocaModulos(CHorarioModulos& cand, int m1, int m2, Valores& v, bool integral,
                                         bool calcula, CCustoModulo* antes1) {
    if (m1 < 0)
        return 0;
    CPrimeiroFora primeiro;
    RetiraPrimeiro(cand, m1, integral, antes1, primeiro);
    return TrocaModulosFora(cand, primeiro, m2, v, integral, calcula);
}

double CHorarioModulosUtil::TrocaModulosFora(CHorarioModulos& cand, const CPrimeiroFora& primeiro, int m2,
                                             Valores& v, bool integral, bool calcula) {
    const int kept = cand.GetVizinhosIguais();
    const int m1 = primeiro.m, d1 = primeiro.dia, h1 = primeiro.hora;
    v = primeiro.valores;
    if (m2 >= 0)
        cand.PushUndo(m2);
    int d2 = 0, h2 = 0;
    double p1 = primeiro.parte, p2 = 0;
    if (m2 >= 0) {
        d2 = cand.GetDia(m2);
        h2 = cand.GetPrimeiraHora(m2);
        if (cand.IsColocado(m2))
            p2 = Retirada(cand, m2, v, integral);
    }
    Valores l{};
    if (d2 < 1 || h2 < 1 || d2 == d1 || h2 == h1)
        p1 += MovePrimeiraPosicao(cand, m1, d1, h1, l, integral, true);
    else
        p1 += TrocaPosicao(cand, m1, d2, h2, l, integral, calcula);
    SomaCriterios(v, l, 1);
    if (m2 >= 0) {
        LimpaCriterios(l);
        if (d1 < 1 || h1 < 1 || d2 == d1 || h2 == h1)
            p2 += MovePrimeiraPosicao(cand, m2, d2, h2, l, integral, true);
        else
            p2 += TrocaPosicao(cand, m2, d1, h1, l, integral, calcula);
        SomaCriterios(v, l, 1);
    }
    const bool volta1 = cand.GetDia(m1) == d1 && cand.GetPrimeiraHora(m1) == h1;
    const bool volta2 = m2 < 0 || (cand.GetDia(m2) == d2 && cand.GetPrimeiraHora(m2) == h2);
    cand.SetVizinhosIguais(volta1 && volta2 ? kept + 1 : kept);
    if (integral)
        return cand.CalculaCusto(v, -1);
    return p1 + p2;
}

double CHorarioModulosUtil::TrocaDias(CHorarioModulos& cand, int m1, int m2, Valores& v, bool integral,
                                      CCustoModulo* antes1) {
    if (m1 < 0)
        return 0;
    CPrimeiroFora primeiro;
    RetiraPrimeiro(cand, m1, integral, antes1, primeiro);
    return TrocaDiasFora(cand, primeiro, m2, v, integral);
}

double CHorarioModulosUtil::TrocaDiasFora(CHorarioModulos& cand, const CPrimeiroFora& primeiro, int m2,
                                          Valores& v, bool integral) {
    const int kept = cand.GetVizinhosIguais();
    const int m1 = primeiro.m, d1 = primeiro.dia, h1 = primeiro.hora;
    v = primeiro.valores;
    if (m2 >= 0)
        cand.PushUndo(m2);
    int d2 = 0, h2 = 0;
    double d = primeiro.parte, l = 0;
    Valores t{};
    bool m2Colocado = false;
    if (m2 >= 0) {
        d2 = cand.GetDia(m2);
        h2 = cand.GetPrimeiraHora(m2);
        m2Colocado = cand.IsColocado(m2);
        if (m2Colocado)
            l = Retirada(cand, m2, v, integral);
        if (d2 > 0 && h2 > 0) {
            d += AvaliaMovimentoDia(cand, m1, d2, d1, h1, t, integral);
            SomaCriterios(v, t, 1);
        }
    }
    if (m2 < 0 || !m2Colocado) {
        d += AvaliaMovimento(cand, m1, d1, h1, t, integral);
        SomaCriterios(v, t, 1);
    }
    if (m2 >= 0) {
        if (d1 < 1 || h1 < 1)
            l += AvaliaMovimento(cand, m2, d2, h2, t, integral);
        else
            l += AvaliaMovimentoDia(cand, m2, d1, d2, h2, t, integral);
        SomaCriterios(v, t, 1);
    }
    const bool volta1 = cand.GetDia(m1) == d1 && cand.GetPrimeiraHora(m1) == h1;
    const bool volta2 = m2 < 0 || (cand.GetDia(m2) == d2 && cand.GetPrimeiraHora(m2) == h2);
    cand.SetVizinhosIguais(volta1 && volta2 ? kept + 1 : kept);
    if (integral)
        return cand.CalculaCusto(v, -1);
    return d + l;
}

double CHorarioModulosUtil::MovimentoAleatorio(CHorarioModulos& cand, int m, int& diaOut, int& horaOut,
                                               Valores& v, bool integral, bool calcula) {
    const int c0 = cand.GetCusto();
    const int kept = cand.GetVizinhosIguais();
    LimpaCriterios(v);
    cand.PushUndo(m);
    Valores l{};
    int e = 0;
    if (calcula && !integral)
        e = -cand.CalculaCusto(l, m);
    const int f = cand.GetDia(m), g = cand.GetPrimeiraHora(m);
    if (f > 0 && g > 0)
        Retira(cand, m);
    const Modulo* modulo = cand.GetPosicao(m)->GetModulo();
    const int n = modulo->GetNumPontos();
    if (n < 1) {
        // A module without allowed positions cannot move: put it back.
        DesfazAte(cand, cand.GetNumUndo() - 1);
        cand.SetVizinhosIguais(kept + 1);
        diaOut = horaOut = 0;
        return 0;
    }
    const QPoint p = modulo->GetPonto(m_pRnd->Rand(n));
    diaOut = p.x();
    horaOut = p.y();
    RegistaPosicao(cand, m, p.x(), p.y());
    const bool ok = cand.MoveModulo(p.x(), p.y(), m) != 0;
    if (ok || (f > 0 && g > 0)) {
        if (calcula) {
            if (integral) {
                e = cand.CalculaCusto(v, -1) - c0;
                SomaCriterios(v, cand.GetValores(), -1);
            } else {
                e += cand.CalculaCusto(v, m);
                SomaCriterios(v, l, -1);
            }
        }
        if (cand.IsColocado(m))
            cand.IncMoveCount(m);
    } else {
        LimpaCriterios(v);
        e = 0;
    }
    if (cand.GetDia(m) == f && cand.GetPrimeiraHora(m) == g && e == 0)
        cand.SetVizinhosIguais(kept + 1);
    return e;
}
