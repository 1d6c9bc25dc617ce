/*
 * Builds the notice of a newer version from a version string and an address, and remembers whether
 * the user made a choice about seeing it again. A click on the check box only marks it as touched;
 * the choice is fixed when the dialog is accepted, and the caller reads it afterwards through
 * GetEscolha. Leaving the dialog any other way records nothing.
 */
#include "app/DlgNewVersionInfo.h"

#include "framework/VersionInfo.h"
#include "platform/OrvoSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CDlgNewVersionInfo::CDlgNewVersionInfo(const QString& versao, const QString& endereco, QWidget* parent)
    : QDialog(parent), m_sVersao(versao),
      m_sMensagem(QStringLiteral("Existe uma nova versão do ORVO. A versão ORVO v %1 está disponivel em:")
                      .arg(versao)),
      m_sEndereco(endereco) {
    setWindowTitle(QStringLiteral("ORVO - Informação"));

    auto* imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("1012"));
    imagem->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    imagem->setAlignment(Qt::AlignTop);

    auto* mensagem = new QLabel(m_sMensagem, this);
    mensagem->setObjectName(QStringLiteral("1013"));
    mensagem->setWordWrap(true);
    auto* descarregar =
        new QLabel(QStringLiteral("Pode descarregar diretamente esta versão a partir de:"), this);
    auto* endereco1128 = new QLabel(endereco, this);
    endereco1128->setObjectName(QStringLiteral("1128"));
    // Set explicitly because a label otherwise guesses from its content whether the text is
    // markup.
    endereco1128->setTextFormat(Qt::PlainText);
    endereco1128->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* nota = new QLabel(QStringLiteral("NOTA:"), this);
    nota->setObjectName(QStringLiteral("1016"));
    auto* notaTexto =
        new QLabel(QStringLiteral("A instalação da nova versão implica que já não pode reverter "
                                  "para a versão anterior. Esta atualização pode envolver custos "
                                  "adicionais."),
                   this);
    notaTexto->setObjectName(QStringLiteral("1015"));
    notaTexto->setWordWrap(true);
    m_pCheck = new QCheckBox(
        QStringLiteral("Clique aqui se pretender que esta mensagem não apareça novamente."), this);
    m_pCheck->setObjectName(QStringLiteral("1072"));
    // The clicked signal comes from the user's action and not from setChecked, so a state set by
    // code would not count as a choice.
    connect(m_pCheck, &QCheckBox::clicked, this, [this] { m_bTocado = true; });

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OK is the only button; Esc and the window's close button go through reject and so bypass
    // accept() below.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // The note shows when the major version changes.
    int numeros[4] = {0, 0, 0, 0};
    ParseVersionString(versao, numeros);
    const bool mudaMaior = numeros[0] > COrvoSettings::MajorVersion;
    nota->setVisible(mudaMaior);
    notaTexto->setVisible(mudaMaior);

    auto* texto = new QVBoxLayout;
    texto->addWidget(mensagem);
    texto->addSpacing(6);
    texto->addWidget(descarregar);
    texto->addWidget(endereco1128);
    texto->addSpacing(6);
    texto->addWidget(nota);
    texto->addWidget(notaTexto);
    texto->addStretch(1);
    auto* cima = new QHBoxLayout;
    cima->addWidget(imagem);
    cima->addLayout(texto, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cima);
    layout->addWidget(m_pCheck);
    layout->addWidget(botoes);
    setMinimumWidth(460);
}

void CDlgNewVersionInfo::accept() {
    // Ticking and then unticking still counts as a choice, with m_bMostrar true; an untouched box
    // leaves m_bEscolha false, so the caller can tell the two apart.
    if (m_bTocado) {
        m_bEscolha = true;
        m_bMostrar = !m_pCheck->isChecked();
    }
    QDialog::accept();
}

bool CDlgNewVersionInfo::GetEscolha(bool& mostrarNovamente) const {
    // When there is no choice the caller's variable keeps the value it had.
    if (m_bEscolha)
        mostrarNovamente = m_bMostrar;
    return m_bEscolha;
}
