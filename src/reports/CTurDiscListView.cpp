#include "reports/CTurDiscListView.h"

#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/TurmaHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable CTurDiscListView::Constroi(TabHora* tab, const DiscTurmas* junta, const CAtribDados* doc) {
    const QString nome = junta ? junta->GetNome() : QString();
    const QStringList semanas = ReportListas::CabecalhoSemanas(tab, doc);
    ReportTable t;
    t.titulo = QStringLiteral("Turmas Atribuidas à Disciplina - %1").arg(nome);
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Turmas Atribuidas à Disciplina %1").arg(nome));
    t.nomeExportacao = QStringLiteral("Turmas Disciplina ") + nome;
    t.modoPreview = 2;
    using C = ReportColuna;
    t.AddColuna(QStringLiteral("Registo"), 0, C::TipoNumero, false, true, false);
    t.AddColuna(QStringLiteral("Turma"));
    t.AddColuna(QStringLiteral("Horas"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Aulas"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Alunos"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Opção"), 0, C::TipoTexto, true, false);
    t.AddColuna(QStringLiteral("Sala"), 0, C::TipoTexto, true, false);
    ReportListas::ColunasSemanas(t, semanas);
    if (!junta)
        return t;
    for (const TurmaHorario* turma : junta->GetTurmas()) {
        const DiscAtrib* disc = turma ? turma->FindDiscNum(junta->GetSiglaDisciplina(), junta->GetTipoAula(),
                                                           junta->GetNumDivisao())
                                      : nullptr;
        if (!disc)
            continue;
        QStringList textos{QString::number(t.NumLinhasExibidas() + 1), turma->GetNome()};
        textos += ReportListas::Definicoes(disc);
        const QStringList horas = ReportListas::HorasSemanas(tab, doc, disc, false);
        if (!horas.isEmpty())
            textos << horas.front();
        t.AddLinha(textos).extras = horas.mid(1);
    }
    return t;
}
