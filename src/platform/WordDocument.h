#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <memory>

// A Word document (.docx) made from a template (.dotx). The template's parts are kept, its main
// part becomes a document, and the body, the page header and the page footer are written anew
// as WordprocessingML. Page size and margins are those of the template's section; styles are
// found by their name (w:name) and their font size follows w:basedOn down to the document
// defaults. Every length is in points.
//
// Content is built in order, the way a document is typed: paragraphs and tables are appended
// to the body, paragraphs and tables to floating text boxes, paragraphs to the page header and
// footer. A table is addressed by the handle that its Add answers, a cell by its 1-based row
// and column. A text's line feeds start new paragraphs of the same style; a final line feed
// adds none. Style names are written as given: the caller checks them with HasEstilo.
//
// Measures (line counts, column widths that fit their texts, text sizes) are taken with the
// style's font through QFontMetricsF, so a QGuiApplication must exist.
class CWordDocument {
public:
    enum ERegraAltura { AlturaAuto = 0, AlturaMinima = 1, AlturaExacta = 2 };

    CWordDocument();
    CWordDocument(const CWordDocument&) = delete;
    CWordDocument& operator=(const CWordDocument&) = delete;
    ~CWordDocument();

    // Reads the template; false, with the reason, when it is missing, unreadable or holds no
    // Word main part, or is a file of an open database (the refusal, CBasesAbertas::Recusa).
    bool AbreModelo(const QString& caminho, QString& erro);

    // Page set-up of the template's section.
    double GetAlturaPagina() const;
    double GetLarguraPagina() const;
    double GetMargemSuperior() const;
    double GetMargemInferior() const;
    double GetMargemEsquerda() const;
    double GetMargemDireita() const;
    // Page width less the side margins.
    double GetLarguraTexto() const;

    // Styles, by name.
    bool HasEstilo(const QString& nome) const;
    double GetTamanhoFonte(const QString& estilo) const;
    QString GetNomeFonte(const QString& estilo) const;
    bool IsNegrito(const QString& estilo) const;
    double GetEspacoAntes(const QString& estilo) const;
    double GetEspacoDepois(const QString& estilo) const;

    // The lines that the text takes at that width in the style's font (at least 1).
    int ContaLinhas(const QString& texto, const QString& estilo, double largura) const;
    // The size of the text wrapped at the width, tabs expanded every 8 average characters.
    static QSizeF MedeTexto(const QString& texto, const QString& fonte, double pontos, double largura,
                            bool negrito = false);

    // Body, page header and page footer.
    void AddParagrafo(const QString& texto, const QString& estilo);
    void AddParagrafoCabecalho(const QString& texto, const QString& estilo);
    void AddParagrafoRodape(const QString& texto, const QString& estilo);
    // A table at the end of the body; its columns share the text width.
    int AddTabela(int linhas, int colunas);
    // The body's tables, and the handle of the last one (-1 when none).
    int GetNumTabelas() const;
    int GetUltimaTabela() const;

    // Floating text boxes, in front of the text, placed from the page's top left corner.
    int AddCaixaTexto(double esquerda, double topo, double largura, double altura, const QString& nome);
    void SetTamanhoCaixa(int caixa, double largura, double altura);
    int GetNumCaixas() const;
    QString GetNomeCaixa(int caixa) const;
    // A table at the end of the box's text; its columns share the box's width.
    int AddTabelaCaixa(int caixa, int linhas, int colunas);
    void AddParagrafoCaixa(int caixa, const QString& texto, const QString& estilo);

    // Tables.
    int GetNumLinhas(int tabela) const;
    int GetNumColunas(int tabela) const;
    // Replaces the cell's text and gives it the style (an empty style keeps the cell's).
    void SetTextoCelula(int tabela, int linha, int coluna, const QString& texto,
                        const QString& estilo = QString());
    QString GetTextoCelula(int tabela, int linha, int coluna) const;
    // The style of every cell.
    void SetEstiloTabela(int tabela, const QString& estilo);
    void SetAlturaLinhas(int tabela, double altura, ERegraAltura regra);
    double GetAlturaLinhas(int tabela) const;
    void SetBordas(int tabela, bool visiveis);
    // Space between the texts of two columns (half of it on each side of a cell).
    void SetEspacoColunas(int tabela, double pontos);
    // Cells vertically centred: one row, or every row with 0.
    void SetCentroVertical(int tabela, int linha);
    void OcultaBordas(int tabela, int linha, int coluna, bool topo, bool esquerda);
    // Merges the cell into the one above it (a vertical merge); its text goes.
    void JuntaAcima(int tabela, int linha, int coluna);
    // Columns as wide as their widest text (Word's AutoFit to contents).
    void AjustaColunas(int tabela);
    double GetLarguraColuna(int tabela, int coluna) const;

    // Documents made from the same template, put together: the body of another (its paragraphs,
    // tables and text boxes, the boxes on the page where that body starts) at the end of this
    // one, on a new page when asked; and the page header and footer of another in place of
    // this one's.
    void AnexaCorpo(const CWordDocument& outro, bool novaPagina);
    void CopiaCabecalhoRodape(const CWordDocument& outro);

    // The package, as bytes; false, with the reason, when it cannot be made.
    bool GeraDocx(QByteArray& docx, QString& erro) const;
    // Writes the package to the path; false, with the reason, and no file, when it cannot.
    bool Grava(const QString& caminho, QString& erro) const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};
