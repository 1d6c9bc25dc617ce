/*
 * Runs the real pickers of the assignment forms and turns each result into an optional. Callers go
 * through Get, which hands out the set installed by Set or, with none installed, the default one
 * built on its first call. Cancelling gives nullopt, and so does accepting a tree or equivalence
 * dialog with nothing chosen.
 */
#include "forms/DialogosFormsAtrib.h"

#include "assign/AtribDoc.h"
#include "framework/DialogRunner.h"
#include "pickers/DlgDiscAtribMultiTree.h"
#include "pickers/DlgDisciplinaEquiv.h"
#include "pickers/DlgSelDirectorTurma.h"
#include "pickers/DlgSelGrupoDisc.h"
#include "pickers/DlgTurmaMultTree.h"

namespace {

// The dialogs as the user sees them.
class CDialogosPadrao : public CDialogosFormsAtrib {
public:
    std::optional<QString> EscolheTurma(TabHora* tab, CAtribDoc* doc, int modo, QWidget* parent) override {
        QStringList nomes;
        std::unique_ptr<CDlgTurmaMultTree> dlg;
        // Without a document the tree is built from the store and modo is ignored, 0 being passed
        // in its place.
        if (doc)
            dlg = std::make_unique<CDlgTurmaMultTree>(parent, doc, &nomes, modo, true);
        else
            dlg = std::make_unique<CDlgTurmaMultTree>(parent, tab, &nomes, 0, true);
        if (CDialogRunner::Run(*dlg) != CDlgMultiTree::IDOK || nomes.isEmpty())
            return std::nullopt;
        return nomes.first();
    }
    std::optional<std::vector<DiscAtrib*>> EscolheDiscAtribs(CAtribDoc* doc, QWidget* parent) override {
        CDlgDiscAtribMultiTree dlg(parent, doc, false);
        if (CDialogRunner::Run(dlg) != CDlgMultiTree::IDOK || dlg.GetEscolhidas().empty())
            return std::nullopt;
        return dlg.GetEscolhidas();
    }
    std::optional<SDiscTurma> EscolheDisciplinaEquiv(CAtribDoc* doc, const SDiscTurma& referencia,
                                                     QWidget* parent) override {
        // The dialog works on a copy that starts as the reference, so cancelling leaves the
        // caller's value untouched.
        SDiscTurma escolha = referencia;
        CDlgDisciplinaEquiv dlg(parent, &escolha.descricao, &escolha.turma, doc);
        if (CDialogRunner::Run(dlg) != CDlgMultiTree::IDOK || escolha.descricao.isEmpty())
            return std::nullopt;
        return escolha;
    }
    std::optional<SProcura> ProcuraDirector(TabHora*, QWidget* parent) override {
        SProcura procura;
        // The picker needs a third string, but SProcura has no place for it and it is dropped.
        QString final_;
        CDlgSelDirectorTurma picker(parent, &procura.texto, &procura.numero, &final_, false);
        return CDialogRunner::Accepted(picker) ? std::optional<SProcura>(procura) : std::nullopt;
    }
    std::optional<SProcura> ProcuraGrupo(TabHora*, QWidget* parent) override {
        SProcura procura;
        QString final_;
        TDlgSelGrupoDisc picker(parent, &procura.texto, &procura.numero, &final_, false);
        return CDialogRunner::Accepted(picker) ? std::optional<SProcura>(procura) : std::nullopt;
    }
};

// Returns a reference to the static pointer so that Set can assign through it.
CDialogosFormsAtrib*& Instalado() {
    static CDialogosFormsAtrib* instalado = nullptr;
    return instalado;
}

} // namespace

CDialogosFormsAtrib& CDialogosFormsAtrib::Get() {
    static CDialogosPadrao padrao;
    return Instalado() ? *Instalado() : padrao;
}

// The pointer is stored without taking ownership, so the set must outlive its installation.
// Passing the returned value back restores the earlier state, null included.
CDialogosFormsAtrib* CDialogosFormsAtrib::Set(CDialogosFormsAtrib* dialogos) {
    CDialogosFormsAtrib* anterior = Instalado();
    Instalado() = dialogos;
    return anterior;
}
