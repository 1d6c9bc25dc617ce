#include "DemoSchool.h"
#include "db/ADODatabase.h"
#include "model/DiscAtrib.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/CustoSolucao.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ParamOptimizacao.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/CustoCandidato.h"
#include "optim/candidato/GeradorAleatorio.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/candidato/Identidade.h"
#include "store/TabHora.h"
#include "support/RecordingMessageHandler.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The demo school with its constructive placement, loaded by the store: composites of option
// groups, lab halves and a level group across two classes, optional subjects, spacing rules, and
// three proximity rules added to it (within a class, with a member of a composite, and across
// two classes).
class CandidatoDemo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
        QString erro;
        ASSERT_TRUE(CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(path, true, &erro))
            << erro.toStdString();
        {
            CADODatabase db;
            db.Open(path);
            const struct {
                int numero;
                const char *turma, *disciplina, *tipo;
                int turno, horas, soTurma;
            } regras[] = {
                {901, "7A", "MAT", "Teo", 0, 0, 1},  {901, "7A", "PORT", "Teo", 0, 0, 1},
                {902, "10A", "FQA", "Teo", 0, 1, 1}, {902, "10A", "BG", "Lab", 1, 1, 1},
                {903, "12A", "ING", "Teo", 0, 0, 0}, {903, "12B", "CD", "Teo", 0, 0, 0},
            };
            for (const auto& r : regras)
                db.Execute(
                    QStringLiteral("INSERT INTO EspacamentoDisciplinasEx (NumEpoca, NumEspaco, Turma, "
                                   "Disciplina, TipoAula, Turno, EspacoDias, EspacoHoras, SoTurma, "
                                   "Almoco, MesmaDisciplina) VALUES (1, ?, ?, ?, ?, ?, -1, ?, ?, 0, 0)"),
                    {r.numero, r.turma, r.disciplina, r.tipo, r.turno, r.horas, r.soTurma});
        }
        tab = std::make_unique<TabHora>(path, dir.path());
        ASSERT_NE(tab->GetSolucao(), nullptr);
        pop = std::make_unique<CHorarioModulosPop>(1, tab.get());
    }

    ScopedMessageRecorder recorder;
    QTemporaryDir dir;
    std::unique_ptr<TabHora> tab;
    std::unique_ptr<CHorarioModulosPop> pop;
};

} // namespace

// Seeded random feasible moves: every criterion's whole change equals the
// change of the moved module's own form, and the running cost stays equal
// to a whole recomputation.
TEST_F(CandidatoDemo, OneModuleFormsPriceEveryMoveExactly) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    ASSERT_GT(c.GetNumModulos(), 50);
    CGeradorAleatorio rnd(20261214);
    CHorarioModulos::Valores todo{}, antes{}, depois{}, novoTodo{};
    int custo = c.CalculaCusto(todo, -1);
    int movimentos = 0;
    for (int tentativa = 0; tentativa < 20000 && movimentos < 1000; ++tentativa) {
        const int m = rnd.Rand(c.GetNumModulos());
        const bool retira = c.IsColocado(m) && rnd.Rand(10) == 0;
        const int dia = 1 + rnd.Rand(c.GetNumDias());
        const int hora = 1 + rnd.Rand(c.GetNumHoras());
        if (!retira && !c.IsColocavel(dia, hora, m))
            continue;
        const int custoAntes = c.CalculaCusto(antes, m);
        c.DesColoca(m);
        c.ClearSala(m);
        if (!retira)
            c.Coloca(dia, hora, m);
        const int custoDepois = c.CalculaCusto(depois, m);
        const int recalculado = c.CalculaCusto(novoTodo, -1);
        for (int i = 0; i < CHorarioModulos::NumCriterios; ++i) {
            ASSERT_EQ(novoTodo[i] - todo[i], depois[i] - antes[i])
                << "criterion " << i << ", move " << movimentos << " of module " << m;
        }
        custo += custoDepois - custoAntes;
        ASSERT_EQ(custo, recalculado) << "move " << movimentos;
        todo = novoTodo;
        ++movimentos;
    }
    EXPECT_EQ(movimentos, 1000);
}

// The day table and the masks answer as the walks over a day's hours: the gaps of every class and
// teacher, and the run a block would join, as moves change the days.
TEST_F(CandidatoDemo, DayCountsFromTablesAndMasksEqualTheWalks) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    ASSERT_NE(pop->GetTabelaDias(), nullptr);
    ParamOptimizacao& param = tab->GetSolucao()->GetParametros();
    param.SetPeso(ParamOptimizacao::PesoTurmaMaxAulasSeguidas, 5);
    param.SetPeso(ParamOptimizacao::PesoDocMaxAulasSeguidas, 5);
    param.NumTurmaMaxHorasSeguidas = 2;
    param.NumDocMaxHorasSeguidas = 3;
    const auto furosAndando = [&c](bool turmas) {
        int total = 0;
        for (int e = 0; e < (turmas ? c.GetNumTurmas() : c.GetNumProfessores()); ++e) {
            for (int d = 1; d <= c.GetNumDias(); ++d) {
                for (bool manha : {true, false})
                    total +=
                        turmas ? CountFurosTurmaDia(c, e, d, manha) : CountFurosDocenteDia(c, e, d, manha);
            }
        }
        return total;
    };
    // The run through the block at (d, h): its marked hours and those of the lessons and breaks
    // joined to it on either side.
    const auto excessoAndando = [&c](const std::vector<int>& entidades, bool turmas, int d, int h, int n,
                                     int lt) {
        const auto segue = [&](int e, int x) {
            return !c.IsHoraMarcada(x) || (turmas ? TemAulaTurma(c, d, x, 1, e) : TemAulaDocente(c, d, x, e));
        };
        int total = 0;
        for (int e : entidades) {
            int conta = 0;
            for (int x = h; x < h + n; ++x)
                conta += x <= c.GetNumHoras() && c.IsHoraMarcada(x) ? 1 : 0;
            for (int x = h - 1; x >= 1 && segue(e, x); --x)
                conta += c.IsHoraMarcada(x) ? 1 : 0;
            for (int x = h + n; x <= c.GetNumHoras() && segue(e, x); ++x)
                conta += c.IsHoraMarcada(x) ? 1 : 0;
            total += std::max(0, conta - lt);
        }
        return total;
    };
    const int ltTurma = static_cast<int>(2 * c.GetTemposHora());
    const int ltDocente = static_cast<int>(3 * c.GetTemposHora());
    CGeradorAleatorio rnd(20261215);
    int movimentos = 0;
    for (int tentativa = 0; tentativa < 5000 && movimentos < 200; ++tentativa) {
        const int m = rnd.Rand(c.GetNumModulos());
        const int dia = 1 + rnd.Rand(c.GetNumDias());
        const int hora = 1 + rnd.Rand(c.GetNumHoras());
        const CPosicaoModulo* p = c.GetPosicao(m);
        std::vector<int> turmas, docentes;
        for (int j = 0; j < p->GetNumIdsTurma(); ++j)
            turmas.push_back(p->GetIdTurma(j));
        for (int j = 0; j < p->GetNumIndicesProfessor(); ++j)
            docentes.push_back(p->GetIndiceProfessor(j));
        ASSERT_EQ(ExcessoSeguidasTurmaEm(c, dia, hora, m),
                  excessoAndando(turmas, true, dia, hora, p->GetDuracao(), ltTurma))
            << "module " << m << " at " << dia << "/" << hora;
        ASSERT_EQ(ExcessoSeguidasDocenteEm(c, dia, hora, m),
                  excessoAndando(docentes, false, dia, hora, p->GetDuracao(), ltDocente))
            << "module " << m << " at " << dia << "/" << hora;
        if (hora + p->GetDuracao() - 1 > c.GetNumHoras())
            continue;
        c.DesColoca(m);
        c.ClearSala(m);
        c.Coloca(dia, hora, m);
        ASSERT_EQ(CustoTurmaFuros(c, -1), furosAndando(true)) << "move " << movimentos;
        ASSERT_EQ(CustoDocFuros(c, -1), furosAndando(false)) << "move " << movimentos;
        ++movimentos;
    }
    EXPECT_EQ(movimentos, 200);
}

TEST_F(CandidatoDemo, NoPlacedModuleBreaksAHardCriterionWhereTheDemoPutIt) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    int colocados = 0;
    for (int m = 0; m < c.GetNumModulos(); ++m) {
        if (!c.IsColocado(m))
            continue;
        ++colocados;
        // The module's own block is seen by the test: take it out first.
        const int dia = c.GetDia(m);
        const int hora = c.GetPrimeiraHora(m);
        c.DesColoca(m);
        EXPECT_TRUE(c.IsColocavel(dia, hora, m)) << "module " << m;
        c.Coloca(dia, hora, m);
    }
    EXPECT_GT(colocados, 0);
}

namespace {

// Calls f(m, d, bloco) for each placed module taken out of the timetable, on each day, with bloco the
// module's hours from bit 0; the module then goes back to its place.
template <class F> void CadaDiaSemModulo(CHorarioModulos& c, F f) {
    for (int m = 0; m < c.GetNumModulos(); ++m) {
        if (!c.IsColocado(m))
            continue;
        const int dia = c.GetDia(m), hora = c.GetPrimeiraHora(m);
        c.DesColoca(m);
        const std::uint64_t bloco = (std::uint64_t{1} << c.GetDuracao(m)) - 1;
        for (int d = 1; d <= c.GetNumDias(); ++d)
            f(m, d, bloco);
        c.Coloca(dia, hora, m);
    }
}

} // namespace

// The busy hours of a module's classes and teachers, read from the day masks with the module out,
// only name blocks that the placement test refuses (the searches refuse them without the test).
TEST_F(CandidatoDemo, BlocksOverBusyClassOrTeacherHoursAreRefusedByThePlacementTest) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    ASSERT_TRUE(c.TemMascaras());
    int turmas = 0, docentes = 0;
    CadaDiaSemModulo(c, [&](int m, int d, std::uint64_t bloco) {
        const std::uint64_t t = c.GetHorasTurmasOcupadas(m, d), p = c.GetHorasDocentesOcupados(m, d);
        for (int h = 1; h + c.GetDuracao(m) - 1 <= c.GetNumHoras(); ++h) {
            const bool turma = ((bloco << h) & t) != 0, docente = ((bloco << h) & p) != 0;
            turmas += turma ? 1 : 0;
            docentes += docente && !turma ? 1 : 0;
            if (turma || docente) {
                EXPECT_FALSE(c.IsColocavel(d, h, m)) << "module " << m << " at " << d << "/" << h;
            }
        }
    });
    EXPECT_GT(turmas, 0);
    EXPECT_GT(docentes, 0);
}

// What a day keeps for the blocks of one module (the excess of lessons per day for the blocks free of
// its classes and teachers, the prohibited hours, the runs of lessons, a subject already on the day)
// gives the placement test's answers read afresh at each block; the limits change on the live
// candidate between days (a kept day is read again for the new limits).
TEST_F(CandidatoDemo, WhatADayKeepsForItsBlocksGivesThePlacementTestsAnswers) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    ASSERT_TRUE(c.TemMascaras());
    ParamOptimizacao& param = tab->GetSolucao()->GetParametros();
    using P = ParamOptimizacao;
    for (int peso : {P::PesoTurmaMaxAulasDia, P::PesoDocMaxAulasDia, P::PesoTurmaAulasSobrepostas,
                     P::PesoDocAulasSobrepostas, P::PesoTurmaTemposProib, P::PesoDocTemposProib,
                     P::PesoTurmaMaxAulasSeguidas, P::PesoDocMaxAulasSeguidas})
        param.SetPeso(peso, P::PesoObrigatorio);
    // Per case the class and teacher limits per day and in a run: none, tight, loose; and the class
    // overlap made soft (its free read then covers the teachers only) with one subject per day hard.
    const struct {
        int turma, docente, turmaSeguidas, docenteSeguidas;
        bool turmaSobrepostaDura;
    } casos[] = {{0, 0, 0, 0, true}, {3, 2, 2, 1, true}, {5, 4, 4, 3, true}, {4, 3, 3, 2, false}};
    int recusados = 0, aceites = 0;
    for (const auto& caso : casos) {
        param.NumTurmaMaxHorasDia = caso.turma;
        param.NumDocMaxHorasDia = caso.docente;
        param.NumTurmaMaxHorasSeguidas = caso.turmaSeguidas;
        param.NumDocMaxHorasSeguidas = caso.docenteSeguidas;
        param.SetPeso(P::PesoTurmaAulasSobrepostas, caso.turmaSobrepostaDura ? P::PesoObrigatorio : 1);
        param.SetPeso(P::PesoDiscAulasMesmaDisc, caso.turmaSobrepostaDura ? 1 : P::PesoObrigatorio);
        CadaDiaSemModulo(c, [&](int m, int d, std::uint64_t bloco) {
            const std::uint64_t ocupadas = c.GetHorasTurmasOcupadas(m, d) | c.GetHorasDocentesOcupados(m, d);
            CHorarioModulos::LeituraDia leitura;
            for (int h = 1; h + c.GetDuracao(m) - 1 <= c.GetNumHoras(); ++h) {
                const bool livre = ((bloco << h) & ocupadas) == 0;
                const bool lido = c.IsColocavel(d, h, m);
                EXPECT_EQ(c.IsColocavel(d, h, m, livre, &leitura), lido)
                    << "module " << m << " at " << d << "/" << h << ", limits " << caso.turma << "/"
                    << caso.docente << "/" << caso.turmaSeguidas << "/" << caso.docenteSeguidas;
                (lido ? aceites : recusados) += 1;
            }
        });
    }
    EXPECT_GT(recusados, 0);
    EXPECT_GT(aceites, 0);
}

// Composites, optional subjects, spacing and proximity rules included, the candidate counts every
// criterion as the solution does: its cost, in tenths, is ten times the solution's.
TEST_F(CandidatoDemo, TheCandidatesCostIsTenTimesTheSolutions) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    CHorarioModulos::Valores v{};
    const int custo = c.CalculaCusto(v, -1);
    std::array<double, CriterioCusto::NumCriterios> custos{};
    const double custoSolucao = CalculaCustoSolucao(tab->GetSolucao(), nullptr, custos);
    for (int i = 0; i < CriterioCusto::NumCriterios; ++i) {
        EXPECT_NEAR(c.GetPeso(i) * v[i], 10.0 * custos[CriterioCusto::IndiceSolucao(i)], 1e-6)
            << CriterioCusto::GetNome(i);
    }
    EXPECT_EQ(custo, static_cast<int>(std::lround(10.0 * custoSolucao)));
    // The rules are there and count: options and proximity add to their criteria.
    EXPECT_GT(v[CriterioCusto::TurmaDiscOpcao], 0);
    EXPECT_GT(pop->GetAproximacao(c, -1), 0);
}

// The identity tests of the search decide by the keys the problem data gave out: every pair of
// modules, every class and every assignment gets the model's own answer.
TEST_F(CandidatoDemo, IdentityKeysAnswerAsTheModelsTests) {
    const CSolucaoHorario& s = *tab->GetSolucao();
    std::vector<const Modulo*> modulos(s.GetModulos().begin(), s.GetModulos().end());
    modulos.insert(modulos.end(), s.GetModulosFixos().begin(), s.GetModulosFixos().end());
    std::vector<const DiscAtrib*> discs;
    for (const TurmaHorario* t : s.GetTurmas())
        discs.insert(discs.end(), t->GetDiscAtribs().begin(), t->GetDiscAtribs().end());
    int compostos = 0, iguais = 0;
    for (const Modulo* a : modulos) {
        compostos += a->IsComposto() ? 1 : 0;
        for (const Modulo* b : modulos) {
            const bool mesma = a->IsMesmaDisciplina(b, false);
            ASSERT_EQ(MesmaDisciplina(a, b), mesma)
                << a->GetDescricao().toStdString() << " / " << b->GetDescricao().toStdString();
            iguais += mesma && a != b ? 1 : 0;
        }
        for (const TurmaHorario* t : s.GetTurmas())
            ASSERT_EQ(ModuloDaTurma(a, t), a->IsDaTurma(t)) << a->GetDescricao().toStdString();
        for (const DiscAtrib* d : discs)
            ASSERT_EQ(ModuloDaDisciplina(a, d), a->IsDaDisciplina(d)) << a->GetDescricao().toStdString();
    }
    EXPECT_GT(compostos, 0);
    EXPECT_GT(iguais, 0);
}

// What the population reads once per module and entity answers as the modules and the grids do:
// the flat lists are indexed as the candidate's positions.
TEST_F(CandidatoDemo, PopulationListsAnswerAsTheModulesAndGrids) {
    const CHorarioModulos& c = *pop->GetCandidato(0);
    ASSERT_TRUE(pop->TemGrelhas());
    ASSERT_TRUE(pop->TemProibidasDia());
    int naoLectivos = 0, chaves = 0, proibidas = 0;
    for (int i = 0; i < c.GetNumPosicoes(); ++i) {
        const CPosicaoModulo* p = c.GetPosicao(i);
        EXPECT_EQ(pop->GetGrupo(i), p->GetGrupo()) << i;
        const DiscAtrib* disc = p->IsSimples() ? p->GetModulo()->GetDiscAtrib() : nullptr;
        EXPECT_EQ(pop->GetChavesDisciplinaSimples()[static_cast<size_t>(i)],
                  disc ? disc->GetChaveIdentidade() : -1)
            << i;
        chaves += disc ? 1 : 0;
        const TurmaHorario* turma = p->IsSimples() ? p->GetModulo()->GetTurmaHorario() : nullptr;
        EXPECT_EQ(pop->GetChavesTurmaSimples()[static_cast<size_t>(i)], turma ? turma->GetChaveIdentidade() : -1)
            << i;
        std::vector<int> turmas, professores;
        for (int j = 0; j < p->GetNumIdsTurma(); ++j)
            turmas.push_back(p->GetIdTurma(j));
        for (int j = 0; j < p->GetNumIndicesProfessor(); ++j)
            professores.push_back(p->GetIndiceProfessor(j));
        const auto lista = [](CHorarioModulosPop::SIndices l) { return std::vector<int>(l.begin(), l.end()); };
        EXPECT_EQ(lista(pop->GetTurmasModulo(i)), turmas) << i;
        EXPECT_EQ(lista(pop->GetProfessoresModulo(i)), professores) << i;
        for (int h = 0; h <= c.GetNumHoras(); ++h) {
            const bool naoLectivo = p->GetModulo()->NumHorasNaoLectivas(h) > 0;
            EXPECT_EQ(pop->IsInicioNaoLectivo(i, h), naoLectivo ? 1 : 0) << i << " " << h;
            naoLectivos += naoLectivo && h >= 1 ? 1 : 0;
        }
    }
    for (int d = 1; d <= c.GetNumDias(); ++d) {
        for (int h = 1; h <= c.GetNumHoras(); ++h) {
            const int s = c.GetSlot(d, h);
            for (int t = 0; t < c.GetNumTurmas(); ++t) {
                EXPECT_EQ(((pop->GetProibidasTurmaDia(t, d) >> h) & 1) != 0, pop->IsProibidaTurma(t, s));
                proibidas += pop->IsProibidaTurma(t, s) ? 1 : 0;
            }
            for (int q = 0; q < c.GetNumProfessores(); ++q) {
                EXPECT_EQ(((pop->GetProibidasProfessorDia(q, d) >> h) & 1) != 0,
                          pop->IsProibidaProfessor(q, s));
                proibidas += pop->IsProibidaProfessor(q, s) ? 1 : 0;
            }
        }
    }
    EXPECT_TRUE(pop->TemListasModulos(c.GetNumPosicoes()));
    EXPECT_GT(chaves, 0);
    EXPECT_GT(naoLectivos, 0);
    EXPECT_GT(proibidas, 0);
}

// The subject-per-day counters and each position's place number (Lugar) follow every placement,
// removal and undo, and a copy onto a candidate of the same problem (storage reused) fills its
// cells and counters as a fresh copy does.
TEST_F(CandidatoDemo, SubjectDayCountersFollowTheMovesAndTheCopies) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    // The model's answer: distinct positions with a cell on the day that share a subject with i
    // (i itself when it has one there).
    const auto conta = [](const CHorarioModulos& k, int dia, int i, bool semPropria) {
        const Modulo* modulo = k.GetPosicao(i)->GetModulo();
        std::vector<int> vistos;
        for (int h = 1; h <= k.GetNumHoras(); ++h) {
            for (std::int16_t j : k.GetCelula(k.GetSlot(dia, h)).GetModulos()) {
                const bool conta =
                    (!semPropria && j == i) || k.GetPosicao(j)->GetModulo()->IsMesmaDisciplina(modulo, false);
                if (conta && std::find(vistos.begin(), vistos.end(), j) == vistos.end())
                    vistos.push_back(j);
            }
        }
        return static_cast<int>(vistos.size());
    };
    const auto verifica = [&](const CHorarioModulos& k, const char* onde) {
        for (int i = 0; i < k.GetNumPosicoes(); ++i) {
            const CPosicaoModulo* p = k.GetPosicao(i);
            ASSERT_EQ(k.GetLugar(i), CHorarioModulos::Lugar(p->GetDia(), p->GetHora())) << onde << " " << i;
            for (int d = 1; d <= k.GetNumDias(); ++d) {
                ASSERT_EQ(k.HasMesmaDisciplinaDia(d, i), conta(k, d, i, true) > 0)
                    << onde << " " << i << " " << d;
                ASSERT_EQ(k.CountMesmaDisciplinaDia(d, i, 3), std::min(conta(k, d, i, false), 3))
                    << onde << " " << i << " " << d;
            }
        }
    };
    CGeradorAleatorio rnd(7);
    CHorarioModulos copia;
    for (int ronda = 0; ronda < 4; ++ronda) {
        for (int k = 0; k < 150; ++k) {
            const int m = rnd.Rand(c.GetNumModulos());
            c.DesColoca(m);
            if (rnd.Rand(5) != 0)
                c.Coloca(1 + rnd.Rand(c.GetNumDias()), 1 + rnd.Rand(c.GetNumHoras() - 1), m);
        }
        // Moves taken back by their undo records.
        for (int k = 0; k < 20; ++k) {
            const int m = rnd.Rand(c.GetNumModulos());
            c.PushUndo(m);
            c.DesColoca(m);
            c.Coloca(1 + rnd.Rand(c.GetNumDias()), 1 + rnd.Rand(c.GetNumHoras() - 1), m);
        }
        c.UndoMoves(10);
        c.ClearUndo(0);
        verifica(c, "candidato");
        copia = c; // the first copy builds, the later ones reuse (and take the counters as they are)
        const CHorarioModulos nova(c);
        for (int s = 0; s < c.GetNumCelulas(); ++s)
            ASSERT_EQ(copia.GetCelula(s).GetModulos(), nova.GetCelula(s).GetModulos()) << s;
        ASSERT_TRUE(copia.MesmosContadores(nova));
        ASSERT_EQ(copia.GetNumValoresModulo(), nova.GetNumValoresModulo());
        for (int i = 0; i < nova.GetNumValoresModulo(); ++i)
            ASSERT_EQ(copia.GetValorModulo(i), nova.GetValorModulo(i)) << i;
        verifica(copia, "cópia");
    }
}

// The best-place search against the plain one: every allowed point of the day placed whole, with
// free rooms, priced and taken out again. Both choose the same point, and the change the search
// answers is the moved module's part there minus its part before, also when one count of its part
// before serves every day. The free-room test agrees with the room search at every point.
TEST_F(CandidatoDemo, BestPlaceSearchChoosesAsPlacingAtEveryPoint) {
    // No room is free in the first two hours of a day: a point there costs its time units without
    // a room, so that the search must price the room it finds elsewhere.
    for (SalaHorario* sala : *pop->GetCandidato(0)->GetSalas())
        for (int d = 1; d <= pop->GetCandidato(0)->GetNumDias(); ++d)
            for (int h = 1; h <= 2; ++h)
                sala->SetProibicao(d, h);
    pop = std::make_unique<CHorarioModulosPop>(1, tab.get());
    CHorarioModulos& c = *pop->GetCandidato(0);
    ASSERT_GE(c.GetPeso(CHorarioModulos::CriterioSemSala), 1);
    CGeradorAleatorio rnd(7);
    CHorarioModulosUtil util(nullptr, &c, c.GetNumDias(), c.GetNumHoras(), &rnd);
    CHorarioModulos::Valores l{}, v{}, antes{}, depois{};
    int comparados = 0, semSala = 0;
    for (int m = 0; m < c.GetNumModulos(); m += 3) {
        if (!c.IsColocado(m))
            continue;
        const int d0 = c.GetDia(m), h0 = c.GetPrimeiraHora(m);
        const Modulo* modulo = c.GetPosicao(m)->GetModulo();
        CHorarioModulosUtil::CCustoModulo guardado;
        for (int j = 0; j < modulo->GetNumDiasPossiveis(); ++j) {
            const int dia = modulo->GetDia(j);
            const int custoAntes = c.CalculaCusto(antes, m);
            // The plain search, leaving the candidate as it was.
            const int marca = c.GetNumUndo();
            c.PushUndo(m);
            c.DesColoca(m);
            c.ClearSala(m);
            int melhor = 0, melhorDia = 0, melhorHora = 0;
            for (int i = 0; i < modulo->GetNumPontos(); ++i) {
                const QPoint p = modulo->GetPonto(i);
                if (p.x() != dia || (p.x() == d0 && p.y() >= h0 && p.y() < h0 + c.GetDuracao(m)))
                    continue;
                const CPosicaoModulo* pos = c.GetPosicao(m);
                const bool ha =
                    c.HaSalaLivre(pos->GetTipoSala(), p.x(), p.y(), c.GetDuracao(m), pos->GetNumAlunos());
                ASSERT_EQ(ha, c.FindSalaLivre(pos->GetTipoSala(), p.x(), p.y(), c.GetDuracao(m),
                                              pos->GetNumAlunos()) != nullptr);
                if (!c.MoveModuloSalasLivres(p.x(), p.y(), m))
                    continue;
                semSala += c.GetPosicao(m)->GetTemposSemSala() > 0 ? 1 : 0;
                const int t = c.CalculaCusto(l, m);
                if (melhorDia == 0 || t < melhor) {
                    melhor = t;
                    melhorDia = p.x();
                    melhorHora = p.y();
                }
                c.DesColoca(m);
                c.ClearSala(m);
            }
            c.UndoMoves(c.GetNumUndo() - marca);

            const int r = static_cast<int>(util.AvaliaMovimentoDia(c, m, dia, d0, h0, v, false, &guardado));
            if (melhorDia == 0) {
                EXPECT_FALSE(c.IsColocado(m)) << "module " << m << ", day " << dia;
            } else {
                ASSERT_EQ(c.GetDia(m), melhorDia) << "module " << m;
                ASSERT_EQ(c.GetPrimeiraHora(m), melhorHora) << "module " << m;
                const int custoDepois = c.CalculaCusto(depois, m);
                EXPECT_EQ(r, custoDepois - custoAntes) << "module " << m << ", day " << dia;
                for (int i = 0; i < CHorarioModulos::NumCriterios; ++i)
                    EXPECT_EQ(v[i], depois[i] - antes[i]) << "criterion " << i << ", module " << m;
                ++comparados;
            }
            c.UndoMoves(c.GetNumUndo() - marca);
            ASSERT_EQ(c.GetDia(m), d0);
            ASSERT_EQ(c.GetPrimeiraHora(m), h0);
        }
        // The counts at the points left the counters as a fresh count of the positions finds them.
        const CHorarioModulos copia(c);
        ASSERT_TRUE(c.MesmosContadores(copia)) << "module " << m;
    }
    EXPECT_GT(comparados, 20);
    EXPECT_GT(semSala, 10);
}

// A count at a point leaves the module out and the counters as they were, and answers what
// placing the module there and counting it answers; out of the grid, the short count answers as the
// whole one.
TEST_F(CandidatoDemo, CountAtAPointLeavesTheModuleOutAndTheCountersAsTheyWere) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    CHorarioModulos::Valores l{}, esperado{};
    int contados = 0;
    for (int m = 0; m < c.GetNumModulos(); m += 2) {
        if (!c.IsColocado(m))
            continue;
        const int d0 = c.GetDia(m), h0 = c.GetPrimeiraHora(m);
        c.DesColoca(m);
        c.ClearSala(m);
        // Out of the grid only its unplaced time units count.
        EXPECT_EQ(c.CalculaCustoFora(l, m), c.CalculaCusto(esperado, m)) << "module " << m;
        EXPECT_EQ(l, esperado) << "module " << m;
        const CHorarioModulos antes(c);
        for (int s = m % 7; s < c.GetNumCelulas(); s += 7) {
            const int d = 1 + s / c.GetNumHoras(), h = 1 + s % c.GetNumHoras();
            if (!c.IsColocavel(d, h, m))
                continue;
            const int custo = c.CalculaCustoEm(l, d, h, m);
            ASSERT_FALSE(c.IsColocado(m));
            ASSERT_TRUE(c.MesmosContadores(antes)) << "module " << m << " at " << d << "," << h;
            c.Coloca(d, h, m);
            EXPECT_EQ(custo, c.CalculaCusto(esperado, m));
            EXPECT_EQ(l, esperado);
            c.DesColoca(m);
            ++contados;
        }
        c.Coloca(d0, h0, m);
    }
    EXPECT_GT(contados, 20);
}

// Counting a placed module and taking it out in one go answers the count at its place and leaves
// the candidate as DesColoca leaves it, rooms counted included, for simple and composite modules.
TEST_F(CandidatoDemo, CountAtThePlaceThenOutLeavesTheCandidateAsDesColoca) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    CHorarioModulos::Valores l{}, esperado{};
    int simples = 0, compostos = 0;
    for (int m = 0; m < c.GetNumModulos(); ++m) {
        if (!c.IsColocado(m))
            continue;
        const int d0 = c.GetDia(m), h0 = c.GetPrimeiraHora(m);
        const int custo = c.CalculaCusto(esperado, m);
        CHorarioModulos fora(c);
        fora.DesColoca(m);
        ASSERT_EQ(c.CalculaCustoRetira(l, m), custo) << "module " << m;
        EXPECT_EQ(l, esperado) << "module " << m;
        ASSERT_FALSE(c.IsColocado(m));
        ASSERT_TRUE(c.MesmosContadores(fora)) << "module " << m;
        c.Coloca(d0, h0, m);
        ++(c.GetPosicao(m)->IsSimples() ? simples : compostos);
    }
    EXPECT_GT(simples, 20);
    EXPECT_GT(compostos, 0);
}

// The room questions find each room of the solution's list at its place in the list, and no index
// for an address outside it.
TEST_F(CandidatoDemo, RoomIndicesFollowTheListOrder) {
    const auto& salas = tab->GetSolucao()->GetSalas();
    ASSERT_EQ(pop->GetNumSalas(), static_cast<int>(salas.size()));
    ASSERT_GT(pop->GetNumSalas(), 1);
    for (size_t r = 0; r < salas.size(); ++r)
        EXPECT_EQ(pop->GetIndiceSala(salas[r]), static_cast<int>(r));
    EXPECT_EQ(pop->GetIndiceSala(nullptr), -1);
    const int fora[4] = {};
    for (const int& x : fora)
        EXPECT_EQ(pop->GetIndiceSala(reinterpret_cast<const SalaHorario*>(&x)), -1);
}

// The free room found for a block is the one a plain scan of the room list picks: of the rooms of the
// type free over the block, the one that holds the group with the fewest seats over, the first in list
// order among equals (the demo's rooms leave far fewer than the scan's limit of seats over).
TEST_F(CandidatoDemo, TheFreeRoomFoundLeavesTheFewestSeatsOverFirstInListOrder) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    const auto& salas = tab->GetSolucao()->GetSalas();
    const auto referencia = [&](const TSala* tipo, int dia, int hora, int n, int alunos, int& iguais) {
        SalaHorario* escolhida = nullptr;
        int melhor = 0;
        iguais = 0;
        for (SalaHorario* sala : salas) {
            const int sobra = sala->GetSala()->GetCapacidade() - alunos;
            if ((tipo && sala->GetSala()->GetTipo() != tipo) || sobra < 0 || !c.IsSalaLivre(dia, hora, n, sala))
                continue;
            if (escolhida && sobra == melhor)
                ++iguais;
            if (!escolhida || sobra < melhor) {
                escolhida = sala;
                melhor = sobra;
                iguais = 0;
            }
        }
        return escolhida;
    };
    int encontradas = 0, nenhuma = 0, empates = 0;
    CadaDiaSemModulo(c, [&](int m, int d, std::uint64_t) {
        const CPosicaoModulo* p = c.GetPosicao(m);
        for (int h = 1; h + c.GetDuracao(m) - 1 <= c.GetNumHoras(); h += 2) {
            int iguais = 0;
            SalaHorario* esperada = referencia(p->GetTipoSala(), d, h, c.GetDuracao(m), p->GetNumAlunos(), iguais);
            ASSERT_EQ(c.FindSalaLivre(p->GetTipoSala(), d, h, c.GetDuracao(m), p->GetNumAlunos()), esperada)
                << "module " << m << " at " << d << "/" << h;
            ASSERT_EQ(c.HaSalaLivre(p->GetTipoSala(), d, h, c.GetDuracao(m), p->GetNumAlunos()), esperada != nullptr);
            (esperada ? encontradas : nenhuma) += 1;
            empates += iguais > 0 ? 1 : 0;
        }
    });
    EXPECT_GT(encontradas, 0);
    EXPECT_GT(empates, 0);
}

// A day's points read from the population's array are that day's points of the module's list, in
// its order (day 0: every point; below 0: none).
TEST_F(CandidatoDemo, ADaysPointsAreThoseOfTheModulesList) {
    const CHorarioModulos& c = *pop->GetCandidato(0);
    int lidos = 0;
    for (int m = 0; m < c.GetNumPosicoes(); ++m) {
        const std::vector<QPoint>& pontos = c.GetPosicao(m)->GetModulo()->GetPontos();
        for (int d = -1; d <= c.GetNumDias(); ++d) {
            std::vector<QPoint> esperados;
            for (const QPoint& p : pontos) {
                if (d == 0 || p.x() == d)
                    esperados.push_back(p);
            }
            std::vector<QPoint> lidosDia;
            c.ParaCadaPonto(m, d, [&](int x, int y) { lidosDia.emplace_back(x, y); });
            EXPECT_EQ(lidosDia, esperados) << "module " << m << " day " << d;
            const std::uint8_t* inicio = nullptr;
            const std::uint8_t* fim = nullptr;
            lidos += d > 0 && pop->GetHorasPontosDia(m, d, inicio, fim) ? 1 : 0;
        }
    }
    // The days come from the population's array, not from the module's own list.
    EXPECT_GT(lidos, 0);
}

// The related modules of a class list: every module of the drawn class's list but the module itself,
// those of its subject and those at its day and hour, each once, after what the list held before.
TEST_F(CandidatoDemo, RelatedModulesOfAClassList) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    CGeradorAleatorio rnd(11), copia(11);
    std::vector<int> lista;
    for (int i = 0; i < c.GetNumModulos(); ++i) {
        // Every other call starts from a list that holds entries already.
        lista.assign(i % 2 == 0 ? 0 : 3, 0);
        for (size_t k = 0; k < lista.size(); ++k)
            lista[k] = (i + static_cast<int>(k) * 7) % c.GetNumModulos();
        std::vector<int> esperada = lista;
        c.GetModulosTurmaRelacionados(i, lista, rnd);
        const CPosicaoModulo* p = c.GetPosicao(i);
        if (const std::vector<int>* origem = c.GetModulosTurmaAleatoria(i, copia)) {
            for (int k : *origem) {
                const CPosicaoModulo* q = c.GetPosicao(k);
                if (k == i || p->IsMesmaDisciplina(q) ||
                    (q->GetDia() == p->GetDia() && q->GetHora() == p->GetHora()) ||
                    std::find(esperada.begin(), esperada.end(), k) != esperada.end())
                    continue;
                esperada.push_back(k);
            }
        }
        ASSERT_EQ(lista, esperada) << i;
    }
}
