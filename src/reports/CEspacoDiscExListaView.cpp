/*
 * Writes each spacing rule as a block, with a header line for its settings and a line for each
 * assignment it names. Days and hours come from the rule unless the assignment document holds
 * values for that rule number. Screen and printed texts are kept apart because repeated class
 * names are suppressed differently in each.
 */
#include "reports/CEspacoDiscExListaView.h"

#include "model/AtribDados.h"
#include "model/DiscAtrib.h"
#include "model/EspacoDiscEx.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

ReportTable CEspacoDiscExListaView::Constroi(TabHora* tab, const std::vector<EspacoDiscEx*>& regras,
                                             const CAtribDados* doc) {
    ReportTable t;
    t.titulo = QStringLiteral("Lista - Espaçamentos entre Disciplinas");
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Espaçamentos entre Disciplinas"));
    t.nomeExportacao = QStringLiteral("Espaçamentos");
    t.modoPreview = 2;
    t.AddColuna(QStringLiteral("Registo"), 0, ReportColuna::TipoTexto, false).cabecalhoImpresso =
        QStringLiteral("Nº");
    for (const char* cabecalho : {"Mesma Turma", "Aproximar/Espaçar", "Dias", "Horas", "Turma", "Disciplina"})
        t.AddColuna(QString::fromUtf8(cabecalho), 0, ReportColuna::TipoTexto, false);
    // On paper a class is written where it changes on the page.
    t.colunaSemRepetir = 5;
    for (const EspacoDiscEx* regra : regras) {
        if (!regra)
            continue;
        int dias = regra->GetDias();
        int horas = regra->GetHoras();
        int lidos = 0;
        int lidas = 0;
        // The document's values replace the rule's as a pair, and only when the lookup succeeds.
        if (doc && doc->GetEspacamento(regra->GetNumero(), lidos, lidas)) {
            dias = lidos;
            horas = lidas;
        }
        const QString numero = QString::number(t.Blocos().size() + 1);
        // The sign of the days selects the kind of rule: -1 shows "Aproximar" with an empty days
        // cell, 2 shows "Espaçar" and 2, and 0 also counts as "Espaçar".
        t.AddLinha({numero, regra->IsSoTurma() ? QStringLiteral("Sim") : QStringLiteral("Não"),
                    dias < 0 ? QStringLiteral("Aproximar") : QStringLiteral("Espaçar"),
                    dias < 0 ? QString() : QString::number(dias), QString::number(horas)});
        // Starts null for each rule, so the first member always shows its class.
        QString anterior;
        for (const DiscAtrib* disc : regra->GetMembros()) {
            if (!disc)
                continue;
            const QString turma = disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
            const QStringList textos{
                QStringLiteral(" "), QString(), QString(),
                QString(),           QString(), turma == anterior && !anterior.isNull() ? QString() : turma,
                disc->GetDescricao()};
            ReportLinha& l = t.AddLinha(textos, false);
            // Members in 10A, 10A and 10B show 10A, blank, 10B on screen; the printed copy gets
            // the class back on every line.
            l.impressos = textos;
            l.impressos[5] = turma;
            anterior = turma;
        }
    }
    return t;
}
