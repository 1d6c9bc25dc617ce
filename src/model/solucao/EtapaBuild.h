#pragma once

// The steps of a solution's build (CSolucaoHorario::Build), in their order.
enum class EEtapaBuild {
    Turmas,           // each class cuts its lessons into modules
    Grupos,           // each lesson of a subject group becomes a composite
    Espacamentos,     // each member of a spacing rule links its modules
    Professores,      // each module registers with its teachers
    Classificacao,    // the placed and unplaced lists
    ProfessoresFixos, // each fixed module registers with its teachers
    Retirada,         // each movable module leaves the grids
    Posicoes,         // each movable module's feasible positions
    Contagens,        // each class and teacher counts its placed time
    Reposicao,        // each movable module goes back where it was
    Impossiveis,      // each module without a position is set aside
};

inline constexpr int NumEtapasBuild = static_cast<int>(EEtapaBuild::Impossiveis) + 1;
