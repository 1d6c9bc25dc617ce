/*
 * Binds the two-field form of CFormSiglaView to room types. The base gets the labels and the
 * counter text, while LeRegisto, Insere and Altera carry sigla and description to and from an
 * OrvoCursorTipoSala that OnInitialUpdate creates.
 */
#include "forms/TipoSalaView.h"

#include "model/TSala.h"
#include "pickers/DlgSelTipoSala.h"
#include "reports/ListaTipoSalaView.h"
#include "store/OrvoCursorTipoSala.h"

CTipoSalaView::CTipoSalaView(CFramePrincipal* mainFrame, QWidget* parent)
    : CFormSiglaView(mainFrame, QStringLiteral("Sigla :"), QStringLiteral("Descrição :"),
                     QStringLiteral("%d de %d [ Tipo de Sala ]"), parent) {}

OrvoCursorTipoSala* CTipoSalaView::Cursor() const {
    return static_cast<OrvoCursorTipoSala*>(GetCursor());
}

void CTipoSalaView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    // The cursor has to exist before the fields are sized from its columns and before OnPrimeiro
    // moves it.
    SetCursor(std::make_unique<OrvoCursorTipoSala>(GetTabHora()));
    LimitaCampos(QStringLiteral("Sigla"), QStringLiteral("Descricao"));
    OnPrimeiro();
}

// False when there is no current room type; sigla and descricao then stay as they came.
bool CTipoSalaView::LeRegisto(QString& sigla, QString& descricao) {
    const TSala* t = Cursor()->GetActual();
    if (!t)
        return false;
    sigla = t->GetSigla();
    descricao = t->GetDescricao();
    return true;
}

bool CTipoSalaView::Insere(const QString& sigla, const QString& descricao) {
    return Cursor()->Insere(sigla, descricao);
}

bool CTipoSalaView::Altera(const QString& sigla, const QString& descricao) {
    return Cursor()->Altera(sigla, descricao);
}

void CTipoSalaView::OnProcurar() {
    QString sigla, inicial, final_;
    TDlgSelTipoSala picker(this, &sigla, &inicial, &final_, false);
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla); });
}

void CTipoSalaView::OnListar() {
    SFiltrosLista f;
    TDlgSelTipoSala picker(this, &f.sigla, &f.primeira, &f.ultima, true);
    // Runs after OK, so f is read with the picker's choices in it.
    ListaCom(picker, [&] {
        AbreLista(ListaTipoSalaView::Constroi(GetTabHora(), f), {f.sigla, f.primeira, f.ultima});
    });
}
