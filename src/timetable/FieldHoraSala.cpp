/*
 * Fills a cell of a room's week grid. The first case that fits wins: no hour cell, break,
 * reservation, lessons, prohibition, choice, empty. For lessons, a setting of the term decides
 * whether the tooltip names classes or teachers.
 */
#include "timetable/FieldHoraSala.h"

#include "model/AulaSala.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/Hora.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"

void TFieldHoraSala::Refresh(bool redraw) {
    if (!m_pHora) {
        Vazio(redraw);
        return;
    }
    if (m_pHora->IsIntervalo()) {
        NaoLectivo(redraw);
        return;
    }
    if (m_pHora->IsReservada()) {
        // Vazio clears text and tooltip and sets the state to Vazia, so the reserved state and its
        // tooltip have to follow it.
        Vazio(redraw);
        m_nEstado = Reservada;
        const AulaList& aulas = m_pHora->GetAulas();
        if (!aulas.empty() && !aulas.front()->GetDiscAtrib()) {
            QString t;
            aulas.front()->GetTexto(t);
            // The last two characters of the text are cut off. The lower bound matters because
            // left() with a negative count returns the whole string; a one-character text gives an
            // empty tooltip.
            m_sToolTip = t.left(qMax(0, t.size() - 2));
        }
        return;
    }
    if (m_pHora->GetCount() > 0) {
        m_Cor = GetPaletteExtraColor();
        const TEpoca* epoca = GetEpoca();
        // Without a term the tooltip names the teachers.
        const bool siglaTurma = epoca && epoca->GetSalas_Sigla_Turma() != 0;
        QString texto;
        QString dica;
        for (const Aula* aula : m_pHora->GetAulas()) {
            QString t;
            aula->GetTexto(t);
            if (!texto.isEmpty())
                texto += QLatin1Char('\n');
            texto += t;
            const DiscAtrib* disc = aula->GetDiscAtrib();
            QString linha = (disc ? disc->GetDescricao() : QString()) + QStringLiteral(" -- ");
            if (siglaTurma) {
                const auto* as = dynamic_cast<const AulaSala*>(aula);
                if (as && as->GetTurma())
                    linha += as->GetTurma()->GetNome();
            } else if (disc) {
                QStringList codigos;
                for (const ProfessorHorario* p : disc->GetProfessores())
                    codigos << (p->GetProfessor() ? p->GetProfessor()->GetCodigo() : QString());
                linha += codigos.join(QStringLiteral(" / "));
            }
            if (!dica.isEmpty())
                dica += QLatin1Char('\n');
            dica += linha;
        }
        SetText(texto, redraw);
        // Unlike the prohibition and choice states, the marks of an hour with lessons are not
        // mentioned, not even in the tooltip.
        m_sToolTip = dica;
        m_nEstado = Aulas;
        return;
    }
    if (m_pHora->IsProibida())
        Proibido(redraw);
    else if (m_pHora->GetEscolha() != 0)
        ComEscolha(redraw);
    else
        Vazio(redraw);
}
