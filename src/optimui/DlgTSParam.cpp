/*
 * Shows the tabu search settings as a one-column form and, on OK, writes them into the block given
 * to the constructor. The five integer boxes are built from a small table and kept in an array
 * whose order both the layout and accept rely on. accept first checks these boxes and returns at
 * the first bad one; only when all pass does it touch the block, so a refused OK leaves it
 * unchanged. The block must outlive the dialog.
 */
#include "optimui/DlgTSParam.h"

#include "controls/CamposParametros.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace CP = CamposParametros;

CDlgTSParam::CDlgTSParam(CTSParam* bloco, int, QWidget* parent) : QDialog(parent), m_pBloco(bloco) {
    setWindowTitle(QStringLiteral("Parâmetros Tabu Search"));
    auto* g = new QGridLayout(this);
    int r = 0;
    // Puts a label and its widget on the same row: r is read for the label and advanced only with
    // the widget. Rows that span both columns are added directly and advance r themselves.
    auto linha = [&](const QString& rotulo, QWidget* w) {
        g->addWidget(new QLabel(rotulo, this), r, 0);
        g->addWidget(w, r++, 1);
    };
    auto* grupo = new QGroupBox(QStringLiteral("Comprimento Lista Tabu"), this);
    auto* gl = new QGridLayout(grupo);
    // The index in this table is the index in m_pInteiros, and accept maps it by position: 0 and 1
    // are the bounds, 2 the cycles, 3 the cycles without improvement, 4 the neighbours. Reordering
    // the rows would store values in the wrong fields.
    const struct {
        int id;
        const char* rotulo;
        int comprimento;
    } inteiros[5] = {{1001, "IterMin :", 4},
                     {1002, "IterMax :", 4},
                     {1003, "Ciclos TS:", 6},
                     {1004, "Sem Melhoria:", 4},
                     {1005, "Nº Vizinhos pesquisados:", 4}};
    for (int i = 0; i < 5; ++i) {
        m_pInteiros[i] = CP::Numero(this, inteiros[i].id, inteiros[i].comprimento);
        // Starting at "0" lets an untouched box pass the check in accept, which refuses empty
        // text. The block's current values are not shown.
        m_pInteiros[i]->setText(QStringLiteral("0"));
        // Only the two bounds go inside the group box; the other three are created here but placed
        // further down.
        if (i < 2) {
            gl->addWidget(new QLabel(QString::fromUtf8(inteiros[i].rotulo), grupo), i, 0);
            gl->addWidget(m_pInteiros[i], i, 1);
        }
    }
    g->addWidget(grupo, r++, 0, 1, 2);
    for (int i = 2; i < 4; ++i)
        linha(QString::fromUtf8(inteiros[i].rotulo), m_pInteiros[i]);
    m_pTotal = CP::Numero(this, 1010);
    linha(QStringLiteral("Nº Iterações máximo:"), m_pTotal);
    m_pIniciais = CP::Numero(this, 1006);
    linha(QStringLiteral("Nº Vizinhos Aleatórios :"), m_pIniciais);
    m_pHeuristica = CP::Caixa(this, 1073, QStringLiteral("Gerar com Heuristica Inicial"));
    g->addWidget(m_pHeuristica, r++, 0, 1, 2);
    m_pInicial = CP::Lista(this, 1044, false);
    CP::Preenche(m_pInicial);
    linha(QStringLiteral("Geração Solução Inicial"), m_pInicial);
    m_pLista = CP::Lista(this, 1043, true);
    CP::Preenche(m_pLista);
    linha(QStringLiteral("Tipo de Vizinhança:"), m_pLista);
    // The fifth integer box is placed here, beside the neighbourhood list, and not with boxes 2
    // and 3, so its place on the form differs from its place in the array.
    linha(QString::fromUtf8(inteiros[4].rotulo), m_pInteiros[4]);
    m_pSemMelhoria = CP::Numero(this, 1007, 4);
    m_pSemMelhoria->setEnabled(false);
    linha(QStringLiteral("Nº Iterações sem melhoria:"), m_pSemMelhoria);
    m_pIntegral = CP::Caixa(this, 1077, QStringLiteral("Cálculo Integral Função Custo:"));
    g->addWidget(m_pIntegral, r++, 0, 1, 2);
    m_pCriterio = new QComboBox(this);
    m_pCriterio->setObjectName(QStringLiteral("1078"));
    m_pCriterio->addItems({
        QStringLiteral(
            "Critério 1 - É tabu se todos os módulos mais o respectivo movimento forem  tabu (Tabu total)"),
        QStringLiteral(
            "Critério 2 - É tabu se algum dos mais o respectivo movimento for tabu (Tabu parcial)"),
        QStringLiteral("Critério 3 - É tabu se todos os módulos sem o respectivo movimento forem tabu"),
        QStringLiteral("Critério 4 - É tabu se algum dos módulos sem o respectivo movimento for tabu"),
        QStringLiteral("Critério 5 - É tabu se algum dos módulos no respectivo período for tabu"),
        QStringLiteral(
            "Critério 6 - É tabu se algum das disciplinas do módulo no respectivo período for tabu"),
    });
    // No criterion is preselected; addItems on an empty combo box would otherwise leave the first
    // one current. accept stores -1 if the user picks none.
    m_pCriterio->setCurrentIndex(-1);
    linha(QStringLiteral("Critério TABU:"), m_pCriterio);
    m_pExecucoes = CP::Numero(this, 1008);
    linha(QStringLiteral("Nº Execuções do Algoritmo:"), m_pExecucoes);
    m_pMesma = CP::Caixa(this, 1072, QStringLiteral("Mesma Solução Inicial"));
    m_pMesma->setEnabled(false);
    g->addWidget(m_pMesma, r++, 0, 1, 2);
    m_pNome = new FMEdit(this);
    m_pNome->setObjectName(QStringLiteral("1009"));
    m_pNome->SetComprimento(11);
    linha(QStringLiteral("Nome Época(s):"), m_pNome);
    m_pRepor = CP::Caixa(this, 1081, QStringLiteral("Repor Solução Corrente: "));
    g->addWidget(m_pRepor, r++, 0, 1, 2);
    QDialogButtonBox* botoes = CP::OkCancelar(this);
    g->addWidget(botoes, r, 0, 1, 2);

    // Needs its four controls already created; m_pSemMelhoria and m_pMesma start disabled and
    // nothing else in this class enables them.
    CP::LigaSerie(this, m_pLista, m_pSemMelhoria, m_pExecucoes, m_pMesma);
}

void CDlgTSParam::accept() {
    // Each of the five integer boxes must hold a number: the first that does not is shown.
    for (FMEdit* e : m_pInteiros) {
        // The blank test is separate from IsValid, so text made only of spaces is refused too. The
        // return comes before the first write to the block, and the focus and selection let the
        // user type over the bad value.
        if (e->text().trimmed().isEmpty() || !e->IsValid()) {
            ShowMessageBox(QStringLiteral("Introduza um número inteiro."), windowTitle(), MB_ICONWARNING);
            e->setFocus();
            e->selectAll();
            return;
        }
    }
    CTSParam& b = *m_pBloco;
    b.m_nIterMin = FMEdit::ToInt(m_pInteiros[0]->text());
    b.m_nIterMax = FMEdit::ToInt(m_pInteiros[1]->text());
    b.m_nCiclos = FMEdit::ToInt(m_pInteiros[2]->text());
    b.m_nCiclosSemMelhoria = FMEdit::ToInt(m_pInteiros[3]->text());
    b.m_nVizinhos = FMEdit::ToInt(m_pInteiros[4]->text());
    b.m_nIterIniciais = FMEdit::ToInt(m_pIniciais->text());
    // An initial procedure counts only when there is at least one initial iteration: with 0 typed,
    // -1 is stored even if a row is selected. The count must therefore be stored first.
    b.m_nProcedimentoInicial = b.m_nIterIniciais < 1 ? -1 : CP::Seleccionada(m_pInicial);
    b.m_bHeuristicaInicial = m_pHeuristica->isChecked();
    b.m_bCustoIntegral = m_pIntegral->isChecked();
    // Criteria are numbered from 1 and combo rows from 0, so the first row gives 1 and the sixth
    // 6. No choice has to be caught apart, since -1 + 1 would give 0 instead of -1.
    b.m_nCriterioTabu = m_pCriterio->currentIndex() < 0 ? -1 : m_pCriterio->currentIndex() + 1;
    for (int linha : CP::Seleccionadas(m_pLista))
        b.AddProcedimento(linha);
    // Empty text keeps what the block already holds, here and for the epoch name.
    if (!m_pSemMelhoria->text().isEmpty())
        b.m_nIterSemMelhoria = FMEdit::ToInt(m_pSemMelhoria->text());
    if (!m_pNome->text().isEmpty())
        b.m_sNomeEpoca = m_pNome->text();
    b.m_nExecucoes = FMEdit::ToInt(m_pExecucoes->text());
    b.m_bMesmaSolucaoInicial = m_pMesma->isChecked();
    b.m_bReporCorrente = m_pRepor->isChecked();
    // An empty box means no maximum and is stored as -1, whereas a typed 0 stays 0.
    b.m_nTotalIteracoes = m_pTotal->text().isEmpty() ? -1 : FMEdit::ToInt(m_pTotal->text());
    QDialog::accept();
}
