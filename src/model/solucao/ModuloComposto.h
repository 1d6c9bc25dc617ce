/*
 * Lets code that holds a plain Modulo pointer place, score, export or undo a whole block of
 * simultaneous lessons without asking how many there are. Members enter through
 * CheckIncompatibilidade, which widens the block, and leave through RemoveMembroDisc; between the
 * two, the overrides answer for the block as a whole. The base class builds its cost measures on
 * the visitors and on the save and restore calls, so those overrides must stay in step with the
 * member list. Member hours are stored as absolute hours, and Desvio derives the offset when it's
 * needed.
 */
#pragma once

#include "model/solucao/Modulo.h"

class GrupoDisc;

// Modules taught at the same time and placed as one block: the lessons of a
// subject group, or the modules of a class that overlap on one day. Its day,
// hour and duration span all its members; each member keeps its offset from
// the composite's first hour. The composite owns its members.
class ModuloComposto : public Modulo {
public:
    // A null grupo is legal and gives the second kind of composite, overlapping modules of one
    // class; IsGrupo then returns false.
    ModuloComposto(int dias, int horas, bool salaUnica, GrupoDisc* grupo);
    // The member list holds owning raw pointers, so a plain memberwise copy would leave two
    // composites answering for the same members.
    ModuloComposto(const ModuloComposto& other);
    ~ModuloComposto() override;

    // Gives out the live list, not a copy: don't add or remove members while looping over it.
    // ExportXml tests the entries for null before using them.
    const std::vector<Modulo*>& GetMembros() const { return m_Membros; }
    Modulo* GetMembro(int i) const;
    GrupoDisc* GetGrupo() const { return m_pGrupo; }
    bool IsGrupo() const { return m_pGrupo != nullptr; }

    // A candidate fits when the composite is empty or has its exact block.
    bool IsCompativel(const Modulo* membro) const;
    // Adds a member on the composite's day, widening the block; a member of
    // another day is refused with a message.
    bool CheckIncompatibilidade(Modulo* membro);
    bool IsMesmaTurma() const;
    Modulo* RemoveMembroDisc(const DiscAtrib* disc);
    bool IsEquivalenteComposto(const ModuloComposto* other) const;

    DiscAtrib* GetDiscAtrib() const override;
    bool IsHoraLectiva(int hora) const override;
    double GetTemposHora() const override;
    void AddIndiceProfessor(int indice, ProfessorHorario* professor) override;
    void AddPosicaoPossivel(int dia, int hora) override;
    void RemovePosicaoPossivel(int dia, int hora) override;
    int GetTemposPorColocar() const override;
    int GetNumMembros() const override { return static_cast<int>(m_Membros.size()); }
    int GetNumAlunos() const override;
    bool IsMesmoComposto(const Modulo* other) const override;
    Modulo* FindModuloNaSala(const SalaHorario* sala) override;
    // Writes one event per member rather than one for the block, after a single search of the
    // other weeks on behalf of the whole composite.
    void ExportXml(ContextoExportXml& contexto, std::vector<BugData>& erros) override;
    TurmaHorario* GetTurmaHorario() const override;
    QString GetNomeTurma() const override;
    void GetProfessores(QList<ProfessorHorario*>& lista) const override;
    QString GetDescricao() const override;
    bool HasAulaFixa() const override;
    bool IsOpcao() const override;
    bool IsSalaUnica() const override { return m_bSalaUnica; }
    int CountSemSala() const override;
    bool HasAulasDiscDia(int dia) const override;

    // The position is that of the block's first hour. A member with offset 2 in a block moved to
    // hour 5 belongs at hour 7.
    void SetPosicao(int dia, int hora) override;
    void SetFixo(bool fixo) override;
    void FixaAulas() override;
    void SetSala(SalaHorario* sala, int dia, int hora) override;
    void Coloca(int dia, int hora) override;
    void DesColoca() override;
    void RemoveSala() override;
    void TrocaSala(SalaHorario* nova, SalaHorario* antiga) override;
    void RegistaProfessores() override;
    void AddChaveProfessores(int indice) override;
    void AddChaveTurma(int indice) override;

    void GuardaMelhor() override;
    void RepoeMelhor() override;
    void GuardaAnterior() override;
    void RepoeAnterior() override;
    // Modulo::SemModulo calls this, DesColoca and RepoePosicao around a measurement, so the pair
    // has to bring back the whole block, members included, exactly as it stood.
    void GuardaPosicao() override;
    void RepoePosicao() override;

    bool IsDaDisciplina(const DiscAtrib* disc) const override;
    bool IsDaTurma(const TurmaHorario* turma) const override;
    bool TemProfessor(const ProfessorHorario* professor) const override;
    bool IsMesmaDisciplina(const Modulo* other, bool exacto) const override;
    bool TemMesmasDisciplinas(const Modulo* other, bool exacto) const override;
    void GetSalas(QList<SalaHorario*>& lista) const override;
    void GetTurmas(QList<TurmaHorario*>& lista) const override;
    void GetDisciplinas(QList<DiscAtrib*>& lista) const override;

    bool IsSalaPreferencial(const SalaHorario* sala) const override;
    TSala* GetTipoSala() const override;
    SalaHorario* GetSalaPreferencial() const override;
    bool IsSalaGuardada(const SalaHorario* sala) const override;
    double GetRacioHorasLivres() const override;
    int GetCustoEscolhaDisc(int dia, int hora, int w1, int w2, int w3) const override;
    int GetCustoEscolhaProfessores(int dia, int hora, int w1, int w2, int w3) const override;
    int GetCustoEscolhaTurma(int dia, int hora, int w1, int w2, int w3) const override;
    // The 9 isn't enforced by the language, since the parameter is a plain pointer; the caller
    // must supply nine weights.
    int GetCustoEscolhaPorColocar(int dia, int hora, const int pesos[9]) const override;
    int CountEscolhaLivreDisc(int nivel) const override;
    bool PartilhaTurma(const Modulo* other) const override;
    void CopyPosicaoAnterior(const Modulo* other) override;
    void CopySalaAnterior(const Modulo* other) override;
    void ColocaSalaLivre(CSolucaoHorario* solucao, int dia, int hora) override;
    void ColocaSalaPreferencial(CSolucaoHorario* solucao, int dia, int hora) override;

    // The base versions of these tests hold the full m_Duracao against one class and one m_pDisc.
    // In a composite a member may start later or be shorter than the block, which such a test
    // can't see.
    bool IsTurmaOcupada(int dia, int hora) const override;
    bool IsTurmaProibida(int dia, int hora) const override;
    bool IsProfessorProibido(int dia, int hora) const override;
    bool IsProfessorOcupado(int dia, int hora) const override;
    bool IsDiscProibida(int dia, int hora) const override;
    bool FaltaAlmocoTurmaCom(int dia, int hora) const override;
    bool FaltaAlmocoProfessoresCom(int dia, int hora) const override;
    bool SemViolacaoEspacoDias(int dia, int hora) const override;

    int GetTemposSemSala() const override;
    int GetTemposForaDia() const override;
    int CountProibidasDisc() const override;
    int GetExcessoHorasDiaTurmaEm(int dia, int hora, double limite) const override;
    int GetExcessoSeguidasTurmaEm(int dia, int hora, double limite) const override;
    int GetDefeitoSeguidasTurmaEm(int dia, int hora, double limite) override;
    int GetOpcaoMalColocada(int dia, int hora) const override;
    bool IsNaBordaMeioDia(int dia, int hora) const override;
    int GetViolacoesEspacamentoTotal(int dia, int hora, bool flag) const override;

    // Base measures such as CountFurosTurma add up whatever these visitors hand over. An entity
    // shared by two members must therefore be visited once, or its gaps and hours would count
    // double.
    void ForEachTurma(VisitaRef<TurmaHorario> fn) const override;
    void ForEachProfessor(VisitaRef<ProfessorHorario> fn) const override;
    void ForEachDisc(VisitaRef<DiscAtrib> fn) const override;

    int GetSobreposicao(const Modulo* other) const override;
    double GetCustoTurma() override;
    double GetCustoProfessores() override;
    int CountMesmaDiscDia(bool flag) const override;

protected:
    // Sets how many hours the NumHorasEscolha methods of the base examine, starting at the saved
    // first hour.
    int GetDuracaoEscolha() const override;

private:
    // A member at hour 5 in a composite at hour 3 has offset 2. Take the offset while both still
    // hold the old position; once m_Hora has changed, the result is wrong by the size of the move.
    int Desvio(const Modulo* membro) const { return membro->GetHora() - m_Hora; }

    std::vector<Modulo*> m_Membros;
    bool m_bSalaUnica = false;
    // Null marks a composite formed without a subject group; IsGrupo rests on this alone.
    GrupoDisc* m_pGrupo = nullptr;
};
