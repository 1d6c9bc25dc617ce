#pragma once

#include "assignui/DlgCopiarPrefs.h"

// The preference copy between rooms: every room timetable of the solution, by sigla.
class CDlgCopiarPrefsSala : public CDlgCopiarPrefs {
    Q_OBJECT
public:
    CDlgCopiarPrefsSala(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida, Aberto aberto = Aberto());

protected:
    TemHorario* Procura(const QStringList& textos) const override;
};
