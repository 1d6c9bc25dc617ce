/*
 * Groups the classes of a site's menu under their courses and writes the two-level tree. Both Add
 * methods go through AddTurma, which finds or creates the course's entry, or uses a separate list
 * when the class has no course. WriteNodes numbers both lists, and each course passes its id and
 * share of the menu down to its classes.
 */
#include "interchange/TreeMenuTurmasHTML.h"

#include "interchange/PaginaSite.h"
#include "model/Curso.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>

QString NodeCurso::GetSigla() const {
    return m_pCurso ? m_pCurso->GetSigla() : QString();
}

void NodeCurso::AddTurma(std::unique_ptr<NodeMenuHTML> turma) {
    CTreeMenuHTML::Junta(m_Turmas, std::move(turma), Qt::CaseInsensitive);
}

void NodeCurso::Write(SMenuHTML& menu, const QString& id, double inicio, int total) const {
    menu.html += CPaginaSite::Entrada(id, m_pCurso ? m_pCurso->GetDesignacao() : QString(), false);
    menu.html += QStringLiteral("<div id='%1' style='display:none'>\n<ul>\n").arg(id);
    const int m = static_cast<int>(m_Turmas.size());
    // The course's share, 1 / total, is split evenly among its classes: with inicio 0.5, total 2
    // and two classes, they start at 0.5 and 0.75, each with total 4.
    for (int j = 0; j < m; ++j)
        m_Turmas[static_cast<size_t>(j)]->Write(menu, id + QString::number(j),
                                                inicio + static_cast<double>(j) / (m * total), m * total);
    menu.html += QStringLiteral("</ul>\n</div>\n</li>\n");
}

void CTreeMenuTurmasHTML::AddSolucoes(const std::vector<CSolucaoHorario*>& solucoes) {
    for (CSolucaoHorario* solucao : solucoes)
        for (TurmaHorario* turma : solucao->GetTurmas())
            AddTurma(turma, solucao);
}

void CTreeMenuTurmasHTML::AddHorarios(const std::vector<TemHorario*>& horarios) {
    for (TemHorario* horario : horarios)
        AddTurma(horario, horario->GetOwner());
}

void CTreeMenuTurmasHTML::AddTurma(TemHorario* horario, CSolucaoHorario* solucao) {
    auto* turma = dynamic_cast<TurmaHorario*>(horario);
    if (!turma || !turma->GetTurma())
        return;
    auto node = std::make_unique<NodeTurma>(turma->GetTurma(), solucao);
    if (!turma->GetCurso()) {
        Junta(m_SemCurso, std::move(node), Qt::CaseSensitive);
        return;
    }
    const QString sigla = turma->GetCurso()->GetSigla();
    // Matched by sigla, not by pointer, so equal siglas from several solutions fall into one
    // entry, which keeps the CCurso that came first.
    auto curso =
        std::find_if(m_Cursos.begin(), m_Cursos.end(), [&](const auto& c) { return c->GetSigla() == sigla; });
    if (curso == m_Cursos.end()) {
        const auto maior = std::find_if(m_Cursos.begin(), m_Cursos.end(),
                                        [&](const auto& c) { return c->GetSigla().compare(sigla) > 0; });
        // Inserting invalidates the old iterator, so the returned one must replace it before the
        // class is added below.
        curso = m_Cursos.insert(maior, std::make_unique<NodeCurso>(turma->GetCurso()));
    }
    (*curso)->AddTurma(std::move(node));
}

void CTreeMenuTurmasHTML::WriteNodes(SMenuHTML& menu) const {
    const int cursos = static_cast<int>(m_Cursos.size());
    const int n = cursos + static_cast<int>(m_SemCurso.size());
    for (int i = 0; i < cursos; ++i)
        m_Cursos[static_cast<size_t>(i)]->Write(menu, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                                                static_cast<double>(i) / n, n);
    // These continue the count after the courses: with 2 courses and 2 such classes, they start at
    // 0.5 and 0.75. The "t" keeps id "000t" apart from course "000".
    for (int j = 0; j < static_cast<int>(m_SemCurso.size()); ++j)
        m_SemCurso[static_cast<size_t>(j)]->Write(menu, QStringLiteral("%1t").arg(j, 3, 10, QLatin1Char('0')),
                                                  static_cast<double>(cursos + j) / n, n);
}
