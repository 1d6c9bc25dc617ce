// The tables that hold a term's rows (by its NumEpoca), apart from the term's own row in
// "Epocas": what emptying a term deletes and what a copy of a term into another file carries.
#pragma once

#include <array>
#include <cstddef>

namespace tabelas_epoca {

// The per-term tables, in the order they are emptied; the last two only with their flag.
inline constexpr std::array<const char*, 23> TabelasEpoca = {"AgrupamentoDisciplinas",
                                                             "AtribuicaoDisciplinas",
                                                             "AtribuicaoDocentes",
                                                             "Aulas",
                                                             "AulasApoio",
                                                             "DuracaoAulas",
                                                             "EspacamentoDisciplinasEx",
                                                             "LegendaDisciplinas",
                                                             "LegendaTurmas",
                                                             "ObservacoesDocente",
                                                             "ProibicaoDisciplinas",
                                                             "ProibicaoDocentes",
                                                             "ProibicaoSalas",
                                                             "ProibicaoTurmas",
                                                             "ServicoDocente",
                                                             "LegendaSalas",
                                                             "DirectorTurma",
                                                             "ReuniaoDias",
                                                             "ReuniaoHoras",
                                                             "Reunioes",
                                                             "PlanoCursos",
                                                             "ParametrosOptimizacao",
                                                             "Cores"};
inline constexpr std::size_t TabelasSempre = 21;

} // namespace tabelas_epoca
