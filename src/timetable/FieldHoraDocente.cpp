/*
 * Fills a cell of a teacher's week grid from two hour cells, the ordinary one and the one for
 * support lessons. Ordinary lessons come first, then support, then the marks; a break is looked at
 * last, so lessons or marks in such an hour still show. A release inserts lessons when the view is
 * in insert mode.
 */
#include "timetable/FieldHoraDocente.h"

#include "model/AulaPrf.h"
#include "model/DiscAtrib.h"
#include "model/Hora.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "timetable/OvWndHor.h"

void TFieldHoraDocente::Refresh(bool redraw) {
    if (m_pHora && m_pHora->GetCount() > 0) {
        m_Cor = GetPaletteExtraColor();
        QString texto;
        QString dica;
        for (const Aula* aula : m_pHora->GetAulas()) {
            QString t;
            aula->GetTexto(t);
            if (!texto.isEmpty())
                texto += QLatin1Char('\n');
            texto += t;
            const auto* ap = dynamic_cast<const AulaPrf*>(aula);
            const DiscAtrib* disc = aula->GetDiscAtrib();
            // One tooltip line per lesson, as "description -- class, room"; a missing description
            // or class leaves its place empty and a missing room a space.
            QString linha = (disc ? disc->GetDescricao() : QString()) + QStringLiteral(" -- ") +
                            (ap && ap->GetTurma() ? ap->GetTurma()->GetNome() : QString()) +
                            QStringLiteral(", ") +
                            (ap && ap->GetSala() ? ap->GetSala()->GetNome() : QStringLiteral(" "));
            if (!dica.isEmpty())
                dica += QLatin1Char('\n');
            dica += linha;
        }
        SetText(texto, redraw);
        m_sToolTip = dica + SufixoMarcas();
        m_nEstado = Aulas;
        return;
    }
    if (m_pHoraApoio && m_pHoraApoio->GetCount() >= 1) {
        m_Cor = GetPaletteExtraColor();
        QString t;
        // Only the first support lesson is shown. This branch also runs without an ordinary hour
        // cell, which SufixoMarcas answers with an empty text.
        m_pHoraApoio->GetAulas().front()->GetTexto(t);
        SetText(t, redraw);
        m_sToolTip = t + SufixoMarcas();
        m_nEstado = Aulas;
        return;
    }
    if (!m_pHora)
        Vazio(redraw);
    else if (m_pHora->IsProibida())
        Proibido(redraw);
    else if (m_pHora->GetEscolha() != 0)
        ComEscolha(redraw);
    else if (m_pHora->IsIntervalo())
        NaoLectivo(redraw);
    else
        Vazio(redraw);
}

void TFieldHoraDocente::OnRelease() {
    if (!m_pView)
        return;
    // Insert mode takes precedence over the prohibition and choice modes handled by the base
    // class.
    if (m_pView->IsModoInserir())
        m_pView->InsertAulas();
    else
        TFieldHora::OnRelease();
}
