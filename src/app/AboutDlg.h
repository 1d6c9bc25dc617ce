#pragma once

#include <QDialog>

// The About box: the program's name and version on its picture, the multi-user line in
// networked work, and "Sair". Without a caption. At start-up it is the splash: modeless and
// without "Sair".
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Subtitulo = "Horários escolares";

    CAboutDlg(bool multiUtilizador, bool splash, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
