#pragma once

#include <QDialog>
#include <QStringList>

// "Sobreposição": the lessons already in the hours a new lesson would take, with the choice of
// deleting them ("Apagar"), placing the new one over them ("Sobrepor", dialog 147 only) or
// giving up ("Cancelar").
class TDlgPrfOc : public QDialog {
    Q_OBJECT
public:
    // Answers, as the lesson operations read them.
    enum { Cancelar = 0, Sobrepor = 2, Apagar = 3 };

    TDlgPrfOc(int dialogo, const QStringList& aulas, QWidget* parent = nullptr);
    int GetEscolha() const { return m_nEscolha; }

private:
    int m_nEscolha = Cancelar;
};
