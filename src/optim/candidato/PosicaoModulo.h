#pragma once

#include "model/solucao/Modulo.h"

#include <QList>

class DiscAtrib;
class ProfessorHorario;
class SalaHorario;
class TSala;
class TurmaHorario;

// Where one lesson module sits in a candidate timetable of the search: day,
// first hour (0 = not placed) and room. The module itself is not moved while
// the search runs; only its position in the candidate changes. A position
// never owns its module or room. Questions "at an hour" look at the
// position's own block [hour, hour + duration - 1].
class CPosicaoModulo {
public:
    explicit CPosicaoModulo(Modulo* modulo);
    CPosicaoModulo(const CPosicaoModulo& other);
    // Dispatches on this position's kind: a composite target also copies the
    // member positions of the source, which must be a composite too.
    CPosicaoModulo& operator=(const CPosicaoModulo& other);
    virtual ~CPosicaoModulo();

    // A new position of the module's kind, and a copy of the same kind.
    static CPosicaoModulo* Cria(Modulo* modulo);
    static CPosicaoModulo* Copia(const CPosicaoModulo& posicao);

    virtual bool IsSimples() const { return true; }
    // True for the position of m's composite when m has one, else of m.
    virtual bool IsPosicaoDe(const Modulo* m) const;
    virtual void SetPosicao(int dia, int hora);
    virtual bool IsDaTurmaNaHora(const TurmaHorario* turma, int hora) const;
    virtual bool PartilhaTurmaNaHora(const CPosicaoModulo* other, int hora) const;
    virtual int GetNumTurmas() const { return 1; }
    virtual bool TemProfessorNaHora(const ProfessorHorario* professor, int hora) const;
    virtual bool PartilhaProfessorNaHora(const CPosicaoModulo* other, int hora) const;
    virtual int GetNumAlunos() const;
    virtual bool IsDaDisciplinaNaHora(const DiscAtrib* disc, int hora) const;
    virtual bool IsMesmaDisciplinaNaHora(const Modulo* m, int hora) const;
    virtual bool TemMesmaDisciplina(const CPosicaoModulo* other) const;
    virtual bool IsMesmaDisciplina(const CPosicaoModulo* other) const;
    virtual bool IsMesmaDisciplinaModulo(const Modulo* m) const;
    virtual int GetTemposPorColocar() const;
    virtual void ClearSala();
    virtual int GetTemposSemSala() const;
    virtual void CopySalaParaModulo();
    virtual void TrocaSala(SalaHorario* nova, SalaHorario* antiga);
    virtual CPosicaoModulo* FindPosicaoNaSala(const SalaHorario* sala, int hora);
    virtual TSala* GetTipoSala() const;
    // Whether a cell of the block is prohibited in the own timetable of one
    // of the position's assignments (members at their own hours).
    virtual bool IsDiscProibida(int dia, int hora) const;

    // Member positions of a composite (none for a simple position).
    virtual int GetNumMembros() const { return 0; }
    virtual CPosicaoModulo* GetMembro(int) const { return nullptr; }

    int GetDia() const { return m_Dia; }
    int GetHora() const { return m_Hora; }
    Modulo* GetModulo() const { return m_pModulo; }
    SalaHorario* GetSala() const { return m_pSala; }
    void SetSala(SalaHorario* sala) { m_pSala = sala; }

    // The module's duration, read when the position was made (modules keep theirs in a search).
    int GetDuracao() const { return m_Duracao; }
    bool IsColocado() const { return m_Dia >= 1 && m_Hora >= 1; }
    bool IsFixo() const;
    // The module's group number: equal for interchangeable modules.
    int GetGrupo() const;
    int GetDiaPossivel(int i) const;
    // The module's class ids and teacher indices (read on every count: inline).
    int GetNumIdsTurma() const { return m_pModulo->GetNumIdsTurma(); }
    int GetIdTurma(int i) const { return m_pModulo->GetIdTurma(i); }
    int GetNumIndicesProfessor() const { return m_pModulo->GetNumIndicesProfessor(); }
    int GetIndiceProfessor(int i) const { return m_pModulo->GetIndiceProfessor(i); }
    void GetTurmas(QList<TurmaHorario*>& lista) const;
    void GetProfessores(QList<ProfessorHorario*>& lista) const;
    void GetDisciplinas(QList<DiscAtrib*>& lista) const;
    bool IsOpcao() const;
    bool IsSalaUnica() const;
    // Fewer feasible positions first; among equal counts the longer one.
    bool Precede(const CPosicaoModulo* other) const;

protected:
    bool IsNoBloco(int hora) const { return hora >= m_Hora && hora < m_Hora + GetDuracao(); }
    // Copies the fields of a position of the same kind, reusing what it can.
    virtual void CopiaDe(const CPosicaoModulo& other);

    short m_Dia = 0;
    short m_Hora = 0;
    short m_Duracao = 0;
    Modulo* m_pModulo = nullptr;
    SalaHorario* m_pSala = nullptr;
};
