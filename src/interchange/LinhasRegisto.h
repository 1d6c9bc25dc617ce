#pragma once

#include <QString>
#include <QtGlobal>

#include <libxml/tree.h>

// How many rows of the database one record of a platform file may write, counted from the file
// alone once it is read and before anything is written. Most records write a row or a few, but a
// lesson writes rows for every class of its turns times every teacher of its group, and a course
// plan one per subject: a file of a few hundred KB could ask one record for a million rows, which
// takes minutes to write. Bounding each record keeps an import's time in proportion to its file.
//
// A school's lesson names a class or a few and one or two teachers (some ten rows; one shared by
// the twenty-odd classes of a school and two teachers, some 160); a course plan lists a few dozen
// subjects.
class CLinhasRegisto {
public:
    static constexpr qint64 Maximo = 200;
    // The rows of one class of a lesson's turns besides its teachers': the class's mapping, its
    // record and its place in the course plan, the subject's assignment and the lesson's length.
    static constexpr qint64 PorTurma = 5;

    // A lesson ("Aula"): per class named in the turns that are read, its own rows and one per
    // teacher of the lesson's group.
    static qint64 Aula(xmlNodePtr aula);
    // A course plan ("PlanoCurricular"): one per subject ("DisciplinaDoPlano").
    static qint64 Plano(xmlNodePtr plano);

    // False, with the reason and the record's line, when a record under the node would write more
    // than Maximo rows.
    static bool Verifica(xmlNodePtr raiz, QString& razao);
};
