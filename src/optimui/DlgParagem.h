#pragma once

#include <QDialog>

class TabHora;

// The stop-criterion dialog of a "Colocação COSA" run: OK or Cancelar, nothing to fill in.
class CDlgParagem : public QDialog {
    Q_OBJECT
public:
    CDlgParagem(QWidget* parent, TabHora* tabHora);

private:
    TabHora* m_pTabHora;
};
