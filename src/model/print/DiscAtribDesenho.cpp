/*
 * Draws the page header and the boxed legend of teachers for a DiscAtrib's timetable. Each method
 * saves the surface state before changing font or pen and restores it at the end, so the caller's
 * settings survive.
 */
#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"
#include "model/print/DrawHelpers.h"
#include "model/print/SuperficieDesenho.h"

int DiscAtrib::DrawCabecalho(CSuperficieDesenho& dc, int largura, int colW) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const int esquerda = colW / 2;
    // The drawing area starts half a column in. With colW 100 and largura 900 it runs from 50 to
    // 950; the description gets 50 to 500 and the period 650 to 950.
    const int direita = colW / 2 + largura;
    int fundo = DrawTitulos(dc, esquerda, direita);
    dc.SetFonte(kTimes, 10);
    const int topo = fundo + 60;
    const QString texto = QStringLiteral("Disciplina: ") + GetDescricao() + QStringLiteral(" da Turma: ") +
                          (m_pTurma ? m_pTurma->GetNome() : QString());
    dc.TextoMedido(texto, {esquerda, topo, esquerda + largura / 2, fundo + 18}, EModoTexto::QuebraEsquerda,
                   EModoTexto::LinhaEsquerda);
    fundo = dc.TextoMedido(GetTextoPeriodo(QStringLiteral("Ano Letivo : ")),
                           {esquerda + 2 * largura / 3, topo, direita, fundo + 18}, EModoTexto::QuebraDireita,
                           EModoTexto::LinhaDireita);
    dc.SetEstado(estado);
    return fundo;
}

void DiscAtrib::DrawLegenda(CSuperficieDesenho& dc, int, QSize) {
    const QString texto = GetTextoProfessores();
    if (texto.isEmpty())
        return;
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetFonte(kArial, 10, 400);
    const QPoint p = GetPontoLegenda();
    // The text is measured first, within a width of 1000, so that the frame can be drawn around
    // its real size.
    const RectDesenho medido =
        dc.Mede(texto, {p.x(), p.y(), p.x() + 1000, p.y()}, EModoTexto::QuebraEsquerda);
    dc.SetCaneta(3);
    dc.Rectangulo({p.x() - 4, p.y() - 4, medido.right + 20, medido.bottom + 20});
    dc.Texto(texto, {p.x(), p.y(), medido.right, medido.bottom}, EModoTexto::QuebraEsquerda);
    dc.SetEstado(estado);
}
