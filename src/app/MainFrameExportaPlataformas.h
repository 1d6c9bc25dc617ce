#pragma once

#include "model/BugData.h"

#include <QString>

#include <vector>

class CMainFrame;

// The commands of "&Ferramentas" that write the open term for the outside school-management
// platforms: "Exportar para &SIGE" and "Exportar para &GIAE" (a folder of files), "Exportar para
// I&NOVAR" (a text file) and the lesson XML of SiGES-DIGITALIS ("&Todas as Aulas", "Aulas dos
// &Docentes...") and NONIO (the term, every calendar week).
namespace MainFrameExportaPlataformas {

constexpr int ID_EXPORTAR_SIGE = 33041;
constexpr int ID_EXPORTAR_GIAE = 33042;
constexpr int ID_EXPORTAR_INOVAR = 111;
constexpr int ID_DIGITALIS_TODAS = 33154;
constexpr int ID_DIGITALIS_DOCENTES = 33155;
constexpr int ID_NONIO_EPOCA = 33193;
constexpr int ID_NONIO_CALENDARIO = 33194;

// Wires the handlers. SIGE and GIAE ask for the folder (starting in the open database's folder),
// the others for the file; each writes under the wait cursor, the writer shows what went wrong,
// and the records a platform cannot take open in an error list.
void LigaComandos(CMainFrame* frame);
// What the exports add to the enabling rules: the SiGES-DIGITALIS exports and the NONIO export of
// the term reload the term's lessons, which a running optimisation is moving, or whose result its
// window has not yet kept or dropped.
bool IsRuleOk(const CMainFrame* frame, int id);
// Opens the error list of an import or export (none without rows): its rows under "Registo" and
// "Descrição do erro", the short title naming the export file,
// in operation mode 3.
void AbreListaErros(CMainFrame* frame, const std::vector<BugData>& erros, const QString& titulo,
                    const QString& tituloCurto);

} // namespace MainFrameExportaPlataformas
