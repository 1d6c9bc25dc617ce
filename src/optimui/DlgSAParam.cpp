/*
 * Shows an annealing block's settings as a form and, on OK, writes the form back into that block.
 * The constructor lays the controls out in two grids, proposes starting values (some from the
 * block, some fixed) and wires the check boxes that govern other controls. accept then reads the
 * controls in one pass and turns an unchecked option into the value that stands for it, -1 or 0
 * depending on the field. The block is held by pointer and written at that moment, so it must
 * outlive the dialog.
 */
#include "optimui/DlgSAParam.h"

#include "controls/CamposParametros.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace CP = CamposParametros;

CDlgSAParam::CDlgSAParam(CSAParam* bloco, int n, QWidget* parent) : QDialog(parent), m_pBloco(bloco) {
    setWindowTitle(QStringLiteral("Parâmetros do Algoritmo SA"));
    const QString ponto = CP::SeparadorDecimal();
    auto* esquerda = new QGridLayout;
    auto* direita = new QGridLayout;
    QGridLayout* g = esquerda;
    int r = 0;
    // Adds one row of up to three widgets to the grid g points at. g and r are captured by
    // reference, so pointing g at the other grid and setting r back to 0 is enough to restart at
    // the top of the second column.
    auto linha = [&](QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        g->addWidget(a, r, 0);
        if (b)
            g->addWidget(b, r, 1);
        if (c)
            g->addWidget(c, r, 2);
        ++r;
    };
    m_pTotal = CP::Caixa(this, 1032, QStringLiteral("Total Iterações"), true);
    m_pTotalIter = CP::Numero(this, 1001, 9);
    // The proposal is one iteration for each ordered pair of different modules: 30 modules give 30
    // * 29 = 870. It replaces whatever total the block held.
    m_pTotalIter->setText(QString::number(n * (n - 1)));
    linha(m_pTotal, m_pTotalIter);
    m_pEstagnacao = CP::Caixa(this, 1033, QStringLiteral("Nº Iterações"));
    m_pIterEstagnacao = CP::Numero(this, 1002, 4);
    m_pIterEstagnacao->setText(QStringLiteral("10"));
    linha(m_pEstagnacao, m_pIterEstagnacao);
    // This percentage has no check box of its own; accept stores it even when the stagnation box
    // above is unchecked.
    m_pVariacao = CP::Decimal(this, 1003, 4, ponto);
    m_pVariacao->setText(QStringLiteral("1"));
    linha(new QLabel(QStringLiteral("com variação  inferior a"), this), m_pVariacao,
          new QLabel(QStringLiteral("%"), this));
    m_pAvaliacoes = CP::Caixa(this, 1034, QStringLiteral("Total Avaliações:"));
    m_pTotalAval = CP::Numero(this, 1008);
    m_pTotalAval->setText(QString::number(bloco->m_nTotalAvaliacoes));
    // A block with no evaluation limit (0) starts with the edit disabled; ticking the check box
    // enables it through the handler at the end of the constructor.
    m_pTotalAval->setEnabled(bloco->m_nTotalAvaliacoes > 0);
    linha(m_pAvaliacoes, m_pTotalAval);
    m_pInicial = CP::Lista(this, 1044, false);
    CP::Preenche(m_pInicial);
    // One row is selected from the start, so an untouched form still names an initial procedure.
    // The list must already be filled, since item(0) is dereferenced.
    m_pInicial->item(0)->setSelected(true);
    linha(new QLabel(QStringLiteral("Geração Solução Inicial:"), this), m_pInicial);
    m_pFixo = CP::Caixa(this, 1078, QStringLiteral("Nº Fixo de iterações:"));
    m_pIterFixo = CP::Numero(this, 1009);
    m_pIterFixo->setEnabled(false);
    linha(m_pFixo, m_pIterFixo);
    m_pLista = CP::Lista(this, 1043, true);
    CP::Preenche(m_pLista);
    linha(new QLabel(QStringLiteral("Escolha da Vizinhança"), this), m_pLista);
    m_pExtensao = CP::Caixa(this, 1074, QStringLiteral("Extensão da Vizinhança:"));
    linha(m_pExtensao);
    m_pVizinhos = CP::Numero(this, 1007, 6);
    m_pVizinhos->setText(QString::number(bloco->m_nVizinhos));
    linha(new QLabel(QStringLiteral("Nº Vizinhos pesquisados:"), this), m_pVizinhos);
    // Left empty on purpose of the later test: accept keeps the block's own value unless something
    // is typed here.
    m_pSemMelhoria = CP::Numero(this, 1010, 4);
    m_pSemMelhoria->setEnabled(false);
    linha(new QLabel(QStringLiteral("Nº Iterações sem melhoria:"), this), m_pSemMelhoria);
    // The local search and the cooling go in the second column.
    g = direita;
    r = 0;
    m_pMinimizacao = CP::Caixa(this, 1076, QStringLiteral("Minimização Local (Nº Vizinhos-1)"));
    linha(m_pMinimizacao);
    m_pLocal = CP::Lista(this, 1045, false);
    // The rows stand for procedures 10, 11 and 12, while the list itself counts from 0; accept
    // adds the 10 back. Changing these numbers means changing that sum too.
    CP::Preenche(m_pLocal, {10, 11, 12});
    m_pLocal->setEnabled(false);
    linha(new QLabel(QStringLiteral("Melhoramento Local (CLO):"), this), m_pLocal);
    m_pAlfaMax = CP::Decimal(this, 1004, 5, ponto);
    m_pAlfaMax->setText(CP::EscreveDecimal(bloco->m_dAlfaMax, 3));
    linha(new QLabel(QStringLiteral("alfa_MAX "), this), m_pAlfaMax);
    m_pAlfaMin = CP::Decimal(this, 1005, 5, ponto);
    m_pAlfaMin->setText(CP::EscreveDecimal(bloco->m_dAlfaMin, 3));
    linha(new QLabel(QStringLiteral("alfa_MIN"), this), m_pAlfaMin);
    m_pAdaptativa =
        CP::Caixa(this, 1073, QStringLiteral("Temperatura Adaptativa"), bloco->m_bTemperaturaAdaptativa);
    m_pTSSA = CP::Caixa(this, 1072, QStringLiteral("TSSA"), bloco->m_bHeuristicaInicial);
    linha(m_pAdaptativa, m_pTSSA);
    m_pEquilibrio = CP::Caixa(this, 1082, QStringLiteral("Equilibrio por cada componente do custo:"));
    linha(m_pEquilibrio);
    m_pCalcula = CP::Caixa(this, 1077, QStringLiteral("Cálculo Função Custo:"), true);
    m_pIntegral = CP::Caixa(this, 1079, QStringLiteral("Integral:"));
    linha(m_pCalcula, m_pIntegral);
    m_pFixedLength = CP::Caixa(this, 1075, QStringLiteral("Fixed Length"), bloco->m_bFixedLength);
    m_pChain = CP::Numero(this, 1006);
    m_pChain->setText(QString::number(bloco->m_nChainLength));
    // The edit follows the block's flag here and the check box afterwards, so a chain length can
    // be typed only while "Fixed Length" is on.
    m_pChain->setEnabled(bloco->m_bFixedLength);
    linha(m_pFixedLength, new QLabel(QStringLiteral("Chain Length"), this), m_pChain);
    m_pExecucoes = CP::Numero(this, 1011);
    linha(new QLabel(QStringLiteral("Nº Execuções do Algoritmo:"), this), m_pExecucoes);
    m_pMesma = CP::Caixa(this, 1080, QStringLiteral("Mesma Solução Inicial"));
    m_pMesma->setEnabled(false);
    linha(m_pMesma);
    m_pNome = new FMEdit(this);
    m_pNome->setObjectName(QStringLiteral("1012"));
    m_pNome->SetComprimento(11);
    linha(new QLabel(QStringLiteral("Nome Época(s):"), this), m_pNome);
    m_pRepor = CP::Caixa(this, 1081, QStringLiteral("Repor Solução Corrente: "));
    linha(m_pRepor);
    QDialogButtonBox* botoes = CP::OkCancelar(this);
    CP::DuasColunas(this, esquerda, direita, botoes);

    // Must come after the four controls it receives exist. Nothing else in this class enables
    // m_pSemMelhoria or m_pMesma, which both start disabled.
    CP::LigaSerie(this, m_pLista, m_pSemMelhoria, m_pExecucoes, m_pMesma);
    // Switching local minimisation off also drops the chosen row, so accept finds no selection and
    // stores -1 instead of a procedure the user can no longer see as active.
    connect(m_pMinimizacao, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_pLocal->clearSelection();
        m_pLocal->setEnabled(on);
    });
    // The integral option depends on the cost calculation: unchecking the latter clears it before
    // disabling it, so a disabled box cannot leave m_bCustoIntegral true.
    connect(m_pCalcula, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_pIntegral->setChecked(false);
        m_pIntegral->setEnabled(on);
    });
    connect(m_pFixedLength, &QCheckBox::toggled, m_pChain, &QWidget::setEnabled);
    for (auto [caixa, edit] : {std::pair{m_pFixo, m_pIterFixo}, std::pair{m_pAvaliacoes, m_pTotalAval}}) {
        // The init-capture copies the pointer out of the structured binding, which C++17 does not
        // let a lambda capture directly, and keeps it valid after the loop variable is gone.
        connect(caixa, &QCheckBox::toggled, this, [edit = edit](bool on) {
            if (on)
                edit->setEnabled(true);
            else
                CP::Esvazia(edit);
        });
    }
}

void CDlgSAParam::accept() {
    CSAParam& b = *m_pBloco;
    b.m_bHeuristicaInicial = m_pTSSA->isChecked();
    // -1 means no limit on total iterations, and the stagnation count below uses the same mark;
    // the evaluation and fixed-iteration counts further down use 0 instead.
    b.m_nTotalIteracoes = m_pTotal->isChecked() ? FMEdit::ToInt(m_pTotalIter->text()) : -1;
    b.m_nIterEstagnacao = m_pEstagnacao->isChecked() ? FMEdit::ToInt(m_pIterEstagnacao->text()) : -1;
    b.m_dVariacao = CP::LeDecimal(m_pVariacao->text());
    b.m_bTemperaturaAdaptativa = m_pAdaptativa->isChecked();
    b.m_dAlfaMin = CP::LeDecimal(m_pAlfaMin->text());
    b.m_dAlfaMax = CP::LeDecimal(m_pAlfaMax->text());
    b.m_nVizinhos = FMEdit::ToInt(m_pVizinhos->text());
    b.m_bFixedLength = m_pFixedLength->isChecked();
    // Uses the flag stored just above, so the two always agree: without a fixed length the chain
    // length is 0, whatever text the disabled edit still shows.
    b.m_nChainLength = b.m_bFixedLength ? FMEdit::ToInt(m_pChain->text()) : 0;
    // Here a row number is passed on as the procedure number, with no offset, unlike the local
    // list below.
    for (int linha : CP::Seleccionadas(m_pLista))
        b.AddProcedimento(linha);
    b.m_nProcedimentoInicial = CP::Seleccionada(m_pInicial);
    const int local = CP::Seleccionada(m_pLocal);
    // Row 0 becomes 10 and row 2 becomes 12. The negative case is tested first, because adding 10
    // to -1 would yield 9, a different procedure number.
    b.m_nProcedimentoLocal = local < 0 ? -1 : 10 + local;
    b.m_nTotalAvaliacoes = m_pAvaliacoes->isChecked() ? FMEdit::ToInt(m_pTotalAval->text()) : 0;
    b.m_bMinimizacaoLocal = m_pMinimizacao->isChecked();
    b.m_bCustoIntegral = m_pIntegral->isChecked();
    b.m_bExtensaoVizinhanca = m_pExtensao->isChecked();
    b.m_nIterIniciais = m_pFixo->isChecked() ? FMEdit::ToInt(m_pIterFixo->text()) : 0;
    b.m_bCalculaCusto = m_pCalcula->isChecked();
    // An empty box leaves the block's value alone rather than storing a number for it; the epoch
    // name below follows the same rule.
    if (!m_pSemMelhoria->text().isEmpty())
        b.m_nIterSemMelhoria = FMEdit::ToInt(m_pSemMelhoria->text());
    if (!m_pNome->text().isEmpty())
        b.m_sNomeEpoca = m_pNome->text();
    b.m_nExecucoes = FMEdit::ToInt(m_pExecucoes->text());
    b.m_bMesmaSolucaoInicial = m_pMesma->isChecked();
    b.m_bReporCorrente = m_pRepor->isChecked();
    b.m_bEquilibrioCriterio = m_pEquilibrio->isChecked();
    // Closes the dialog last, so a caller that sees it accepted finds the block already filled.
    QDialog::accept();
}
