/*
 * Keeps a class lesson's colour in step with its room: both constructors and SetSala store the
 * room first and then compute the colour from it. It also compares the lessons and writes their
 * text.
 */
#include "model/AulaTurma.h"

#include "model/Links.h"
#include "model/SalaHorario.h"

AulaTurma::AulaTurma(SalaHorario* sala, DiscAtrib* disc, bool fixa)
    : Aula(disc, TIPO_TURMA), m_pSala(sala), m_bFixa(fixa) {
    m_cor = ComputeCor();
}

AulaTurma::AulaTurma(const AulaTurma& other) : Aula(other), m_pSala(other.m_pSala), m_bFixa(other.m_bFixa) {
    m_cor = ComputeCor();
}

OrvoColor AulaTurma::ComputeCor() const {
    // The assignment's own colour needs a room as well; a lesson lacking either gets the extra
    // colour.
    if (m_pSala && m_pDisc)
        return GetPaletteColor(links::GetCorIndex(m_pDisc));
    return GetPaletteExtraColor();
}

OrvoColor AulaTurma::SetSala(SalaHorario* sala) {
    m_pSala = sala;
    m_cor = ComputeCor();
    return m_cor;
}

bool AulaTurma::IsSame(const Obj* other) const {
    // The other item is a class lesson too.
    return Aula::IsSame(other) && m_pSala == static_cast<const AulaTurma*>(other)->m_pSala;
}

void AulaTurma::GetTexto(QString& text) const {
    text.clear();
    if (m_pDisc)
        text = links::GetDescricao(m_pDisc) + QLatin1Char('\t');
    if (m_pSala)
        text += m_pSala->GetNome();
    text += QLatin1Char('\n');
}

bool AulaTurma::IsOf(const TurmaHorario* turma) const {
    // The lesson holds no class of its own, so the class is reached through the assignment.
    return m_pDisc && links::IsMesmaTurma(links::GetTurmaDisc(m_pDisc), turma);
}
