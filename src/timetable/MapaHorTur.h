#pragma once

#include "timetable/MapaDoc.h"

// The classes' map: one row per active class with assignments, one column per day and hour; a cell holds the
// labels of the class's lessons then.
class CMapaHorTur : public CMapaDoc {
    Q_OBJECT
public:
    explicit CMapaHorTur(CDocTemplate* tmpl = nullptr);

    int GetFlag() const override { return 32930; }
    QString GetExportFileName() const override { return QStringLiteral("MapaTurmas"); }
    QString GetNameHeading() const override { return QStringLiteral("Turma"); }
    void OpenEntity(const QString& nome) override;

protected:
    void BuildRows() override;
};
