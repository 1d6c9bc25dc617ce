/*
 * Exports a timetable as a Word document built on a template. The export opens the template, fills
 * one page and saves, and it stops before the save if either earlier step fails. A page is filled
 * under the timetable's lock, from title and header through the table to the legend or summary and
 * the footer. What the other parts take of the page height is subtracted first, because the rest
 * decides the row height of the table. A page abandoned on the way arrives as an exception and
 * leaves as a false result.
 */
#include "model/TemHorario.h"

#include "model/Epoca.h"
#include "model/PaginaWord.h"
#include "platform/BasesAbertas.h"
#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"
#include "platform/ProgressHandler.h"
#include "platform/TrcLogger.h"
#include "platform/WordDocument.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

// Both ways of failing have already shown their message when this returns false, so a caller just
// stops.
bool TemHorario::AbreModeloWord(CWordDocument& doc) {
    QString erro;
    const QString pasta = COrvoSettings::AppFolder();
    if (doc.AbreModelo(pasta + QStringLiteral("/Horario.dotx"), erro))
        return true;
    if (CBasesAbertas::IsRecusa(erro)) {
        NotifyErrorBox(erro);
        return false;
    }
    // The user is told what is missing and where it is looked for; the library's own words go
    // to the trace.
    CTrcLogger::Log(2, "TemHorario::AbreModeloWord(): %s", erro.toUtf8().constData());
    NotifyErrorBox(QStringLiteral("Não existe ficheiro 'Horario.dotx'.\n") + QDir::toNativeSeparators(pasta));
    return false;
}

QString TemHorario::ErroGravacaoWord(const QString& caminho, const QString& erro) {
    return CBasesAbertas::Mensagem(QStringLiteral("Erro na gravação do ficheiro %1, erro: ").arg(caminho),
                                   erro);
}

void TemHorario::ExportWord(const QString& caminho) {
    CWordDocument doc;
    if (!AbreModeloWord(doc) || !ExportWordPagina(doc, 0.0, 1.0))
        return;
    QString erro;
    if (!doc.Grava(caminho, erro))
        NotifyErrorBox(ErroGravacaoWord(caminho, erro));
}

// base and escala serve the progress value alone: base is the share of the work done before this
// page, and the page's own share is divided by escala. With 0.0 and 1.0 the page is the whole job.
bool TemHorario::ExportWordPagina(CWordDocument& doc, double base, double escala) {
    std::lock_guard lock(m_cs);
    try {
        const double topo = WordTitulo(doc) + WordCabecalho(doc);
        double disponivel = doc.GetAlturaPagina() - (doc.GetMargemInferior() + topo);
        const bool fixa = IsLegendaFixa() && UsaTemposNaoLectivos();
        // The summary's height is reserved before the table is sized, or the rows would use up the
        // space it needs; the ordinary legend gets no such reserve.
        if (fixa)
            disponivel -= WordAlturaInfo(doc);
        WordTabela(doc, disponivel, base, escala);
        if (fixa)
            WordResumo(doc, topo);
        else
            WordLegenda(doc, topo);
        WordRodape(doc);
    } catch (const CPaginaWord::Abandonada&) {
        return false;
    }
    return true;
}

double TemHorario::WordTitulo(CWordDocument& doc) {
    const QString titulo = QStringLiteral("OrvoTitulo");
    const QString subTitulo = QStringLiteral("OrvoSubTitulo");
    CPaginaWord::ExigeEstilo(doc, titulo);
    CPaginaWord::ExigeEstilo(doc, subTitulo);
    QString texto;
    GetTituloEpoca(texto);
    doc.AddParagrafoCabecalho(texto, titulo);
    GetSubTituloEpoca(texto);
    doc.AddParagrafoCabecalho(texto, subTitulo);
    // The page header is taken to fill the top margin.
    return doc.GetMargemSuperior();
}

void TemHorario::WordTabela(CWordDocument& doc, double altura, double base, double escala) {
    const TEpoca* epoca = GetEpocaSaida();
    // Entry k of horas is the hour shown in table row k + 2, since row 1 holds the day names.
    // Hours may be left out, so a row number must not be used as an hour number.
    std::vector<int> horas;
    for (int h = 1; h <= m_nHoras; ++h)
        if (UsaLegendaExtra() || IsHoraLectiva(h))
            horas.push_back(h);
    const int n = static_cast<int>(horas.size());
    const int tabela = doc.AddTabela(n + 1, m_nDias + 1);
    // Without hours the table is its header row, its height left to Word.
    if (n > 0) {
        // Sets aside a header row as high as an hour row, shares out the rest and takes 2 off each
        // row. A height of 500 with 10 hours leaves 450, so 45 a row, set as 43.
        const double r = std::floor((altura - std::floor(altura / n)) / n) - 2.0;
        doc.SetAlturaLinhas(tabela, r, CWordDocument::AlturaMinima);
    }
    doc.SetEspacoColunas(tabela, 3.97);
    doc.SetBordas(tabela, true);
    doc.SetCentroVertical(tabela, 1);
    const QString nomeDia = QStringLiteral("OrvoNomeDia");
    const QString nomeHora = QStringLiteral("OrvoNomeHora");
    const QString aula = QStringLiteral("OrvoAula");
    CPaginaWord::ExigeEstilo(doc, nomeDia);
    for (int c = 1; c <= m_nDias + 1; ++c)
        doc.SetTextoCelula(tabela, 1, c, (c > 1 && epoca) ? epoca->GetNomeDia(c - 1) : QString(), nomeDia);
    doc.OcultaBordas(tabela, 1, 1, true, true);
    for (int l = 2; l <= n + 1; ++l)
        doc.SetCentroVertical(tabela, l);
    CPaginaWord::ExigeEstilo(doc, nomeHora);
    for (int k = 0; k < n; ++k)
        doc.SetTextoCelula(tabela, k + 2, 1,
                           epoca ? epoca->GetNomeHora(horas[static_cast<size_t>(k)]) : QString(), nomeHora);
    CPaginaWord::ExigeEstilo(doc, aula);
    for (int d = 1; d <= m_nDias; ++d) {
        const double fraccao = static_cast<double>(d) / m_nDias;
        // With base 0, escala 1 and five days, day 1 posts 21; day 5 would come to 101 and is
        // capped at 100.
        const int p = std::min(100, 1 + static_cast<int>(100.0 * (base + fraccao / escala)));
        if (p > 0)
            CProgressHandler::Post(p);
        // Starts empty for each day, so a cell is compared with hours of its own column alone.
        QString anterior;
        for (int k = 0; k < n; ++k) {
            QString texto;
            GetTextoHora(d, horas[static_cast<size_t>(k)], texto, false);
            // The same text as the cell above joins it; empty cells never join.
            if (k > 0 && texto == anterior && !texto.isEmpty()) {
                // The cell is emptied before the merge because Word keeps the text of both cells.
                // anterior stays as it is, so a third equal hour joins the same run.
                doc.SetTextoCelula(tabela, k + 2, d + 1, QString(), aula);
                doc.JuntaAcima(tabela, k + 2, d + 1);
                continue;
            }
            anterior = texto;
            doc.SetTextoCelula(tabela, k + 2, d + 1, texto, aula);
        }
    }
}

void TemHorario::WordRodape(CWordDocument& doc) {
    const QString rodape = QStringLiteral("OrvoRodape");
    CPaginaWord::ExigeEstilo(doc, rodape);
    // The clock is read once, so the date and the time printed belong to the same instant even
    // around midnight.
    const CDateTime agora = GetAgora();
    doc.AddParagrafoRodape(QStringLiteral("Horário elaborado em %1/%2/%3, às %4:%5. ")
                               .arg(agora.GetDay())
                               .arg(agora.GetMonth())
                               .arg(agora.GetYear())
                               .arg(agora.GetHour(), 2, 10, QLatin1Char('0'))
                               .arg(agora.GetMinute(), 2, 10, QLatin1Char('0')),
                           rodape);
}
