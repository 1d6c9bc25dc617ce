#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CAtribDoc;
class DiscAtrib;
class QWidget;
class TabHora;

// The pickers that the forms on the assignment document run, each as one call that gives back
// what the user chose: nullopt when the picker was cancelled or nothing was chosen. The forms
// run the installed set; tests install one that answers without a modal loop.
class CDialogosFormsAtrib {
public:
    // A chosen assignment and its class.
    struct SDiscTurma {
        QString descricao;
        QString turma;
    };
    // A record search: the record number and the text typed.
    struct SProcura {
        QString numero;
        QString texto;
    };

    virtual ~CDialogosFormsAtrib() = default;

    // One class from the class tree: of the store's records (no document), or of the document's
    // classes, every one (mode 0) or those with an assignment (mode 1).
    virtual std::optional<QString> EscolheTurma(TabHora* tab, CAtribDoc* doc, int modo, QWidget* parent) = 0;
    // Assignments of the document's shared subjects (the spacing form).
    virtual std::optional<std::vector<DiscAtrib*>> EscolheDiscAtribs(CAtribDoc* doc, QWidget* parent) = 0;
    // An assignment to be taught with the reference one (the group form).
    virtual std::optional<SDiscTurma> EscolheDisciplinaEquiv(CAtribDoc* doc, const SDiscTurma& referencia,
                                                             QWidget* parent) = 0;
    // The search conditions of the class-director and group forms (F9).
    virtual std::optional<SProcura> ProcuraDirector(TabHora* tab, QWidget* parent) = 0;
    virtual std::optional<SProcura> ProcuraGrupo(TabHora* tab, QWidget* parent) = 0;

    // The installed set (the dialogs themselves unless a test installed another); the previous
    // one is returned (null: the dialogs).
    static CDialogosFormsAtrib& Get();
    static CDialogosFormsAtrib* Set(CDialogosFormsAtrib* dialogos);
};
