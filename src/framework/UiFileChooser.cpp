/*
 * Asks the user for a path to save to and reports it with the number of the filter chosen. The
 * caller's descriptions and pattern lists are first turned into Qt name filters, whose positions
 * match the caller's lists; that shared index links a filter to its default extension before,
 * during and after the dialog. A call from a worker thread is repeated on the UI thread.
 */
#include "framework/UiFileChooser.h"
#include "framework/DialogoFicheiro.h"
#include "framework/UiMessageHandler.h"
#include "platform/AposEspera.h"

#include <QApplication>
#include <QThread>

namespace {

// The extension of a filter's first pattern ("*.html;*.htm" gives "html"); empty for "*.*" or "*".
QString ExtensaoDe(const QString& padroes) {
    const QString primeiro = padroes.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString ext = primeiro.startsWith(QLatin1String("*.")) ? primeiro.mid(2) : QString();
    // "*.*" passes the prefix test and leaves "*", which is dropped here.
    return ext.contains(QLatin1Char('*')) ? QString() : ext;
}

} // namespace

QStringList CUiFileChooser::FiltrosDoDialogo(const QStringList& filtros, const QStringList& padroes) {
    QStringList resultado;
    for (int i = 0; i < filtros.size(); ++i) {
        QString descricao = filtros[i];
        const int parentese = descricao.indexOf(QLatin1String(" ("));
        if (parentese >= 0)
            descricao.truncate(parentese);
        // "*.html;*.htm" becomes "*.html *.htm"; a description with no entry in padroes gets "*".
        const QString lista =
            i < padroes.size() ? padroes[i].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '))
                               : QStringLiteral("*");
        resultado << QStringLiteral("%1 (%2)").arg(descricao, lista.trimmed());
    }
    return resultado;
}

bool CUiFileChooser::EscolheFicheiroGravar(const QString& titulo, const QStringList& filtros,
                                           const QStringList& padroes, const QString& extensao,
                                           const QString& nome, QString& caminho, int& filtro) {
    if (qApp && QThread::currentThread() != qApp->thread()) {
        // Shown once a statement's wait for another program's lock is over (CAposEspera).
        bool escolhido = false;
        // The lambda writes to this call's variables by reference, so the wait must last until it
        // has run.
        CAposEspera::ExecutaEEspera([&] {
            escolhido = EscolheFicheiroGravar(titulo, filtros, padroes, extensao, nome, caminho, filtro);
        });
        return escolhido;
    }
    CDialogoFicheiro dlg(CUiMessageHandler::Dono(), titulo);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    const QStringList nomes = FiltrosDoDialogo(filtros, padroes);
    if (!nomes.isEmpty())
        dlg.setNameFilters(nomes);
    dlg.setDefaultSuffix(extensao);
    // filtro counts from 1: 2 selects nomes[1]. Outside the range, the dialog keeps its own first
    // choice and extensao stays the default suffix.
    if (filtro >= 1 && filtro <= nomes.size()) {
        dlg.selectNameFilter(nomes[filtro - 1]);
        dlg.setDefaultSuffix(ExtensaoDe(padroes.value(filtro - 1)));
    }
    // Follows the user's later choices; the starting filter's suffix is set above.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg,
                     [&dlg, &nomes, &padroes](const QString& escolhido) {
                         const int i = nomes.indexOf(escolhido);
                         if (i >= 0)
                             dlg.setDefaultSuffix(ExtensaoDe(padroes.value(i)));
                     });
    if (!nome.isEmpty())
        dlg.selectFile(nome);
    // On cancelling, caminho and filtro keep the caller's values.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    caminho = dlg.selectedFiles().constFirst();
    // Back to counting from 1; a filter not found in the list counts as the first.
    const int i = nomes.indexOf(dlg.selectedNameFilter());
    filtro = i >= 0 ? i + 1 : 1;
    return true;
}
