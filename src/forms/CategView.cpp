/*
 * Runs the record form for teacher categories on top of the shared sigla-and-name form. The base
 * class calls for reading, inserting and changing a record are answered here through an
 * OrvoCursorCateg. Search and list each open the same picker, then hand its answers to the cursor
 * or to the report.
 */
#include "forms/CategView.h"

#include "model/Categ.h"
#include "pickers/DlgSelCateg.h"
#include "reports/ListaCategView.h"
#include "store/OrvoCursorCateg.h"

CCategView::CCategView(CFramePrincipal* mainFrame, QWidget* parent)
    : CFormSiglaView(mainFrame, QStringLiteral("Sigla :"), QStringLiteral("Nome :"),
                     QStringLiteral("%d de %d [ Categoria ]"), parent) {}

OrvoCursorCateg* CCategView::Cursor() const {
    return static_cast<OrvoCursorCateg*>(GetCursor());
}

// The cursor is set before OnPrimeiro, because LeRegisto and the edits all work through it.
void CCategView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    SetCursor(std::make_unique<OrvoCursorCateg>(GetTabHora()));
    LimitaCampos(QStringLiteral("Sigla"), QStringLiteral("Descricao"));
    OnPrimeiro();
}

bool CCategView::LeRegisto(QString& sigla, QString& descricao) {
    const Categ* r = Cursor()->GetActual();
    if (!r)
        return false;
    sigla = r->GetSigla();
    descricao = r->GetDescricao();
    return true;
}

bool CCategView::Insere(const QString& sigla, const QString& descricao) {
    return Cursor()->Insere(sigla, 1, 1, descricao);
}

bool CCategView::Altera(const QString& sigla, const QString& descricao) {
    // The hour limits have no field here: a new category gets 1 and 1, a changed one keeps its own.
    const Categ* c = Cursor()->GetActual();
    return Cursor()->Altera(sigla, c ? c->GetNumeroMaxHoras() : 1, c ? c->GetMaxHorasDia() : 1, descricao);
}

void CCategView::OnProcurar() {
    QString sigla, inicial, final_;
    TDlgSelCateg picker(this, &sigla, &inicial, &final_, false);
    // The lambda reads the strings by reference, so it sees what the picker wrote into them and
    // not their empty start values.
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla); });
}

void CCategView::OnListar() {
    SFiltrosLista f;
    TDlgSelCateg picker(this, &f.sigla, &f.primeira, &f.ultima, true);
    ListaCom(picker, [&] {
        AbreLista(ListaCategView::Constroi(GetTabHora(), f), {f.sigla, f.primeira, f.ultima});
    });
}
