#pragma once

#include "controls/CaixaTexto.h"

#include <QDialog>

#include <functional>

class QPushButton;

// The free-text dialog of the timetable windows (a teacher's observations, a room reservation's
// text): group "Observações" with a text of several lines, where Enter starts a new line, and
// one default button "&Fechar", which hands the text back: the caller's own, whatever its line ends,
// while the user left it as it was. Esc leaves the caller's text as it was.
class CInputDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInputDlg(const QString& texto = QString(), QWidget* parent = nullptr);

    QString GetTexto() const;
    void SetTexto(const QString& texto);
    CCaixaTexto* GetEdit() const { return m_pEdit; }
    QPushButton* GetFechar() const { return m_pFechar; }

    // How the windows run it: the dialog, or a stand-in set by tests. True on "&Fechar", with the
    // text; false, the text unchanged, otherwise.
    using Executor = std::function<bool(QString& texto)>;
    static void SetExecutor(Executor executor);
    static bool Executa(QString& texto, QWidget* parent);

private:
    CCaixaTexto* m_pEdit;
    QPushButton* m_pFechar;
};
