#include "reports/CDiscTurListView.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/TurmaHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable CDiscTurListView::Constroi(TabHora* tab, const TurmaHorario* turma, const CAtribDados* doc) {
    const QString sigla = turma ? turma->GetNome() : QString();
    const QStringList semanas = ReportListas::CabecalhoSemanas(tab, doc);
    ReportTable t;
    t.titulo = QStringLiteral("Lista - Disciplinas Atribuidas à Turma - %1").arg(sigla);
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Disciplinas Atribuidas à Turma %1").arg(sigla));
    t.nomeExportacao = QStringLiteral("Disciplinas Turma ") + sigla;
    t.modoPreview = -1;
    using C = ReportColuna;
    t.AddColuna(QStringLiteral("Registo"), 0, C::TipoNumero, false, true, false);
    t.AddColuna(QStringLiteral("Sigla"));
    t.AddColuna(QStringLiteral("Código"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Nome"));
    t.AddColuna(QStringLiteral("Horas"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Aulas"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Alunos"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Opção"), 0, C::TipoTexto, true, false);
    t.AddColuna(QStringLiteral("Sala"), 0, C::TipoTexto, true, false);
    ReportListas::ColunasSemanas(t, semanas);
    if (!turma)
        return t;
    for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
        if (!disc)
            continue;
        const Disciplina* d = disc->GetDisciplina();
        QStringList textos{QString::number(t.NumLinhasExibidas() + 1), disc->GetDescricao(),
                           d ? d->GetCodigo() : QString(), d ? d->GetNome() : QString()};
        textos += ReportListas::Definicoes(disc);
        const QStringList horas = ReportListas::HorasSemanas(tab, doc, disc, true);
        if (!horas.isEmpty())
            textos << horas.front();
        t.AddLinha(textos).extras = horas.mid(1);
    }
    return t;
}
