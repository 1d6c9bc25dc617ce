/*
 * Collects the assignments that still lack teaching cover, class by class. Constroi walks the
 * ordered classes and lets SemProfessor decide on each assignment.
 */
#include "reports/DiscSProfView.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

// Adds up the teachers' shares as percentages: 60 and 30 make 90, so the assignment is listed,
// while 50 and 50 cover it. Null teachers add nothing, so a list holding just nulls is listed as
// well.
bool DiscSProfView::SemProfessor(const DiscAtrib* disc) {
    int cobertura = 0;
    for (const ProfessorHorario* professor : disc->GetProfessores()) {
        if (professor)
            cobertura += professor->GetHorasDisc(disc);
    }
    return disc->GetProfessores().empty() || cobertura < 100;
}

ReportTable DiscSProfView::Constroi(TabHora* tab) {
    const TEpoca* epoca = tab->GetEpoca();
    ReportTable t;
    t.titulo = QStringLiteral("Disciplinas sem Professor");
    t.SetEpoca(epoca);
    // The term may be null; the title line then ends after the colon.
    t.linhasTitulo << QStringLiteral("Disciplinas sem Professor na Época: ") +
                          (epoca ? epoca->GetSigla() : QString());
    t.tituloExportacao = QStringLiteral("Lista de Disciplinas sem Professor");
    t.nomeExportacao = QStringLiteral("Disciplinas Sem Professor");
    t.primeiraColunaOrdena = true;
    t.AddColuna(QStringLiteral("Turma"), 120);
    t.AddColuna(QStringLiteral("Disciplina"), 120);
    t.AddColuna(QStringLiteral("Nome"), 150);
    for (TurmaHorario* turma : ReportListas::TurmasOrdenadas(tab)) {
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            if (!disc || !SemProfessor(disc))
                continue;
            // The label is the assignment's own; the full name needs the subject record and stays
            // empty without it.
            t.AddLinha({turma->GetNome(), disc->GetDescricao(),
                        disc->GetDisciplina() ? disc->GetDisciplina()->GetNome() : QString()});
        }
    }
    return t;
}
