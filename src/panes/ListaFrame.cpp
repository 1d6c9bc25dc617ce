/*
 * Hosts one pane in a modal window that deletes itself when closed. The caller hands over the pane
 * and its accept function through SetPane and then calls Mostra, which returns at once; the closed
 * signal tells when the window goes.
 */
#include "panes/ListaFrame.h"

#include <QCloseEvent>
#include <QShortcut>
#include <QVBoxLayout>

CListaFrame::CListaFrame(QWidget* owner, TabHora* tabHora, bool exporta, const QString& titulo,
                         const QString& tituloDocumento)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pTabHora(tabHora), m_bExporta(exporta), m_sTituloDocumento(tituloDocumento) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Qt treats the main Return key and the keypad Enter as different keys, so each needs a
    // shortcut. Until SetPane supplies a function, neither does anything.
    for (auto tecla : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(tecla), this);
        connect(enter, &QShortcut::activated, this, [this] {
            if (m_fnAceitar)
                m_fnAceitar();
        });
    }
}

void CListaFrame::SetPane(QWidget* pane, std::function<void()> aceitar) {
    m_pPane = pane;
    m_fnAceitar = std::move(aceitar);
    layout()->addWidget(pane);
    // Fits the window to its pane before Mostra centres it by its current size.
    adjustSize();
}

void CListaFrame::Mostra() {
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void CListaFrame::closeEvent(QCloseEvent* event) {
    emit closed();
    event->accept();
}
