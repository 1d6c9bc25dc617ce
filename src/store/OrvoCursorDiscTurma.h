#pragma once

#include "model/LessonType.h"
#include "store/JanelasDetentoras.h"
#include "store/OrvoCursor.h"

#include <vector>

class DiscAtrib;
class Disciplina;
class SalaHorario;
class TEpoca;
class TurmaHorario;

// The cursor over one class's subject assignments (table "AtribuicaoDisciplinas"), with their
// lesson durations and the class-director row: a class gets that row with its first assignment
// and loses it with its last. Every change is one transaction; memory follows its commit. It
// keeps, beside its position, the array index of its current record.
class OrvoCursorDiscTurma : public OrvoCursor {
public:
    OrvoCursorDiscTurma(TabHora* tabHora, TurmaHorario* turma);

    DiscAtrib* GetActual() const;
    // The cursor walks another class from now on: its count, no current record.
    void Liga(TurmaHorario* turma);
    TurmaHorario* GetTurma() const { return m_pTurma; }
    bool MoveNext() override;
    bool MovePrev() override;
    void MoveFirst() override;
    void MoveLast() override;
    // The current assignment with every row that hangs on it, after the question when it has
    // dependent data.
    void Apaga() override;

    // A new assignment after the checks (each refusal shown); true when it was written.
    bool ValidaInsere(const QString& sigla, int divisao, LessonType tipo, int numAulas, double horas,
                      int alunos, const QString& sala, bool opcao);
    // The current assignment changed: students, room and option in place when nothing else
    // changes (only its own division's row); otherwise replaced, after the same checks as an
    // insert, in one transaction.
    bool Altera(const QString& sigla, int divisao, LessonType tipo, int numAulas, double horas, int alunos,
                const QString& sala, bool opcao);
    // The assignment's rows and everything that depends on them (joining the caller's
    // transaction); memory follows the commit. False after a database error (shown).
    bool ApagaDependentes(DiscAtrib* disc);
    // The lesson lengths, in time units, of n lessons of h weekly hours: lesson 1 takes the rest.
    static std::vector<unsigned> Duracoes(int numAulas, double horas, double temposHora);

private:
    // Whether the assignment may go: no other open window holds it (else refused in a box whose
    // first words name the operation: the change that replaces it, or the delete).
    bool PodeLibertar(const DiscAtrib* disc, CJanelasDetentoras::Operacao operacao) const;
    bool ApagaDependentesEm(DiscAtrib* disc);
    bool Verifica(const QString& sigla, int divisao, LessonType tipo, int numAulas, double horas, int alunos,
                  const DiscAtrib* excepto, const char* prefixo);
    void InsereLinhas(const QString& sigla, LessonType tipo, int divisao, int numAulas, double horas,
                      int alunos, const SalaHorario* sala, const TEpoca* epoca, bool opcao,
                      const QString& nomeTurno);
    void GravaDuracoes(const TEpoca* epoca, const QString& sigla, LessonType tipo, int divisao, int numAulas,
                       double horas);
    // Memory of a new assignment, after the commit.
    void CriaDiscAtrib(Disciplina* disciplina, LessonType tipo, int divisao, int numAulas, double horas,
                       int alunos, SalaHorario* sala, bool opcao, const QString& nomeTurno);
    // The division name an assignment keeps when it is replaced with the division given.
    static QString NomeTurnoMantido(const DiscAtrib* disc, int divisao);
    void LimpaDirector(bool mantemLinhaVazia);
    void InsereDirector();
    bool IsConsolidada() const;

    TurmaHorario* m_pTurma;
    // The form's class and its assignments are held while the cursor lives.
    std::unique_ptr<CJanelasDetentoras::Registo> m_pAberto;
    int m_nIndice = -1;
};
