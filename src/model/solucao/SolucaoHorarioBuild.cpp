// Building a solution's modules: every class cuts its assignments into
// modules, every subject group becomes one composite per lesson, spacing
// rules link partners, and every movable module learns where it may stand.

#include "model/solucao/SolucaoHorario.h"

#include "model/AulaTurma.h"
#include "model/Dia.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/EspacoDiscEx.h"
#include "model/GrelhaSemanal.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "platform/MessageHandler.h"

#include <algorithm>

namespace {

// Relations and list entries go by the composite once a module belongs to one, since the composite
// is what the solution moves; a module outside any composite stands for itself.
Modulo* Representante(Modulo* modulo) {
    return modulo->GetComposto() ? modulo->GetComposto() : modulo;
}

// The relation is stored on both sides, so either module finds the other when it is judged. Two
// assignments that share a composite give the same pointer twice, and a module gets no spacing
// relation to itself.
void Liga(Modulo* a, Modulo* b, int dias, int horas) {
    if (a == b)
        return;
    a->AddRelacao(b, dias, horas);
    b->AddRelacao(a, dias, horas);
}

// One report of the build's step, when the caller listens.
void Avisa(const CSolucaoHorario::AvisoBuild& passo, EEtapaBuild etapa) {
    if (passo)
        passo(etapa);
}

// Takes out the first match and keeps the order of the rest. The module is not deleted, and one
// that is absent changes nothing.
void RemoveDaLista(std::vector<Modulo*>& lista, const Modulo* modulo) {
    auto it = std::find(lista.begin(), lista.end(), modulo);
    if (it != lista.end())
        lista.erase(it);
}

} // namespace

// The order of the steps matters: groups need the counter left by the classes, spacing needs the
// composites to exist, and positions need teachers, relations and the placed and unplaced lists
// ready. Modules without positions are sorted out last, when the lessons are back in the grids.
void CSolucaoHorario::Build(const AvisoBuild& passo) {
    using E = EEtapaBuild;
    // Modules of an earlier build are deleted here, so a Modulo pointer kept from before this call
    // must not be used afterwards.
    DeleteModulos();
    int contador = 1;
    Avisa(passo, E::Turmas);
    for (TurmaHorario* turma : m_Turmas) {
        Avisa(passo, E::Turmas);
        if (turma && turma->GetNumDiscs() > 0) {
            turma->SetAlteradoTodos();
            for (Modulo* modulo : turma->BuildModulos(contador))
                m_Modulos.push_back(modulo);
            // Read after BuildModulos, because DeleteModulos has emptied the class's lists and
            // cutting the lessons is what fills them again.
            for (Modulo* modulo : turma->GetModulosFixos())
                m_ModulosFixos.push_back(modulo);
        }
        // Advances for a null class or one without assignments too, so numbering follows the
        // position in m_Turmas.
        ++contador;
    }
    CriaModulosGrupos(contador, passo);
    LigaEspacamentos(passo);
    // Each module searches the lists of its teachers, which grow with the modules they take.
    Avisa(passo, E::Professores);
    for (Modulo* modulo : m_Modulos) {
        Avisa(passo, E::Professores);
        modulo->RegistaProfessores();
    }
    Avisa(passo, E::Classificacao);
    ClassificaModulos();
    Avisa(passo, E::ProfessoresFixos);
    for (Modulo* modulo : m_ModulosFixos) {
        Avisa(passo, E::ProfessoresFixos);
        modulo->RegistaProfessores();
    }
    CalculaPosicoesModulos(passo);

    Avisa(passo, E::Impossiveis);
    // Runs backwards because the erase shifts only the entries after i, which have been visited
    // already.
    for (int i = GetNumModulos() - 1; i >= 0; --i) {
        Avisa(passo, E::Impossiveis);
        Modulo* modulo = m_Modulos[static_cast<size_t>(i)];
        if (modulo->GetNumPontos() > 0)
            continue;
        // The impossible list takes over ownership, so DeleteModulos still frees the module. One
        // that was placed keeps its lessons in the grids; it only stops being movable.
        m_ModulosImpossiveis.push_back(modulo);
        // RepoeAnteriores has just filed each movable module by the same IsColocado test, so the
        // state tells which of the two lists holds it.
        RemoveDaLista(modulo->IsColocado() ? m_ModulosColocados : m_ModulosPorColocar, modulo);
        m_Modulos.erase(m_Modulos.begin() + i);
    }
    // Set at the very end, because changes of the lists during the build clear the flag.
    m_bBuilt = true;
    m_bNecessitaReconstrucao = false;
}

// Makes one composite per lesson of each group. A member enters with a stored block if one is long
// enough, otherwise with an unplaced module; a member the composite does not take is filed alone
// under its class. contador is the first composite id: with 4, the group at index 2 gives id 6 to
// all its composites.
void CSolucaoHorario::CriaModulosGrupos(int contador, const AvisoBuild& passo) {
    Avisa(passo, EEtapaBuild::Grupos);
    const int dias = GetNumDiasEpoca();
    const int horas = GetNumHorasEpoca();
    const size_t celulas = static_cast<size_t>(std::max(0, dias * horas));

    for (size_t j = 0; j < m_Grupos.size(); ++j) {
        GrupoDisc* grupo = m_Grupos[j];
        if (!grupo || grupo->GetNumMembros() == 0)
            continue;

        // Members with the most lessons first; equal counts keep the group's order.
        std::vector<DiscAtrib*> membros;
        for (DiscAtrib* disc : grupo->GetMembros()) {
            if (!disc)
                continue;
            // The strict comparison puts a member before the first one with fewer lessons. Members
            // with 2, 3 and 2 lessons end as 3, 2, 2, the two equal ones in their group order.
            auto it = std::find_if(membros.begin(), membros.end(), [disc](const DiscAtrib* colocado) {
                return colocado->GetDuracoes().size() < disc->GetDuracoes().size();
            });
            membros.insert(it, disc);
        }
        if (membros.empty())
            continue;
        // The first member has the most lessons, so this covers them all; a member with 2 lessons
        // in a group of 3 may simply be absent from the third composite.
        const size_t numAulas = membros.front()->GetDuracoes().size();
        // Remembers a rejected member for the group's remaining lessons: it then stands alone each
        // time, and the message is shown once instead of once per lesson.
        std::vector<bool> incompativel(membros.size(), false);
        // Cells of each member already taken by a composite of this group.
        std::vector<std::vector<bool>> usadas(membros.size(), std::vector<bool>(celulas, false));

        for (size_t l = 0; l < numAulas; ++l) {
            Avisa(passo, EEtapaBuild::Grupos);
            auto* composto = new ModuloComposto(dias, horas, grupo->IsMesmaSala(), grupo);
            composto->SetId(contador + static_cast<int>(j));
            bool algumFixo = false;
            // Stored blocks of every member are sought with the duration the first member has for
            // this lesson, not with the member's own.
            const int necessaria = static_cast<int>(membros.front()->GetDuracoes()[l]);

            for (size_t u = 0; u < membros.size(); ++u) {
                DiscAtrib* disc = membros[u];
                Modulo* modulo = nullptr;

                // A stored block of the member for this lesson.
                for (int d = 1; d <= dias && !modulo && necessaria > 0; ++d) {
                    const Dia& dia = disc->GetGrelha()->GetDia(d);
                    int inicio = 0;
                    while (inicio <= horas) {
                        const int h = dia.GetProximaHoraDisc(disc, inicio);
                        if (h == 0)
                            break;
                        const auto* aula = dynamic_cast<const AulaTurma*>(dia.GetAulaDisc(disc, h));
                        SalaHorario* sala = aula ? aula->GetSala() : nullptr;
                        // At least 1, so that inicio moves past h whatever the block length and
                        // the search of the day ends.
                        const int seguidas = std::max(1, dia.GetDuracaoBlocoSala(disc, sala, h));
                        // A block that is too short is skipped whole: with 2 hours needed and a
                        // single hour at 3, the search goes on with inicio 4.
                        if (necessaria > seguidas) {
                            inicio = h + seguidas;
                            continue;
                        }
                        bool ocupada = false;
                        for (int k = h; k < h + necessaria && !ocupada; ++k) {
                            const int celula = GetIndiceCelula(d, k);
                            // A cell outside the week counts as taken, which rejects a block
                            // running past the last hour; the test for a negative index must come
                            // first, as it guards the access to usadas.
                            ocupada = celula < 0 || usadas[u][static_cast<size_t>(celula)];
                        }
                        if (ocupada) {
                            inicio = h + necessaria;
                            continue;
                        }
                        // Marked so that the next lesson of this member cannot take the same
                        // hours: if this one takes hours 1 and 2, the next finds them taken and
                        // goes on with inicio 3.
                        for (int k = h; k < h + necessaria; ++k)
                            usadas[u][static_cast<size_t>(GetIndiceCelula(d, k))] = true;
                        modulo = new Modulo(disc, d, h, necessaria, sala);
                        break;
                    }
                }

                // Otherwise an unplaced module of the member's own duration.
                if (!modulo) {
                    if (disc->GetDuracoes().size() < l + 1)
                        continue;
                    // Limited to the hours the assignment still has to place: a lesson of 2 hours
                    // with 1 left gives a module of 1 hour, and with none left the member is
                    // passed over.
                    const int duracao =
                        std::min(static_cast<int>(disc->GetDuracoes()[l]), disc->GetTemposPorColocar());
                    if (duracao <= 0)
                        continue;
                    // Day 0 and hour 0 stand for no position, as both count from 1.
                    modulo = new Modulo(disc, 0, 0, duracao, nullptr);
                }

                const bool fixo = modulo->HasAulaFixa();
                if (fixo)
                    modulo->SetFixo(true);
                // One fixed lesson is enough to fix the whole composite, since its members move
                // together.
                algumFixo = algumFixo || fixo;

                bool sozinho = true;
                if (composto->IsCompativel(modulo)) {
                    if (!incompativel[u])
                        sozinho = !composto->CheckIncompatibilidade(modulo);
                } else if (!incompativel[u]) {
                    incompativel[u] = true;
                    const TurmaHorario* turma = disc->GetTurma();
                    ShowErrorBox(
                        QStringLiteral("Disciplina '%1' da turma '%2' é incompativel com as restantes "
                                       "disciplinas do grupo: %3.")
                            .arg(disc->GetNome(), turma ? turma->GetNome() : QString(), grupo->GetNome()),
                        QString(), QString());
                }
                if (!sozinho)
                    continue;

                // The member stands alone, as a fixed module when its own lessons are fixed.
                TurmaHorario* turma = modulo->GetTurmaHorario();
                if (fixo) {
                    if (turma)
                        turma->AddModuloFixo(modulo);
                    m_ModulosFixos.push_back(modulo);
                } else {
                    if (turma)
                        turma->AddModulo(modulo);
                    m_Modulos.push_back(modulo);
                }
                // Its earlier lessons leave the group's composites as well.
                for (size_t k = 0; k < l; ++k) {
                    if (Modulo* membro = ExtraiMembroDisc(m_Modulos, disc)) {
                        if (TurmaHorario* t = membro->GetTurmaHorario())
                            t->AddModulo(membro);
                        InsereModuloPorTurma(m_Modulos, membro);
                    } else if (Modulo* fixoMembro = ExtraiMembroDisc(m_ModulosFixos, disc)) {
                        if (TurmaHorario* t = fixoMembro->GetTurmaHorario())
                            t->AddModuloFixo(fixoMembro);
                        m_ModulosFixos.push_back(fixoMembro);
                    }
                }
            }

            // Every member stood alone or had no lesson here; the composite is in no list yet, so
            // it can be deleted directly.
            if (composto->GetNumMembros() == 0) {
                delete composto;
                continue;
            }
            if (composto->IsMesmaTurma()) {
                TurmaHorario* turma = composto->GetTurmaHorario();
                if (algumFixo) {
                    composto->SetFixo(true);
                    if (turma)
                        turma->AddModuloFixo(composto);
                    m_ModulosFixos.push_back(composto);
                } else {
                    if (turma)
                        turma->AddModulo(composto);
                    InsereModuloPorTurma(m_Modulos, composto);
                }
            } else {
                QList<TurmaHorario*> turmas;
                composto->GetTurmas(turmas);
                if (algumFixo) {
                    composto->SetFixo(true);
                    m_ModulosFixos.push_back(composto);
                } else {
                    m_Modulos.push_back(composto);
                }
                // Each class gets a pointer to the same composite, while the solution's list holds
                // it once and so deletes it once.
                for (TurmaHorario* turma : turmas) {
                    if (!turma)
                        continue;
                    if (algumFixo)
                        turma->AddModuloFixo(composto);
                    else
                        turma->AddModulo(composto);
                }
            }
        }
    }
}

// Detaches the assignment's module from the first composite in the list that has one; null when
// none does. The result is then in no list of the solution, so the caller must file it or nobody
// owns it.
Modulo* CSolucaoHorario::ExtraiMembroDisc(std::vector<Modulo*>& lista, const DiscAtrib* disc) {
    for (Modulo* modulo : lista) {
        if (!modulo->IsComposto())
            continue;
        Modulo* membro = static_cast<ModuloComposto*>(modulo)->RemoveMembroDisc(disc);
        if (!membro)
            continue;
        // A class left without a member in the composite must not count it
        // any more: its overlaps and hours would be judged twice.
        TurmaHorario* turma = membro->GetTurmaHorario();
        if (turma && !modulo->IsDaTurma(turma)) {
            // The caller may be searching either the movable or the fixed list, so the composite
            // is dropped from both lists of the class.
            turma->RemoveModulo(modulo);
            turma->RemoveModuloFixo(modulo);
        }
        return membro;
    }
    return nullptr;
}

// Keeps the modules of a class together by inserting before its first one, or at the end when it
// has none. With classes A, A, B, a new module of B goes to index 2.
void CSolucaoHorario::InsereModuloPorTurma(std::vector<Modulo*>& lista, Modulo* modulo) {
    const TurmaHorario* turma = modulo->GetTurmaHorario();
    auto it = std::find_if(lista.begin(), lista.end(),
                           [turma](const Modulo* outro) { return outro->GetTurmaHorario() == turma; });
    lista.insert(it, modulo);
}

void CSolucaoHorario::LigaEspacamentos(const AvisoBuild& passo) {
    Avisa(passo, EEtapaBuild::Espacamentos);
    for (const EspacoDiscEx* espaco : m_EspacosDiscEx) {
        if (!espaco)
            continue;
        const bool soTurma = espaco->IsSoTurma();
        const bool mesmaDisciplina = espaco->IsMesmaDisciplina();
        // A rule for the same subject across classes creates no links here.
        if (mesmaDisciplina && !soTurma)
            continue;
        const int dias = espaco->GetDias();
        const int horas = espaco->GetHoras();
        const std::vector<DiscAtrib*>& membros = espaco->GetMembros();
        for (size_t j = 0; j < membros.size(); ++j) {
            Avisa(passo, EEtapaBuild::Espacamentos);
            DiscAtrib* disc = membros[j];
            if (!disc)
                continue;
            for (int k = 0; k < disc->GetNumModulos(); ++k) {
                Modulo* v = Representante(disc->GetModulo(k));
                if (soTurma && mesmaDisciplina) {
                    // Starting after k links each pair once, as Liga writes both directions: three
                    // modules give the pairs 0-1, 0-2 and 1-2.
                    for (int x = k + 1; x < disc->GetNumModulos(); ++x)
                        Liga(v, Representante(disc->GetModulo(x)), dias, horas);
                    continue;
                }
                for (size_t o = j + 1; o < membros.size(); ++o) {
                    DiscAtrib* outra = membros[o];
                    if (!outra)
                        continue;
                    // Under a rule limited to one class, an assignment without a class is linked
                    // to no other.
                    if (soTurma && !(disc->GetTurma() && outra->GetTurma() &&
                                     disc->GetTurma()->IsMesmaTurma(outra->GetTurma())))
                        continue;
                    for (int x = 0; x < outra->GetNumModulos(); ++x)
                        Liga(v, Representante(outra->GetModulo(x)), dias, horas);
                }
            }
        }
    }
}

// Walks backwards, so both lists come out in the reverse order of m_Modulos. They serve the
// position step; RepoeAnteriores refills them in forward order.
void CSolucaoHorario::ClassificaModulos() {
    m_ModulosColocados.clear();
    m_ModulosPorColocar.clear();
    for (auto it = m_Modulos.rbegin(); it != m_Modulos.rend(); ++it) {
        if ((*it)->IsColocado())
            m_ModulosColocados.push_back(*it);
        else
            m_ModulosPorColocar.push_back(*it);
    }
}

void CSolucaoHorario::CalculaPosicoesModulos(const AvisoBuild& passo) {
    using E = EEtapaBuild;
    // The movable modules leave the grids: their positions are judged
    // against the fixed modules alone (in a consolidated term nothing moves).
    Avisa(passo, E::Retirada);
    for (Modulo* modulo : m_Modulos) {
        Avisa(passo, E::Retirada);
        // Must come before the module is taken out, because RepoeAnterior later returns it to the
        // position saved here.
        modulo->GuardaAnterior();
        if (modulo->IsColocado())
            DesColocaModulo(modulo);
    }
    Avisa(passo, E::Posicoes);
    // A separate loop, so that all removals are done before the first module is judged; otherwise
    // early modules would be blocked by movable ones still standing.
    for (Modulo* modulo : m_Modulos) {
        Avisa(passo, E::Posicoes);
        CalculaPosicoesPossiveis(modulo);
    }
    Avisa(passo, E::Contagens);
    for (TurmaHorario* turma : m_Turmas) {
        Avisa(passo, E::Contagens);
        if (!turma)
            continue;
        int a = 0, b = 0;
        turma->CountTemposColocados(a, b);
        turma->GetTotaisHoras(a, b);
    }
    for (ProfessorHorario* professor : m_Professores) {
        Avisa(passo, E::Contagens);
        if (!professor)
            continue;
        int a = 0, b = 0;
        professor->CountTemposColocados(a, b);
    }
    RepoeAnteriores(passo);
}

// Tries every cell, 40 for a week of 5 days and 8 hours, and keeps those without a violation. The
// positions reflect the parameters at this moment: changing m_Parametros later does not update
// them until the next Build. They are appended, so a second call on the same module would add them
// again.
int CSolucaoHorario::CalculaPosicoesPossiveis(Modulo* modulo) {
    const int dias = GetNumDiasEpoca();
    const int horas = GetNumHorasEpoca();
    int n = 0;
    for (int d = 1; d <= dias; ++d) {
        for (int h = 1; h <= horas; ++h) {
            if (modulo->GetViolacao(d, h, m_Parametros) == 0) {
                modulo->AddPosicaoPossivel(d, h);
                ++n;
            }
        }
    }
    return n;
}

void CSolucaoHorario::RepoeAnteriores(const AvisoBuild& passo) {
    Avisa(passo, EEtapaBuild::Reposicao);
    // Modules that DesColocaModulo refused to take out are still listed here; they leave the grids
    // before anything is put back.
    for (auto it = m_ModulosColocados.rbegin(); it != m_ModulosColocados.rend(); ++it) {
        Avisa(passo, EEtapaBuild::Reposicao);
        (*it)->DesColoca();
    }
    m_ModulosColocados.clear();
    m_ModulosPorColocar.clear();
    for (Modulo* modulo : m_Modulos) {
        Avisa(passo, EEtapaBuild::Reposicao);
        // The state is asked only after the module is back, so a module that had no position
        // before goes to the unplaced list.
        modulo->RepoeAnterior();
        if (modulo->IsColocado())
            m_ModulosColocados.push_back(modulo);
        else
            m_ModulosPorColocar.push_back(modulo);
    }
}
