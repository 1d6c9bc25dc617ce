#include "forms/TipoSalaView.h"

#include "controls/FMEdit.h"
#include "forms/DlgSelTipoSala.h"
#include "model/TSala.h"
#include "reports/ListaTipoSalaView.h"
#include "store/OrvoCursorTipoSala.h"

CTipoSalaView::CTipoSalaView(CFramePrincipal* mainFrame, QWidget* parent) : COrvoFormView(mainFrame, parent) {
    m_pSigla = AdicionaCampo(QStringLiteral("Sigla :"), true, true);
    m_pSigla->setObjectName(QStringLiteral("Sigla"));
    m_pDescricao = AdicionaCampo(QStringLiteral("Descrição :"));
    m_pDescricao->setObjectName(QStringLiteral("Descricao"));
    SetKeyField(m_pSigla);
    SetFormatoContador(QStringLiteral("%d de %d [ Tipo de Sala ]"));
    resize(322, 120);
}

OrvoCursorTipoSala* CTipoSalaView::Cursor() const {
    return static_cast<OrvoCursorTipoSala*>(GetCursor());
}

void CTipoSalaView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    SetCursor(std::make_unique<OrvoCursorTipoSala>(GetTabHora()));
    LimitaCampo(m_pSigla, QStringLiteral("Sigla"));
    LimitaCampo(m_pDescricao, QStringLiteral("Descricao"));
    OnPrimeiro();
}

bool CTipoSalaView::ShowFields() {
    const TSala* t = Cursor()->GetActual();
    if (!t)
        return false;
    m_pSigla->setText(t->GetSigla());
    m_pDescricao->setText(t->GetDescricao());
    return true;
}

void CTipoSalaView::InsertFields() {
    Cursor()->Insere(m_pSigla->text().trimmed(), m_pDescricao->text().trimmed());
}

void CTipoSalaView::UpdateFields() {
    Cursor()->Altera(m_pSigla->text(), m_pDescricao->text().trimmed());
}

void CTipoSalaView::OnProcurar() {
    QString sigla, inicial, final_;
    TDlgSelTipoSala picker(this, &sigla, &inicial, &final_, false);
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla); });
}

void CTipoSalaView::OnListar() {
    SFiltrosLista f;
    TDlgSelTipoSala picker(this, &f.sigla, &f.primeira, &f.ultima, true);
    ListaCom(picker, [&] {
        AbreLista(ListaTipoSalaView::Constroi(GetTabHora(), f), {f.sigla, f.primeira, f.ultima});
    });
}
