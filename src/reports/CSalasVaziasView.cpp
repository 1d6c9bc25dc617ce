/*
 * Finds the rooms that stay free through a span of hours by testing the grid of every room in the
 * current solution. Constroi takes names, type and capacity from the room record, and occupation
 * from the timetable object through IsVazia. Days and hours are counted from 1 and both ends of
 * the span are included.
 */
#include "reports/CSalasVaziasView.h"

#include "model/Dia.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

// A span that is reversed or leaves the room's grid counts as not free, and this is checked before
// any cell is read.
bool CSalasVaziasView::IsVazia(const SalaHorario* sala, int dia, int primeiraHora, int ultimaHora) {
    if (dia < 1 || dia > sala->GetNumDias() || primeiraHora < 1 || ultimaHora > sala->GetNumHoras() ||
        primeiraHora > ultimaHora)
        return false;
    const Dia& d = sala->GetGrelha()->GetDia(dia);
    // One blocked hour is enough to reject the room: for hours 3 to 5, a lesson at 4 ends the
    // search with false.
    for (int h = primeiraHora; h <= ultimaHora; ++h) {
        if (sala->IsOcupada(dia, h) || sala->IsProibida(dia, h) || d.IsReservada(h))
            return false;
    }
    return true;
}

ReportTable CSalasVaziasView::Constroi(TabHora* tab, int dia, int primeiraHora, int ultimaHora) {
    const TEpoca* epoca = tab->GetEpoca();
    const QString periodo = epoca ? QStringLiteral("%1 de %2 até %3")
                                        .arg(epoca->GetNomeDia(dia), epoca->GetNomeHora(primeiraHora),
                                             epoca->GetNomeHora(ultimaHora))
                                  : QString();
    ReportTable t;
    t.titulo = QStringLiteral("Salas Vazias em ") + periodo;
    t.SetEpoca(epoca, QStringLiteral("Salas vazias durante ") + periodo);
    t.tituloExportacao = QStringLiteral("Salas vazias durante ") + periodo;
    t.nomeExportacao = QStringLiteral("Salas Vazias");
    t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoTexto, false, true, false);
    t.AddColuna(QStringLiteral("Sala"), 100);
    t.AddColuna(QStringLiteral("Tipo"), 100).cabecalhoImpresso = QStringLiteral("Tipo Sala");
    t.AddColuna(QStringLiteral("Capacidade"), 0, ReportColuna::TipoNumero);
    const CSolucaoHorario* solucao = tab->GetSolucao();
    // Without a term or a solution the table keeps its headings and has no rows.
    if (!epoca || !solucao)
        return t;
    for (const SalaHorario* sala : solucao->GetSalas()) {
        const Sala* registo = sala ? sala->GetSala() : nullptr;
        // The record is tested first, since the line below reads from it.
        if (!registo || !registo->IsActiveInEpoca(epoca) || !IsVazia(sala, dia, primeiraHora, ultimaHora))
            continue;
        ReportLinha& l = t.AddLinha({QString::number(t.NumLinhasExibidas() + 1), registo->GetSigla(),
                                     registo->GetTipo() ? registo->GetTipo()->GetSigla() : QString(),
                                     QString::number(registo->GetCapacidade())});
        l.abreTipo = ReportLinha::AbreSala;
        l.abreNome = registo->GetSigla();
    }
    return t;
}

// The chosen index is trusted only if its text still matches. With the items "Seg", "Ter", "Seg"
// and the text "seg", choice 2 returns 3, while choice -1 falls to the search and returns 1.
int CSalasVaziasView::Posicao(const QStringList& itens, const QString& texto, int escolhido) {
    if (escolhido >= 0 && escolhido < itens.size() &&
        itens[escolhido].compare(texto, Qt::CaseInsensitive) == 0)
        return escolhido + 1;
    for (int i = 0; i < itens.size(); ++i) {
        if (itens[i].compare(texto, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}
