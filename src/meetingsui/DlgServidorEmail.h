#pragma once

#include "meetings/DefinicoesEmail.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// Asked before the notices are sent: the mail server (server, port, security, user, sender
// address, kept in the user's settings) and the password. The password is kept in the desktop's
// keyring only when the user ticks the box, and otherwise forgotten there; it is never written
// anywhere else.
class CDlgServidorEmail : public QDialog {
    Q_OBJECT
public:
    CDlgServidorEmail(QWidget* parent, const CDefinicoesEmail& definicoes);

    const CDefinicoesEmail& GetDefinicoes() const { return m_Definicoes; }
    const QString& GetSenha() const { return m_sSenha; }

    // Refuses settings that cannot be used (the reason in a box); otherwise keeps them, keeps or
    // forgets the password and closes with OK.
    void accept() override;

private:
    CDefinicoesEmail Lidas() const;

    CDefinicoesEmail m_Definicoes;
    QString m_sSenha;
    QLineEdit* m_pServidor;
    QSpinBox* m_pPorta;
    QComboBox* m_pSeguranca;
    QLineEdit* m_pUtilizador;
    QLineEdit* m_pRemetente;
    QLineEdit* m_pSenha;
    QCheckBox* m_pGuardar;
};
