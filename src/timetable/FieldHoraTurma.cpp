/*
 * Fills and paints a cell of a class's week grid and handles lessons dragged over it. Refresh
 * joins the texts of the hour's lessons and notes in m_nFixa and m_nSemProfessor what DrawAula
 * needs for the pushpin and the red text. The mouse methods choose between inserting, marking,
 * dragging and selecting by the mode of the view.
 */
#include "timetable/FieldHoraTurma.h"

#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Hora.h"
#include "model/SalaHorario.h"
#include "model/print/DrawHelpers.h"
#include "model/print/SharedBitmaps.h"
#include "timetable/OvWndHor.h"

#include <QPainter>

void TFieldHoraTurma::Refresh(bool redraw) {
    if (!m_pHora) {
        Vazio(redraw);
        m_nSemProfessor = 0;
        return;
    }
    if (m_pHora->IsIntervalo()) {
        NaoLectivo(redraw);
        m_nSemProfessor = 0;
        m_nFixa = 0;
        return;
    }
    if (m_pHora->GetCount() > 0) {
        QString texto;
        QString dica;
        bool primeira = true;
        for (const Aula* aula : m_pHora->GetAulas()) {
            const auto* at = dynamic_cast<const AulaTurma*>(aula);
            const DiscAtrib* disc = aula->GetDiscAtrib();
            const SalaHorario* sala = at ? at->GetSala() : nullptr;
            QString t;
            aula->GetTexto(t);
            const QString linha = (disc ? disc->GetDescricao() : QString()) + QStringLiteral(", ") +
                                  (sala ? sala->GetNome() : QStringLiteral(" "));
            if (primeira) {
                // The first lesson sets the flag afresh and later ones are OR-ed in, so one fixed
                // lesson among several is enough: not fixed, then fixed, gives 0, then 1.
                m_nFixa = at && at->IsFixa() ? 1 : 0;
                m_Cor = at ? at->GetCor() : GetPaletteExtraColor();
                // Only the first lesson decides on the missing teacher, and its own colour is then
                // replaced. A lesson without a DiscAtrib does not count as lacking a teacher.
                if (disc && disc->GetProfessores().empty()) {
                    m_nSemProfessor = 1;
                    m_Cor = GetPaletteExtraColor();
                } else {
                    m_nSemProfessor = 0;
                }
                texto = t;
                dica = linha;
                primeira = false;
            } else {
                if (!texto.isEmpty())
                    texto += QLatin1Char('\n');
                texto += t;
                dica += QLatin1Char('\n') + linha;
                m_nFixa |= at && at->IsFixa() ? 1 : 0;
            }
        }
        SetText(texto, redraw);
        m_sToolTip = dica + SufixoMarcas();
        m_nEstado = Aulas;
        return;
    }
    m_nSemProfessor = 0;
    if (m_pHora->IsProibida()) {
        Proibido(redraw);
    } else if (m_pHora->GetEscolha() != 0) {
        ComEscolha(redraw);
    } else {
        Vazio(redraw);
        m_nFixa = 0;
    }
}

void TFieldHoraTurma::DrawAula(QPainter& p) {
    DrawTexto(p, m_nSemProfessor ? QColor(255, 0, 0) : QColor(Qt::black));
    const QRect r = GetScreenRect();
    if (m_pHora && m_pHora->GetCount() > 1) {
        const QImage& img = GetSharedBitmap(m_bSelected ? BMP_VARIAS_AULAS_SEL : BMP_VARIAS_AULAS);
        // right() is the last pixel inside the cell. With right() 159 and an image 8 wide, x is
        // 151 and the image ends at 158, one pixel short of the edge.
        p.drawImage(QPoint(r.right() + 1 - img.width() - 1, r.top() + 1), img);
    }
    if (m_nFixa) {
        const QImage& img = GetSharedBitmap(BMP_AULA_FIXA);
        // Here the bottom edge is met exactly: with bottom() 39 and height 8 the image covers 32
        // to 39.
        p.drawImage(QPoint(r.right() + 1 - img.width() - 1, r.bottom() + 1 - img.height()), img);
    }
}

void TFieldHoraTurma::OnRelease() {
    if (!m_pView)
        return;
    if (m_pView->IsModoInserir())
        m_pView->InsertAulas();
    else if (m_pView->IsModoProibir() || m_pView->GetModoEscolha() != 0)
        TFieldHora::OnRelease();
    else if (m_pView->IsArrastando())
        m_pView->DropAulas();
}

void TFieldHoraTurma::OnDragOver() {
    if (!m_pView)
        return;
    if (m_pView->IsArrastando())
        m_pView->MoveSelection(m_nDia - 1, m_nLinha);
    else
        m_pView->ExtendSelection(m_nDia - 1, m_nLinha);
}
