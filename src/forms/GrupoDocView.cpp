/*
 * Ties a two-field form, sigla and name, to a cursor over the teacher groups. OnInitialUpdate
 * installs the cursor; reading, inserting, altering and searching then go through it. Searching
 * and listing run the same picker with its last argument changed, but the list is built from the
 * picker's filters and leaves the cursor alone.
 */
#include "forms/GrupoDocView.h"

#include "model/GrupoDoc.h"
#include "pickers/DlgSelGrupoDoc.h"
#include "reports/ListaGrupoDocView.h"
#include "store/OrvoCursorGrupoDoc.h"

CGrupoDocView::CGrupoDocView(CFramePrincipal* mainFrame, QWidget* parent)
    : CFormSiglaView(mainFrame, QStringLiteral("Sigla :"), QStringLiteral("Nome :"),
                     QStringLiteral("%d de %d [ Grupo de Docentes ]"), parent) {}

// The cast relies on OnInitialUpdate having installed an OrvoCursorGrupoDoc.
OrvoCursorGrupoDoc* CGrupoDocView::Cursor() const {
    return static_cast<OrvoCursorGrupoDoc*>(GetCursor());
}

void CGrupoDocView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    SetCursor(std::make_unique<OrvoCursorGrupoDoc>(GetTabHora()));
    // Field sizes are read from the cursor's columns, so it must be installed before this.
    LimitaCampos(QStringLiteral("CodigoGrupo"), QStringLiteral("Descricao"));
    OnPrimeiro();
}

bool CGrupoDocView::LeRegisto(QString& sigla, QString& descricao) {
    const CGrupoDoc* r = Cursor()->GetActual();
    if (!r)
        return false;
    sigla = r->GetCodigo();
    descricao = r->GetDescricao();
    return true;
}

bool CGrupoDocView::Insere(const QString& sigla, const QString& descricao) {
    return Cursor()->Insere(sigla, descricao);
}

bool CGrupoDocView::Altera(const QString& sigla, const QString& descricao) {
    return Cursor()->Altera(sigla, descricao);
}

void CGrupoDocView::OnProcurar() {
    QString sigla, inicial, final_;
    TDlgSelGrupoDoc picker(this, &sigla, &inicial, &final_, false);
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla); });
}

void CGrupoDocView::OnListar() {
    SFiltrosLista f;
    TDlgSelGrupoDoc picker(this, &f.sigla, &f.primeira, &f.ultima, true);
    ListaCom(picker, [&] {
        AbreLista(ListaGrupoDocView::Constroi(GetTabHora(), f), {f.sigla, f.primeira, f.ultima});
    });
}
