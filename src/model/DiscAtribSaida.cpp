/*
 * Turns one assignment into the pieces of its outputs: a label, a file name, the headings of the
 * text, HTML and Word exports, and the HTML for a lesson cell and for the teachers. The label and
 * the file name replace the caller's string, while the text and HTML headings are appended to it.
 * A null class, subject or term leaves its place blank instead of stopping the output.
 */
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/PaginaWord.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "platform/WordDocument.h"

#include <algorithm>

namespace {

QString nomeTurma(const TurmaHorario* turma) {
    return turma ? turma->GetNome() : QString();
}

} // namespace

// Without a class the result still ends in the separating space.
QString& DiscAtrib::GetSigla(QString& text) const {
    text = GetDescricao() + QLatin1Char(' ') + nomeTurma(m_pTurma);
    return text;
}

QString& DiscAtrib::GetNomeFicheiro(QString& text) const {
    // Both values go into one arg call, which substitutes them in a single pass, so a "%2" inside
    // the description is not taken for a placeholder.
    text = QStringLiteral("disciplina_%1_%2").arg(GetDescricao(), nomeTurma(m_pTurma));
    return text;
}

void DiscAtrib::GetCabecalhoTexto(QString& out) const {
    QString titulo;
    QString subTitulo;
    GetTituloEpoca(titulo);
    GetSubTituloEpoca(subTitulo);
    const TEpoca* corrente = GetEpoca();
    out += titulo + QLatin1Char('\n') + subTitulo + QLatin1Char('\n') + nomeTurma(m_pTurma) +
           QStringLiteral("\n\n\n");
    out += QStringLiteral("Disciplina : %1\t\t\t\t\t\t\tAno Letivo: %2\n\n")
               .arg(GetDescricao(), corrente ? corrente->GetSigla() : QString());
}

// ---- HTML ---------------------------------------------------------------------------------

void DiscAtrib::WriteHtmlCabecalho(QString& out) const {
    AbreCabecalhoHtml(out);
    out += QStringLiteral("<tr> <td colspan='2' style='text-align: center'>%1</td></tr>\n")
               .arg(Html(m_pDisciplina ? m_pDisciplina->GetNome() : QString()));
    // The row stays open after this cell, so the text from PeriodoHtml continues it and has to
    // come next.
    out += QStringLiteral("<tr><td>Disciplina: %1 da turma: %2</td>\n")
               .arg(Html(GetDescricao()), Html(nomeTurma(m_pTurma)));
    out += PeriodoHtml();
    FechaCabecalhoHtml(out);
}

QString DiscAtrib::GetTextoHtml(int dia, int hora, bool mostraNome, bool mostraSala, bool mostraTurma) const {
    QString texto;
    if (mostraNome)
        texto +=
            QStringLiteral("<b>%1</b><br />").arg(Html(m_pDisciplina ? m_pDisciplina->GetNome() : QString()));
    texto += Html(GetNome());
    // The room takes precedence: with both flags set the class is left out, even when no room is
    // found.
    if (mostraSala) {
        // The cast gives null for an empty hour as well as for a lesson of another type, and
        // either way no room is written.
        const auto* aula = dynamic_cast<const AulaTurma*>(m_pGrelha->GetDia(dia).GetAulaDisc(this, hora));
        if (aula && aula->GetSala())
            texto += QStringLiteral(",&ensp;&ensp;%1").arg(Html(aula->GetSala()->GetNome()));
    } else if (mostraTurma) {
        texto += QStringLiteral(",&ensp;&ensp;%1").arg(Html(nomeTurma(m_pTurma)));
    }
    return texto;
}

QString DiscAtrib::GetProfessoresHtml(bool mostraCodigos, bool mostraNomes) const {
    QString texto;
    // One line per teacher: "code - name", or either alone.
    for (const ProfessorHorario* professor : m_Professores) {
        QString linha;
        if (mostraCodigos)
            linha += Html(professor->GetProfessor() ? professor->GetProfessor()->GetCodigo() : QString());
        // The separator depends on the code's text, not on its flag: "12" and "Ana" give "12 -
        // Ana", an empty code gives just "Ana".
        if (mostraNomes && !linha.isEmpty())
            linha += QStringLiteral(" - ");
        if (mostraNomes)
            linha += Html(professor->GetNome());
        texto += linha + QStringLiteral("<br/>");
    }
    return texto;
}

// ---- Word ---------------------------------------------------------------------------------

double DiscAtrib::WordCabecalho(CWordDocument& doc) {
    const TEpoca* epoca = GetEpocaSaida();
    const double a = CPaginaWord::ParagrafoInicial(doc, QStringLiteral("Turma: ") + nomeTurma(m_pTurma),
                                                   QStringLiteral("OrvoCurso"));
    const int tabela = CPaginaWord::TabelaCabecalho(doc, 1);
    int m = CPaginaWord::TextoCelula(doc, tabela, 1, 1, QStringLiteral("Disciplina : ") + GetDescricao(),
                                     QStringLiteral("OrvoNomeDisciplina"));
    // The table is closed with the larger of the two cells' results: 1 and 2 pass 2 to Fecho.
    m = std::max(
        m, CPaginaWord::TextoCelula(doc, tabela, 1, 2,
                                    QStringLiteral("Ano Letivo: ") + (epoca ? epoca->GetSigla() : QString()),
                                    QStringLiteral("OrvoAnoLectivo")));
    return a + CPaginaWord::Fecho(doc, tabela, m);
}
