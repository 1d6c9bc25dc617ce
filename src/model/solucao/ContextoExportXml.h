#pragma once

#include "platform/DateTime.h"

#include <QString>
#include <QStringList>

#include <libxml/tree.h>

#include <map>
#include <vector>

class CADODatabase;
class CSolucaoHorario;
class TEpoca;
class TurmaHorario;

// What the lesson exports give each module's ExportXml: the document and the parent of the
// "Evento" elements, the connection with the current term's number and time units per hour (as
// values: the model reaches nothing of the store), the exported term, the running event number,
// the teaching periods by hour, the term's week solutions (none allowed) and the platform's name.
// The days are named from nomesDias, the current term's names, a calendar week's too (its own
// names are its dates); without them, as the exported term names them.
struct ContextoExportXml {
    // The start and end time of one teaching period.
    struct TimeSlot {
        CDateTime inicio;
        CDateTime fim;
    };

    xmlDocPtr doc = nullptr;
    xmlNodePtr pai = nullptr;
    CADODatabase* db = nullptr;
    int numEpocaCorrente = 0;
    double temposHora = 1.0;
    const TEpoca* epoca = nullptr;
    QStringList nomesDias;
    int evento = 0;
    std::map<int, TimeSlot> horas;
    const std::vector<CSolucaoHorario*>* semanas = nullptr;
    // The class whose timetable is walked: a lesson of a group of several classes is looked for
    // in that class's timetable of the other weeks. None: the lesson's own class.
    const TurmaHorario* turma = nullptr;
    QString plataforma;
};
