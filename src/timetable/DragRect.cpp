/*
 * Lays out and paints a movable legend box of codes and descriptions. The constructor splits the
 * legend text, measures it with the box's own font and fixes size and column width; Draw repeats
 * the same row arithmetic, so the two must change together. The position is kept in grid
 * coordinates, and GetRect and SetRect convert it with the view's scroll origin.
 */
#include "timetable/DragRect.h"

#include "timetable/OvWndHor.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Lines of "code<TAB>description<LF>".
void Divide(const QString& texto, QStringList& codigos, QStringList& descricoes) {
    int pos = 0;
    while (pos < texto.size()) {
        // For "MAT<TAB>Arte<LF>" the tab is at 3 and the line end at 8: the code is 3 characters
        // from 0, the description 4 from 4, and the next line starts at 9. Text without a further
        // tab is dropped.
        const int tab = texto.indexOf(QLatin1Char('\t'), pos);
        if (tab < 0)
            break;
        int fim = texto.indexOf(QLatin1Char('\n'), tab + 1);
        // The last line may lack its line feed; it then runs to the end of the text.
        if (fim < 0)
            fim = static_cast<int>(texto.size());
        codigos << texto.mid(pos, tab - pos);
        descricoes << texto.mid(tab + 1, fim - tab - 1);
        pos = fim + 1;
    }
}

} // namespace

CDragRect::CDragRect(COvWndHor* view, QPoint celula, QPoint origem, const QString& legenda,
                     QPoint deslocamento)
    : m_pView(view), m_Fonte(QStringLiteral("Times New Roman")) {
    m_Posicao = QPoint(celula.x() * COvWndHor::PassoDia - deslocamento.x() + origem.x(),
                       celula.y() * COvWndHor::PassoHora - deslocamento.y() + origem.y());
    Divide(legenda, m_Codigos, m_Descricoes);
    m_Fonte.setPointSize(7);
    const QFontMetrics fm(m_Fonte);
    m_nLarguraMedia = fm.averageCharWidth();
    m_nAlturaLinha = fm.height();
    m_nEntrelinha = fm.leading() > 0 ? fm.leading() : m_nAlturaLinha / 8;
    int codigoMax = 0, descricaoMax = 0;
    // The last row is left out of the column widths; its code is measured below as text wrapped
    // over the whole box.
    for (int i = 0; i + 1 < m_Codigos.size(); ++i) {
        codigoMax = std::max(codigoMax, fm.horizontalAdvance(m_Codigos[i]));
        descricaoMax = std::max(descricaoMax, fm.horizontalAdvance(m_Descricoes[i]));
    }
    int largura = 10 * m_nLarguraMedia + codigoMax + descricaoMax;
    // The last row starts where Draw puts it; below it a margin keeps it off the frame.
    const int margem = std::max(2 * m_nEntrelinha, 3);
    // This is the top of the last row. With 3 rows, line height 12 and spacing 2 it is 2 + 14 * 2
    // = 30, the y that Draw reaches after two rows.
    int altura = m_nEntrelinha + (m_nAlturaLinha + m_nEntrelinha) * std::max(0, GetNumLinhas() - 1);
    if (!m_Codigos.isEmpty()) {
        const QRect medido = fm.boundingRect(QRect(0, altura, largura, 1000),
                                             Qt::TextWordWrap | Qt::AlignLeft, m_Codigos.back());
        // bottom() is the last pixel inside the rectangle, hence the + 1 before the margin.
        altura = std::max(medido.bottom(), altura + m_nAlturaLinha - 1) + 1 + margem;
        if (medido.width() > largura)
            largura = medido.width() + 5 * m_nLarguraMedia;
    }
    m_nLarguraCodigo = 5 * m_nLarguraMedia + codigoMax;
    // The minimum keeps room for one line when the legend is empty.
    m_Tamanho = QSize(largura, std::max(altura, m_nAlturaLinha + 2 * m_nEntrelinha));
}

QRect CDragRect::GetRect() const {
    const QPoint origem = m_pView ? m_pView->GetScrollOrigin() : QPoint();
    return QRect(m_Posicao - origem, m_Tamanho);
}

void CDragRect::SetRect(const QRect& rect) {
    const QPoint origem = m_pView ? m_pView->GetScrollOrigin() : QPoint();
    m_Posicao = rect.topLeft() + origem;
    m_Tamanho = rect.size();
}

void CDragRect::Move(QPoint delta) {
    // Client and grid coordinates differ only by the scroll origin, so an offset is the same in
    // both.
    m_Posicao += delta;
}

void CDragRect::Draw(QPainter& p) const {
    const QRect r = GetRect();
    p.save();
    p.setFont(m_Fonte);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // A one-pixel outline reaches one pixel past the given width and height, so the rectangle is
    // shrunk to stay inside the box.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    int y = r.top() + m_nEntrelinha;
    for (int i = 0; i < m_Codigos.size(); ++i) {
        const QRect codigo(r.left() + m_nLarguraMedia, y, m_nLarguraCodigo - m_nLarguraMedia, m_nAlturaLinha);
        p.drawText(codigo, Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip,
                   m_Codigos[i]);
        const QRect descricao(r.left() + m_nLarguraCodigo, y, r.right() - r.left() - m_nLarguraCodigo,
                              m_nAlturaLinha);
        p.drawText(descricao, Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextDontClip, m_Descricoes[i]);
        y += m_nAlturaLinha + m_nEntrelinha;
    }
    p.restore();
}
