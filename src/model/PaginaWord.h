#pragma once

#include <QString>
#include <QStringList>

class CWordDocument;

// The rules that the Word page's blocks share: a block that meets a failure abandons the whole
// page by throwing Abandonada, after telling the user when the failure is one to report.
class CPaginaWord {
public:
    struct Abandonada {};

    // "Não existe estilo '%s', para formatação do texto." with the style's name.
    static QString TextoEstiloInexistente(const QString& estilo);
    // Abandons the page with that message when the template has no such style.
    static void ExigeEstilo(const CWordDocument& doc, const QString& estilo);
    // Abandons the page without a message when the template has no such style.
    static void ExigeEstiloSilencioso(const CWordDocument& doc, const QString& estilo);

    // The entity header's blocks. The lead paragraph at the end of the body; answers its height:
    // space after + font size x its lines + space before.
    static double ParagrafoInicial(CWordDocument& doc, const QString& texto, const QString& estilo);
    // A table of two columns without borders at the end of the body.
    static int TabelaCabecalho(CWordDocument& doc, int linhas);
    // The cell's text in the style; answers the whole part of the style's font size.
    static int TextoCelula(CWordDocument& doc, int tabela, int linha, int coluna, const QString& texto,
                           const QString& estilo);
    // The rows exactly `altura` high and the closing paragraph ("OrvoNormal"); answers
    // altura + that paragraph's font size.
    static double Fecho(CWordDocument& doc, int tabela, int altura);

    // A legend's lines down rows 1..n of columns 1 and 2, then, in a table of four columns, down
    // columns 3 and 4; lines beyond the table are left out. Either part can be left out.
    static void PreencheLegenda(CWordDocument& doc, int tabela, const QStringList& esquerda,
                                const QStringList& direita, bool comEsquerda = true, bool comDireita = true);
    // The position of a floating legend over the grid (the body's last table) at the legend's
    // grid cell, `y` points below the page's top: (left, top) in points.
    static void PosicaoLegenda(const CWordDocument& doc, int coluna, int linha, double y, double& esquerda,
                               double& topo);
};
