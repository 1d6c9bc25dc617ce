#pragma once

#include <QDialog>

class QListWidget;
class TEpoca;

// "Escolha": one of the term's extra (non-lesson) hours, by name. OK (or a double click) gives
// the selected name, empty when none is selected.
class CDlgEscHoraExtra : public QDialog {
    Q_OBJECT
public:
    CDlgEscHoraExtra(QWidget* parent, const TEpoca* epoca);

    const QString& GetNome() const { return m_sNome; }
    QListWidget* GetLista() const { return m_pLista; }

    void OnOK();

private:
    QListWidget* m_pLista;
    QString m_sNome;
};
