#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <set>
#include <vector>

class CExportObserver;
class CSolucaoHorario;
class TabHora;
class TemHorario;

// The batch export of timetables: many class, teacher or room timetables, of the term or of
// chosen calendar weeks, into one Word document, one text file or a small linked HTML site, on a
// worker while the user goes on working. The store holds the job (TabHora::SetExportThread), one
// at a time.
//
// Files are written whole: a text file or a document under a temporary name that takes the
// chosen one when complete, so that a failure leaves no file (and an earlier file as it was); a
// site all or none, its pages taking their names together once all are written (CGravacaoPasta).
// A failure is told once per export, in an error box from the worker; a timetable is notified as
// exported only when it was written.
class CExportacaoHorarios {
public:
    // Kind codes (those of TemHorario) and format codes.
    enum { TipoTurmas = 0, TipoDocentes = 1, TipoSalas = 3 };
    enum { FormatoWord = 1, FormatoTexto = 2, FormatoHtml = 3 };
    // The timetables written by a writer.
    using Escritos = std::set<const TemHorario*>;

    // The "Exportar Para" dialog (CFileChooser) proposing `nome`: the chosen path completed with
    // the extension of the chosen filter (compared without regard to case) and the format that the
    // filter gives. False on a cancel.
    static bool EscolheFicheiro(const QString& nome, QString& caminho, int& formato);
    // The "Exportar Para" dialog (CFileChooser), then the job: Word, text or HTML as the chosen
    // filter says, the name completed with its extension. True when a job started; a cancel
    // starts nothing.
    static bool ExportHorarios(TabHora* tabHora, const QList<TemHorario*>& horarios, const QString& nome,
                               int tipo, bool semanas, const std::vector<CSolucaoHorario*>& solucoes,
                               std::shared_ptr<CExportObserver> observer);
    // Waits for the running job, then starts a new one on copies of the solutions made now.
    // False (nothing started) when the worker cannot be made.
    static bool StartExportThread(TabHora* tabHora, const QList<TemHorario*>& horarios,
                                  const QString& caminho, int tipo, int formato, bool semanas,
                                  const std::vector<CSolucaoHorario*>& solucoes,
                                  std::shared_ptr<CExportObserver> observer);
    // Waits for the running job and deletes it (TabHora::StopExportThread).
    static void StopExportThread(TabHora* tabHora);

    // The job's work, on its worker: the format's writer, then a notice for every timetable of
    // the list that it wrote, in list order, then the end.
    static void RunExport(const std::vector<TemHorario*>& horarios, const QString& caminho, int tipo,
                          int formato, bool semanas, const std::vector<CSolucaoHorario*>& solucoes,
                          CExportObserver* observer);

    // The writers. Text: each timetable's text (header, grid, footer) followed by "\n\n", in
    // UTF-8 with CR LF line ends.
    static Escritos ExportHorariosTxt(const std::vector<TemHorario*>& horarios, const QString& caminho);
    // Word: one document from the template "Horario.dotx" of the application folder, one page
    // per timetable, with the page header and footer of the first.
    static Escritos ExportHorariosWord(const std::vector<TemHorario*>& horarios, const QString& caminho);
    // HTML: the frameset index under the chosen name, and beside it its title, start and menu
    // pages and one page per timetable and week, linked from the menu. The menu comes from the
    // whole solutions in week mode, else from the list. All or none: a page that cannot be
    // written leaves the earlier site and the folder's other files as they were.
    static Escritos ExportHorariosHtml(bool semanas, const std::vector<TemHorario*>& horarios,
                                       const std::vector<CSolucaoHorario*>& solucoes, const QString& caminho,
                                       int tipo);
};
