#pragma once

#include "assign/AtribDoc.h"
#include "model/LessonType.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CADODatabase;
class CLink;
class DiscAtrib;
class Professor;
class QWidget;
class TabHora;
class Turma;
class TurmaHorario;

// The dialogs that the assignment editor's commands and "De&finir Atribuições" run, each as one
// call that takes plain inputs and gives back what the user chose: nullopt when the dialog was
// cancelled (the command then changes nothing). The windows run the installed set; tests install
// one that answers without a modal loop. Nothing here writes: the caller hands the result to the
// assignment document.
class CAtribDialogos {
public:
    // "Atribuição de Turmas e Docentes:": the classes and teachers whose assignments the user
    // edits in networked work (each checked class and every checked teacher, in tree order).
    struct SAtribuicoes {
        std::vector<Turma*> turmas;
        std::vector<Professor*> professores;
    };
    // "Atribuir Disciplina": a new subject assignment. valores.sala is the preferred room's sigla
    // ("" for none), valores.nomeTurno the shift (upper-cased, trimmed).
    struct SDiscTurma {
        QString disciplina;
        LessonType tipoAula;
        CAtribDoc::SValores valores;
    };
    // What "Alterar Disciplina" shows of the assignment it changes: subject, lesson type and
    // shift stay as given; the values are the assignment's (sala: the preferred room's sigla).
    struct SDiscActual {
        QString disciplina;
        LessonType tipoAula;
        CAtribDoc::SValores valores;
    };
    // "Copiar Atribuições da Turma ...": the target class siglas in the order the target list
    // shows them (possibly none) and the six copy options.
    struct SCopiaAtrib {
        QStringList alvos;
        CAtribDoc::OpcoesCopia opcoes{};
    };

    virtual ~CAtribDialogos() = default;

    // ---- The dialogs of the assignment windows ---------------------------------------------------
    // The class-and-teacher choice of "De&finir Atribuições" in networked work.
    virtual std::optional<SAtribuicoes> Atribuicoes(TabHora* tab, CLink* link, QWidget* parent) = 0;
    // "Atribuir D&isciplina" in the class and shared-subject trees.
    virtual std::optional<SDiscTurma> DiscTurma(TabHora* tab, QWidget* parent) = 0;
    // "Al&terar Atribuição": the new values (nomeTurno as given).
    virtual std::optional<CAtribDoc::SValores> AlterarDisc(TabHora* tab, const SDiscActual& actual,
                                                           QWidget* parent) = 0;
    // "&Copiar Atribuição" from the document's current class.
    virtual std::optional<SCopiaAtrib> CopiaAtrib(CAtribDoc* doc, QWidget* parent) = 0;

    // ---- The pickers the commands run --------------------------------------------------------------
    // Class siglas: mode 1 the classes of 'horarios' (with an assignment), mode 2 the records of
    // 'turmas' that have no timetable in 'horarios'.
    virtual std::optional<QStringList> EscolheTurmas(CAtribDoc* doc, const std::vector<Turma*>& turmas,
                                                     const std::vector<TurmaHorario*>& horarios, int modo,
                                                     QWidget* parent) = 0;
    // Teacher numbers among 'professores' (those active in the current term), less 'excluidos'.
    virtual std::optional<std::vector<unsigned>> EscolheDocentes(TabHora* tab,
                                                                 const std::vector<Professor*>& professores,
                                                                 const std::vector<unsigned>& excluidos,
                                                                 QWidget* parent) = 0;
    // Assignments of the document's shared subjects.
    virtual std::optional<std::vector<DiscAtrib*>> EscolheDiscAtribs(CAtribDoc* doc, QWidget* parent) = 0;
    // The numbers of calendar weeks of the term.
    virtual std::optional<std::vector<int>> EscolheSemanas(CADODatabase* db, int numEpoca,
                                                           QWidget* parent) = 0;

    // The set the windows run: the one installed (not owned), else the program's default (set by
    // the main window when it starts; null: the pickers only).
    static void Instala(CAtribDialogos* dialogos);
    static void InstalaPadrao(CAtribDialogos* dialogos);
    static CAtribDialogos* Instalado();
};
