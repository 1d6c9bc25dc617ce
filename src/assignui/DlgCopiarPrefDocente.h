#pragma once

#include "assignui/DlgCopiarPrefs.h"

// The preference copy between teachers: every teacher timetable of the solution, by name.
class CDlgCopiarPrefDocente : public CDlgCopiarPrefs {
    Q_OBJECT
public:
    CDlgCopiarPrefDocente(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida, Aberto aberto = Aberto());

protected:
    TemHorario* Procura(const QStringList& textos) const override;
};
