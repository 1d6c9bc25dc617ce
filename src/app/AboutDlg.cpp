/*
 * Builds a fixed-size frameless dialog whose labels lie over a picture painted by the dialog
 * itself. The constructor creates every label through one helper, which sets its font, alignment
 * and optional opaque background, and then places them in a grid. The same construction serves the
 * About box and the splash, which differ in whether the button is visible.
 */
#include "app/AboutDlg.h"

#include "framework/OrvoIcons.h"
#include "framework/VersionInfo.h"
#include "platform/OrvoSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The label belongs to pai, which deletes it. Without fundo it has no background of its own, and
// the painted picture shows through.
QLabel* Texto(QWidget* pai, const char* id, const QString& texto, const QString& familia, int pontos,
              Qt::Alignment alinhamento, bool fundo) {
    auto* label = new QLabel(texto, pai);
    label->setObjectName(QString::fromLatin1(id));
    QFont fonte(familia);
    fonte.setPointSize(pontos);
    label->setFont(fonte);
    label->setAlignment(alinhamento | Qt::AlignVCenter);
    if (fundo) {
        // A plain label does not fill its background, so the palette colour would have no effect
        // without this.
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, QColor(236, 237, 236));
        label->setPalette(p);
    }
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(bool multiUtilizador, bool splash, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("341"));
    setWindowTitle(QStringLiteral("ORVO"));
    // 273 x 192 dialog units.
    setFixedSize(410, 312);

    const QString tahoma = QStringLiteral("Tahoma");
    const QString sans = QStringLiteral("Microsoft Sans Serif");
    auto* nome = Texto(this, "1123", QStringLiteral("ORVO "), tahoma, 20, Qt::AlignRight, true);
    // The second number is always 0 here; the complete version has its own label below.
    auto* versao = Texto(this, "1125", QStringLiteral("v %1.%2").arg(COrvoSettings::MajorVersion).arg(0),
                         tahoma, 20, Qt::AlignLeft, true);
    auto* versaoCompleta =
        Texto(this, "1108", QStringLiteral("Versão:  ") + QLatin1String(VersionInfo::VersaoActual), sans, 8,
              Qt::AlignHCenter, false);
    auto* subtitulo = Texto(this, "1135", QString::fromUtf8(Subtitulo), tahoma, 10, Qt::AlignHCenter, true);
    auto* multi = Texto(this, "1084", multiUtilizador ? QStringLiteral("Multi-Utilizador") : QString(), sans,
                        8, Qt::AlignHCenter, false);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("1"));
    sair->setVisible(!splash);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);

    auto* grelha = new QGridLayout(this);
    grelha->setContentsMargins(24, 40, 24, 16);
    grelha->setHorizontalSpacing(0);
    grelha->addWidget(nome, 0, 0);
    grelha->addWidget(versao, 0, 1);
    grelha->addWidget(subtitulo, 1, 0, 1, 2);
    // Row 2 holds nothing and takes all the spare height, which pushes the name and subtitle to
    // the top and the rest to the bottom.
    grelha->setRowStretch(2, 1);
    grelha->addWidget(versaoCompleta, 3, 0, 1, 2);
    grelha->addWidget(multi, 4, 0, 1, 2);
    grelha->addWidget(sair, 5, 0, 1, 2, Qt::AlignHCenter);
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, COrvoIcons::FundoAcerca(size()));
    p.setPen(QColor(120, 130, 150));
    // An outline one pixel wide reaches one pixel past the rectangle's size: at 410 x 312, the
    // reduced 409 x 311 puts the right and bottom edges on the last visible pixels.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
