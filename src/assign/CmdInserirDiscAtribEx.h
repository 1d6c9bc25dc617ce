#pragma once

#include "assign/OrvoCommandEx.h"
#include "model/LessonType.h"

#include <QString>

class DiscAtrib;

// Inserts a subject assignment into a class and writes its rows; the class and the shared subject
// are added first when the document has none (parts). The new assignment is the command's until
// the class accepts it. Undo deletes its rows and the assignment, then undoes the parts.
class CCmdInserirDiscAtribEx : public COrvoCommandEx {
public:
    // From the values of the subject-in-class dialog.
    CCmdInserirDiscAtribEx(CAtribDoc* doc, const QString& disciplina, const QString& turma, LessonType tipo,
                           const QString& nomeTurno, int numAulas, double horas, int alunos, bool opcao,
                           const QString& sala);
    // A copy of another class's assignment for the target class.
    CCmdInserirDiscAtribEx(CAtribDoc* doc, const DiscAtrib* origem, const QString& turma);
    ~CCmdInserirDiscAtribEx() override;

    void Do() override;
    void Undo() override;
    void LibertadosAoDesfazer(std::vector<const TemHorario*>& horarios) const override;

    const QString& GetDescricao() const { return m_sDescricao; }

private:
    void AddPartes(const QString& disciplina, LessonType tipo, const QString& nomeTurno, int numAulas,
                   double horas, int alunos, bool opcao, const QString& sala);

    QString m_sTurma;
    QString m_sDescricao;
    DiscAtrib* m_pNova = nullptr;
    bool m_bEntregue = false;
};
