/*
 * Takes a timetable from the export command to a file writer: it asks for a destination, creates
 * the export document and picks the Word, text or HTML writer. StartExport goes through StopExport
 * first, so m_pExportDoc holds one document at a time. Exportar settles the final path before it
 * chooses the writer, using the same filter number for both. The period text and epoch used for
 * output are worked out here too, along with a replaceable clock that all timetables share behind
 * one mutex.
 */
#include "model/TemHorario.h"

#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "model/ExportDoc.h"
#include "model/Links.h"
#include "platform/FileChooser.h"

#include <QFileInfo>

#include <exception>
#include <mutex>

namespace {

std::mutex& relogioMutex() {
    static std::mutex m;
    return m;
}

// Call this only with relogioMutex held, because the reference gives direct access to the shared
// function object.
std::function<CDateTime()>& relogio() {
    static std::function<CDateTime()> r;
    return r;
}

} // namespace

void TemHorario::SetRelogio(std::function<CDateTime()> r) {
    std::lock_guard lock(relogioMutex());
    relogio() = std::move(r);
}

CDateTime TemHorario::GetAgora() {
    // The clock is copied under the lock and called after it is released, so a clock function that
    // itself calls SetRelogio does not deadlock. An empty function falls back to the system time.
    std::function<CDateTime()> r;
    {
        std::lock_guard lock(relogioMutex());
        r = relogio();
    }
    return r ? r() : CDateTime::GetCurrentTime();
}

TEpoca* TemHorario::GetEpocaSaida() const {
    // The epoch linked to the owner takes precedence; the timetable's own epoch is used when there
    // is no owner or no link. The result can still be null.
    TEpoca* epoca = m_pOwner ? links::GetEpocaSolucao(m_pOwner) : nullptr;
    return epoca ? epoca : GetEpoca();
}

QString TemHorario::GetTextoPeriodo(const QString& anoLetivo) const {
    const TEpoca* epoca = GetEpocaSaida();
    if (!epoca)
        return anoLetivo;
    if (epoca->IsSemana())
        return QStringLiteral("Semana : ") + epoca->GetData_Inicio().Format(QStringLiteral("%d / %m / %Y"));
    return anoLetivo + epoca->GetSigla();
}

QPoint TemHorario::GetPontoLegenda() const {
    // The legend position counts cells from 1, hence the minus one, and the half cell moves the
    // point to the centre. With m_layout {100, 20, 50, 40} and legend cell (3, 2), the point is
    // (50 + 200 + 50, 40 + 20 + 10) = (300, 70).
    const int colW = m_layout[0];
    const int rowH = m_layout[1];
    return QPoint(m_layout[2] + (m_nLegendaX - 1) * colW + colW / 2,
                  m_layout[3] + (m_nLegendaY - 1) * rowH + rowH / 2);
}

bool TemHorario::GetTextoHora(int dia, int hora, QString& text, bool preferencias) const {
    return m_pGrelha->GetTextoHora(dia, hora, text, preferencias);
}

QString& TemHorario::GetSigla(QString& text) const {
    text.clear();
    return text;
}

QString& TemHorario::GetNomeFicheiro(QString& text) const {
    text.clear();
    return text;
}

// ---- The export command -------------------------------------------------------------------

QString TemHorario::CaminhoExportacao(const QString& caminho, int filtro) {
    // Only the part after the last dot counts, in any letter case. With filter 2, "plan.TXT" is
    // kept and "plan.v2" becomes "plan.v2.txt", so a foreign extension is extended and not
    // replaced.
    const QString extensao = QFileInfo(caminho).suffix();
    auto is = [&](const char* e) { return extensao.compare(QLatin1String(e), Qt::CaseInsensitive) == 0; };
    switch (filtro) {
    case 2:
        return is("txt") ? caminho : caminho + QStringLiteral(".txt");
    case 3:
        return (is("htm") || is("html")) ? caminho : caminho + QStringLiteral(".html");
    default:
        return is("docx") ? caminho : caminho + QStringLiteral(".docx");
    }
}

CExportDoc* TemHorario::StartExport() {
    // Waits for a previous export to end before the dialog opens, so this call can block.
    StopExport();
    QString sigla;
    GetSigla(sigla);
    const QStringList filtros{QStringLiteral("Documento Word (*.docx)"), QStringLiteral("Texto (*.txt)"),
                              QStringLiteral("Página HTML (*.html; *.htm)")};
    const QStringList padroes{QStringLiteral("*.docx"), QStringLiteral("*.txt"),
                              QStringLiteral("*.html;*.htm")};
    QString caminho;
    // Filter numbers start at 1 and follow the order of filtros; CaminhoExportacao and Exportar
    // switch on the same numbers, so the three must change together.
    int filtro = 1;
    if (!CFileChooser::Current()->EscolheFicheiroGravar(QStringLiteral("Exportar Para"), filtros, padroes,
                                                        QStringLiteral("docx"), MakeValidFileName(sigla),
                                                        caminho, filtro) ||
        caminho.isEmpty())
        return nullptr;
    try {
        m_pExportDoc = std::make_unique<CExportDoc>(this, caminho, filtro);
    } catch (const std::exception&) {
        m_pExportDoc.reset();
    }
    // The caller gets a borrowed pointer that is valid until the next StopExport or StartExport.
    // It is null when the dialog is cancelled, the path is empty or the constructor throws.
    return m_pExportDoc.get();
}

void TemHorario::StopExport() {
    if (!m_pExportDoc)
        return;
    // The wait must come before the reset, since the document was given a pointer to this
    // timetable and must have finished before it is destroyed.
    m_pExportDoc->WaitFim();
    m_pExportDoc.reset();
}

void TemHorario::Exportar(const QString& caminho, int filtro) {
    const QString destino = CaminhoExportacao(caminho, filtro);
    switch (filtro) {
    case 2:
        ExportTexto(destino);
        break;
    case 3:
        ExportHtml(destino);
        break;
    default:
        ExportWord(destino);
        break;
    }
}
