#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRect>

// The program's pictures, drawn rather than loaded: the toolbar buttons (a short label on a
// coloured square, by command), the term symbol of the term choosers and the About box's
// background.
class COrvoIcons {
public:
    // The button of a command; a plain grey square for a command without a label of its own.
    static QIcon Comando(int id);
    // The program's icon.
    static QIcon Aplicacao();
    // The icon of a child window, by the menu its kind carries (130 and 132 forms, 288 lists,
    // 131 documents).
    static QIcon Janela(int menuId);
    // The 16 x 16 term symbol.
    static QIcon Epoca();
    // The About box's background at the given size, and where its faint week grid lies: between
    // the subtitle and the version text.
    static QPixmap FundoAcerca(const QSize& size);
    static QRect GrelhaAcerca(const QSize& size);
};
