#pragma once

#include <QDialog>
#include <QMessageBox>

// The message box of a text that holds commands to type: the lines indented by four blanks. The
// other lines read as in every message box; each command stands in a read-only field of its own,
// in a fixed font, on one line however long (a long path scrolls, it is never wrapped), to be
// copied exactly as it must be typed.
class CCaixaComandos : public QDialog {
    Q_OBJECT
public:
    CCaixaComandos(QMessageBox::Icon icone, const QString& titulo, const QString& texto,
                   QWidget* parent = nullptr);

    // Whether the text holds a command line.
    static bool TemComandos(const QString& texto);
};
