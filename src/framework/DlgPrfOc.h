#pragma once

#include <QDialog>
#include <QStringList>

class QButtonGroup;

// "Sobreposição": the lessons already in the hours a new lesson would take, with the choice of
// deleting them ("Apagar"), placing the new one over them ("Sobrepor", dialog 147 only) or
// giving up ("Cancelar"). "Fechar" is the default button and "Cancelar" starts chosen, so Enter
// deletes nothing.
class TDlgPrfOc : public QDialog {
    Q_OBJECT
public:
    // Answers, as the lesson operations read them.
    enum { Cancelar = 0, Sobrepor = 2, Apagar = 3 };

    TDlgPrfOc(int dialogo, const QStringList& aulas, QWidget* parent = nullptr);
    int GetEscolha() const { return m_nEscolha; }

private:
    // "Fechar": the chosen answer ends the dialog.
    void Fecha();

    QButtonGroup* m_pEscolhas = nullptr;
    int m_nEscolha = Cancelar;
};
