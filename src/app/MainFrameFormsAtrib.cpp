// The commands that open the forms on the assignment document.
#include "app/MainFrame.h"

#include "assign/AtribDoc.h"
#include "assignui/AtribDocumento.h"
#include "forms/DialogosFormsAtrib.h"
#include "forms/DirectorTurmaView.h"
#include "forms/DiscDoc.h"
#include "forms/DiscTurma.h"
#include "forms/EspacoDiscExView.h"
#include "forms/GrupoDiscView.h"
#include "platform/MessageHandler.h"

// Opens one of the three forms that work on the whole assignment document. They share the document
// from AtribDocumento, and without one nothing opens. Each form goes to AbreAtrib with its title
// and command id. The ids must match those wired in LigaComandos; another id opens no form.
void CMainFrame::OnFormAtrib(int id) {
    CAtribDocumento* doc = AtribDocumento();
    if (!doc)
        return;
    CAtribDoc* atrib = doc->GetAtrib();
    switch (id) {
    case 32951:
        COrvoAtribFormView::AbreAtrib(this, new CGrupoDiscView(this, atrib), doc,
                                      QStringLiteral("Agrupamento de Disciplinas"), id);
        break;
    case 32957:
        COrvoAtribFormView::AbreAtrib(this, new CEspacoDiscExView(this, atrib), doc,
                                      QStringLiteral("Espaçamento de Disciplinas"), id);
        break;
    case 33005:
        COrvoAtribFormView::AbreAtrib(this, new CDirectorTurmaView(this, atrib), doc,
                                      QStringLiteral("Directores de Turma"), id);
        break;
    default:
        break;
    }
    updateActions();
}

// Opens the subjects form (32807) or the teachers form for one class, which the user picks first.
void CMainFrame::OnFormTurmaAtrib(int id) {
    CAtribDocumento* doc = AtribDocumento();
    if (!doc)
        return;
    CAtribDoc* atrib = doc->GetAtrib();
    const bool disciplinas = id == 32807;
    // The warning appears only for the subjects form and only while the document has no class,
    // which is before the first assignment. Once a class exists the question is not asked again.
    // Any answer but Yes stops before the class picker.
    if (disciplinas && atrib->GetTurmas().empty() &&
        AskQuestionBox(
            QStringLiteral("A partir do momento que existam atribuições, não se pode alterar o valor do "
                           "campo <Tempos por Hora> da configuração da época. Deseja continuar ?"),
            QStringLiteral("ORVO"), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return;
    const std::optional<QString> sigla =
        CDialogosFormsAtrib::Get().EscolheTurma(m_pTabHora.get(), atrib, disciplinas ? 0 : 1, this);
    // An empty optional means the picker was cancelled, which differs from a class that cannot be
    // found, tested further down.
    if (!sigla) {
        // Nothing chosen: the document goes unless a window still uses it.
        DesisteAtribDoc();
        updateActions();
        return;
    }
    // The subjects form takes a class the document does not hold yet; the teachers form does not.
    TurmaHorario* turma =
        disciplinas ? COrvoAtribFormView::TurmaDoDocumento(atrib, *sigla) : atrib->FindTurmaHorario(*sigla);
    // Each form is built on this class, so without one no form is created.
    if (!turma)
        return;
    if (disciplinas)
        COrvoAtribFormView::AbreAtrib(this, new CDiscTurma(this, atrib, turma), doc,
                                      QStringLiteral("Atribuição de Disciplinas"), id, turma);
    else
        COrvoAtribFormView::AbreAtrib(this, new CDiscDoc(this, atrib, turma), doc,
                                      QStringLiteral("Atribuição de Docentes"), id, turma);
    updateActions();
}
