#pragma once

#include "assignui/DlgCopiarPrefs.h"

// The preference copy between classes: every class timetable of the solution, by sigla.
class CDlgCopiarPrefsTurma : public CDlgCopiarPrefs {
    Q_OBJECT
public:
    CDlgCopiarPrefsTurma(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida, Aberto aberto = Aberto());

protected:
    TemHorario* Procura(const QStringList& textos) const override;
};
