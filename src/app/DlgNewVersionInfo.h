#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// The notice "ORVO - Informação" shown at start-up when the update server holds a newer version:
// which version, where to download it (plain selectable text, never a link), a note when the
// major version changes, and the choice not to be told again.
class CDlgNewVersionInfo : public QDialog {
    Q_OBJECT
public:
    // versao: four dot-separated numbers; endereco: the download address.
    CDlgNewVersionInfo(const QString& versao, const QString& endereco, QWidget* parent = nullptr);

    const QString& GetMensagem() const { return m_sMensagem; }
    const QString& GetVersao() const { return m_sVersao; }
    // After OK: true when the user clicked the check box, with the show-again choice (true when
    // the box was left unticked). False after Cancel or when the box was never touched.
    bool GetEscolha(bool& mostrarNovamente) const;

    void accept() override;

private:
    QString m_sVersao;
    QString m_sMensagem;
    QString m_sEndereco;
    QCheckBox* m_pCheck = nullptr;
    bool m_bTocado = false;
    bool m_bEscolha = false;
    bool m_bMostrar = true;
};
