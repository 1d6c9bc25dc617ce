/*
 * Lists who teaches each subject of one class by walking its assignments and, inside each, its
 * teachers. Both loops feed one local lambda that numbers and adds the row, so numbering runs on
 * across assignments.
 */
#include "reports/CDiscDocListView.h"

#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable CDiscDocListView::Constroi(TabHora* tab, const TurmaHorario* turma) {
    const QString sigla = turma ? turma->GetNome() : QString();
    ReportTable t;
    t.titulo = QStringLiteral("Lista - Docentes Atribuidos à Turma - %1").arg(sigla);
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Docentes Atribuidos à Turma %1").arg(sigla));
    t.nomeExportacao = QStringLiteral("Docentes Turma ") + sigla;
    t.modoPreview = 2;
    t.AddColuna(QStringLiteral("Registo"), 0, ReportColuna::TipoNumero, false, true, false);
    t.AddColuna(QStringLiteral("Disciplina"));
    t.AddColuna(QStringLiteral("Código"));
    t.AddColuna(QStringLiteral("Nome"));
    t.AddColuna(QStringLiteral("Horas"));
    // Without a class the result is still a valid table: headings, an empty sigla in the titles
    // and no rows.
    if (!turma)
        return t;
    for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
        if (!disc)
            continue;
        const QString horas = ReportTable::Decimal(disc->GetHorasMax(), 1) + QStringLiteral(" H");
        const auto linha = [&](const ProfessorHorario* professor) {
            const QString numero = QString::number(t.NumLinhasExibidas() + 1);
            // A null teacher stands for a vacant assignment. The screen row then has just number
            // and label, while the printed one is padded with two empty cells so that the hours
            // land in the fifth column.
            if (!professor) {
                t.AddLinha({numero, disc->GetDescricao()}).impressos =
                    QStringList{numero, disc->GetDescricao(), QString(), QString(), horas};
                return;
            }
            t.AddLinha({numero, disc->GetDescricao(), ReportListas::CodigoProfessor(professor),
                        professor->GetNome(), horas});
        };
        if (disc->GetProfessores().empty())
            linha(nullptr);
        // Hours belong to the assignment and repeat per teacher: 4 hours shared by two teachers
        // give two rows of 4.
        for (const ProfessorHorario* professor : disc->GetProfessores())
            linha(professor);
    }
    return t;
}
