#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

// The one-line text dialog: a teacher's note, a room reservation's text.
class CInputDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInputDlg(const QString& texto = QString(), QWidget* parent = nullptr);

    QString GetTexto() const;
    void SetTexto(const QString& texto);

    // How the windows run it: the dialog, or a stand-in set by tests. True on OK, with the text.
    using Executor = std::function<bool(QString& texto)>;
    static void SetExecutor(Executor executor);
    static bool Executa(QString& texto, QWidget* parent);

private:
    QLineEdit* m_pEdit;
};
