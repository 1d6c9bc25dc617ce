/*
 * Edits a hill-climbing parameter block. The table kMetodos says, for each of the six methods,
 * which boxes are emptied, ticked or enabled, and SetMetodo applies a row of it when the dialog
 * starts and when a radio button is clicked. The block is written in accept, so Cancel leaves it
 * as it was. The table, the radio buttons and the method numbers share one order, which has to be
 * kept when a method is added or moved.
 */
#include "optimui/DlgHCParam.h"

#include "controls/CamposParametros.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace CP = CamposParametros;

namespace {

// What a method's radio button does to a box: empty it (and disable it), enable it, disable it
// keeping its text, or leave it.
enum EBox { Esvaziar, Activar, Desactivar, Manter, EsvaziarActivar };
// And to a check box: tick or clear it, and enable or disable it; or only enable it.
struct SCheck {
    int marca; // 1 tick, 0 clear, -1 keep
    bool activa;
};

// One method's row: its button, its label and what choosing it does to the three edit boxes and
// the five check boxes.
struct SMetodo {
    int radio;
    const char* nome;
    bool descida; // the list holds procedures 10, 11 and 12 only
    EBox semMelhoria, arranques, neutralidade;
    SCheck calcula, melhor, integral, totais, avaliacoes;
};

// The row's place is the method number less one, since SetMetodo reads kMetodos[metodo - 1] and
// the number itself is stored in the block. Reordering rows would change what a stored number
// means.
const SMetodo kMetodos[6] = {
    {1084,
     "Método Aleatório de Descida",
     false,
     Esvaziar,
     Esvaziar,
     Manter,
     {1, false},
     {1, false},
     {0, false},
     {0, false},
     {0, false}},
    {1083,
     "Método de Descida",
     true,
     Esvaziar,
     Esvaziar,
     Esvaziar,
     {1, false},
     {1, false},
     {0, false},
     {0, false},
     {0, false}},
    {1085,
     "Método Aleatório Não Ascendente",
     false,
     Activar,
     Esvaziar,
     Esvaziar,
     {1, false},
     {1, false},
     {0, false},
     {0, true},
     {0, false}},
    {1086,
     "Método Multi Arranque (GRASP)",
     false,
     Activar,
     Activar,
     Esvaziar,
     {1, false},
     {1, false},
     {0, false},
     {0, false},
     {0, false}},
    {1087,
     "Método Aleatório",
     false,
     Activar,
     Esvaziar,
     Esvaziar,
     {1, true},
     {1, true},
     {0, true},
     {0, false},
     {-1, true}},
    {1088,
     "Método Neutral Walk",
     false,
     Desactivar,
     Esvaziar,
     EsvaziarActivar,
     {1, false},
     {1, false},
     {0, false},
     {0, false},
     {0, false}},
};

// With Manter the box keeps the text and the state the previous method gave it, so the result
// depends on the order in which methods are chosen.
void Aplica(QLineEdit* e, EBox accao) {
    switch (accao) {
    case Esvaziar:
        CP::Esvazia(e);
        break;
    case Activar:
        e->setEnabled(true);
        break;
    case Desactivar:
        e->setEnabled(false);
        break;
    case EsvaziarActivar:
        e->clear();
        e->setEnabled(true);
        break;
    case Manter:
        break;
    }
}

// A negative mark keeps the tick, but the enabled state is set in either case.
void Aplica(QCheckBox* c, SCheck accao) {
    if (accao.marca >= 0)
        c->setChecked(accao.marca == 1);
    c->setEnabled(accao.activa);
}

} // namespace

// The block is kept by pointer and read here as well as in accept, so it must not be null and must
// outlive the dialog's use.
CDlgHCParam::CDlgHCParam(CHCParam* bloco, int n, QWidget* parent) : QDialog(parent), m_pBloco(bloco) {
    setWindowTitle(QStringLiteral("Parâmetros do Hill Climbing"));
    const QString ponto = CP::SeparadorDecimal();
    auto* esquerda = new QGridLayout;
    auto* direita = new QGridLayout;
    QGridLayout* g = esquerda;
    int r = 0;
    // Captures the grid and the row by reference: pointing g at the second grid and setting r to 0
    // further down sends the later rows there.
    auto linha = [&](const QString& rotulo, QWidget* w) {
        g->addWidget(new QLabel(rotulo, this), r, 0);
        g->addWidget(w, r++, 1);
    };
    auto* grupo = new QButtonGroup(this);
    for (int m = 0; m < 6; ++m) {
        m_pRadios[m] = new QRadioButton(QString::fromUtf8(kMetodos[m].nome), this);
        m_pRadios[m]->setObjectName(QString::number(kMetodos[m].radio));
        // The ids run from 1 to 6, so idClicked hands SetMetodo the method number directly.
        grupo->addButton(m_pRadios[m], m + 1);
        g->addWidget(m_pRadios[m], r++, 0);
    }
    m_pArranques = new FMEdit(this);
    m_pArranques->setObjectName(QStringLiteral("1006"));
    // After the six buttons r is 6, so this is row 3, beside the fourth button: the multi-start
    // method, the one row of the table that enables this box. A new method in the table would
    // shift this offset.
    g->addWidget(m_pArranques, r - 3, 1);
    m_pHeuristica = CP::Caixa(this, 1073, QStringLiteral("Gerar com Heuristica Inicial"));
    g->addWidget(m_pHeuristica, r++, 0, 1, 2);
    m_pIniciais = CP::Numero(this, 1001, 5);
    m_pIniciais->setText(QString::number(n * ((n - 1) / 2)));
    linha(QStringLiteral("Nº Vizinhos aleatórios: "), m_pIniciais);
    m_pCalcula = CP::Caixa(this, 1074, QStringLiteral("Calcular Função Custo"));
    m_pMelhor = CP::Caixa(this, 1075, QStringLiteral("Melhor Vizinho"));
    g->addWidget(m_pCalcula, r, 0);
    g->addWidget(m_pMelhor, r++, 1);
    m_pVizinhos = CP::Numero(this, 1002, 5);
    linha(QStringLiteral("Nº Vizinhos : "), m_pVizinhos);
    m_pSemMelhoriaHC = new FMEdit(this);
    m_pSemMelhoriaHC->setObjectName(QStringLiteral("1005"));
    linha(QStringLiteral("Iterações sem melhoria:"), m_pSemMelhoriaHC);
    m_pExecucoes = CP::Numero(this, 1003);
    linha(QStringLiteral("Nº Execuções do Algoritmo:"), m_pExecucoes);
    m_pSemMelhoria = CP::Numero(this, 1004, 4);
    m_pSemMelhoria->setEnabled(false);
    linha(QStringLiteral("Sem Melhoria: "), m_pSemMelhoria);
    m_pNeutralidade = CP::Decimal(this, 1007, 4, ponto);
    linha(QStringLiteral("Percentagem Neutralidade"), m_pNeutralidade);
    m_pMesma = CP::Caixa(this, 1072, QStringLiteral("Mesma Solução Inicial"));
    m_pMesma->setEnabled(false);
    g->addWidget(m_pMesma, r++, 0, 1, 2);
    // The procedures, the run's name and the flags go in the second column.
    g = direita;
    r = 0;
    m_pLista = CP::Lista(this, 1043, true);
    linha(QStringLiteral("Geração Nova Solução:"), m_pLista);
    m_pInicial = CP::Lista(this, 1044, false);
    linha(QStringLiteral("Geração Solução Inicial:"), m_pInicial);
    m_pNome = new FMEdit(this);
    m_pNome->setObjectName(QStringLiteral("1008"));
    m_pNome->SetComprimento(11);
    linha(QStringLiteral("Nome Época(s):"), m_pNome);
    m_pRepor = CP::Caixa(this, 1076, QStringLiteral("Repor Solução Corrente: "));
    m_pIntegral = CP::Caixa(this, 1077, QStringLiteral("Integral"));
    m_pTotais = CP::Caixa(this, 1078, QStringLiteral("Iterações totais"));
    m_pAvaliacoes = CP::Caixa(this, 1079, QStringLiteral("Total Avaliações"));
    for (QCheckBox* c : {m_pRepor, m_pIntegral, m_pTotais, m_pAvaliacoes})
        g->addWidget(c, r++, 0, 1, 2);
    m_pIterViz = CP::Numero(this, 1010, 3);
    linha(QStringLiteral("ITER  X  VIZ"), m_pIterViz);
    QDialogButtonBox* botoes = CP::OkCancelar(this);
    CP::DuasColunas(this, esquerda, direita, botoes);

    // idClicked answers to clicks and not to setChecked, so SetMetodo can tick a button without
    // being called again.
    connect(grupo, &QButtonGroup::idClicked, this, &CDlgHCParam::SetMetodo);
    CP::LigaSerie(this, m_pLista, m_pSemMelhoria, m_pExecucoes, m_pMesma);

    // Start: the random method; the initial procedure's first row.
    SetMetodo(CHCParam::METODO_ALEATORIO);
    m_pVizinhos->clear();
    CP::Preenche(m_pInicial);
    // Needs the list filled just before, as item(0) would otherwise not exist.
    m_pInicial->item(0)->setSelected(true);
    // Without a positive value the box stays blank, and accept then leaves the block's value
    // alone.
    if (bloco->m_nIterVizinhos > 0)
        m_pIterViz->setText(QString::number(bloco->m_nIterVizinhos));
}

// Touches the list and the boxes of both columns, so the constructor can call it once they have
// all been created. Numbers outside 1 to 6 change nothing, which keeps the table index valid.
void CDlgHCParam::SetMetodo(int metodo) {
    if (metodo < 1 || metodo > 6)
        return;
    m_nMetodo = metodo;
    const SMetodo& m = kMetodos[metodo - 1];
    // After a click the button is already ticked; this serves the constructor's call.
    m_pRadios[metodo - 1]->setChecked(true);
    if (m.descida)
        CP::Preenche(m_pLista, {10, 11, 12});
    else
        CP::Preenche(m_pLista);
    // For method 5, for example, row 4 enables m_pAvaliacoes and keeps its tick; going on to
    // another method clears and disables it.
    Aplica(m_pSemMelhoriaHC, m.semMelhoria);
    Aplica(m_pArranques, m.arranques);
    Aplica(m_pNeutralidade, m.neutralidade);
    Aplica(m_pCalcula, m.calcula);
    Aplica(m_pMelhor, m.melhor);
    Aplica(m_pIntegral, m.integral);
    Aplica(m_pTotais, m.totais);
    Aplica(m_pAvaliacoes, m.avaliacoes);
}

// Copies the boxes to the block, including disabled ones, so what SetMetodo left in them counts as
// well.
void CDlgHCParam::accept() {
    CHCParam& b = *m_pBloco;
    b.m_bHeuristicaInicial = m_pHeuristica->isChecked();
    b.m_nIterIniciais = FMEdit::ToInt(m_pIniciais->text());
    b.m_nArranques = FMEdit::ToInt(m_pArranques->text());
    b.m_nMetodo = m_nMetodo;
    b.m_bCalcularFuncaoCusto = m_pCalcula->isChecked();
    b.m_nVizinhos = FMEdit::ToInt(m_pVizinhos->text());
    // The neutral walk disables this box but keeps its text, so a number typed under another
    // method still reaches the block.
    b.m_nIterSemMelhoriaHC = FMEdit::ToInt(m_pSemMelhoriaHC->text());
    b.m_nExecucoes = FMEdit::ToInt(m_pExecucoes->text());
    b.m_nIterSemMelhoria = FMEdit::ToInt(m_pSemMelhoria->text());
    b.m_bMelhorVizinho = m_pMelhor->isChecked();
    b.m_dPercentagemNeutralidade = CP::LeDecimal(m_pNeutralidade->text());
    b.m_bMesmaSolucaoInicial = m_pMesma->isChecked();
    // Procedures are found by the row's text and not by its position, because the descent method's
    // list holds a subset and its rows do not match the procedure numbers.
    for (int linha : CP::Seleccionadas(m_pLista))
        b.AddProcedimento(CAlgoritmoParam::GetProcedimentoIndex(m_pLista->item(linha)->text()));
    const int inicial = CP::Seleccionada(m_pInicial);
    // With no row selected the initial procedure is 0.
    b.m_nProcedimentoInicial =
        inicial < 0 ? 0 : CAlgoritmoParam::GetProcedimentoIndex(m_pInicial->item(inicial)->text());
    // An empty name keeps the one already in the block.
    if (!m_pNome->text().isEmpty())
        b.m_sNomeEpoca = m_pNome->text();
    b.m_bReporCorrente = m_pRepor->isChecked();
    b.m_bCustoIntegral = m_pIntegral->isChecked();
    // The same box serves as the limit of total iterations when this is ticked: 500 typed there
    // sets both fields to 500. It relies on m_nIterSemMelhoriaHC having been read above.
    if (m_pTotais->isChecked())
        b.m_nTotalIteracoes = b.m_nIterSemMelhoriaHC;
    b.m_bContaAvaliacoes = m_pAvaliacoes->isChecked();
    if (!m_pIterViz->text().isEmpty())
        b.m_nIterVizinhos = FMEdit::ToInt(m_pIterViz->text());
    // Closes the dialog after the block is complete, so that whoever is told of the acceptance
    // finds the new values.
    QDialog::accept();
}
