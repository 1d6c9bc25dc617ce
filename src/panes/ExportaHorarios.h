#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class CFramePrincipal;
class CSolucaoHorario;
class TabHora;
class TemHorario;

// The batch export of many timetables (Word, text or HTML) as the selection panes and calendar
// views call it: the chosen timetables, the proposed file name, their kind (0 classes, 1
// teachers, 3 rooms), whether they are calendar weeks, and the week solutions. The export itself
// is installed by the program; until one is, the export commands stay disabled.
class CExportaHorarios {
public:
    struct SPedido {
        QList<TemHorario*> horarios;
        QString nome;
        int tipo = 0;
        bool calendario = false;
        std::vector<CSolucaoHorario*> solucoes;
    };
    using Exportador = std::function<void(TabHora* tabHora, const SPedido& pedido)>;

    static void Install(Exportador exportador);
    // The program's export, bound to its main window: the "Exportar Para" dialog, then the batch
    // export on its worker (waited for first, under the wait cursor, when one runs). The window's
    // export flag is set while a job runs; the timetables written and the progress reach the
    // window queued; closing the window waits for the job. Null removes the export and the
    // progress report.
    static void InstallExportacao(CFramePrincipal* frame);
    static bool Disponivel();
    static void Exporta(TabHora* tabHora, const SPedido& pedido);
};
