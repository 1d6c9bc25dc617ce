// The assignment windows' dialogs answered without a modal loop: each call is written down and
// answered with what the test set (nothing set: Cancel).
#pragma once

#include "assignui/AtribDialogos.h"

#include <optional>
#include <vector>

// Installs itself as the dialogs' implementation for as long as it lives, so create it before the
// code that opens a dialog and keep only one at a time: the destructor installs null whichever
// object was installed last. Answers are returned by copy and stay set, so repeated calls get the
// same one until the test changes it.
class FakeAtribDialogos : public CAtribDialogos {
public:
    FakeAtribDialogos() { CAtribDialogos::Instala(this); }
    ~FakeAtribDialogos() override { CAtribDialogos::Instala(nullptr); }

    std::optional<SAtribuicoes> Atribuicoes(TabHora*, CLink*, QWidget*) override {
        ++chamadasAtribuicoes;
        return atribuicoes;
    }
    std::optional<SDiscTurma> DiscTurma(TabHora*, QWidget*) override { return discTurma; }
    std::optional<CAtribDoc::SValores> AlterarDisc(TabHora*, const SDiscActual& a, QWidget*) override {
        actual = a;
        return alterar;
    }
    std::optional<SCopiaAtrib> CopiaAtrib(CAtribDoc*, QWidget*) override { return copia; }
    // Keeps the mode and the timetables offered, so a test can check what the user would have been
    // shown; a later call overwrites both.
    std::optional<QStringList> EscolheTurmas(CAtribDoc*, const std::vector<Turma*>&,
                                             const std::vector<TurmaHorario*>& h, int modo,
                                             QWidget*) override {
        modoTurmas = modo;
        horariosTurmas = h;
        return turmas;
    }
    // Only the second list is kept, in excluidos; the teachers offered are not recorded.
    std::optional<std::vector<unsigned>> EscolheDocentes(TabHora*, const std::vector<Professor*>&,
                                                         const std::vector<unsigned>& e, QWidget*) override {
        excluidos = e;
        return docentes;
    }
    std::optional<std::vector<DiscAtrib*>> EscolheDiscAtribs(CAtribDoc*, QWidget*) override { return discs; }
    std::optional<std::vector<int>> EscolheSemanas(CADODatabase*, int numEpoca, QWidget*) override {
        epocaSemanas = numEpoca;
        return semanas;
    }

    // Answers.
    std::optional<SAtribuicoes> atribuicoes;
    std::optional<SDiscTurma> discTurma;
    std::optional<CAtribDoc::SValores> alterar;
    std::optional<SCopiaAtrib> copia;
    std::optional<QStringList> turmas;
    // An empty list that is set differs from no value: the first is an accepted dialog with
    // nothing chosen, the second a Cancel.
    std::optional<std::vector<unsigned>> docentes;
    std::optional<std::vector<DiscAtrib*>> discs;
    std::optional<std::vector<int>> semanas;
    // What the commands gave.
    int chamadasAtribuicoes = 0;
    SDiscActual actual;
    // Stays -1 until EscolheTurmas is called.
    int modoTurmas = -1;
    std::vector<TurmaHorario*> horariosTurmas;
    std::vector<unsigned> excluidos;
    int epocaSemanas = 0;
};
