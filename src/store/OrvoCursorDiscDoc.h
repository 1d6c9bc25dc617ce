#pragma once

#include "store/JanelasDetentoras.h"
#include "store/OrvoCursor.h"

#include <functional>
#include <memory>
#include <vector>

class CADODatabase;
class DiscAtrib;
class ProfessorHorario;
class TurmaHorario;

// The cursor over one class's subject assignments for their teachers (table
// "AtribuicaoDocentes"). It writes the whole teacher list of the current assignment and removes
// one teacher from an assignment; each in one transaction, memory following the commit.
class OrvoCursorDiscDoc : public OrvoCursor {
public:
    // Asked when a teacher's timetable clashes with an assignment that already has placed
    // lessons (a teacher with no timetable yet with the forbidden hours and covered times he has
    // stored): IDYES keeps the teacher. The UI installs the incompatibility dialog; without one
    // the question goes through the message handler.
    using PerguntaHoraIncomp = std::function<int(ProfessorHorario*, DiscAtrib*)>;
    static PerguntaHoraIncomp SetPerguntaHoraIncomp(PerguntaHoraIncomp pergunta);
    // Asks the installed question (or the default one) about the teacher and the assignment.
    static int PerguntaHoraIncompativel(ProfessorHorario* professor, DiscAtrib* disc);

    OrvoCursorDiscDoc(TabHora* tabHora, TurmaHorario* turma);

    DiscAtrib* GetActual() const;
    // The cursor walks another class from now on: its count, no current record.
    void Liga(TurmaHorario* turma);
    TurmaHorario* GetTurma() const { return m_pTurma; }
    // The current assignment loses every teacher (not in a consolidated term).
    void Apaga() override;
    // The current assignment's teachers become the listed ones (numbers with no teacher are
    // skipped; a clashing new teacher stays only on Yes). Nothing in a consolidated term.
    bool Grava(std::vector<int>& numeros);
    // The teacher leaves the assignment (only when teaching it, with the flag); the teacher's
    // support lessons, notes and prohibitions of the term go when nothing is left to teach. False
    // after a database error (shown, nothing changed).
    bool ApagaDocente(ProfessorHorario* professor, DiscAtrib* disc, bool soSeEnsina);
    // Deletes the assignment's rows of a table keying the division as Turno (the table is the
    // caller's constant); a database error reaches the caller.
    static void ApagaLinhasAtribuicao(CADODatabase* db, const QString& tabela, int numEpoca,
                                      const TurmaHorario* turma, const DiscAtrib* disc);

private:
    bool IsConsolidada() const;
    // The teacher's timetable for the incompatibility question: the one he has, else one made for
    // the question from his stored rows and held in 'provisorio'; null without such a teacher.
    ProfessorHorario* HorarioParaPergunta(int numero, std::unique_ptr<ProfessorHorario>& provisorio) const;
    TurmaHorario* m_pTurma;
    // The form's class and its assignments are held while the cursor lives.
    std::unique_ptr<CJanelasDetentoras::Registo> m_pAberto;
};
