#pragma once

#include "reports/ReportTable.h"

class SalaHorario;
class TabHora;

// "Salas Vazias": the rooms active in the term that are free during a span of hours of one day
// (no lesson, prohibition or reservation in any hour of it), with their type and capacity. A span
// outside the term's days and hours lists no room. A double click opens the room.
class CSalasVaziasView {
public:
    static ReportTable Constroi(TabHora* tab, int dia, int primeiraHora, int ultimaHora);
    static bool IsVazia(const SalaHorario* sala, int dia, int primeiraHora, int ultimaHora);
    // The position (from 1) of the item a choice box names: the chosen item (0-based, -1 none)
    // when its text is the box's, so that two days of one name stay apart; else the first item of
    // that text (any case); 0 when none has it.
    static int Posicao(const QStringList& itens, const QString& texto, int escolhido);
};
