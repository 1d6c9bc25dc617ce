/*
 * Holds the display state of one cell of a week grid and paints it. The Refresh of a derived class
 * sets state, text, colour and tooltip, mostly through Vazio, Proibido, ComEscolha and NaoLectivo;
 * Draw later picks the painting method from that state and from m_bVerMarcas. Mouse actions are
 * passed to the view, which holds the current mode. Without a view the cell keeps its data but
 * asks for no repaint.
 */
#include "timetable/FieldHora.h"

#include "model/Hora.h"
#include "model/print/DrawHelpers.h"
#include "model/print/SharedBitmaps.h"
#include "platform/MessageHandler.h"
#include "timetable/OvWndHor.h"

#include <QPainter>

TFieldHora::TFieldHora(COvWndHor* view, int x, int y, int dia, int hora, int linha, int largura, int altura)
    : m_nDia(dia), m_nHora(hora), m_nLinha(linha), m_Rect(x, y, largura, altura),
      m_Cor(GetPaletteEmptyCellColor()), m_pView(view) {}

TFieldHora::~TFieldHora() = default;

QRect TFieldHora::GetScreenRect() const {
    return m_pView ? m_Rect.translated(-m_pView->GetScrollOrigin()) : m_Rect;
}

TEpoca* TFieldHora::GetEpoca() const {
    return m_pView ? m_pView->GetEpoca() : m_pEpoca;
}

void TFieldHora::SetSelected(bool selecionada) {
    m_bSelected = selecionada;
    // The area is one pixel larger on each side than the cell, so its surroundings are repainted
    // with it.
    if (m_pView)
        m_pView->update(GetScreenRect().adjusted(-1, -1, 1, 1));
}

void TFieldHora::SetText(const QString& texto, bool redraw) {
    m_sTexto = texto;
    if (redraw && m_pView)
        m_pView->update(GetScreenRect().adjusted(-1, -1, 1, 1));
}

void TFieldHora::OnPress() {
    if (m_nEstado != NaoLetiva && m_pView)
        m_pView->SelectCell(m_nDia - 1, m_nLinha);
}

void TFieldHora::OnRelease() {
    if (!m_pView)
        return;
    // Prohibition mode wins when a choice mode is set as well.
    if (m_pView->IsModoProibir())
        m_pView->ApplyProibicao();
    else if (m_pView->GetModoEscolha() != 0)
        m_pView->ApplyEscolha();
}

void TFieldHora::OnDragOver() {
    if (m_pView && !m_pView->IsArrastando())
        m_pView->ExtendSelection(m_nDia - 1, m_nLinha);
}

void TFieldHora::Refresh(bool) {
    // The base version only reports that it was reached; a concrete kind of cell has to override
    // it.
    ShowErrorBox(QStringLiteral("Virtual"), QString(), QString());
}

void TFieldHora::Vazio(bool redraw) {
    m_Cor = GetPaletteEmptyCellColor();
    SetText(QString(), redraw);
    m_sToolTip.clear();
    m_nEstado = Vazia;
}

void TFieldHora::Proibido(bool redraw) {
    Vazio(redraw);
    // Vazio leaves the state at Vazia, so the real state must be set after it; the same goes for
    // ComEscolha.
    m_nEstado = Proibida;
}

void TFieldHora::ComEscolha(bool redraw) {
    Vazio(redraw);
    m_nEstado = Escolha;
}

void TFieldHora::NaoLectivo(bool redraw) {
    SetText(QString(), redraw);
    // m_Cor keeps its old value here; that does not show, since Draw sends this state to
    // DrawVazia, which takes its colour straight from the palette.
    m_sToolTip = QStringLiteral("Tempo Não Letivo");
    m_nEstado = NaoLetiva;
}

QString TFieldHora::SufixoMarcas() const {
    QString s;
    if (!m_pHora)
        return s;
    if (m_pHora->GetEscolha() != 0)
        s += QStringLiteral("\n%1º Escolha").arg(m_pHora->GetEscolha());
    if (m_pHora->IsProibida())
        s += QStringLiteral("\nProibido");
    return s;
}

void TFieldHora::Draw(QPainter& p) {
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(7);
    p.save();
    p.setFont(fonte);
    switch (m_nEstado) {
    case Vazia:
    case Aulas:
        // Outside the marks display both states go to DrawAula, an empty cell simply having no
        // text. In the marks display lessons are hidden and the hour's marks decide: prohibition
        // first, then choice, then reservation. An hour with lessons and choice 2 thus shows the
        // choice bitmap.
        if (!m_bVerMarcas || !m_pHora)
            m_bVerMarcas ? DrawVazia(p) : DrawAula(p);
        else if (m_pHora->IsProibida())
            DrawProibida(p);
        else if (m_pHora->GetEscolha() != 0)
            DrawEscolha(p);
        else if (m_pHora->IsReservada())
            DrawReservada(p);
        else
            DrawVazia(p);
        break;
    case Proibida:
        DrawProibida(p);
        break;
    case Escolha:
        DrawEscolha(p);
        break;
    case Reservada:
        DrawReservada(p);
        break;
    case NaoLetiva:
        DrawVazia(p);
        break;
    default:
        break;
    }
    p.restore();
}

void TFieldHora::DrawTexto(QPainter& p, const QColor& corTexto) {
    QRect r = GetScreenRect();
    const QColor fundo = m_bSelected ? ToQColor(GetPaletteSelectedFillColor()) : ToQColor(m_Cor);
    p.setPen(fundo);
    p.setBrush(fundo);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(m_bSelected ? ToQColor(GetPaletteSelectedTextColor()) : corTexto);
    p.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs,
               m_sTexto);
    DrawCellFrame(p, r, false);
}

void TFieldHora::DrawAula(QPainter& p) {
    DrawTexto(p, Qt::black);
}

void TFieldHora::DrawBitmap(QPainter& p, int id, int idSelecionado) {
    QRect r = GetScreenRect();
    // The selected variant is not used in the marks display, where a selected cell looks like the
    // others.
    const QImage& img = GetSharedBitmap(m_bSelected && !m_bVerMarcas ? idSelecionado : id);
    if (!img.isNull())
        p.drawImage(r.topLeft(), img, QRect(0, 0, r.width(), r.height()));
    DrawCellFrame(p, r, false);
}

void TFieldHora::DrawProibida(QPainter& p) {
    DrawBitmap(p, BMP_PROIBIDO, BMP_PROIBIDO_SEL);
}

void TFieldHora::DrawEscolha(QPainter& p) {
    // Without an hour cell level 1 is assumed; levels other than 2 and 3 also get the first
    // bitmap.
    const int nivel = m_pHora ? m_pHora->GetEscolha() : 1;
    switch (nivel) {
    case 2:
        DrawBitmap(p, BMP_ESCOLHA2, BMP_ESCOLHA2_SEL);
        break;
    case 3:
        DrawBitmap(p, BMP_ESCOLHA3, BMP_ESCOLHA3_SEL);
        break;
    default:
        DrawBitmap(p, BMP_ESCOLHA1, BMP_ESCOLHA1_SEL);
        break;
    }
}

void TFieldHora::DrawReservada(QPainter& p) {
    DrawBitmap(p, BMP_RESERVA, BMP_RESERVA_SEL);
}

void TFieldHora::DrawVazia(QPainter& p) {
    QRect r = GetScreenRect();
    // Neither the selection nor m_Cor has an effect here.
    const QColor c = ToQColor(GetPaletteEmptyCellColor());
    p.setPen(c);
    p.setBrush(c);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    DrawCellFrame(p, r, false);
}
