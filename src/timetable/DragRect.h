#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QStringList>

class COvWndHor;
class QPainter;

// The legend box a week grid can show over its cells: a framed two-column list of codes and
// descriptions that the user moves with the mouse. It keeps its top-left corner in the view's
// grid coordinates, so it scrolls with the cells.
class CDragRect {
public:
    // celula: the stored cell position; origem: grid coordinates of cell (0, 0); deslocamento:
    // subtracted from the position the cell gives (half a cell step).
    CDragRect(COvWndHor* view, QPoint celula, QPoint origem, const QString& legenda, QPoint deslocamento);

    // The box in client coordinates.
    QRect GetRect() const;
    void SetRect(const QRect& rect);
    QPoint GetPosicaoGrelha() const { return m_Posicao; }
    // Moves the box by a client offset.
    void Move(QPoint delta);
    void Draw(QPainter& p) const;
    int GetNumLinhas() const { return static_cast<int>(m_Codigos.size()); }

private:
    COvWndHor* m_pView;
    QPoint m_Posicao;
    QSize m_Tamanho;
    QFont m_Fonte;
    QStringList m_Codigos;
    QStringList m_Descricoes;
    int m_nLarguraCodigo = 0;
    int m_nAlturaLinha = 0;
    int m_nEntrelinha = 0;
    int m_nLarguraMedia = 0;
};
