#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <vector>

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
    static bool Disponivel();
    static void Exporta(TabHora* tabHora, const SPedido& pedido);
};
