/*
 * Builds a timetable as one HTML page in memory and then saves it. ExportHtml leads to
 * ExportHtmlPagina, which takes the text from GetPaginaHtml and hands it to CFicheiroSaida.
 * GetPaginaHtml holds m_cs while the style, header, table and footer writers append to the same
 * string in page order. The header helpers return fragments with tags left open or closed for one
 * another, so they give a whole table only when used in the right sequence.
 */
#include "model/TemHorario.h"

#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "platform/FicheiroSaida.h"
#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"

#include <mutex>
#include <vector>

QString TemHorario::Html(const QString& texto) {
    QString escapado = texto.toHtmlEscaped();
    // The page writes its attributes in single quotes, which toHtmlEscaped leaves alone. This
    // replacement has to come second, or the ampersand of "&#39;" would itself be escaped to
    // "&amp;#39;".
    escapado.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escapado;
}

void TemHorario::ExportHtml(const QString& caminho) {
    ExportHtmlPagina(caminho, GetEpocaSaida(), false);
}

bool TemHorario::ExportHtmlPagina(const QString& caminho, const TEpoca*, bool) {
    QString erro;
    // The page text is complete and m_cs is released again before Grava starts, so slow disk
    // access does not hold up other users of the lock.
    const auto resultado = CFicheiroSaida::Grava(caminho, CFicheiroSaida::TextoCrLf(GetPaginaHtml()), erro);
    if (resultado == CFicheiroSaida::Gravado)
        return true;
    NotifyErrorBox(CFicheiroSaida::TextoErro(resultado, caminho, erro));
    return false;
}

QString TemHorario::GetPaginaHtml() const {
    QString html;
    // One lock spans all the writers, so the header and the table describe the same state of the
    // timetable. Code called from here must allow for m_cs being held.
    std::lock_guard lock(m_cs);
    html += QStringLiteral("<!doctype html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    html += QStringLiteral("<link rel='icon' href='%1' type='image/x-icon'>\n")
                .arg(Html(COrvoSettings::AppFolder() + QStringLiteral("/Horario.ico")));
    QString nome;
    html += QStringLiteral("<title>%1</title>\n").arg(Html(GetNomeFicheiro(nome)));
    WriteHtmlEstilo(html);
    html += QStringLiteral("</head>\n<body>\n");
    WriteHtmlCabecalho(html);
    WriteHtmlTabela(html);
    WriteHtmlRodape(html);
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

void TemHorario::WriteHtmlEstilo(QString& out) const {
    // The class names must match those in the writers: orvo_headertable for the header and footer,
    // orvo_table for the grid. The sticky position keeps the day names in view while the rows
    // scroll.
    out += QStringLiteral(
        "<style>\n"
        ".orvo_headertable { table-layout: fixed; text-align: left; position: relative; border-collapse: "
        "collapse; background-color: white; font-family: Verdana; font-size: 12px;\twidth: 100%; }\n"
        ".orvo_headertable td, th { border: 1px solid #999; padding: 5px; }\n"
        ".orvo_headertable th { background-color: #006E6E; color: white; font-size: 14px; text-align: "
        "center; }\n"
        ".orvo_table { table-layout: fixed; text-align: left; position: relative; border-collapse: collapse; "
        "background-color: white; font-family: Verdana; font-size: 12px;\twidth: 100%; }\n"
        ".orvo_table td, th { border: 1px solid #999; padding: 10px; }\n"
        ".orvo_table th { background-color: #006E6E; color: white; border-radius: 0; position:sticky; top: "
        "0; "
        "padding: 12px; text-align: center; }\n"
        ".orvo_table thead td:nth-child(2) { padding: 20px; }\n"
        "</style>\n");
}

void TemHorario::WriteHtmlTabela(QString& out) const {
    const TEpoca* epoca = GetEpocaSaida();
    out += QStringLiteral(
        "<table class='orvo_table' border='1'>\n<thead>\n<tr>\n<th style='width:80px'></th>\n");
    for (int d = 1; d <= m_nDias; ++d)
        out += QStringLiteral("<th style='font-size:12px'> %1 </th>\n")
                   .arg(Html(epoca ? epoca->GetNomeDia(d) : QString()));
    out += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    // The cast is valid only because the type was tested first. For other timetables the pointer
    // stays null and the support grid is not consulted.
    const auto* professor = m_nTipo == TIPO_PROFESSOR ? static_cast<const ProfessorHorario*>(this) : nullptr;
    // Cells that a merged cell above already covers.
    std::vector<bool> cobertas(static_cast<size_t>(std::max(0, m_nDias * m_nHoras)), false);
    auto coberta = [&](int d, int h) -> std::vector<bool>::reference {
        // Days and hours count from 1 and each day takes m_nHoras entries: with 10 hours, day 2
        // hour 3 is entry 12. The reference type is the proxy of vector<bool>, which lets the
        // caller assign through the result.
        return cobertas[static_cast<size_t>((d - 1) * m_nHoras + (h - 1))];
    };
    for (int h = 1; h <= m_nHoras; ++h) {
        // Hours without teaching get no row at all.
        if (!IsHoraLectiva(h))
            continue;
        out += QStringLiteral("<tr><th style='font-size: 10px'> %1 </th>\n")
                   .arg(Html(epoca ? epoca->GetNomeHora(h) : QString()));
        for (int d = 1; d <= m_nDias; ++d) {
            const bool apoio = professor && professor->GetGrelhaApoio()->GetDia(d).GetAulas(h);
            if (!IsOcupada(d, h) && !apoio) {
                // A free hour still needs its empty cell, or the following days would move one
                // column to the left.
                out += QStringLiteral("<td></td>");
                continue;
            }
            // The rowspan of the cell above already fills this column, so a further cell would
            // push the rest of the row to the right.
            if (coberta(d, h))
                continue;
            QString texto;
            const int n = GetHtmlCelula(d, h, texto, epoca);
            // Marks hours h to h + n - 1. The bound on m_nHoras keeps the index inside this day;
            // past it the marks would fall on hour 1 of the next day, or beyond the vector on the
            // last day.
            for (int k = h; k < h + n && k <= m_nHoras; ++k)
                coberta(d, k) = true;
            // The text goes in as it stands, without Html, so GetHtmlCelula has to deliver
            // finished markup. In the merged case it is the last argument filled in, so a "%1"
            // inside it is not taken for a placeholder.
            if (n < 2)
                out += QStringLiteral("<td style='background-color:#E6E6E6'>%1</td>").arg(texto);
            else
                out += QStringLiteral("<td rowspan='%1' style='background-color:#E6E6E6'>%2</td>")
                           .arg(n)
                           .arg(texto);
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n");
}

void TemHorario::WriteHtmlRodape(QString& out) const {
    // The clock is read once so that all five fields belong to the same moment. Hour and minute
    // are padded to two digits, day and month are not: "3/2/2024, às 09:05".
    const CDateTime agora = GetAgora();
    out += QStringLiteral("<p/>\n<table class='orvo_headertable'>\n<tr>\n"
                          "<td style='text-align:center'>Horário elaborado em %1/%2/%3, às %4:%5</td>\n"
                          "</tr>\n</table>\n")
               .arg(agora.GetDay())
               .arg(agora.GetMonth())
               .arg(agora.GetYear())
               .arg(agora.GetHour(), 2, 10, QLatin1Char('0'))
               .arg(agora.GetMinute(), 2, 10, QLatin1Char('0'));
}

int TemHorario::ContaHorasHtml(int hora, QString& text,
                               const std::function<bool(int, QString&)>& textoHora) const {
    // Counts how many hours in a row, starting at hora, give the same text. If hours 3 and 4 give
    // "MAT" and hour 5 gives "FIS", a call for hour 3 returns 2 with "MAT". When the first hour
    // has no text the result is 0 and the caller's text is left untouched.
    QString primeiro;
    if (!textoHora(hora, primeiro))
        return 0;
    int n = 1;
    for (int h = hora + 1; h <= m_nHoras; ++h) {
        QString texto;
        if (!textoHora(h, texto) || texto != primeiro)
            break;
        ++n;
    }
    text = primeiro;
    return n;
}

void TemHorario::AbreCabecalhoHtml(QString& out) const {
    QString titulo;
    QString subTitulo;
    GetTituloEpoca(titulo);
    GetSubTituloEpoca(subTitulo);
    // The table and its body stay open so that the caller can add rows; FechaCabecalhoHtml closes
    // them. Both rows span two columns, which sets the width that later rows should fill.
    out += QStringLiteral("<table class='orvo_headertable'>\n<tbody>\n");
    out += QStringLiteral("<tr> <th colspan='2'>%1</th> </tr>\n").arg(Html(titulo));
    out += QStringLiteral("<tr> <td colspan='2' style='text-align: center'>%1</td> </tr>\n")
               .arg(Html(subTitulo));
}

QString TemHorario::PeriodoHtml() const {
    const TEpoca* epoca = GetEpocaSaida();
    QString periodo;
    // Without an epoch the cell is still written, only empty, so the row is closed in every case.
    if (epoca) {
        periodo = epoca->GetSigla();
        if (epoca->IsSemana())
            periodo = QStringLiteral("%1 : %2").arg(
                periodo, epoca->GetData_Inicio().Format(QStringLiteral("%d / %m / %Y")));
    }
    // Ends a row that the caller must have opened, normally after writing the cell before it.
    return QStringLiteral("<td style='font-weight: bold; text-align: center'>%1</td></tr>\n")
        .arg(Html(periodo));
}

void TemHorario::FechaCabecalhoHtml(QString& out) {
    out += QStringLiteral("</tbody>\n</table>\n<p></p>\n");
}
