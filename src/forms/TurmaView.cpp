/*
 * Shows and edits classes through an OrvoCursorTurma. The course and its year are not read from
 * the Turma: ShowFields asks the store for them by the class's sigla, and a save hands them to the
 * cursor with the number of the current term. CursoEscolhido turns the course box into a code for
 * inserts and updates alike. OnInitialUpdate creates the cursor before the fields are sized and
 * fills the lists before the first record is shown.
 */
#include "forms/TurmaView.h"

#include "controls/FMEdit.h"
#include "model/Curso.h"
#include "model/Epoca.h"
#include "model/Turma.h"
#include "pickers/DlgSelTurma.h"
#include "reports/ListaTurmaView.h"
#include "store/OrvoCursorTurma.h"
#include "store/TabHora.h"

#include <QComboBox>

CTurmaView::CTurmaView(CFramePrincipal* mainFrame, QWidget* parent) : COrvoFormView(mainFrame, parent) {
    m_pSigla = AdicionaCampo(QStringLiteral("Sigla:"), true, true);
    m_pSigla->setObjectName(QStringLiteral("1001"));
    m_pTitulo = AdicionaCampo(QStringLiteral("Título:"));
    m_pTitulo->setObjectName(QStringLiteral("1002"));
    m_pCurso = new QComboBox(this);
    m_pCurso->setObjectName(QStringLiteral("1009"));
    m_pCurso->setEditable(true);
    m_pCurso->setInsertPolicy(QComboBox::NoInsert);
    AdicionaLinha(QStringLiteral("Curso:"), m_pCurso);
    m_pAno = AdicionaCampo(QStringLiteral("Ano do Curso:"));
    m_pAno->setObjectName(QStringLiteral("1003"));
    m_pAno->SetValidChars(QStringLiteral("0123456789"));
    m_pAno->SetMax(99);
    m_pEpocaFim = new QComboBox(this);
    m_pEpocaFim->setObjectName(QStringLiteral("1008"));
    m_pEpocaFim->setEditable(true);
    m_pEpocaFim->setInsertPolicy(QComboBox::NoInsert);
    AdicionaLinha(QStringLiteral("Época Final:"), m_pEpocaFim);
    SetKeyField(m_pSigla);
    SetFormatoContador(QStringLiteral("%d de %d [ Turma ]"));
    setMinimumWidth(322);
}

OrvoCursorTurma* CTurmaView::Cursor() const {
    return static_cast<OrvoCursorTurma*>(GetCursor());
}

// 0 stands for no store or no current term.
int CTurmaView::EpocaActual() const {
    const TabHora* tab = GetTabHora();
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    return epoca ? epoca->GetNumEpoca() : 0;
}

void CTurmaView::OnInitialUpdate() {
    COrvoFormView::OnInitialUpdate();
    SetCursor(std::make_unique<OrvoCursorTurma>(GetTabHora()));
    LimitaCampo(m_pSigla, QStringLiteral("Sigla"));
    LimitaCampo(m_pTitulo, QStringLiteral("Titulo"));
    PreencheEpocas(m_pEpocaFim);
    // Each course carries its code as item data: ShowFields finds the item by that code, and
    // CursoEscolhido reads it back at a save.
    std::vector<std::pair<QString, QVariant>> cursos;
    for (const auto& c : GetTabHora()->GetCursos())
        if (c)
            cursos.emplace_back(c->GetSigla(), c->GetCodigo());
    PreencheOrdenado(m_pCurso, std::move(cursos));
    OnPrimeiro();
}

bool CTurmaView::ShowFields() {
    const Turma* t = Cursor()->GetActual();
    if (!t)
        return false;
    m_pSigla->setText(t->GetSigla());
    m_pTitulo->setText(t->GetTitulo());
    SelecionaExacto(m_pEpocaFim, t->GetEpocaFim() ? t->GetEpocaFim()->GetSigla() : QString());
    int codigo = 0, ano = 0;
    GetTabHora()->GetCursoTurma(t->GetSigla(), codigo, ano);
    // Both values start at 0, and a code that is not above 0 means no course, so no item is
    // chosen.
    const int item = codigo > 0 ? m_pCurso->findData(codigo) : -1;
    m_pCurso->setCurrentIndex(item);
    // Text left in this editable box would be taken as a course prefix at the next save.
    if (item < 0)
        m_pCurso->clearEditText();
    // A year of 0 leaves the box blank, as the controller cleared it.
    if (ano > 0)
        m_pAno->MostraValor(ano);
    return true;
}

void CTurmaView::CursoEscolhido(int& codigo, int& ano) const {
    const QString texto = m_pCurso->currentText().trimmed();
    // Empty text is handled apart because it is a prefix of every item and would choose the first
    // course. The match ignores letter case and takes the first hit: with MAT and MEC listed, m
    // gives MAT and me gives MEC.
    const int item = texto.isEmpty() ? -1 : m_pCurso->findText(texto, Qt::MatchStartsWith);
    // Without a course the year is dropped too, even when one was typed.
    if (item < 0) {
        codigo = -1;
        ano = 0;
        return;
    }
    codigo = m_pCurso->itemData(item).toInt();
    ano = FMEdit::ToInt(m_pAno->text());
}

bool CTurmaView::InsertFields() {
    int codigo = 0, ano = 0;
    CursoEscolhido(codigo, ano);
    return Cursor()->Insere(m_pSigla->text().trimmed(), m_pTitulo->text().trimmed(),
                            EpocaPorSigla(m_pEpocaFim->currentText()), codigo, ano, EpocaActual());
}

bool CTurmaView::UpdateFields() {
    int codigo = 0, ano = 0;
    CursoEscolhido(codigo, ano);
    return Cursor()->Altera(m_pSigla->text(), m_pTitulo->text().trimmed(),
                            EpocaPorSigla(m_pEpocaFim->currentText()), codigo, ano, EpocaActual());
}

void CTurmaView::OnProcurar() {
    QString sigla, inicial, curso, epoca, final_;
    TDlgSelTurma picker(this, GetTabHora(), &sigla, &inicial, &curso, &epoca, &final_, false);
    ProcuraCom(picker, [&] { Cursor()->Procura(inicial, sigla); });
}

void CTurmaView::OnListar() {
    SFiltrosLista f;
    TDlgSelTurma picker(this, GetTabHora(), &f.sigla, &f.primeira, &f.curso, &f.epoca, &f.ultima, true);
    ListaCom(picker, [&] {
        AbreLista(ListaTurmaView::Constroi(GetTabHora(), f),
                  {f.sigla, f.primeira, f.ultima, f.curso, f.epoca});
    });
}
