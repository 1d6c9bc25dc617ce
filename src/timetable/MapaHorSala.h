#pragma once

#include "timetable/MapaDoc.h"

// The rooms' map: one row per active room, with or without lessons; a cell names each class with its
// teachers' codes, or "Ocupada" for a reservation.
class CMapaHorSala : public CMapaDoc {
    Q_OBJECT
public:
    explicit CMapaHorSala(CDocTemplate* tmpl = nullptr);

    int GetFlag() const override { return 32932; }
    QString GetExportFileName() const override { return QStringLiteral("MapaSalas"); }
    QString GetNameHeading() const override { return QStringLiteral("Sala"); }
    void OpenEntity(const QString& nome) override;

protected:
    void BuildRows() override;
};
