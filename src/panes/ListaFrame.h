#pragma once

#include <QWidget>

#include <functional>

class TabHora;

// The small floating window ("Escolha" or "Semanas") in which the main window shows a selection
// pane while it waits: application-modal, centred over its owner, shown without a nested loop.
// It carries the data store, the export flag and the title of the print job for its pane.
// Enter accepts the pane; closing it (also by its close box) destroys it and frees the main
// window again.
class CListaFrame : public QWidget {
    Q_OBJECT
public:
    CListaFrame(QWidget* owner, TabHora* tabHora, bool exporta, const QString& titulo,
                const QString& tituloDocumento = QString());

    TabHora* GetTabHora() const { return m_pTabHora; }
    bool IsExporta() const { return m_bExporta; }
    const QString& GetTituloDocumento() const { return m_sTituloDocumento; }
    // The pane fills the window; Enter runs 'aceitar'.
    void SetPane(QWidget* pane, std::function<void()> aceitar);
    QWidget* GetPane() const { return m_pPane; }
    // Shows the window centred over its owner.
    void Mostra();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TabHora* m_pTabHora;
    bool m_bExporta;
    QString m_sTituloDocumento;
    QWidget* m_pPane = nullptr;
    std::function<void()> m_fnAceitar;
};
