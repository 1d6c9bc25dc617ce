/*
 * Computes the distances while the dialog is being built and shows them as a read-only table of
 * tab-separated text. The constructor sets the font, then the text, and AlinhaColunas comes last,
 * since it measures that text in that font to place the tab stops.
 */
#include "optimui/DlgDistancias.h"

#include "optim/search/DistanciasSolucoes.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

CDlgDistancias::CDlgDistancias(TabHora* tabHora, const std::vector<int>& epocas, QWidget* parent,
                               bool entreSi)
    : QDialog(parent), m_pTexto(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Distância entre Soluções"));
    m_pTexto->setObjectName(QStringLiteral("1095"));
    m_pTexto->setReadOnly(true);
    m_pTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fonte(QStringLiteral("Courier"), 9);
    // The hint makes Qt look for another typewriter face where Courier is not installed.
    fonte.setStyleHint(QFont::TypeWriter);
    m_pTexto->setFont(fonte);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTexto, 1);
    layout->addWidget(botoes);
    resize(640, 320);

    CDistanciasSolucoes distancias(tabHora, epocas, entreSi);
    // Runs in the constructor, so the caller waits here and the dialog appears with its list
    // complete.
    distancias.Calcula();
    m_pTexto->setPlainText(distancias.GetTexto());
    AlinhaColunas();
}

void CDlgDistancias::AlinhaColunas() {
    // The lines are fields between tabs, heading first: each column's tab stop lies past the
    // widest field of the column before it, so values sit under their headings.
    const QFontMetricsF medida(m_pTexto->font());
    const qreal folga = medida.horizontalAdvance(QStringLiteral("  "));
    std::vector<qreal> larguras;
    for (const QString& linha : m_pTexto->toPlainText().split(QLatin1Char('\n'))) {
        const QStringList campos = linha.split(QLatin1Char('\t'));
        // Lines may have different numbers of fields; the widths grow to fit the longest line.
        if (larguras.size() < static_cast<size_t>(campos.size()))
            larguras.resize(static_cast<size_t>(campos.size()), 0.0);
        for (int i = 0; i < campos.size(); ++i)
            larguras[static_cast<size_t>(i)] =
                std::max(larguras[static_cast<size_t>(i)], medida.horizontalAdvance(campos[i]));
    }
    QList<QTextOption::Tab> paragens;
    qreal x = 0.0;
    // The last column needs no stop after it. Stops are measured from the left edge and add up:
    // widths 50, 30 and 40 with a gap of 10 give stops at 60 and 100.
    for (size_t i = 0; i + 1 < larguras.size(); ++i) {
        // An empty column (two tabs in a row) takes a little room only.
        x += larguras[i] + folga;
        paragens << QTextOption::Tab(x, QTextOption::LeftTab);
    }
    // Starts from the document's present option so that its other settings survive the change of
    // tabs.
    QTextOption opcao = m_pTexto->document()->defaultTextOption();
    opcao.setTabs(paragens);
    m_pTexto->document()->setDefaultTextOption(opcao);
}

QString CDlgDistancias::GetTexto() const {
    return m_pTexto->toPlainText();
}
