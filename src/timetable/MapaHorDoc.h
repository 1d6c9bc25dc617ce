#pragma once

#include "timetable/MapaDoc.h"

// The teachers' map: one row per teacher of the term with assignments, one column per day and hour; a cell
// names the classes the teacher meets then.
class CMapaHorDoc : public CMapaDoc {
    Q_OBJECT
public:
    explicit CMapaHorDoc(CDocTemplate* tmpl = nullptr);

    int GetFlag() const override { return 32929; }
    QString GetExportFileName() const override { return QStringLiteral("MapaDocentes"); }
    QString GetNameHeading() const override { return QStringLiteral("Nome"); }
    void OpenEntity(const QString& nome) override;

protected:
    void BuildRows() override;
};
