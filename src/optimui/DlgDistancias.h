#pragma once

#include <QDialog>

#include <vector>

class QPlainTextEdit;
class TabHora;

// "Distância entre Soluções": computes, when it starts, the distances between the timetables of
// the chosen terms and the open one (or between each pair of them), shows the list in a
// read-only box and writes the file. OK and Cancel only close it.
class CDlgDistancias : public QDialog {
    Q_OBJECT
public:
    CDlgDistancias(TabHora* tabHora, const std::vector<int>& epocas, QWidget* parent, bool entreSi);

    QString GetTexto() const;

private:
    // Tab stops that put every column under its heading.
    void AlinhaColunas();

    QPlainTextEdit* m_pTexto;
};
