/*
 * Lists classes with their course and course year, filtered by range, sigla, term and course.
 * Course and year are looked up by the class's sigla rather than read from the class record.
 */
#include "reports/ListaTurmaView.h"

#include "model/Curso.h"
#include "model/Turma.h"
#include "store/TabHora.h"

ReportTable ListaTurmaView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t = ListaTabela::Nova(
        tab, QStringLiteral("Lista - Turmas"), QStringLiteral("Turmas"), QStringLiteral("Turmas"),
        {"Registo", "Sigla", "Título", "Curso", "Ano do Curso"}, {1, 0, 0, 0, 1});
    const TEpoca* epoca = nullptr;
    if (!ListaTabela::EpocaFiltro(tab, f.epoca, epoca))
        return t;
    // A course sigla that names no course does not filter.
    const CCurso* filtroCurso = f.curso.isEmpty() ? nullptr : tab->GetCursoPorSigla(f.curso);
    ListaTabela::Percorre(tab->GetTurmas(), f, [&](const Turma& turma) {
        if (!ListaTabela::Passa(f.sigla, turma.GetSigla()) || (epoca && !turma.IsActiveInEpoca(epoca)))
            return;
        // Both start at 0, which stands for no course and no year in the tests below.
        int codigo = 0;
        int ano = 0;
        tab->GetCursoTurma(turma.GetSigla(), codigo, ano);
        if (filtroCurso && codigo != filtroCurso->GetCodigo())
            return;
        const CCurso* curso = codigo > 0 ? tab->GetCurso(codigo) : nullptr;
        // The year is shown only beside a course that was found, so a class without one has both
        // cells blank.
        ListaTabela::Linha(t, {turma.GetSigla(), turma.GetTitulo(), curso ? curso->GetSigla() : QString(),
                               curso && ano > 0 ? QString::number(ano) : QString()});
    });
    return t;
}
