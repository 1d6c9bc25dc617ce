/*
 * Pure rules on plain values: choosing the division number of a new assignment and composing its
 * label.
 */
#include "assign/AtribRegras.h"

int NumDivisaoLivre(const std::vector<int>& divisoes, bool nomeVazio) {
    if (divisoes.empty())
        return nomeVazio ? 0 : 1;
    if (nomeVazio && divisoes.front() != 0)
        return 0;
    int candidato = 1;
    for (int divisao : divisoes) {
        // Taken numbers 1, 2, 4 raise the candidate to 3, and 4 ends the search; this relies on
        // ascending input.
        if (divisao > candidato)
            break;
        candidato = divisao + 1;
    }
    return candidato;
}

QString RotuloAtribuicao(const QString& disciplina, const QString& nomeTurno, LessonType tipo) {
    QString texto = disciplina;
    if (!nomeTurno.isEmpty())
        texto += QStringLiteral(" - ") + nomeTurno;
    return texto + tipo.GetSufixo();
}
