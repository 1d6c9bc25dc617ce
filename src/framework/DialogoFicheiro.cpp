#include "framework/DialogoFicheiro.h"

#include "controls/Impressora.h"
#include "framework/IconesPorNome.h"

#include <QApplication>
#include <QEvent>
#include <QFileSystemModel>
#include <QPrintDialog>

namespace {

// One provider for every dialog, never destroyed: a dialog's file list keeps a pointer to it
// until the list itself goes, whatever the order in which the widgets are destroyed.
CIconesPorNome& Icones() {
    static auto* icones = new CIconesPorNome;
    return *icones;
}

// Gives every file dialog the icons and types of the names before it is shown. The list reads
// nothing before the event loop runs again: its fetches come back through queued events.
class CGuardaDialogos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objecto, QEvent* evento) override {
        if (evento->type() == QEvent::Polish || evento->type() == QEvent::Show) {
            if (auto* dialogo = qobject_cast<QFileDialog*>(objecto);
                dialogo && !CDialogoFicheiro::Protegido(dialogo))
                CDialogoFicheiro::Protege(dialogo);
            else if (auto* impressao = qobject_cast<QPrintDialog*>(objecto))
                CImpressora::Guarda(impressao);
        }
        return false;
    }
};

} // namespace

CDialogoFicheiro::CDialogoFicheiro(QWidget* parent, const QString& titulo, const QString& pasta,
                                   const QString& filtros)
    : QFileDialog(parent, titulo, pasta, filtros) {
    Protege(this);
}

void CDialogoFicheiro::Protege(QFileDialog* dialogo) {
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setIconProvider(&Icones());
}

void CDialogoFicheiro::ProtegeListas(QWidget* widget) {
    for (QFileSystemModel* lista : widget->findChildren<QFileSystemModel*>())
        if (lista->iconProvider() != &Icones())
            lista->setIconProvider(&Icones());
}

bool CDialogoFicheiro::Protegido(const QFileDialog* dialogo) {
    return dialogo->testOption(QFileDialog::DontUseNativeDialog) && dialogo->iconProvider() == &Icones();
}

QString CDialogoFicheiro::EscolheAbrir(QWidget* parent, const QString& titulo, const QString& pasta,
                                       const QString& filtros, Options opcoes) {
    CDialogoFicheiro dialogo(parent, titulo, pasta, filtros);
    dialogo.setOptions(dialogo.options() | opcoes);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (dialogo.exec() != QDialog::Accepted)
        return QString();
    return dialogo.selectedFiles().value(0);
}

void CDialogoFicheiro::ProtegeDialogosDoQt(QApplication* app) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app->installEventFilter(new CGuardaDialogos(app));
}
