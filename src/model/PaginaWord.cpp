/*
 * Writes the pieces of a Word page: opening paragraph, borderless header table, styled cells,
 * closing paragraph and legend. A missing style ends the page by throwing Abandonada, so callers
 * must be ready to catch it, and whatever was already put in the document stays there. Several
 * functions return the height or font size they used, from which a caller can work out positions
 * further down.
 */
#include "model/PaginaWord.h"

#include "platform/MessageHandler.h"
#include "platform/WordDocument.h"

#include <algorithm>
#include <cmath>

QString CPaginaWord::TextoEstiloInexistente(const QString& estilo) {
    return QStringLiteral("Não existe estilo '%1', para formatação do texto.").arg(estilo);
}

void CPaginaWord::ExigeEstilo(const CWordDocument& doc, const QString& estilo) {
    if (doc.HasEstilo(estilo))
        return;
    // The user is told before the throw, so a catcher need not report it again.
    NotifyErrorBox(TextoEstiloInexistente(estilo));
    throw Abandonada();
}

void CPaginaWord::ExigeEstiloSilencioso(const CWordDocument& doc, const QString& estilo) {
    if (!doc.HasEstilo(estilo))
        throw Abandonada();
}

double CPaginaWord::ParagrafoInicial(CWordDocument& doc, const QString& texto, const QString& estilo) {
    ExigeEstilo(doc, estilo);
    doc.AddParagrafo(texto, estilo);
    // A text counted as no lines still takes one. Two lines at size 10 with spacing 6 and 4 give
    // 30.
    const int linhas = std::max(1, doc.ContaLinhas(texto, estilo, doc.GetLarguraTexto()));
    return doc.GetEspacoDepois(estilo) + doc.GetTamanhoFonte(estilo) * linhas + doc.GetEspacoAntes(estilo);
}

int CPaginaWord::TabelaCabecalho(CWordDocument& doc, int linhas) {
    const int tabela = doc.AddTabela(linhas, 2);
    doc.SetBordas(tabela, false);
    return tabela;
}

int CPaginaWord::TextoCelula(CWordDocument& doc, int tabela, int linha, int coluna, const QString& texto,
                             const QString& estilo) {
    ExigeEstilo(doc, estilo);
    doc.SetTextoCelula(tabela, linha, coluna, texto, estilo);
    // The fraction is cut off: size 10.5 returns 10.
    return static_cast<int>(doc.GetTamanhoFonte(estilo));
}

double CPaginaWord::Fecho(CWordDocument& doc, int tabela, int altura) {
    doc.SetAlturaLinhas(tabela, altura, CWordDocument::AlturaExacta);
    const QString normal = QStringLiteral("OrvoNormal");
    ExigeEstiloSilencioso(doc, normal);
    doc.AddParagrafo(QStringLiteral("\n"), normal);
    return altura + doc.GetTamanhoFonte(normal);
}

void CPaginaWord::PreencheLegenda(CWordDocument& doc, int tabela, const QStringList& esquerda,
                                  const QStringList& direita, bool comEsquerda, bool comDireita) {
    const int linhas = doc.GetNumLinhas(tabela);
    const int colunas = doc.GetNumColunas(tabela);
    for (qsizetype i = 0; i < esquerda.size() && linhas > 0; ++i) {
        // Fills downwards, then moves to the next pair of columns. With 5 rows, entry 7 goes to
        // row 3 of column 3, its right text to column 4.
        const int par = static_cast<int>(i / linhas);
        const int coluna = 1 + 2 * par;
        // A pair that does not fit whole ends the filling, and the remaining entries are left out.
        if (coluna + 1 > colunas)
            break;
        const int linha = static_cast<int>(i % linhas) + 1;
        if (comEsquerda)
            doc.SetTextoCelula(tabela, linha, coluna, esquerda[i]);
        if (comDireita && i < direita.size())
            doc.SetTextoCelula(tabela, linha, coluna + 1, direita[i]);
    }
}

void CPaginaWord::PosicaoLegenda(const CWordDocument& doc, int coluna, int linha, double y, double& esquerda,
                                 double& topo) {
    const int grelha = doc.GetUltimaTabela();
    const double rh = grelha >= 0 ? doc.GetAlturaLinhas(grelha) : 0.0;
    const double cw = grelha >= 0 ? doc.GetLarguraColuna(grelha, 1) : 0.0;
    // Row 2 with height 20 and y 100 gives 60 + 100 + 10 = 170. Without a table both sizes are 0,
    // leaving y and the left margin, rounded down.
    topo = std::floor((linha + 1) * rh + y + rh * 0.5);
    esquerda = std::floor(coluna * cw + doc.GetMargemEsquerda() + cw * 0.5);
}
