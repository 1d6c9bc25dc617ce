/*
 * Builds a dialog from a text by walking its lines once. Runs of ordinary lines are gathered and
 * become one label each, while an indented line closes the run and gets a field of its own, so the
 * dialog keeps the order of the text. TemComandos applies the same test of the indent, which lets
 * a caller find out beforehand whether a text has such lines.
 */
#include "framework/CaixaComandos.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The one definition of the indent, shared by TemComandos and the constructor so that they cannot
// disagree on what a command is.
const QString& Recuo() {
    static const QString recuo = QStringLiteral("    ");
    return recuo;
}

// The style's picture of a message box icon; SP_CustomBase for none.
QStyle::StandardPixmap FiguraCaixa(QMessageBox::Icon icone) {
    switch (icone) {
    case QMessageBox::Information:
        return QStyle::SP_MessageBoxInformation;
    case QMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    default:
        return QStyle::SP_CustomBase;
    }
}

} // namespace

bool CCaixaComandos::TemComandos(const QString& texto) {
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    return std::any_of(linhas.begin(), linhas.end(), [](const QString& l) { return l.startsWith(Recuo()); });
}

CCaixaComandos::CCaixaComandos(QMessageBox::Icon icone, const QString& titulo, const QString& texto,
                               QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(titulo);
    auto* grelha = new QGridLayout(this);
    auto* imagem = new QLabel(this);
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    // Without an icon the label stays empty.
    if (const QStyle::StandardPixmap figura = FiguraCaixa(icone); figura != QStyle::SP_CustomBase)
        imagem->setPixmap(style()->standardIcon(figura, nullptr, this).pixmap(lado, lado));
    imagem->setAlignment(Qt::AlignTop);
    grelha->addWidget(imagem, 0, 0, Qt::AlignTop);
    auto* conteudo = new QVBoxLayout;
    grelha->addLayout(conteudo, 0, 1);

    // The widest the box may grow: most of the screen; a longer command scrolls in its field.
    const QScreen* ecra = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // With 1920 pixels available and an icon of 32, the limit is 1728 - 64 = 1664.
    const int maximo = ecra ? ecra->availableGeometry().width() * 9 / 10 - 2 * lado : 900;
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QStringList prosa;
    // Turns the gathered lines into one label and empties the list for the next run; with nothing
    // gathered it adds no label.
    const auto fechaProsa = [&] {
        if (prosa.isEmpty())
            return;
        auto* label = new QLabel(prosa.join(QLatin1Char('\n')), this);
        // Plain text, or Qt could take a text with angle brackets for markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        conteudo->addWidget(label);
        prosa.clear();
    };
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        if (!linha.startsWith(Recuo())) {
            prosa << linha;
            continue;
        }
        // The prose before the command must enter the layout first, or it would appear below it.
        fechaProsa();
        auto* campo = new QLineEdit(linha.trimmed(), this);
        campo->setObjectName(QStringLiteral("comando"));
        campo->setReadOnly(true);
        campo->setFont(fixa);
        // A command longer than its field shows its beginning, not its end.
        campo->setCursorPosition(0);
        const int largura = QFontMetrics(fixa).horizontalAdvance(campo->text()) +
                            4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, campo) + 12;
        campo->setMinimumWidth(std::min(largura, maximo));
        conteudo->addWidget(campo);
    }
    // The lines after the last command have no command to close them; without this call they would
    // be lost.
    fechaProsa();

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = botoes->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    // The focus would otherwise go to a command field.
    ok->setFocus();
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grelha->addWidget(botoes, 1, 0, 1, 2);
    grelha->setSizeConstraint(QLayout::SetFixedSize);
}
