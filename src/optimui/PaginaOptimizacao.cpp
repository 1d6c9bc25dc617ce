/*
 * Builds a settings page from a table of rows and carries changes back to the optimisation record.
 * Each row brings its own read and write functions, so the page handles weights and limits alike.
 * A derived page makes its rows with LinhaPeso or LinhaLimite and hands them to Constroi, which
 * creates the controls and fills them; the user's changes then only raise a flag. Aplica writes
 * the changed rows into the record, saves it, and puts the record back when the save does not
 * succeed.
 */
#include "optimui/PaginaOptimizacao.h"

#include "controls/FMEdit.h"
#include "controls/SpinAnexo.h"
#include "model/solucao/ParamOptimizacao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

CPaginaOptimizacao::CPaginaOptimizacao(ParamOptimizacao* param, const QString& titulo, QWidget* parent)
    : QWidget(parent), m_pParam(param), m_sTitulo(titulo) {}

// Meant for one call per page: it installs the page's layout and appends to m_Controlos, whose
// entry i must belong to row i of m_Linhas.
void CPaginaOptimizacao::Constroi(std::vector<SLinha> linhas, const QString& grupo, const QString& nota) {
    m_Linhas = std::move(linhas);
    auto* layout = new QVBoxLayout(this);
    QWidget* corpo = this;
    if (!grupo.isEmpty()) {
        auto* caixa = new QGroupBox(grupo, this);
        layout->addWidget(caixa);
        corpo = caixa;
    }
    // Without a group box corpo is the page, which already has its vertical layout, so the grid
    // goes inside that one; a group box takes the grid as its own layout.
    auto* grelha = new QGridLayout;
    if (corpo == this)
        layout->addLayout(grelha);
    else
        corpo->setLayout(grelha);
    for (size_t i = 0; i < m_Linhas.size(); ++i) {
        const SLinha& l = m_Linhas[i];
        auto* check = new QCheckBox(l.rotulo, corpo);
        check->setObjectName(QString::number(l.check));
        auto* edit = new FMEdit(corpo);
        edit->setObjectName(QString::number(l.edit));
        edit->SetValidChars(QStringLiteral("0123456789"));
        edit->SetComprimento(l.comprimento);
        edit->SetLarguraCaracteres(2);
        if (l.maximoEdit > 0)
            edit->SetMax(static_cast<quint32>(l.maximoEdit));
        auto* spin = new CSpinAnexo(edit, l.spinMin, l.spinMax, corpo);
        spin->setObjectName(QString::number(l.spin));
        const int row = static_cast<int>(i);
        grelha->addWidget(check, row, 0);
        grelha->addWidget(edit, row, 1);
        grelha->addWidget(spin, row, 2);
        m_Controlos.push_back({check, edit, spin, false});

        // Page start: a value other than 0 ticks the row and shows it whole.
        const int valor = m_pParam ? l.le(*m_pParam) : 0;
        check->setChecked(valor != 0);
        edit->MostraValor(valor != 0 ? QString::number(valor) : QString());
        edit->setEnabled(valor != 0);
        m_Controlos.back().marcada = valor != 0;
        // clicked comes from the user's action and not from setChecked, so filling the page does
        // not run OnCheck. The row index is captured by value because the connection outlives the
        // loop.
        connect(check, &QCheckBox::clicked, this, [this, i] { OnCheck(i); });
        connect(edit, &QLineEdit::textChanged, this, [this] { m_bModificada = true; });
    }
    grelha->setColumnStretch(3, 1);
    if (!nota.isEmpty()) {
        auto* texto = new QLabel(nota, this);
        texto->setObjectName(QStringLiteral("1133"));
        texto->setWordWrap(true);
        layout->addWidget(texto);
    }
    layout->addStretch(1);
    // Building the page is not a change by the user: Aplica right after it must do nothing.
    m_bModificada = false;
}

// Unticking empties the box as well as disabling it, so a row ticked again starts without its
// former value.
void CPaginaOptimizacao::OnCheck(size_t linha) {
    m_bModificada = true;
    const SControlos& c = m_Controlos[linha];
    if (c.check->isChecked()) {
        c.edit->setEnabled(true);
    } else {
        c.edit->clear();
        c.edit->setEnabled(false);
    }
}

bool CPaginaOptimizacao::Aplica() {
    // Nothing to write counts as success, also for a page without a record.
    if (!m_bModificada || !m_pParam)
        return true;
    // Serves twice: Save receives it as the state before the changes, and it restores the record
    // when the save does not succeed.
    const ParamOptimizacao anterior = *m_pParam;
    // Only the rows the user changed: a value he did not touch keeps what the record holds, and
    // is not written either (the stored value may be one the record shows otherwise).
    std::vector<size_t> alteradas;
    for (size_t i = 0; i < m_Linhas.size(); ++i) {
        const SControlos& c = m_Controlos[i];
        // A row counts as changed when its tick differs from the one last shown or its box was
        // altered. A row shown ticked with 5 and then unticked has marcada true against false, and
        // is written as 0.
        if (c.check->isChecked() == c.marcada && !c.edit->IsAlterado())
            continue;
        // 0 stands for an unticked row, just as Constroi leaves a row clear when it reads 0.
        const int valor = c.check->isChecked() ? FMEdit::ToInt(c.edit->text()) : 0;
        m_Linhas[i].escreve(*m_pParam, valor);
        alteradas.push_back(i);
    }
    // After the loop, so that the total takes in every changed weight, and before the save.
    if (m_bRecalculaTotal)
        m_pParam->CalculaPesoTotal();
    // A save refused or failed (said) leaves the parameters as stored, and the page as typed.
    if (!m_pParam->Save(-1, anterior)) {
        *m_pParam = anterior;
        return false;
    }
    // What is written now is the value shown.
    for (size_t i : alteradas) {
        SControlos& c = m_Controlos[i];
        // The next Aplica must compare with what was just saved. Had a row ticked and saved kept
        // marcada false, unticking it later would look like no change of the tick.
        c.marcada = c.check->isChecked();
        c.edit->MostraValor(c.edit->text());
    }
    m_bModificada = false;
    return true;
}

// The values fill SLinha by position, so they must keep the order of its fields. The functions
// capture pos by value, since they are called long after this one has returned. The up/down
// control starts at 1 because 0 is what unticking the row writes.
CPaginaOptimizacao::SLinha CPaginaOptimizacao::LinhaPeso(int check, int edit, int spin, const char* rotulo,
                                                         int pos, bool obrigatorio) {
    // A soft row takes no typed value above the obligatory weight either: the one a stored soft
    // weight may hold, shown whole.
    return {
        check,
        edit,
        spin,
        QString::fromUtf8(rotulo),
        [pos](const ParamOptimizacao& p) { return p.GetPeso(pos); },
        [pos](ParamOptimizacao& p, int v) { p.SetPeso(pos, v); },
        obrigatorio ? 2 : 1,
        ParamOptimizacao::PesoObrigatorio,
        1,
        obrigatorio ? ParamOptimizacao::PesoObrigatorio : 9,
    };
}

// The number in the note comes from the same constant that limits the weight rows, so text and
// limit cannot drift apart.
QString CPaginaOptimizacao::NotaPesos() {
    return QStringLiteral(
               "Quanto maior for o valor introduzido na opção seleccionada maior será a otimização da "
               "opção correspondente. Se for permitido introduzir o valor de %1, isso significa que "
               "essa opção passa a obrigatória.")
        .arg(ParamOptimizacao::PesoObrigatorio);
}

// Takes a pointer to a member of the record, so one pair of functions serves any int field. Unlike
// a weight row, its up/down control goes down to 0.
CPaginaOptimizacao::SLinha CPaginaOptimizacao::LinhaLimite(int check, int edit, int spin, const char* rotulo,
                                                           int ParamOptimizacao::*campo, int comprimento,
                                                           int maximo) {
    return {check,
            edit,
            spin,
            QString::fromUtf8(rotulo),
            [campo](const ParamOptimizacao& p) { return p.*campo; },
            [campo](ParamOptimizacao& p, int v) { p.*campo = v; },
            comprimento,
            0,
            0,
            maximo};
}
