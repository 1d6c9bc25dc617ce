#pragma once

#include "optim/candidato/PosicaoModulo.h"

#include <memory>
#include <vector>

class ModuloComposto;

// The position of a composite module: its own day, hour and room, and one
// simple position per member in the composite's member order. Moving the
// composite moves the members with it and keeps their offsets; unplaced,
// each member's hour holds its offset from the composite's first hour.
class CPosicaoModuloComposto : public CPosicaoModulo {
public:
    explicit CPosicaoModuloComposto(ModuloComposto* modulo);
    CPosicaoModuloComposto(const CPosicaoModuloComposto& other);
    using CPosicaoModulo::operator=;
    ~CPosicaoModuloComposto() override;

    bool IsSimples() const override { return false; }
    void SetPosicao(int dia, int hora) override;
    bool IsDaTurmaNaHora(const TurmaHorario* turma, int hora) const override;
    bool PartilhaTurmaNaHora(const CPosicaoModulo* other, int hora) const override;
    int GetNumTurmas() const override { return m_NumTurmas; }
    bool TemProfessorNaHora(const ProfessorHorario* professor, int hora) const override;
    bool PartilhaProfessorNaHora(const CPosicaoModulo* other, int hora) const override;
    int GetNumAlunos() const override;
    bool IsDaDisciplinaNaHora(const DiscAtrib* disc, int hora) const override;
    bool IsMesmaDisciplinaNaHora(const Modulo* m, int hora) const override;
    bool IsMesmaDisciplinaModulo(const Modulo* m) const override;
    int GetTemposPorColocar() const override;
    void ClearSala() override;
    int GetTemposSemSala() const override;
    void CopySalaParaModulo() override;
    void TrocaSala(SalaHorario* nova, SalaHorario* antiga) override;
    CPosicaoModulo* FindPosicaoNaSala(const SalaHorario* sala, int hora) override;
    TSala* GetTipoSala() const override;
    bool IsDiscProibida(int dia, int hora) const override;

    int GetNumMembros() const override { return static_cast<int>(m_Membros.size()); }
    CPosicaoModulo* GetMembro(int i) const override;

protected:
    void CopiaDe(const CPosicaoModulo& other) override;

private:
    std::vector<std::unique_ptr<CPosicaoModulo>> m_Membros;
    int m_NumTurmas = 0;
};
