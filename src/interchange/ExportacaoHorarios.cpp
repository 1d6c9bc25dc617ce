/*
 * Takes a batch export from the file dialog to the written file. The path and format chosen in the
 * dialog go into a job that the store keeps, and the job's worker comes back through RunExport,
 * which picks the writer by format. Each writer returns the set of timetables it wrote, and that
 * set decides which notices the observer gets. The previous job must have ended before a new one
 * is built.
 */
#include "interchange/ExportacaoHorarios.h"

#include "interchange/ExportObserver.h"
#include "interchange/ExportThreadDoc.h"
#include "model/TemHorario.h"
#include "platform/FicheiroSaida.h"
#include "platform/FileChooser.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <exception>

bool CExportacaoHorarios::EscolheFicheiro(const QString& nome, QString& caminho, int& formato) {
    // The order of both lists is tied to the format codes, counted from 1: the number of the
    // chosen filter is used directly as the format, so a new filter needs its code at the same
    // position.
    const QStringList filtros{QStringLiteral("Documento Word (*.docx)"), QStringLiteral("Texto (*.txt)"),
                              QStringLiteral("Páginas HTML (*.html;*.htm)")};
    const QStringList padroes{QStringLiteral("*.docx"), QStringLiteral("*.txt"),
                              QStringLiteral("*.html;*.htm")};
    QString escolhido;
    int filtro = FormatoWord;
    if (!CFileChooser::Current()->EscolheFicheiroGravar(QStringLiteral("Exportar Para"), filtros, padroes,
                                                        QStringLiteral("docx"), nome, escolhido, filtro) ||
        escolhido.isEmpty())
        return false;
    // A filter number of 2 or 3 is kept; any other, such as 0, becomes Word, so that the extension
    // added below and the writer picked later agree.
    formato = (filtro == FormatoTexto || filtro == FormatoHtml) ? filtro : FormatoWord;
    caminho = TemHorario::CaminhoExportacao(escolhido, formato);
    return true;
}

bool CExportacaoHorarios::ExportHorarios(TabHora* tabHora, const QList<TemHorario*>& horarios,
                                         const QString& nome, int tipo, bool semanas,
                                         const std::vector<CSolucaoHorario*>& solucoes,
                                         std::shared_ptr<CExportObserver> observer) {
    QString caminho;
    int formato = FormatoWord;
    // A cancel returns before StartExportThread, so a job that is still running is neither waited
    // for nor replaced.
    if (!EscolheFicheiro(nome, caminho, formato))
        return false;
    return StartExportThread(tabHora, horarios, caminho, tipo, formato, semanas, solucoes,
                             std::move(observer));
}

bool CExportacaoHorarios::StartExportThread(TabHora* tabHora, const QList<TemHorario*>& horarios,
                                            const QString& caminho, int tipo, int formato, bool semanas,
                                            const std::vector<CSolucaoHorario*>& solucoes,
                                            std::shared_ptr<CExportObserver> observer) {
    // There is never more than one job: the running one is waited for.
    StopExportThread(tabHora);
    // Built only after the wait above, so the solutions are copied as they stand now and not as
    // they were when the earlier job began.
    auto job = std::make_unique<CExportThreadDoc>(tabHora, horarios, caminho, tipo, formato, semanas,
                                                  solucoes, std::move(observer));
    try {
        if (!job->Inicia())
            return false;
    } catch (const std::exception& e) {
        CTrcLogger::Log(3, "CExportacaoHorarios::StartExportThread(): %s", e.what());
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
        return false;
    }
    // The store becomes the owner only once the worker has started. On the failure paths above the
    // local pointer deletes the job together with its copies.
    tabHora->SetExportThread(std::move(job));
    return true;
}

void CExportacaoHorarios::StopExportThread(TabHora* tabHora) {
    if (tabHora)
        tabHora->StopExportThread();
}

void CExportacaoHorarios::RunExport(const std::vector<TemHorario*>& horarios, const QString& caminho,
                                    int tipo, int formato, bool semanas,
                                    const std::vector<CSolucaoHorario*>& solucoes,
                                    CExportObserver* observer) {
    // The end is told whatever happens, so that the program never waits for a job that is gone.
    struct Fim {
        CExportObserver* observer;
        ~Fim() {
            if (observer)
                observer->OnFimExportacao();
        }
    } fim{observer};
    // Stays empty when a writer fails as a whole, and then no item notice is sent, only the end.
    Escritos escritos;
    switch (formato) {
    case FormatoTexto:
        escritos = ExportHorariosTxt(horarios, caminho);
        break;
    case FormatoHtml:
        escritos = ExportHorariosHtml(semanas, horarios, solucoes, caminho, tipo);
        break;
    // Any code other than text or HTML is written as Word, the same fallback as in
    // EscolheFicheiro.
    default:
        escritos = ExportHorariosWord(horarios, caminho);
        break;
    }
    if (!observer)
        return;
    // Walks the list and not the set, which is ordered by pointer. For a list A, B, C where B
    // failed, the notices are A, then C; a timetable listed twice is notified twice.
    for (const TemHorario* horario : horarios) {
        if (!escritos.count(horario))
            continue;
        QString codigo;
        horario->GetCodigo(codigo);
        observer->OnItemExportado(codigo, tipo);
    }
}

CExportacaoHorarios::Escritos CExportacaoHorarios::ExportHorariosTxt(const std::vector<TemHorario*>& horarios,
                                                                     const QString& caminho) {
    QString texto;
    // The separator follows the last timetable too. Entries are used without a null test, so the
    // list must hold none; the job's constructor adds only those it found.
    for (const TemHorario* horario : horarios)
        texto += horario->GetTextoFicheiro() + QStringLiteral("\n\n");
    QString erro;
    const auto resultado = CFicheiroSaida::Grava(caminho, CFicheiroSaida::TextoCrLf(texto), erro);
    if (resultado != CFicheiroSaida::Gravado) {
        NotifyErrorBox(CFicheiroSaida::TextoErro(resultado, caminho, erro));
        return {};
    }
    // All texts share one file written in a single call, so the result is the whole list or
    // nothing.
    return Escritos(horarios.begin(), horarios.end());
}
