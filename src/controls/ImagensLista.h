#pragma once

#include <QIcon>
#include <QPixmap>

// The 16 x 16 pictures of the pickers, panes and lists, by their resource number: 163 a
// calendar week, 203 and 204 a closed and an open folder, 215 a sheet of lines, 272 a sheet
// with a spark (a changed timetable), 282 people, 296 a plain sheet, 415 a door, 434 a room,
// 448 a folder with a spark. Drawn once and kept.
class CImagensLista {
public:
    static QPixmap Imagem(int numero);
    static QIcon Icone(int numero) { return QIcon(Imagem(numero)); }
};
