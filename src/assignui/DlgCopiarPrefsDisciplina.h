#pragma once

#include "assignui/DlgCopiarPrefs.h"

// The preference copy between subject assignments: one row (class, assignment label) per
// assignment of each class of the solution, in the solution's order; the targets keep that order.
class CDlgCopiarPrefsDisciplina : public CDlgCopiarPrefs {
    Q_OBJECT
public:
    CDlgCopiarPrefsDisciplina(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida,
                              Aberto aberto = Aberto());

protected:
    TemHorario* Procura(const QStringList& textos) const override;
};
