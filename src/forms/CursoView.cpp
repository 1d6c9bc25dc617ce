/*
 * Runs the record form for courses on top of the shared sigla form, adding one field for the XML
 * code. The base class hooks carry just sigla and description, so the code field is read, checked
 * and saved beside them by the overrides here. Search and list go through one picker class.
 */
#include "forms/CursoView.h"

#include "controls/FMEdit.h"
#include "model/Curso.h"
#include "pickers/DlgSelCurso.h"
#include "reports/ListaCursosView.h"
#include "store/OrvoCursorCursos.h"

CCursoView::CCursoView(CFramePrincipal* mainFrame, QWidget* parent)
    : CFormSiglaView(mainFrame, QStringLiteral("Sigla:"), QStringLiteral("Designação :"),
                     QStringLiteral("%d de %d [ Cursos ]"), parent) {
    // The field is created in the constructor so that it exists when OnInitialUpdate limits it and
    // OnPrimeiro shows the first record.
    m_pCodigo = AdicionaCampo(QStringLiteral("Código:"), true, true);
    m_pCodigo->setObjectName(QStringLiteral("1003"));
}

OrvoCursorCursos* CCursoView::Cursor() const {
    return static_cast<OrvoCursorCursos*>(GetCursor());
}

void CCursoView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    SetCursor(std::make_unique<OrvoCursorCursos>(GetTabHora()));
    LimitaCampos(QStringLiteral("Sigla"), QStringLiteral("Designacao"));
    LimitaCampo(m_pCodigo, QStringLiteral("CodigoXml"));
    OnPrimeiro();
}

bool CCursoView::LeRegisto(QString& sigla, QString& descricao) {
    const CCurso* c = Cursor()->GetActual();
    if (!c)
        return false;
    sigla = c->GetSigla();
    descricao = c->GetDesignacao();
    // The third field is written straight to its control, as the two output strings have no place
    // for it.
    m_pCodigo->setText(c->GetCodigoXml());
    return true;
}

bool CCursoView::FieldsValid() const {
    // The shared fields are checked first; the code is tested when they pass, and both must be
    // valid.
    return CFormSiglaView::FieldsValid() && m_pCodigo->IsValid();
}

bool CCursoView::Insere(const QString& sigla, const QString& descricao) {
    return Cursor()->Insere(sigla, descricao, m_pCodigo->text().trimmed());
}

bool CCursoView::Altera(const QString& sigla, const QString& descricao) {
    return Cursor()->Altera(sigla, descricao, m_pCodigo->text().trimmed());
}

void CCursoView::OnProcurar() {
    QString sigla, inicial, final_;
    TDlgSelCurso picker(this, &sigla, &inicial, &final_, false);
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla); });
}

void CCursoView::OnListar() {
    SFiltrosLista f;
    TDlgSelCurso picker(this, &f.sigla, &f.primeira, &f.ultima, true);
    // The same three strings filter the report and are passed on to AbreLista.
    ListaCom(picker, [&] {
        AbreLista(ListaCursosView::Constroi(GetTabHora(), f), {f.sigla, f.primeira, f.ultima});
    });
}
