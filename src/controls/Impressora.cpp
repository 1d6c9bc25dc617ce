/*
 * Asks for the printer and turns down an output file that belongs to an open database. Pede uses
 * the function set by SetPedido or else a print dialog prepared by Guarda, and puts the resulting
 * file name through Recusa either way. Guarda makes the dialog call Recusa before Qt's own check.
 */
#include "controls/Impressora.h"

#include "framework/DialogoFicheiro.h"
#include "platform/BasesAbertas.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace {

CImpressora::Pedido& PedidoActual() {
    static CImpressora::Pedido pedido;
    return pedido;
}

const char* const kGuardado = "orvoFicheiroSaidaGuardado";

} // namespace

void CImpressora::Guarda(QPrintDialog* dialogo) {
    // A second run would find Qt's connection already gone, take the dialog for an unknown one and
    // switch off printing to a file.
    if (dialogo->property(kGuardado).toBool())
        return;
    dialogo->setProperty(kGuardado, true);
    CDialogoFicheiro::ProtegeListas(dialogo);
    auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("filename"));
    QDialogButtonBox* botoes = nullptr;
    for (auto* b : dialogo->findChildren<QDialogButtonBox*>()) {
        // disconnect returns true only where the connection existed, so this one call both finds
        // the right button box and detaches it. It relies on names private to Qt's dialog, which
        // must be checked when Qt changes.
        if (nome && QObject::disconnect(b, SIGNAL(accepted()), dialogo, SLOT(_q_checkFields()))) {
            botoes = b;
            break;
        }
    }
    if (!botoes) {
        CTrcLogger::Log(2, "CImpressora: diálogo de impressão desconhecido: sem impressão para ficheiro");
        dialogo->setOption(QAbstractPrintDialog::PrintToFile, false);
        return;
    }
    // The name field is enabled only when printing to a file, so a name left in it does not block
    // a real printer.
    QObject::connect(botoes, &QDialogButtonBox::accepted, dialogo, [dialogo, nome] {
        if (nome->isEnabled() && Recusa(nome->text()))
            return;
        QMetaObject::invokeMethod(dialogo, "_q_checkFields");
    });
}

bool CImpressora::Recusa(const QString& ficheiro) {
    // No name means that the output does not go to a file.
    if (ficheiro.isEmpty())
        return false;
    // The dialog's own check opens the name as typed; a relative name is printed in the home
    // folder.
    QStringList caminhos{ficheiro};
    if (QDir::isRelativePath(ficheiro))
        caminhos << QDir::home().filePath(ficheiro);
    for (const QString& caminho : caminhos) {
        if (CBasesAbertas::Contem(caminho)) {
            ShowErrorBox(CBasesAbertas::Recusa(ficheiro));
            return true;
        }
    }
    return false;
}

bool CImpressora::Pede(QPrinter* printer, int ultimaPagina, QWidget* parent) {
    bool aceite = false;
    if (PedidoActual()) {
        aceite = PedidoActual()(printer, ultimaPagina);
    } else {
        printer->setFromTo(1, ultimaPagina);
        QPrintDialog dialogo(printer, parent);
        dialogo.setMinMax(1, ultimaPagina);
        Guarda(&dialogo);
        aceite = dialogo.exec() == QDialog::Accepted;
    }
    // Whatever chose it, the file the printer would write is asked about before it is opened.
    return aceite && !Recusa(printer->outputFileName());
}

void CImpressora::SetPedido(Pedido pedido) {
    PedidoActual() = std::move(pedido);
}
