/*
 * Renders a timetable as tab-separated plain text and saves it to a file. Heading, grid and footer
 * are appended in turn to one string while the timetable's lock is held; the export then converts
 * and writes that string with the lock released, and shows a message box if the save fails. The
 * grid is first laid out as one list of lines per column and then read out row by row, because a
 * cell with several lines pushes the later hours down.
 */
#include "model/TemHorario.h"

#include "model/Epoca.h"
#include "platform/FicheiroSaida.h"
#include "platform/MessageHandler.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Sets line i of a column, filling the gap before it with empty lines.
void setLinha(QStringList& coluna, int i, const QString& texto) {
    while (coluna.size() <= i)
        coluna << QString();
    coluna[i] = texto;
}

} // namespace

QString TemHorario::GetTextoFicheiro() const {
    QString texto;
    std::lock_guard lock(m_cs);
    GetCabecalhoTexto(texto);
    WordCorpoTexto(texto);
    GetRodapeTexto(texto);
    return texto;
}

void TemHorario::ExportTexto(const QString& caminho) {
    QString erro;
    const auto resultado =
        CFicheiroSaida::Grava(caminho, CFicheiroSaida::TextoCrLf(GetTextoFicheiro()), erro);
    if (resultado != CFicheiroSaida::Gravado)
        NotifyErrorBox(CFicheiroSaida::TextoErro(resultado, caminho, erro));
}

void TemHorario::WordCorpoTexto(QString& out) const {
    const TEpoca* epoca = GetEpocaSaida();
    auto nomeDia = [&](int d) { return epoca ? epoca->GetNomeDia(d) : QString(); };
    auto nomeHora = [&](int h) { return epoca ? epoca->GetNomeHora(h) : QString(); };
    // Column 0 holds the hour names, columns 1..days the day names and the cells' lines.
    std::vector<QStringList> colunas(static_cast<size_t>(std::max(0, m_nDias)) + 1);
    for (int d = 1; d <= m_nDias; ++d)
        setLinha(colunas[static_cast<size_t>(d)], 0, nomeDia(d));
    // g counts the extra rows taken so far by cells of several lines, so hour h starts at row h +
    // g. If hour 1 has a cell of two lines, g becomes 1 and hour 2 starts at row 3.
    int g = 0;
    for (int h = 1; h <= m_nHoras; ++h) {
        setLinha(colunas[0], h + g, nomeHora(h));
        int extra = 0;
        for (int d = 1; d <= m_nDias; ++d) {
            QString texto;
            GetTextoHora(d, h, texto, false);
            int k = 0;
            qsizetype p = 0;
            while ((p = texto.indexOf(QLatin1Char('\n'))) >= 1) {
                setLinha(colunas[static_cast<size_t>(d)], h + g + k, texto.left(p));
                texto.remove(0, p + 1);
                ++k;
            }
            // A rest of one character is dropped.
            if (texto.size() >= 2) {
                setLinha(colunas[static_cast<size_t>(d)], h + g + k, texto);
                ++k;
            }
            // An empty cell has k = 0 and gives -1 here, which the maximum ignores.
            extra = std::max(extra, k - 1);
        }
        g += extra;
    }
    for (int i = 0; i <= m_nHoras + g; ++i) {
        for (const QStringList& coluna : colunas) {
            // A column ends at its last text; below that it gets the two tabs of an empty cell, so
            // the columns to its right stay aligned.
            if (i >= coluna.size()) {
                out += QStringLiteral("\t\t");
                continue;
            }
            const QString& linha = coluna[i];
            out += linha;
            // With tab stops every 8 characters, a text of 7 needs two tabs to reach position 16,
            // while one of 8 to 15 needs a single tab.
            out += linha.size() < 8 ? QStringLiteral("\t\t") : QStringLiteral("\t");
        }
        out += QLatin1Char('\n');
    }
    out += QStringLiteral("\n\n");
}

void TemHorario::GetRodapeTexto(QString& out) const {
    const CDateTime agora = GetAgora();
    out += QStringLiteral("\n\nHorário elaborado em %1/%2/%3, às %4:%5. ")
               .arg(agora.GetDay())
               .arg(agora.GetMonth())
               .arg(agora.GetYear())
               .arg(agora.GetHour(), 2, 10, QLatin1Char('0'))
               .arg(agora.GetMinute(), 2, 10, QLatin1Char('0'));
}
