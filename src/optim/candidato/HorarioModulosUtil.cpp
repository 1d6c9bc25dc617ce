/*
 * Builds neighbouring timetables for a local search. GeraVizinhanca picks a procedure by id, and
 * the procedure changes module positions directly on the candidate. The undo records written since
 * a mark are then turned into a CAlgorithmMove with its cost differences, and going back to the
 * mark restores the positions. The candidate's count of equal neighbours is the signal between the
 * methods: a value above the one saved at the start means the try changed nothing useful. Some
 * procedures return a single move, others fill a sorted, bounded list themselves. Scratch members
 * such as m_Lista, m_Lista2, m_Mov and m_MovTmp are reused across calls, so one object can serve
 * only one search at a time.
 */
#include "optim/candidato/HorarioModulosUtil.h"

#include "model/solucao/Modulo.h"

#include <QStringList>

#include <algorithm>

// A null generator falls back to the object's own one, and a null candidate gives zero modules, so
// the loop below never touches cand in that case. The first pointer is ignored.
CHorarioModulosUtil::CHorarioModulosUtil(const void*, CHorarioModulos* cand, int dias, int horas,
                                         CGeradorAleatorio* rnd)
    : m_pRnd(rnd ? rnd : &m_Proprio), m_NumModulos(cand ? cand->GetNumModulos() : 0), m_Dias(dias),
      m_Horas(horas) {
    m_FreqDias.resize(static_cast<size_t>(m_NumModulos));
    // Days count from 1, so a module's row has one slot more than there are days and slot 0 keeps
    // -1. With 5 days the step is 6, and day 3 of module 2 sits at 2 * 6 + 3 = 15.
    const size_t passo = static_cast<size_t>(std::max(dias, 0)) + 1;
    m_IndiceDia.assign(static_cast<size_t>(m_NumModulos) * passo, -1);
    for (int m = 0; m < m_NumModulos; ++m) {
        const Modulo* modulo = cand->GetPosicao(m)->GetModulo();
        // Entry 0 of the row holds the total and entries 1 onwards belong to the module's possible
        // days, which is the layout GeraVizinhoSimples_1 reads.
        m_FreqDias[static_cast<size_t>(m)].assign(static_cast<size_t>(modulo->GetNumDiasPossiveis() + 1), 0);
        // Runs downwards so that, if a day is listed twice, the lowest index is written last and
        // wins.
        for (int k = modulo->GetNumDiasPossiveis() - 1; k >= 0; --k) {
            // A possible day outside 1..dias would write into another module's row or past the
            // table; it is left out, and days the module cannot use stay at -1.
            if (const int d = modulo->GetDia(k); d >= 1 && d <= dias)
                m_IndiceDia[static_cast<size_t>(m) * passo + static_cast<size_t>(d)] = k;
        }
    }
    m_FreqCelulas.assign(static_cast<size_t>(std::max(dias, 0)),
                         std::vector<int>(static_cast<size_t>(std::max(horas, 0)), 0));
    m_MoveCount.assign(static_cast<size_t>(m_NumModulos), 0);
    m_Lista.reserve(256);
    m_Lista2.reserve(256);
    m_Pesos.reserve(static_cast<size_t>(m_NumModulos));
    CresceTabelas();
}

CHorarioModulosUtil::~CHorarioModulosUtil() = default;

// The loops of this class poll IsStop() between tries, so a request takes effect at the next poll
// and not at the moment of this call.
void CHorarioModulosUtil::SetStop(bool value) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Stop.store(value);
}

// ---- Moves and the move list.

void CHorarioModulosUtil::CriaMovimento(const CHorarioModulos& cand, const Valores* v, int custo,
                                        std::int64_t secundario, bool igual, int marca, CAlgorithmMove& out) {
    // Only undo records from marca on belong to this move. A record supplies the module and its
    // old place, while the new place is read from the candidate as it stands, so this has to run
    // before the change is rolled back.
    out.Clear();
    for (int k = std::max(marca, 0), n = cand.GetNumUndo(); k < n; ++k) {
        const QPoint antiga = cand.GetUndoPosicao(k);
        const int m = cand.GetUndoModulo(k);
        const CPosicaoModulo* p = cand.GetPosicao(m);
        // Stores the signed slot distance, new minus old: a module that went from slot 12 to slot
        // 20 gets 8.
        out.AddPosicao(*p, m, cand.GetSlot(p->GetDia(), p->GetHora()) - cand.GetSlot(antiga.x(), antiga.y()));
    }
    out.m_DeltaCusto = custo;
    out.m_DeltaSecundario = secundario;
    out.m_bIgual = igual;
    if (v)
        out.m_DeltaCriterios = *v;
    else
        out.m_DeltaCriterios.fill(0);
}

// Rolls back first, then lifts the count one above kept so callers see an unchanged try. Passing
// the current number of undo records as the mark makes CriaMovimento loop over nothing, which
// yields a move without positions.
void CHorarioModulosUtil::MovimentoVazio(CHorarioModulos& cand, int kept, int marca, CAlgorithmMove& out) {
    DesfazAte(cand, marca);
    cand.SetVizinhosIguais(kept + 1);
    CriaMovimento(cand, nullptr, 0, 0, true, cand.GetNumUndo(), out);
}

// Keeps the list ascending by operator< and bounded by maximo. False means only that an equal move
// is already there; a move that sorts behind a full list is dropped and still returns true, so
// callers count it as a visited neighbour.
bool CHorarioModulosUtil::InsereVizinho(const CAlgorithmMove& mov, ListaMovimentos& lista, int maximo) {
    size_t pos = lista.size();
    for (size_t j = 0; j < lista.size(); ++j) {
        if (lista[j] == mov)
            return false;
        // The first larger entry fixes the position and ends the search for duplicates too, which
        // relies on the list being sorted already. A move that ties with entries without equalling
        // them goes behind them.
        if (mov < lista[j]) {
            pos = j;
            break;
        }
    }
    const size_t max = static_cast<size_t>(std::max(maximo, 0));
    if (pos == lista.size()) {
        if (lista.size() < max)
            lista.push_back(mov);
    } else if (lista.size() >= max && !lista.empty()) {
        // Full: the last entry's storage takes the move and rotates into place.
        lista.back() = mov;
        // With maximo 3, costs 1, 4, 9 and a new move of cost 2, pos is 1: the last entry is
        // overwritten to give 1, 4, 2, and the rotation turns that into 1, 2, 4.
        std::rotate(lista.begin() + static_cast<std::ptrdiff_t>(pos), lista.end() - 1, lista.end());
    } else {
        lista.insert(lista.begin() + static_cast<std::ptrdiff_t>(pos), mov);
    }
    // Needed when the list arrives longer than maximo, since the branches above add at most one
    // entry and never shorten it.
    while (lista.size() > max)
        lista.pop_back();
    return true;
}

// Cheap test that spares building a move which could not enter the list: it must be exactly full
// and every entry strictly cheaper. On a tie in cost the answer is false, so operator< and the
// duplicate test in InsereVizinho decide.
bool CHorarioModulosUtil::PassaAoLado(const ListaMovimentos& lista, int maximo, int custo) {
    if (maximo < 1 || lista.size() != static_cast<size_t>(maximo))
        return false;
    return std::all_of(lista.begin(), lista.end(),
                       [custo](const CAlgorithmMove& mv) { return mv.m_DeltaCusto < custo; });
}

// Roulette draw in which an index weighs total minus its count, so rarely used ones come up more
// often. Counts 1 and 3 with total 4 give weights 3 and 1: a draw of 0.5 becomes r = 2 and picks
// index 0, while 0.9 becomes 3.6, leaves 0.6 after the first weight and picks index 1.
int CHorarioModulosUtil::EscolheInverso(int* counts, int n, int& total, bool conta) {
    if (n < 1)
        return -1;
    double soma = 0;
    for (int i = 0; i < n; ++i)
        soma += static_cast<double>(total) - counts[i];
    int i = 0;
    // No weight at all, as when nothing has been counted yet or a single entry holds the whole
    // total; the draw is then uniform.
    if (soma == 0) {
        i = m_pRnd->Rand(n);
    } else {
        double r = m_pRnd->Uniforme() * soma;
        // Stops before the last index, which takes whatever is left, so rounding in r cannot run
        // past the array.
        for (i = 0; i < n - 1; ++i) {
            const double w = static_cast<double>(total) - counts[i];
            if (r <= w)
                break;
            r -= w;
        }
    }
    // Only with conta are the caller's array and total updated, and both together, because the
    // weights are differences between them.
    if (conta) {
        ++counts[i];
        ++total;
    }
    return i;
}

// Falls back to a uniformly drawn module when the cell yields no entry, and to -1 when the
// candidate has no modules. An entry taken from a cell may be a fixed module, so the caller has to
// check the index range.
int CHorarioModulosUtil::ModuloNaCelula(const CHorarioModulos& cand, int dia, int hora) {
    const int e = cand.GetIndiceAleatorio(dia, hora, *m_pRnd);
    if (e != -1)
        return cand.GetCelula(cand.GetSlot(dia, hora)).GetModulo(e);
    const int n = cand.GetNumModulos();
    return n > 0 ? m_pRnd->Rand(n) : -1;
}

// Also drops m, so a module cannot become its own partner. Passing -1 for m removes nothing beyond
// the invalid and fixed indices.
void CHorarioModulosUtil::FiltraMoveis(const CHorarioModulos& cand, std::vector<int>& lista, int m) const {
    // Fixed modules (indices from the module count on) are never moved.
    const int n = cand.GetNumModulos();
    lista.erase(std::remove_if(lista.begin(), lista.end(), [&](int i) { return i < 0 || i >= n || i == m; }),
                lista.end());
}

// ---- GeraVizinhanca.

bool CHorarioModulosUtil::CorreProcedimento(CHorarioModulos& cand, const CParamVizinhanca& param,
                                            const std::vector<int>& modulos, ListaMovimentos& movimentos,
                                            int excluido, int id, int n, CAlgorithmMove& out) {
    // The result tells the caller who stores the outcome: true means out holds one move still to
    // be inserted, false means the procedure has already filled movimentos.
    const bool I = param.bIntegral, F = param.bCalculaCusto;
    switch (id) {
    case GeraSolucaoAleatoriaId:
        GeraSolucaoAleatoria(cand, I, F, out);
        return true;
    case GeraSolucaoAleatoria1Id:
        GeraSolucaoAleatoria_1(cand, I, F, out);
        return true;
    case GeraMinimoLocalId:
        GeraMinimoLocal(cand, false, out);
        return true;
    case GeraMinimoLocal1Id:
        GeraMinimoLocal_1(cand, false, out);
        return true;
    // Paired ids share one procedure; the second id of the pair selects the exchange by days
    // instead of the one by modules.
    case GeraVizinhoTurmaId:
    case GeraVizinhoTurma1Id:
        GeraVizinhoTurma(cand, id == GeraVizinhoTurma1Id, I, F, out);
        return true;
    case GeraVizinhoTurma2Id:
    case GeraVizinhoTurma3Id:
        GeraVizinhoTurma_2(cand, id == GeraVizinhoTurma3Id, I, out);
        return true;
    case GeraVizinhoDocenteId:
    case GeraVizinhoDocente1Id:
        GeraVizinhoDocente(cand, id == GeraVizinhoDocente1Id, I, out);
        return true;
    case BestLocalSingleMoveId:
        BestLocalSingleMove(cand, modulos, movimentos, excluido, n, id, 0, I);
        return false;
    case GeraMelhorVizinhoTodasTurmasId:
    case GeraMelhorVizinhoTodasTurmas1Id:
        GeraMelhorVizinhoTodasTurmas(cand, movimentos, n, id, id == GeraMelhorVizinhoTodasTurmas1Id, I);
        return false;
    case GeraVizinhoSimplesId:
        GeraVizinhoSimples(cand, movimentos, nullptr, out);
        return true;
    case GeraVizinhoSimples1Id:
        GeraVizinhoSimples_1(cand, movimentos, out);
        return true;
    default:
        return true;
    }
}

void CHorarioModulosUtil::GeraVizinhanca(CHorarioModulos& cand, const CParamVizinhanca& param,
                                         const std::vector<int>& modulos, ListaMovimentos& movimentos,
                                         int excluido, int k) {
    // Everything a try may alter is saved here: the count of equal neighbours, both costs, the
    // criterion values and the length of the undo log.
    const int keptIguais = cand.GetVizinhosIguais();
    const int c0 = cand.GetCusto();
    const std::int64_t s0 = cand.GetCustoSecundario();
    const Valores l0 = cand.GetValores();
    const int marca = cand.GetNumUndo();
    const int n = param.nVizinhos;
    CAlgorithmMove& mov = m_Mov;
    auto vazio = [&mov]() {
        mov.Clear();
        mov.m_DeltaCriterios.fill(0);
        mov.m_DeltaCusto = 0;
        mov.m_DeltaSecundario = 0;
        mov.m_bIgual = true;
    };
    vazio();
    // Counts unchanged passes over the whole call, not in a row. Once MaxTentativas is reached,
    // further ones use up a pass like any other, so the loop ends even if nothing can be changed.
    int falhas = 0;
    // AplicaMovimento writes new costs and criterion values into the candidate, so the saved ones
    // are put back together with the positions.
    auto repoe = [&]() {
        DesfazAte(cand, marca);
        cand.SetCusto(c0);
        cand.SetCustoSecundario(s0);
        cand.GetValores() = l0;
    };

    for (int r = 0; r < n && !IsStop(); ++r) {
        // Starting from zero lets the test after the procedure be a plain comparison with 0,
        // because a failed procedure leaves kept + 1.
        cand.SetVizinhosIguais(0);
        const int id = param.GetProcedimento(k);
        const bool devolve = CorreProcedimento(cand, param, modulos, movimentos, excluido, id, n, mov);
        if (!devolve) {
            // The list-filling procedures end the loop after this pass and
            // leave the empty move to the steps below.
            r = n;
            vazio();
        }
        if (IsStop())
            break;
        const bool mudou = cand.GetVizinhosIguais() == 0;
        // In this mode passes build on each other: the candidate is not rolled back between them,
        // and every changing pass is appended to the front move, which grows into one compound
        // move.
        if (param.bExtensao) {
            if (mudou) {
                if (movimentos.empty())
                    InsereVizinho(mov, movimentos, 1);
                else
                    movimentos.front().Append(mov);
            } else if (++falhas < MaxTentativas) {
                --r; // a pass that changed nothing does not count
            }
        } else {
            if (mudou && static_cast<int>(movimentos.size()) <= n) {
                // AddVizinho reads the costs from the candidate while the move is still applied,
                // so it has to come before repoe.
                if (InsereVizinho(mov, movimentos, n))
                    AddVizinho(cand.GetCusto(), cand.GetCustoSecundario());
            }
            // Every try is taken back, also one that changed nothing but a
            // removal, so the candidate and its stored cost stay as they were.
            repoe();
        }
    }
    // The chained passes are taken back in one go, and the compound move is reported as a single
    // neighbour, its cost worked out from the saved start values.
    if (param.bExtensao) {
        repoe();
        if (!movimentos.empty())
            AddVizinho(c0 + movimentos.front().m_DeltaCusto, s0 + movimentos.front().m_DeltaSecundario);
    }
    cand.SetVizinhosIguais(keptIguais);
}

// ---- Procedures returning one move.

int CHorarioModulosUtil::Sorteia(const std::vector<int>& lista) {
    // An empty list gives -1, which AplicaTroca understands as no partner.
    return lista.empty() ? -1 : lista[static_cast<size_t>(m_pRnd->Rand(static_cast<int>(lista.size())))];
}

// Lets the simple procedures avoid drawing a module and day that a collected move already covers.
bool CHorarioModulosUtil::DiaUsado(const ListaMovimentos& movimentos, int m, int dia) {
    return std::any_of(movimentos.begin(), movimentos.end(),
                       [&](const CAlgorithmMove& mv) { return mv.HasModuloNoDia(m, dia); });
}

// Expects the positions to be changed already; it brings the stored costs and criterion values
// into line and then records the move, whose new places CriaMovimento reads from the candidate.
void CHorarioModulosUtil::AplicaMovimento(CHorarioModulos& cand, const Valores& v, int delta, std::int64_t sc,
                                          bool igual, int marca, CAlgorithmMove& out) {
    SomaCriterios(cand.GetValores(), v, 1);
    cand.SetCusto(cand.GetCusto() + delta);
    cand.SetCustoSecundario(cand.GetCustoSecundario() + sc);
    CriaMovimento(cand, &v, delta, sc, igual, marca, out);
}

// Redraws module and place until a try does not raise the count of equal neighbours. On true the
// change is applied and s holds its data, but the stored costs are still the old ones; on false
// out is the empty move and the positions are back at marca. Callers must rule out zero modules
// first.
bool CHorarioModulosUtil::MovimentoAleatorioSemRetirada(CHorarioModulos& cand, int kept, int marca,
                                                        bool integral, bool calcula, CSorteio& s,
                                                        CAlgorithmMove& out) {
    const int N = cand.GetNumModulos();
    for (int tentativa = 0;; ++tentativa) {
        s.m = m_pRnd->Rand(N);
        cand.PreparaLeitura(s.m);
        ContaMovimento(s.m);
        // Read before the move, since the caller later subtracts it from the value at the new
        // place.
        s.s0 = cand.CalculaCustoSecundario(s.m);
        s.delta = static_cast<int>(MovimentoAleatorio(cand, s.m, s.d, s.h, s.v, integral, calcula));
        if (cand.GetVizinhosIguais() <= kept)
            return true;
        // Without this reset the raised count would make the next try look like a failure as well.
        cand.SetVizinhosIguais(kept);
        DesfazAte(cand, marca);
        if (tentativa + 1 >= MaxTentativas || IsStop()) {
            MovimentoVazio(cand, kept, marca, out);
            return false;
        }
    }
}

// Second step of the local minimum procedures: moves one more module and adds its changes to s and
// sc, so that both steps end up in one move. If the first module did not land anywhere, cell 0, 0
// is asked instead.
void CHorarioModulosUtil::RelocalizaNaCelula(CHorarioModulos& cand, CSorteio& s, std::int64_t& sc) {
    const int t = cand.IsColocado(s.m) ? ModuloNaCelula(cand, s.d, s.h) : ModuloNaCelula(cand, 0, 0);
    // No module, the one just moved, or a fixed one: the first step then stands alone.
    if (t < 0 || t == s.m || t >= cand.GetNumModulos())
        return;
    ContaMovimento(t);
    const std::int64_t st = cand.CalculaCustoSecundario(t);
    Valores v2;
    s.delta += static_cast<int>(AvaliaMovimento(cand, t, cand.GetDia(t), cand.GetPrimeiraHora(t), v2, false));
    SomaCriterios(s.v, v2, 1);
    sc += cand.CalculaCustoSecundario(t) - st;
}

// Moves m alone when p is -1, otherwise exchanges the two. Only p is counted as moved here,
// because the callers have counted m already.
void CHorarioModulosUtil::AplicaTroca(CHorarioModulos& cand, int m, int p, bool porDia, bool integral,
                                      bool calcula, int kept, int marca, CAlgorithmMove& out) {
    // Cost and criterion values from before the exchange, which EmMudanca needs to work out the
    // change.
    const int c0 = cand.GetCusto();
    const Valores l0 = cand.GetValores();
    // Starts as minus the old secondary costs and gains the new ones after the exchange: old
    // values 5 and 3 with new values 4 and 2 give -8 + 6 = -2.
    std::int64_t sc = -cand.CalculaCustoSecundario(m);
    if (p >= 0) {
        ContaMovimento(p);
        sc -= cand.CalculaCustoSecundario(p);
    }
    Valores v;
    const double r =
        porDia ? TrocaDias(cand, m, p, v, integral) : TrocaModulos(cand, m, p, v, integral, calcula);
    const int delta = EmMudanca(cand, integral, r, v, c0, l0);
    sc += cand.CalculaCustoSecundario(m) + (p >= 0 ? cand.CalculaCustoSecundario(p) : 0);
    AplicaMovimento(cand, v, delta, sc, cand.GetVizinhosIguais() > kept, marca, out);
}

// Places m on day d. If that day has no room, m stays out and a second module may be taken out
// too, with the changes of both summed into a single move.
void CHorarioModulosUtil::AplicaMovimentoDia(CHorarioModulos& cand, int m, int d, int kept, int marca,
                                             CAlgorithmMove& out) {
    ContaMovimento(m);
    const std::int64_t s0 = cand.CalculaCustoSecundario(m);
    Valores v;
    int delta =
        static_cast<int>(AvaliaMovimentoDia(cand, m, d, cand.GetDia(m), cand.GetPrimeiraHora(m), v, false));
    std::int64_t sc = cand.CalculaCustoSecundario(m) - s0;
    if (cand.GetVizinhosIguais() > kept) {
        // No place on that day: m is out; a placed module of one of its
        // classes makes room as well.
        cand.SetVizinhosIguais(kept);
        m_Lista.clear();
        cand.GetModulosTurmaColocados(m, m_Lista, *m_pRnd);
        FiltraMoveis(cand, m_Lista, m);
        if (m_Lista.empty()) {
            // Nobody else can make room, so the try is marked as unchanged through the raised
            // count.
            cand.SetVizinhosIguais(kept + 1);
        } else {
            const int q = Sorteia(m_Lista);
            // The place of q has to be recorded before it is taken out, as both the rollback and
            // CriaMovimento work from these records.
            cand.PushUndo(q);
            const std::int64_t sq0 = cand.CalculaCustoSecundario(q);
            Valores vq{};
            delta += static_cast<int>(Retirada(cand, q, vq, false));
            SomaCriterios(v, vq, 1);
            sc += cand.CalculaCustoSecundario(q) - sq0;
        }
    }
    AplicaMovimento(cand, v, delta, sc, cand.GetVizinhosIguais() > kept, marca, out);
}

// One random move of one random module, accepted as it comes: if it finds no new place there is no
// second draw, and the move is only flagged through igual.
void CHorarioModulosUtil::GeraSolucaoAleatoria(CHorarioModulos& cand, bool integral, bool calcula,
                                               CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    const int N = cand.GetNumModulos();
    if (N == 0) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    const int m = m_pRnd->Rand(N);
    ContaMovimento(m);
    const std::int64_t s0 = cand.CalculaCustoSecundario(m);
    Valores v;
    int d, h;
    const int delta = static_cast<int>(MovimentoAleatorio(cand, m, d, h, v, integral, calcula));
    // Without the cost computed the move carries no criterion changes.
    if (!calcula)
        LimpaCriterios(v);
    const std::int64_t sc = cand.CalculaCustoSecundario(m) - s0;
    AplicaMovimento(cand, v, delta, sc, cand.GetVizinhosIguais() > kept, marca, out);
}

// Differs from GeraSolucaoAleatoria in drawing again after a failed try, which is why igual can be
// passed as false here.
void CHorarioModulosUtil::GeraSolucaoAleatoria_1(CHorarioModulos& cand, bool integral, bool calcula,
                                                 CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    CSorteio s;
    if (cand.GetNumModulos() == 0) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    if (!MovimentoAleatorioSemRetirada(cand, kept, marca, integral, calcula, s, out))
        return;
    const std::int64_t sc = cand.CalculaCustoSecundario(s.m) - s.s0;
    AplicaMovimento(cand, s.v, s.delta, sc, false, marca, out);
}

void CHorarioModulosUtil::GeraMinimoLocal(CHorarioModulos& cand, bool, CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    const int N = cand.GetNumModulos();
    if (N == 0) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    CSorteio s;
    s.m = m_pRnd->Rand(N);
    ContaMovimento(s.m);
    s.s0 = cand.CalculaCustoSecundario(s.m);
    s.delta = static_cast<int>(MovimentoAleatorio(cand, s.m, s.d, s.h, s.v, false, true));
    std::int64_t sc = cand.CalculaCustoSecundario(s.m) - s.s0;
    // The outcome of the first step is kept aside and the count reset, so that the second step can
    // be judged by itself.
    const int depois = cand.GetVizinhosIguais();
    cand.SetVizinhosIguais(kept);
    // The kick is followed by the best relocation of a module of the cell it landed in.
    RelocalizaNaCelula(cand, s, sc);
    // Counts as unchanged only if both steps raised the count. With kept 0, a failed kick followed
    // by a successful relocation ends at 0, which means changed.
    cand.SetVizinhosIguais(depois > kept && cand.GetVizinhosIguais() > kept ? kept + 1 : kept);
    AplicaMovimento(cand, s.v, s.delta, sc, false, marca, out);
}

void CHorarioModulosUtil::GeraMinimoLocal_1(CHorarioModulos& cand, bool, CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    if (cand.GetNumModulos() == 0) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    CSorteio s;
    if (!MovimentoAleatorioSemRetirada(cand, kept, marca, false, true, s, out))
        return;
    std::int64_t sc = cand.CalculaCustoSecundario(s.m) - s.s0;
    RelocalizaNaCelula(cand, s, sc);
    // The first step is known to have changed something, so a failed relocation must not mark the
    // whole move as unchanged.
    cand.SetVizinhosIguais(kept);
    AplicaMovimento(cand, s.v, s.delta, sc, false, marca, out);
}

void CHorarioModulosUtil::GeraVizinhoTurma(CHorarioModulos& cand, bool porDia, bool integral, bool calcula,
                                           CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    const int N = cand.GetNumModulos();
    if (N == 0) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    const int m = m_pRnd->Rand(N);
    // The exchange reads both modules' data first: fetched while the class's list is read.
    cand.PreparaLeitura(m);
    m_Lista.clear();
    cand.GetModulosTurmaRelacionados(m, m_Lista, *m_pRnd);
    FiltraMoveis(cand, m_Lista, m);
    ContaMovimento(m);
    // If the class offers no other movable module, p is -1 and m is moved alone.
    const int p = Sorteia(m_Lista);
    cand.PreparaLeitura(p);
    AplicaTroca(cand, m, p, porDia, integral, calcula, kept, marca, out);
}

void CHorarioModulosUtil::GeraVizinhoDocente(CHorarioModulos& cand, bool porDia, bool integral,
                                             CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    const int N = cand.GetNumModulos();
    if (N == 0) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    const int m = m_pRnd->Rand(N);
    m_Lista.clear();
    cand.GetModulosProfessorRelacionados(m, m_Lista, *m_pRnd);
    // Measured before the filter, so a list with a single entry never gives a partner. With two
    // entries, m and a fixed module for instance, the filter empties the list and Sorteia still
    // returns -1.
    const bool parceiro = m_Lista.size() >= 2;
    FiltraMoveis(cand, m_Lista, m);
    ContaMovimento(m);
    const int p = parceiro ? Sorteia(m_Lista) : -1;
    AplicaTroca(cand, m, p, porDia, integral, true, kept, marca, out);
}

void CHorarioModulosUtil::GeraVizinhoTurma_2(CHorarioModulos& cand, bool porDia, bool integral,
                                             CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    const int N = cand.GetNumModulos();
    if (N == 0) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    const int m = m_pRnd->Rand(N);
    ContaMovimento(m);
    const Modulo* modulo = cand.GetPosicao(m)->GetModulo();
    int p = -1;
    // A module without points skips the search for a partner and is moved alone.
    if (modulo->GetNumPontos() > 0) {
        const QPoint ponto = modulo->GetPonto(m_pRnd->Rand(modulo->GetNumPontos()));
        int x = ponto.x(), y = ponto.y();
        const int duracao = cand.GetDuracao(m);
        // Shifts the start so that the module ends within the day: with 10 hours, duration 3 and y
        // = 9 it would reach hour 11, so y becomes 8 and the module covers 8 to 10.
        if (y + duracao - 1 > cand.GetNumHoras())
            y = cand.GetNumHoras() - duracao + 1;
        RegistaPosicao(cand, m, x, y);
        m_Lista.clear();
        cand.GetModulosPartilhaTurma(x, y, m, m_Lista);
        const bool parceiro = m_Lista.size() >= 2;
        FiltraMoveis(cand, m_Lista, m);
        if (parceiro)
            p = Sorteia(m_Lista);
    }
    AplicaTroca(cand, m, p, porDia, integral, true, kept, marca, out);
}

// Draws a module and one of its possible days until the pair is new to the collected moves, then
// places the module there. A null subconjunto means any movable module; an empty one gives the
// empty move.
void CHorarioModulosUtil::GeraVizinhoSimples(CHorarioModulos& cand, const ListaMovimentos& movimentos,
                                             const std::vector<int>* subconjunto, CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    const int N = cand.GetNumModulos();
    if (N == 0 || (subconjunto && subconjunto->empty())) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    int m = -1, d = 0;
    for (int tentativa = 0;; ++tentativa) {
        if (tentativa >= MaxTentativas || IsStop()) {
            // Every pair drawn is taken by a collected move already.
            MovimentoVazio(cand, kept, marca, out);
            return;
        }
        m = subconjunto ? Sorteia(*subconjunto) : m_pRnd->Rand(N);
        // The subset may hold indices that cannot be moved. Such a draw uses up a try, as does a
        // module without possible days, so the loop stays bounded.
        if (m < 0 || m >= N)
            continue;
        const Modulo* modulo = cand.GetPosicao(m)->GetModulo();
        if (modulo->GetNumDiasPossiveis() < 1)
            continue;
        d = modulo->GetDia(m_pRnd->Rand(modulo->GetNumDiasPossiveis()));
        if (!DiaUsado(movimentos, m, d))
            break;
    }
    AplicaMovimentoDia(cand, m, d, kept, marca, out);
}

void CHorarioModulosUtil::GeraVizinhoSimples_1(CHorarioModulos& cand, const ListaMovimentos& movimentos,
                                               CAlgorithmMove& out) {
    const int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    // The day table was sized from the candidate given to the constructor, so a candidate with
    // more modules must not index past it.
    const int N = std::min(cand.GetNumModulos(), static_cast<int>(m_FreqDias.size()));
    if (N == 0) {
        MovimentoVazio(cand, kept, marca, out);
        return;
    }
    int m = -1, d = 0;
    for (int tentativa = 0;; ++tentativa) {
        if (tentativa >= MaxTentativas || IsStop()) {
            MovimentoVazio(cand, kept, marca, out);
            return;
        }
        // The counts are copied so that the weighted draw works on a plain array; modules moved
        // less often than others are favoured.
        m_Pesos.resize(static_cast<size_t>(N));
        for (int i = 0; i < N; ++i)
            m_Pesos[static_cast<size_t>(i)] = cand.GetMoveCount(i);
        int total = cand.GetTotalMoves();
        m = EscolheInverso(m_Pesos.data(), N, total, false);
        std::vector<int>& linha = m_FreqDias[static_cast<size_t>(m)];
        const Modulo* modulo = cand.GetPosicao(m)->GetModulo();
        // One less than the row length, because entry 0 is the total and not a day.
        const int nDias = std::min(static_cast<int>(linha.size()) - 1, modulo->GetNumDiasPossiveis());
        if (nDias < 1)
            continue;
        int totalDias = linha[0];
        // Skipping entry 0 makes di a zero-based index that fits GetDia. A row of 5, 4, 1 gives
        // the two days weights 1 and 4, so the second is four times as likely.
        const int di = EscolheInverso(linha.data() + 1, nDias, totalDias, false);
        d = modulo->GetDia(di);
        if (!DiaUsado(movimentos, m, d))
            break;
    }
    // The rest as the plain procedure, on the drawn module and day.
    AplicaMovimentoDia(cand, m, d, kept, marca, out);
}

// ---- Procedures filling the list.

void CHorarioModulosUtil::BestLocalSingleMove(CHorarioModulos& cand, const std::vector<int>& modulos,
                                              ListaMovimentos& movimentos, int excluido, int maximo, int,
                                              int modo, bool integral) {
    // Tries the given modules on their possible days and leaves the best maximo moves in the list.
    // In mode 1 each module gets a single evaluation without a set day, which is why the inner
    // loop then breaks after one round.
    const int kept = cand.GetVizinhosIguais();
    const int marca = cand.GetNumUndo();
    const std::int64_t S0 = cand.GetCustoSecundario();
    const int c0 = cand.GetCusto();
    const Valores l0 = cand.GetValores();
    const int N = cand.GetNumModulos();
    for (int m : modulos) {
        if (IsStop())
            break;
        if (m == excluido || m < 0 || m >= N)
            continue;
        const std::int64_t s0 = cand.CalculaCustoSecundario(m);
        // Every day starts from the same state: m's part at its place is counted once.
        CCustoModulo antes;
        for (int j = 0;; ++j) {
            // A day of zero or less marks the end of the module's possible days.
            const int d = cand.GetPosicao(m)->GetDiaPossivel(j);
            if (d <= 0 || IsStop())
                break;
            cand.SetVizinhosIguais(0);
            Valores v;
            const double r =
                modo == 0 ? AvaliaMovimentoDia(cand, m, d, cand.GetDia(m), cand.GetPrimeiraHora(m), v,
                                               integral, &antes)
                          : AvaliaMovimento(cand, m, cand.GetDia(m), cand.GetPrimeiraHora(m), v, integral);
            const int delta = EmMudanca(cand, integral, r, v, c0, l0);
            if (cand.GetVizinhosIguais() == 0) {
                const std::int64_t sc = cand.CalculaCustoSecundario(m) - s0;
                // A move that cannot enter the list is still reported as visited, just as it would
                // be after going through InsereVizinho.
                if (PassaAoLado(movimentos, maximo, delta)) {
                    AddVizinho(c0 + delta, S0 + sc);
                } else {
                    CriaMovimento(cand, &v, delta, sc, false, marca, m_MovTmp);
                    if (InsereVizinho(m_MovTmp, movimentos, maximo))
                        AddVizinho(c0 + delta, S0 + sc);
                }
            }
            // Must follow CriaMovimento, which reads the new places, and come before the next day,
            // whose change is measured against the same start.
            DesfazAte(cand, marca);
            if (modo == 1)
                break;
        }
    }
    cand.SetVizinhosIguais(kept);
}

void CHorarioModulosUtil::GeraMelhorVizinhoTodasTurmas(CHorarioModulos& cand, ListaMovimentos& movimentos,
                                                       int maximo, int id, bool porDia, bool integral) {
    // The same list is handed from class to class, so it ends up with the best moves over all of
    // them and not per class.
    for (int i = 0, n = cand.GetNumTurmas(); i < n && !IsStop(); ++i)
        GeraMelhorVizinhoTurma(cand, i, movimentos, maximo, id, porDia, integral);
}

void CHorarioModulosUtil::GeraMelhorVizinhoTurma(CHorarioModulos& cand, int turma,
                                                 ListaMovimentos& movimentos, int maximo, int, bool porDia,
                                                 bool integral) {
    const std::vector<int>* lista = cand.GetModulosTurma(turma);
    if (!lista)
        return;
    // Works on a copy, since the filter removes entries and the class's own list must stay whole.
    m_Lista2.assign(lista->begin(), lista->end());
    FiltraMoveis(cand, m_Lista2, -1);
    const int marca = cand.GetNumUndo();
    const int c0 = cand.GetCusto();
    const std::int64_t S0 = cand.GetCustoSecundario();
    const Valores l0 = cand.GetValores();
    Valores v;
    // A class with one movable module has no pairs, so that module is tried alone, with -1 as its
    // partner.
    if (m_Lista2.size() == 1) {
        const int m = m_Lista2.front();
        const std::int64_t s0 = cand.CalculaCustoSecundario(m);
        cand.SetVizinhosIguais(0);
        const double r =
            porDia ? TrocaDias(cand, m, -1, v, integral) : TrocaModulos(cand, m, -1, v, integral, true);
        const int delta = EmMudanca(cand, integral, r, v, c0, l0);
        if (cand.GetVizinhosIguais() == 0 && !PassaAoLado(movimentos, maximo, delta)) {
            CriaMovimento(cand, &v, delta, cand.CalculaCustoSecundario(m) - s0, false, marca, m_MovTmp);
            InsereVizinho(m_MovTmp, movimentos, maximo);
        }
        DesfazAte(cand, marca);
        return;
    }
    CPrimeiroFora primeiro;
    for (size_t a = 0; a < m_Lista2.size() && !IsStop(); ++a) {
        // Every pair starts from the same state: the first module is taken out once and stays out
        // for its partners (each exchange undone to the mark after its removal), its removal
        // counted again for each as the exchange from that state counts it.
        bool fora = false;
        int avaliacoes = 0;
        int marcaPar = marca;
        std::int64_t sa = 0;
        // Starting at a + 1 visits each unordered pair once: three modules give 0-1, 0-2 and 1-2.
        for (size_t b = a + 1; b < m_Lista2.size() && !IsStop(); ++b) {
            const int ma = m_Lista2[a], mb = m_Lista2[b];
            // Pairs of the same discipline are passed over before the first module is taken out,
            // so a module without a suitable partner is never removed.
            if (cand.GetPosicao(ma)->IsMesmaDisciplina(cand.GetPosicao(mb)))
                continue;
            cand.SetVizinhosIguais(0);
            if (!fora) {
                sa = cand.CalculaCustoSecundario(ma);
                const int antesDeRetirar = cand.GetNumAvaliacoesIncrementais();
                RetiraPrimeiro(cand, ma, integral, nullptr, primeiro);
                avaliacoes = cand.GetNumAvaliacoesIncrementais() - antesDeRetirar;
                marcaPar = cand.GetNumUndo();
                fora = true;
            } else {
                // Adds the evaluations the first removal cost, so the counter grows as if the
                // module were taken out anew for this pair.
                cand.ContaAvaliacoesIncrementais(avaliacoes);
            }
            const std::int64_t sb = cand.CalculaCustoSecundario(mb);
            const double r = porDia ? TrocaDiasFora(cand, primeiro, mb, v, integral)
                                    : TrocaModulosFora(cand, primeiro, mb, v, integral, true);
            const int delta = EmMudanca(cand, integral, r, v, c0, l0);
            if (cand.GetVizinhosIguais() == 0) {
                const std::int64_t sc =
                    cand.CalculaCustoSecundario(ma) - sa + cand.CalculaCustoSecundario(mb) - sb;
                if (PassaAoLado(movimentos, maximo, delta)) {
                    AddVizinho(c0 + delta, S0 + sc);
                } else {
                    // Uses marca and not marcaPar: the record of the first module lies between the
                    // two marks and belongs to the move.
                    CriaMovimento(cand, &v, delta, sc, false, marca, m_MovTmp);
                    if (InsereVizinho(m_MovTmp, movimentos, maximo))
                        AddVizinho(c0 + delta, S0 + sc);
                }
            }
            // Its own record lies under the mark: a first module the exchange placed leaves again.
            DesfazAte(cand, marcaPar);
            if (cand.IsColocado(primeiro.m))
                Retira(cand, primeiro.m);
        }
        // Brings the first module back to its own place before the next one takes its role.
        DesfazAte(cand, marca);
    }
}
