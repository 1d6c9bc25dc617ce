/*
 * Runs each dialog of the assignment windows modally and, once it is accepted, packs what its
 * getters return into the plain result structures; any other ending gives nullopt. Rooms cross
 * this boundary as siglas rather than pointers, so they are turned into names on the way out and
 * looked up again on the way in. The pickers are inherited unchanged.
 */
#include "assignui/AtribDialogosJanelas.h"

#include "assignui/DlgAlterarDisc.h"
#include "assignui/DlgAtribuicoes.h"
#include "assignui/DlgCopiaAtribEx.h"
#include "assignui/DlgDiscTurmaEx.h"
#include "framework/OrvoChildFrame.h"
#include "model/SalaHorario.h"
#include "store/TabHora.h"

namespace {

// The main window of the child window the dialog belongs to; null outside one.
CFramePrincipal* FrameDe(QWidget* w) {
    // The climb starts at w itself, so a child frame passed directly is found as well as one far
    // above a nested widget.
    for (; w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<COrvoChildFrame*>(w))
            return frame->GetMainFrame();
    return nullptr;
}

// No room becomes the empty string, which AlterarDisc below takes back as no room.
QString Sigla(const SalaHorario* sala) {
    return sala ? sala->GetNome() : QString();
}

} // namespace

std::optional<CAtribDialogos::SAtribuicoes> CAtribDialogosJanelas::Atribuicoes(TabHora* tab, CLink* link,
                                                                               QWidget* parent) {
    CDlgAtribuicoes dlg(tab, link, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return SAtribuicoes{dlg.GetTurmas(), dlg.GetProfessores()};
}

std::optional<CAtribDialogos::SDiscTurma> CAtribDialogosJanelas::DiscTurma(TabHora* tab, QWidget* parent) {
    CDlgDiscTurmaEx dlg(parent, tab, FrameDe(parent));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    SDiscTurma r;
    r.disciplina = dlg.GetDisciplina();
    r.tipoAula = dlg.GetTipoAula();
    r.valores.horas = dlg.GetHoras();
    r.valores.numAulas = dlg.GetNumAulas();
    r.valores.alunos = dlg.GetAlunos();
    r.valores.opcao = dlg.IsOpcao();
    r.valores.sala = Sigla(dlg.GetSalaPreferencial());
    r.valores.nomeTurno = dlg.GetNomeTurno();
    return r;
}

std::optional<CAtribDoc::SValores> CAtribDialogosJanelas::AlterarDisc(TabHora* tab, const SDiscActual& actual,
                                                                      QWidget* parent) {
    const CAtribDoc::SValores& v = actual.valores;
    // The room is looked up only with a term at hand and a non-empty sigla; otherwise the dialog
    // opens without a preferred room.
    CDlgAlterarDisc dlg(parent, tab, actual.disciplina, actual.tipoAula, v.nomeTurno, v.horas, v.numAulas,
                        v.alunos, v.opcao, tab && !v.sala.isEmpty() ? tab->GetSalaHorario(v.sala) : nullptr);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // Starting from the values received keeps nomeTurno, which the dialog is given but is not
    // asked for afterwards.
    CAtribDoc::SValores r = v;
    r.horas = dlg.GetHoras();
    r.numAulas = dlg.GetNumAulas();
    r.alunos = dlg.GetAlunos();
    r.opcao = dlg.IsOpcao();
    r.sala = Sigla(dlg.GetSalaPreferencial());
    return r;
}

std::optional<CAtribDialogos::SCopiaAtrib> CAtribDialogosJanelas::CopiaAtrib(CAtribDoc* doc,
                                                                             QWidget* parent) {
    CDlgCopiaAtribEx dlg(doc, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return SCopiaAtrib{dlg.GetAlvos(), dlg.GetOpcoes()};
}
