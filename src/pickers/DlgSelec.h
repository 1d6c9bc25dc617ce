#pragma once

#include <QDialog>

#include <vector>

class FMEdit;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class TabHora;

// The record picker of a table form, titled "Condições de Selecção": it collects the conditions
// of the form's search (F9, search mode: a record number and the table's data fields) or of its
// list (F8, list mode: a range of record numbers, the data fields and, where the picker has one,
// a term) and hands the texts, as typed, to the caller's texts on OK. Cancel writes none of them.
// One subclass per table adds the "Dados" fields.
class TDlgSelec : public QDialog {
    Q_OBJECT
public:
    bool IsLista() const { return m_bLista; }
    FMEdit* GetInicial() const { return m_pInicial; }
    FMEdit* GetFinal() const { return m_pFinal; }
    QLabel* GetFinalLabel() const { return m_pFinalLabel; }

    void accept() override;

protected:
    // titulo: the title of the outer group; inicial and final: the caller's record-number texts.
    TDlgSelec(QWidget* parent, const QString& titulo, QString* inicial, QString* final_, bool lista);

    // A text field of the "Dados" group, named by its control number, read into the caller's text.
    FMEdit* AdicionaTexto(int id, const QString& label, QString* resultado);
    // A drop-down list of the "Dados" group, read into the caller's text (the chosen item's text;
    // empty without a choice). A term list is read in list mode only and filled there only.
    QComboBox* AdicionaCombo(int id, const QString& label, int labelId, QString* resultado, bool soLista);
    // The term list ("É&poca:", 1007): every term of the store (not its weeks), in its order.
    void AdicionaEpocas(TabHora* tabHora, QString* resultado);

private:
    // Puts a new data field into the Tab order after the one before it: the buttons, made before
    // any field, stay at the end of the chain.
    void EncadeiaTab(QWidget* campo);

    struct Campo {
        QWidget* control;
        QString* resultado;
        bool soLista;
    };

    QGroupBox* m_pDados;
    QGridLayout* m_pGrelhaDados;
    FMEdit* m_pInicial;
    FMEdit* m_pFinal;
    QLabel* m_pFinalLabel;
    QString* m_pTextoInicial;
    QString* m_pTextoFinal;
    bool m_bLista;
    std::vector<Campo> m_Campos;
    QWidget* m_pUltimoTab; // the last field of the Tab chain before OK
};
