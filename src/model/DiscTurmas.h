#pragma once

#include "model/LessonType.h"
#include "model/TemHorario.h"

#include <QString>

#include <vector>

class DiscAtrib;
class Disciplina;
class SalaHorario;
class TurmaHorario;

// One subject, lesson type and division taught to several classes at once.
// It has an empty grid; the assignment editor uses it to show and to insert
// one subject into several classes.
class DiscTurmas : public TemHorario {
public:
    DiscTurmas(CSolucaoHorario* owner, Disciplina* disciplina, LessonType tipo, int numDivisao, int alunos,
               double horasMax, int numAulas, bool opcao, SalaHorario* salaPreferencial,
               const QString& nomeTurno);
    // DiscTurmasCopia: the same values and the same classes.
    DiscTurmas(const DiscTurmas& other);
    DiscTurmas& operator=(const DiscTurmas&) = delete;
    // DiscTurmasDeDisc: the assignment's values, with the assignment's class.
    static DiscTurmas* DiscTurmasDeDisc(const DiscAtrib* disc);

    int GetCodigoTipo() const override { return 2; }
    QString GetNome() const override;
    bool IsSame(const TemHorario*) const override { return false; }
    bool IsLess(const TemHorario*) const override { return false; }

    ~DiscTurmas() override;
    // A joint subject has no cells of its own: the text is left as it was.
    bool GetTextoHora(int dia, int hora, QString& text, bool preferencias) const override;

    bool IsMesmaDiscTurmas(const DiscTurmas* other) const;
    bool IsSameDisc(const DiscAtrib* disc) const;
    bool Matches(const QString& sigla, LessonType tipo, int numDivisao) const;
    QString GetSiglaDisciplina() const;
    void AddTurma(TurmaHorario* turma);
    void RemoveTurma(const QString& nome);

    Disciplina* GetDisciplina() const { return m_pDisciplina; }
    LessonType GetTipoAula() const { return m_TipoAula; }
    int GetNumDivisao() const { return m_NumDivisao; }
    const QString& GetNomeTurno() const { return m_NomeTurno; }
    int GetAlunos() const { return m_Alunos; }
    double GetHorasMax() const { return m_HorasMax; }
    int GetNumAulas() const { return m_NumAulas; }
    bool IsOpcao() const { return m_bOpcao; }
    SalaHorario* GetSalaPreferencial() const { return m_pSalaPreferencial; }
    const std::vector<TurmaHorario*>& GetTurmas() const { return m_Turmas; }

private:
    Disciplina* m_pDisciplina = nullptr;
    LessonType m_TipoAula;
    int m_NumDivisao = 0;
    QString m_NomeTurno;
    int m_Alunos = 0;
    double m_HorasMax = 0.0;
    int m_NumAulas = 0;
    bool m_bOpcao = false;
    SalaHorario* m_pSalaPreferencial = nullptr;
    std::vector<TurmaHorario*> m_Turmas;
    mutable QString m_Nome;
};
