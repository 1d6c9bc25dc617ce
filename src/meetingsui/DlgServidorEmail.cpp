/*
 * Asks for the mail server, the account and the password before a sending. The fields start from
 * the given settings and from a password kept in the keychain for that server and user. On accept
 * the typed values are validated first; only then are the settings saved and the password kept or
 * forgotten, as the box says. The password travels apart from the settings.
 */
#include "meetingsui/DlgServidorEmail.h"

#include "meetings/CofreSenhas.h"
#include "platform/MessageHandler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

CDlgServidorEmail::CDlgServidorEmail(QWidget* parent, const CDefinicoesEmail& definicoes)
    : QDialog(parent), m_Definicoes(definicoes) {
    setWindowTitle(QStringLiteral("Servidor de email"));
    // Names a control and returns it with its own type, so that creation, naming and assignment
    // fit in one expression.
    const auto campo = [this](auto* w, const char* nome) {
        w->setObjectName(QLatin1String(nome));
        return w;
    };
    m_pServidor = campo(new QLineEdit(definicoes.servidor, this), "servidor");
    m_pPorta = campo(new QSpinBox(this), "porta");
    // The range must come before the value: a new QSpinBox stops at 99, so a port such as 587
    // would be cut to 99.
    m_pPorta->setRange(1, 65535);
    m_pPorta->setValue(definicoes.porta);
    m_pSeguranca = campo(new QComboBox(this), "seguranca");
    // The order of the entries must match the values of ESeguranca, because the index is cast to
    // it and back.
    m_pSeguranca->addItems({QStringLiteral("STARTTLS"), QStringLiteral("TLS"),
                            QStringLiteral("Nenhuma (só um servidor neste computador)")});
    // Set before the signal is connected, so that opening the dialog does not move a stored port.
    m_pSeguranca->setCurrentIndex(definicoes.seguranca);
    m_pUtilizador = campo(new QLineEdit(definicoes.utilizador, this), "utilizador");
    m_pRemetente = campo(new QLineEdit(definicoes.remetente, this), "remetente");
    m_pSenha = campo(new QLineEdit(this), "senha");
    m_pSenha->setEchoMode(QLineEdit::Password);
    m_pGuardar =
        campo(new QCheckBox(QStringLiteral("&Guardar a palavra-passe no porta-chaves"), this), "guardar");
    if (const auto kept = CCofreSenhas::Current()->Le(definicoes.servidor, definicoes.utilizador)) {
        m_pSenha->setText(*kept);
        m_pGuardar->setChecked(true);
    }
    // A change of security moves a port left at the usual one to the new usual one.
    connect(m_pSeguranca, &QComboBox::currentIndexChanged, this, [this](int nova) {
        // m_Definicoes.seguranca still holds the previous choice here, so the port is compared
        // with that choice's usual one; any other port stays as typed. The field is updated last,
        // so that the next change compares with the choice made now.
        if (m_pPorta->value() == CDefinicoesEmail::PortaOmissao(m_Definicoes.seguranca))
            m_pPorta->setValue(
                CDefinicoesEmail::PortaOmissao(static_cast<CDefinicoesEmail::ESeguranca>(nova)));
        m_Definicoes.seguranca = static_cast<CDefinicoesEmail::ESeguranca>(nova);
    });

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Servidor:"), m_pServidor);
    form->addRow(QStringLiteral("&Porta:"), m_pPorta);
    form->addRow(QStringLiteral("S&egurança:"), m_pSeguranca);
    form->addRow(QStringLiteral("&Utilizador:"), m_pUtilizador);
    form->addRow(QStringLiteral("Palavra-pa&sse:"), m_pSenha);
    form->addRow(QStringLiteral("&Remetente:"), m_pRemetente);
    form->addRow(m_pGuardar);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Enviar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    form->addRow(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &CDlgServidorEmail::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &CDlgServidorEmail::reject);
}

// Builds the settings from the controls without changing the dialog's own. Spaces around the texts
// are dropped; the password is not read here, and accept takes it untrimmed.
CDefinicoesEmail CDlgServidorEmail::Lidas() const {
    CDefinicoesEmail d;
    d.servidor = m_pServidor->text().trimmed();
    d.porta = m_pPorta->value();
    d.seguranca = static_cast<CDefinicoesEmail::ESeguranca>(m_pSeguranca->currentIndex());
    d.utilizador = m_pUtilizador->text().trimmed();
    d.remetente = m_pRemetente->text().trimmed();
    return d;
}

void CDlgServidorEmail::accept() {
    const CDefinicoesEmail lidas = Lidas();
    QString erro;
    // Refused values leave the dialog open with nothing saved, neither settings nor password.
    if (!lidas.Valida(erro)) {
        ShowMessageBox(erro, QString(), MB_ICONWARNING);
        return;
    }
    m_Definicoes = lidas;
    m_sSenha = m_pSenha->text();
    m_Definicoes.Grava();
    const auto cofre = CCofreSenhas::Current();
    // A cleared box also removes a password kept earlier for this server and user. When keeping it
    // fails the user is only told: the dialog still closes as accepted, with the password in
    // m_sSenha.
    if (!m_pGuardar->isChecked()) {
        cofre->Esquece(lidas.servidor, lidas.utilizador);
    } else if (!cofre->Guarda(lidas.servidor, lidas.utilizador, m_sSenha)) {
        ShowMessageBox(
            QStringLiteral("Não há porta-chaves disponível: a palavra-passe será pedida de cada vez."),
            QString(), MB_ICONINFORMATION);
    }
    QDialog::accept();
}
