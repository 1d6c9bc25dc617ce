/*
 * Runs the export commands for the school-management platforms, from the user's choices to the
 * list of records that could not be written. LigaComandos binds each command to one of four
 * routines, and a flag or a member pointer tells apart the commands that share one. Each routine
 * checks its preconditions, asks for the folder or file, and only then hands over to TabHora or an
 * exporter class. The XML exports also pass a callback that reloads the lessons before writing,
 * and share AbreListaErros for the rows they collect. IsRuleOk applies to enabling the same
 * optimisation commands that the handlers test again when they run.
 */
#include "app/MainFrameExportaPlataformas.h"

#include "app/MainFrame.h"
#include "app/MainFrameOptimiza.h"
#include "controls/SBDestination.h"
#include "framework/CommandRegistry.h"
#include "framework/WaitCursor.h"
#include "interchange/Export2Inovar.h"
#include "interchange/Export2Xml.h"
#include "interchange/ImportacaoXml.h"
#include "pickers/DlgDocenteMultTree.h"
#include "platform/FileChooser.h"
#include "store/ComandosOptimizacao.h"
#include "store/TabHora.h"

#include <optional>

namespace MainFrameExportaPlataformas {

namespace {

// "Escolha a pasta onde quer colocar os ficheiros de exportação".
constexpr int TITULO_PASTA_EXPORTACAO = 162;

// Serves both SIGE and GIAE: the member pointer picks the TabHora export, and everything before it
// is the same. Cancelling the folder dialog ends the command with nothing written.
void Exporta(CMainFrame* frame, bool (TabHora::*exporta)(const QString&)) {
    TabHora* tab = frame->GetTabHora();
    if (!tab)
        return;
    CSBDestination destino(frame, TITULO_PASTA_EXPORTACAO);
    destino.SetFlags(CBrowseForFolder::ReturnOnlyFsDirs | CBrowseForFolder::StatusText);
    destino.SetInitialFolder(tab->GetPastaBD());
    if (!destino.SelectFolder())
        return;
    CWaitCursor espera;
    (tab->*exporta)(destino.GetSelectedFolder());
}

// The save-as dialog with these filters; the chosen name with the extension completed.
bool EscolheFicheiro(const QStringList& filtros, const QStringList& padroes, const QString& extensao,
                     QString& caminho) {
    int filtro = 1;
    // A cancelled dialog and an empty name both count as no choice. The test must come before
    // CompletaNome, which would otherwise be given an empty name.
    if (!CFileChooser::Current()->EscolheFicheiroGravar(QString(), filtros, padroes, QString(), QString(),
                                                        caminho, filtro) ||
        caminho.isEmpty())
        return false;
    caminho = CExport2Xml::CompletaNome(caminho, extensao);
    return true;
}

bool EscolheXml(QString& caminho) {
    return EscolheFicheiro(
        {QStringLiteral("Ficheiro XML (*.xml)"), QStringLiteral("Todos os ficheiros (*.*)")},
        {QStringLiteral("*.xml"), QStringLiteral("*.*")}, QStringLiteral("xml"), caminho);
}

void ExportaInovar(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    if (!tab || !tab->GetEpoca())
        return;
    QString caminho;
    if (!EscolheFicheiro({QStringLiteral("Todos os ficheiros (*.*)")}, {QStringLiteral("*.*")},
                         QStringLiteral("txt"), caminho))
        return;
    CWaitCursor espera;
    CExport2Inovar(tab).Export(caminho);
}

// The lessons are read again from the database before they are written: the user is asked
// when a timetable window holds unsaved edits, and the wait cursor shows from there on.
std::function<bool()> Recarrega(CMainFrame* frame, std::optional<CWaitCursor>& espera,
                                ComandosOptimizacao::Comando comando) {
    // The callback holds the caller's wait cursor by reference, so it may be called only while
    // that local exists; both callers pass it straight to the export call and keep the cursor
    // beyond it. A refused reload returns false before the cursor is set, so none appears when the
    // user declines.
    return [frame, &espera, comando] {
        if (!MainFrameOptimiza::RecarregaAulas(frame, comando))
            return false;
        espera.emplace();
        return true;
    };
}

// Exports all the lessons, or with docentes those of chosen teachers. The questions come in a
// fixed order, teachers and then file, and giving up either one ends the command before an
// exporter exists.
void ExportaDigitalis(CMainFrame* frame, bool docentes) {
    TabHora* tab = frame->GetTabHora();
    // The export reloads the stored lessons into the solution that a run moves, or that an
    // undecided run's window would keep.
    if (!tab || !ComandosOptimizacao::Passa(tab, ComandosOptimizacao::ExportaDigitalis) ||
        !MainFrameOptimiza::TemEpocaAberta(frame))
        return;
    std::vector<ProfessorHorario*> escolhidos;
    if (docentes) {
        // Teachers without a timetable are not offered.
        std::vector<unsigned> numeros;
        // The list works in both directions: it enters the dialog holding the teachers to leave
        // out and comes back holding the chosen ones.
        for (int n : CExport2Xml::DocentesSemHorario(tab))
            numeros.push_back(static_cast<unsigned>(n));
        QStringList nomes;
        CDlgDocenteMultTree dlg(frame, tab, &numeros, &nomes, false);
        if (dlg.exec() != CDlgMultiTree::IDOK || numeros.empty())
            return;
        // Numbers without a timetable record are skipped. If 4 and 9 are chosen and only 4 has a
        // record, the export covers 4 alone; if neither has one, the command ends below without
        // asking for a file.
        for (unsigned n : numeros)
            if (ProfessorHorario* p = tab->GetProfessorHorario(static_cast<int>(n)))
                escolhidos.push_back(p);
        if (escolhidos.empty())
            return;
    }
    QString caminho;
    if (!EscolheXml(caminho))
        return;
    // The list of teachers goes in only on the docentes path; on the other it is empty, and the
    // constructor without a list is used.
    CExport2Xml exportador = docentes ? CExport2Xml(tab, escolhidos, CExport2Xml::PlataformaDigitalis())
                                      : CExport2Xml(tab, CExport2Xml::PlataformaDigitalis());
    std::vector<BugData> erros;
    std::optional<CWaitCursor> espera;
    const bool escrito = exportador.ExportaDigitalis(
        caminho, erros, Recarrega(frame, espera, ComandosOptimizacao::ExportaDigitalis));
    // Drops the wait cursor before the error list opens. When the reload was refused there is no
    // cursor, and the reset does nothing.
    espera.reset();
    // Rows alone are not enough: an export that did not write its file opens no list.
    if (escrito && !erros.empty())
        AbreListaErros(frame, erros, exportador.GetTituloLongo(), exportador.GetTituloCurto());
}

// Exports the open term, or with calendario each calendar week. Both need a term and a solution,
// but only the term's export must also pass the optimisation check.
void ExportaNonio(CMainFrame* frame, bool calendario) {
    TabHora* tab = frame->GetTabHora();
    // The export of the term reloads the stored lessons into the current solution; the weeks'
    // export loads each week into a solution of its own.
    if (!tab || !tab->GetEpoca() || !tab->GetSolucao() ||
        (!calendario && !ComandosOptimizacao::Passa(tab, ComandosOptimizacao::ExportaNonio)))
        return;
    QString caminho;
    if (!EscolheXml(caminho))
        return;
    CExport2Xml exportador(tab, CExport2Xml::PlataformaNonio());
    std::vector<BugData> erros;
    std::optional<CWaitCursor> espera;
    // The weeks' export shows the wait cursor from the start. The term's export leaves that to the
    // callback, so that a question about unsaved edits is asked under the normal cursor.
    if (calendario)
        espera.emplace();
    const bool escrito = exportador.ExportaNonio(caminho, calendario, erros,
                                                 Recarrega(frame, espera, ComandosOptimizacao::ExportaNonio));
    espera.reset();
    if (escrito && !erros.empty())
        AbreListaErros(frame, erros, exportador.GetTituloLongo(), exportador.GetTituloCurto());
}

} // namespace

// The column headings come from the XML import class, so import and export lists read alike.
void AbreListaErros(CMainFrame* frame, const std::vector<BugData>& erros, const QString& titulo,
                    const QString& tituloCurto) {
    frame->AbreListaBugs(erros, {titulo, tituloCurto, CImportacaoXml::GetCabecalhoRegisto(),
                                 CImportacaoXml::GetCabecalhoErro()});
}

// Permite gets the same command values that the handlers give to Passa, so the two should be
// changed together. Other ids pass, the weeks' NONIO export among them, since its handler skips
// that check too.
bool IsRuleOk(const CMainFrame* frame, int id) {
    if (id == ID_DIGITALIS_TODAS || id == ID_DIGITALIS_DOCENTES)
        return ComandosOptimizacao::Permite(frame->GetTabHora(), ComandosOptimizacao::ExportaDigitalis);
    if (id == ID_NONIO_EPOCA)
        return ComandosOptimizacao::Permite(frame->GetTabHora(), ComandosOptimizacao::ExportaNonio);
    return true;
}

void LigaComandos(CMainFrame* frame) {
    CCommandRegistry* r = frame->GetRegistry();
    // The member pointer is the only difference between these two commands.
    r->SetHandler(ID_EXPORTAR_SIGE, [frame] { Exporta(frame, &TabHora::ExportaSIGE); });
    r->SetHandler(ID_EXPORTAR_GIAE, [frame] { Exporta(frame, &TabHora::ExportaGIAE); });
    r->SetHandler(ID_EXPORTAR_INOVAR, [frame] { ExportaInovar(frame); });
    // The flag selects the variant: false exports all the lessons, true asks for the teachers
    // first. For NONIO below, true means the calendar weeks.
    r->SetHandler(ID_DIGITALIS_TODAS, [frame] { ExportaDigitalis(frame, false); });
    r->SetHandler(ID_DIGITALIS_DOCENTES, [frame] { ExportaDigitalis(frame, true); });
    r->SetHandler(ID_NONIO_EPOCA, [frame] { ExportaNonio(frame, false); });
    r->SetHandler(ID_NONIO_CALENDARIO, [frame] { ExportaNonio(frame, true); });
}

} // namespace MainFrameExportaPlataformas
