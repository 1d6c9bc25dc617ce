#pragma once

#include "model/EscolaFixture.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "store/TabHora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

// The in-memory school of the model's tests over a real (empty) store, which the candidates read.
struct EscolaArmazem : EscolaT<TabHora> {
    explicit EscolaArmazem(int dias = 5, int horas = 10, double temposHora = 1.0)
        : EscolaT<TabHora>(dias, horas, temposHora) {
        tab.SetSolucao(solucao.get());
    }
};

// A small school whose modules are made by hand, and the population of one
// candidate built from it.
struct CandidatoEscola {
    explicit CandidatoEscola(int dias = 5, int horas = 8, double temposHora = 1.0)
        : escola(dias, horas, temposHora) {
        turma = escola.AddTurma("T1");
        prof = escola.AddProfessor(1, "Ana");
        disc = escola.AddDisc(turma, "MAT", 1, 0, 0, 0.0, {}, {prof});
    }

    Modulo* AddModulo(DiscAtrib* d, int dia, int hora, int duracao) {
        auto* m = new Modulo(d, dia, hora, duracao, nullptr);
        escola.solucao->AddModulo(m);
        d->GetTurma()->AddModulo(m);
        m->RegistaProfessores();
        return m;
    }

    ParamOptimizacao& Param() { return escola.tab.GetParametros(); }

    // The store's parameters reach the solution's copy; the population is made.
    CHorarioModulos& Candidato() {
        escola.solucao->SetParametros(escola.tab.GetParametros());
        pop = std::make_unique<CHorarioModulosPop>(1, &escola.tab);
        return *pop->GetCandidato(0);
    }

    EscolaArmazem escola;
    TurmaHorario* turma = nullptr;
    ProfessorHorario* prof = nullptr;
    DiscAtrib* disc = nullptr;
    std::unique_ptr<CHorarioModulosPop> pop;
};

// Everything a move can change: positions with rooms, cell lists (as sets)
// and the class and teacher counters.
struct EstadoCandidato {
    std::vector<std::tuple<int, int, const void*>> posicoes;
    std::vector<std::vector<int>> celulas;
    std::vector<int> contadores;

    explicit EstadoCandidato(const CHorarioModulos& c) {
        for (int i = 0; i < c.GetNumPosicoes(); ++i) {
            const CPosicaoModulo* p = c.GetPosicao(i);
            posicoes.emplace_back(p->GetDia(), p->GetHora(), p->GetSala());
        }
        for (int s = 0; s < c.GetNumCelulas(); ++s) {
            const auto& lista = c.GetCelula(s).GetModulos();
            std::vector<int> ordenada(lista.begin(), lista.end());
            std::sort(ordenada.begin(), ordenada.end());
            celulas.push_back(ordenada);
            for (int t = 0; t < c.GetNumTurmas(); ++t)
                contadores.push_back(c.GetContadorTurma(t, s));
            for (int p = 0; p < c.GetNumProfessores(); ++p)
                contadores.push_back(c.GetContadorProfessor(p, s));
        }
    }
    bool operator==(const EstadoCandidato& o) const {
        return posicoes == o.posicoes && celulas == o.celulas && contadores == o.contadores;
    }
};

// For every placed movable module and every criterion: the whole count with
// the module minus the whole count without it equals the module's own form
// with it minus without it.
inline void ExpectDeltasCoerentes(CHorarioModulos& c) {
    for (int m = 0; m < c.GetNumModulos(); ++m) {
        if (!c.IsColocado(m))
            continue;
        const int dia = c.GetDia(m);
        const int hora = c.GetPrimeiraHora(m);
        CHorarioModulos::Valores todoCom{}, todoSem{}, moduloCom{}, moduloSem{};
        c.CalculaCusto(todoCom, -1);
        c.CalculaCusto(moduloCom, m);
        c.DesColoca(m);
        c.CalculaCusto(todoSem, -1);
        c.CalculaCusto(moduloSem, m);
        c.Coloca(dia, hora, m);
        for (int i = 0; i < CHorarioModulos::NumCriterios; ++i)
            EXPECT_EQ(todoCom[i] - todoSem[i], moduloCom[i] - moduloSem[i])
                << "criterion " << i << " module " << m;
    }
}
