#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TabHora;
class TEpoca;

// One column of a report list.
struct ReportColuna {
    // How a heading click compares the column's texts: by the Portuguese collation
    // (case-sensitive), as the leading decimal number ("2.5"; 0 when none), by character codes,
    // as a date "d / m / yyyy" (a text that is no date never stops a key), or not at all (the
    // order stays).
    enum ETipo { TipoNenhum = -1, TipoTexto = 0, TipoNumero = 1, TipoCodigo = 2, TipoData = 3 };

    QString cabecalho;
    // The heading on paper, when it differs.
    QString cabecalhoImpresso;
    // Pixels on screen; 0: the heading's width + 15.
    int largura = 0;
    int tipo = TipoTexto;
    // Whether a click on the heading sorts; the direction flag is inverted before each sort, so a
    // column that starts ascending sorts descending first.
    bool ordena = false;
    bool ascendente = true;
    bool impressa = true;

    const QString& CabecalhoImpresso() const {
        return cabecalhoImpresso.isEmpty() ? cabecalho : cabecalhoImpresso;
    }
};

// One line of a report list.
struct ReportLinha {
    // The kinds of timetable a line opens (those of the main window's request).
    enum { AbreNada = 0, AbreDocente = 1, AbreTurma = 2, AbreSala = 4 };

    // The cells by column; a missing cell reads empty.
    QStringList textos;
    // The cells on paper, when any differs (then all are taken from here).
    QStringList impressos;
    // Cells written to the export after the columns and shown nowhere.
    QStringList extras;
    // The whole exported line, when it is not the shown one (its first field follows the
    // running number of column 0 where that column is positional).
    QStringList exporta;
    bool exportada = true;
    // A line that heads a block: sorts move blocks whole, and a line that does not head one
    // belongs to the block above. Without blocks every line heads its own.
    bool cabeca = true;
    // The text colour; invalid: the list's own.
    QColor cor;
    // The timetable a double click opens: a teacher by name, a class or a room by sigla.
    int abreTipo = AbreNada;
    QString abreNome;
    // The record the line was computed from, by which a list that follows the term finds it
    // again (a teacher's number, a class's sigla and an assignment's key).
    QStringList chave;

    QString Texto(int coluna) const {
        return coluna >= 0 && coluna < textos.size() ? textos[coluna] : QString();
    }
    QString TextoImpresso(int coluna) const;
};

// What a report list shows, sorts, prints and exports, computed without a window. The display
// order is an order of blocks; sorting it never changes the lines.
//
// Most lists are a snapshot of the term when they open. A few follow it: their set of lines is
// fixed when they open, but the figures of each line are computed again, from the record found
// by the line's key at that moment, when the list is refilled after a sort (and, for some, when
// it is printed); a line whose record has gone since is left out. Such a list keeps no pointer
// into the term, only keys.
//
// Column 0 is positional unless the first column sorts: display position i then shows (and
// exports) the column-0 text of block i's first line, so a running number stays 1, 2, 3 ...
// whatever the sort, while the printout keeps each line's own text.
class ReportTable {
public:
    // Computes a line's texts again from the term; false when its record is no longer there.
    using Recalculo = std::function<bool(const TabHora* tab, ReportLinha& linha)>;

    // The window title, the list's own title lines under the term's title and subtitle on every
    // printed page, the export's first line (none when empty) and the proposed file name without
    // its extension.
    QString titulo;
    QString tituloEpoca;
    QString subTituloEpoca;
    QStringList linhasTitulo;
    QString tituloExportacao;
    QString nomeExportacao;
    // The export's heading fields; empty: the column headings.
    QStringList cabecalhoExportacao;
    std::vector<ReportColuna> colunas;
    std::vector<ReportLinha> linhas;
    bool primeiraColunaOrdena = false;
    // On paper, a text of this column is left out when it equals the last one printed in it on
    // the same page; -1 none.
    int colunaSemRepetir = -1;
    // The operation mode the main window returns to when the print preview ends; -1 none.
    int modoPreview = 3;
    // Set for a list that follows the term (none: a snapshot); and whether its printout, too,
    // computes the lines again.
    Recalculo recalculo;
    bool recalculaImpressao = false;

    // The term's title and subtitle, and the list's own title line with " da Época: " and the
    // term's sigla appended (none when `linha` is empty).
    void SetEpoca(const TEpoca* epoca, const QString& linha = QString());
    ReportColuna& AddColuna(const QString& cabecalho, int largura = 0, int tipo = ReportColuna::TipoTexto,
                            bool ordena = true, bool ascendente = true, bool impressa = true);
    ReportLinha& AddLinha(const QStringList& textos, bool cabeca = true);
    int NumColunas() const { return static_cast<int>(colunas.size()); }

    // The first line of each block, in line order.
    std::vector<int> Blocos() const;
    // The display order (block indices); every block once, in line order until sorted.
    const std::vector<int>& GetOrdem() const;
    void SetOrdem(const std::vector<int>& ordem);
    // The lines in display order.
    std::vector<int> LinhasExibidas() const;
    int NumLinhasExibidas() const { return static_cast<int>(linhas.size()); }
    // The text shown at display position p, column c.
    QString TextoExibido(int posicao, int coluna) const;
    // The fields exported for display position p; empty when the line is not exported.
    QStringList CamposExportados(int posicao) const;

    // A click on a heading: inverts the column's direction, in a list that follows the term
    // computes the lines again, and sorts by the column as the refill shows it; false (nothing
    // changed) when the column does not sort.
    bool ClicaCabecalho(int coluna, const TabHora* tab = nullptr);
    // A list that follows the term computes its lines again; the lines whose record has gone are
    // left out, the others keep their display order and a positional column 0 numbers the blocks
    // 1, 2, 3 ... again. Nothing changes in a snapshot or without a store.
    void Recalcula(const TabHora* tab);
    // The list as its printout shows it: computed again when the list does so on paper, else as
    // it is. The list itself keeps what it shows.
    ReportTable ParaImprimir(const TabHora* tab) const;
    // A stable sort of the blocks by their first line's text in the column; blocks whose first
    // line has no text in column 0 go after the others, in their order.
    void Ordena(int coluna, bool ascendente);
    int GetColunaOrdenada() const { return m_nColunaOrdenada; }
    bool IsOrdemAscendente() const { return m_bAscendente; }

    // A number with so many decimals, locale-free ("2.50").
    static QString Decimal(double valor, int casas) { return QString::number(valor, 'f', casas); }
    // Whether the new key goes before the placed one, for a comparison kind and direction.
    static bool Precede(const QString& chave, const QString& colocada, int tipo, bool ascendente);
    // The leading decimal number of a text, locale-free; 0 when none.
    static double Numero(const QString& texto);

private:
    // Each line shown, in display order, with the display position of its block.
    struct SPosicao {
        int linha;
        int bloco;
    };
    // Recomputes the blocks, the order (when the blocks changed) and the positions when the lines
    // or the order changed.
    void Actualiza() const;

    mutable std::vector<int> m_Ordem;
    mutable std::vector<int> m_Blocos;
    mutable std::vector<SPosicao> m_Posicoes;
    mutable size_t m_nLinhasVistas = static_cast<size_t>(-1);
    int m_nColunaOrdenada = -1;
    bool m_bAscendente = true;
};
