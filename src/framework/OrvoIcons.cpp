/*
 * Paints the icons and the About background at run time with QPainter. Command, application and
 * child window icons go through Desenha, which draws a rounded square and then a label or, for one
 * command, a padlock. Comando takes label and colour from the Glifos table, while the others pass
 * fixed ones. The term symbol and the About background are painted on their own.
 */
#include "framework/OrvoIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <map>

namespace {

struct SGlifo {
    const char* texto;
    // Written without an alpha byte: QColor built from a QRgb ignores alpha and is opaque.
    QRgb cor;
};

// Term commands blue, tables teal, assignment orange, timetables green, records grey, runs red.
const std::map<int, SGlifo>& Glifos() {
    static const std::map<int, SGlifo> glifos = {
        {32834, {"Ab", 0x2f5f9f}}, {32818, {"Gv", 0x2f5f9f}}, {32940, {"CI", 0xa83232}},
        {32799, {"Ep", 0x2a7f7f}}, {32800, {"TS", 0x2a7f7f}}, {32801, {"Sa", 0x2a7f7f}},
        {32802, {"Ct", 0x2a7f7f}}, {33026, {"GD", 0x2a7f7f}}, {32803, {"Dc", 0x2a7f7f}},
        {32804, {"Di", 0x2a7f7f}}, {33105, {"Cu", 0x2a7f7f}}, {32805, {"Tu", 0x2a7f7f}},
        {33006, {"At", 0xc06a10}}, {32951, {"AD", 0xc06a10}}, {32957, {"ED", 0xc06a10}},
        {33005, {"DT", 0xc06a10}}, {32808, {"HD", 0x2f7f2f}}, {32809, {"HS", 0x2f7f2f}},
        {32810, {"HT", 0x2f7f2f}}, {32921, {"HC", 0x2f7f2f}}, {32847, {"|<", 0x666666}},
        {32846, {"<", 0x666666}},  {32845, {">", 0x666666}},  {32848, {">|", 0x666666}},
        {32789, {"Ed", 0x666666}}, {32838, {"Li", 0x666666}}, {32790, {"Vi", 0x555588}},
        {32791, {"Im", 0x555588}}, {33018, {"An", 0x666666}}, {32794, {"Gr", 0x2f5f9f}},
        {33037, {"An", 0x666666}}, {32811, {"Pr", 0xa83232}}, {32914, {"1", 0x2f7f2f}},
        {32915, {"2", 0x2f7f2f}},  {32916, {"3", 0x2f7f2f}},  {32922, {"", 0x2f7f2f}},
    };
    return glifos;
}

// "Fixar Aula": a closed padlock, the lesson held where it is.
constexpr int kFixarAula = 32922;

// All measures are fractions of the side, so the padlock keeps its shape at 20 and at 40 pixels.
void DesenhaCadeado(QPainter& p, int lado) {
    const qreal l = lado;
    QPen arco(Qt::white, l / 10.0);
    arco.setCapStyle(Qt::FlatCap);
    p.setPen(arco);
    p.setBrush(Qt::NoBrush);
    // The shackle over the body, its legs running into it.
    p.drawArc(QRectF(l * 0.32, l * 0.16, l * 0.36, l * 0.36), 0, 180 * 16);
    // The legs start at the arc's middle height (0.16 + 0.18 = 0.34) and end at 0.46, just below
    // the body's top edge at 0.44, so no gap shows.
    p.drawLine(QPointF(l * 0.32, l * 0.34), QPointF(l * 0.32, l * 0.46));
    p.drawLine(QPointF(l * 0.68, l * 0.34), QPointF(l * 0.68, l * 0.46));
    // Still in force on return: Desenha draws the keyhole without an outline because of it.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(l * 0.22, l * 0.44, l * 0.56, l * 0.42), l / 16.0, l / 16.0);
}

QPixmap Desenha(const QString& texto, QColor cor, int lado, int id = 0) {
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(cor.darker(130));
    p.setBrush(cor);
    // The half-pixel inset keeps the one-pixel outline, centred on the rectangle's edge, inside
    // the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, lado - 1.0, lado - 1.0), lado / 6.0, lado / 6.0);
    // The picture is chosen by the command id, not by the label, and this branch returns before
    // any text is drawn.
    if (id == kFixarAula) {
        DesenhaCadeado(p, lado);
        // The keyhole, in the square's colour.
        p.setBrush(cor.darker(130));
        p.drawEllipse(QPointF(lado * 0.5, lado * 0.62), lado / 14.0, lado / 14.0);
        p.drawRect(QRectF(lado * 0.47, lado * 0.62, lado * 0.06, lado * 0.14));
        return pixmap;
    }
    QFont fonte = p.font();
    fonte.setBold(true);
    // Two letters need a smaller font to fit: at side 20 they get 9 pixels and a single letter 12.
    fonte.setPixelSize(texto.size() > 1 ? lado * 9 / 20 : lado * 3 / 5);
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, texto);
    return pixmap;
}

} // namespace

QIcon COrvoIcons::Comando(int id) {
    const auto it = Glifos().find(id);
    // An id that is not in the table gives the end iterator, which must not be dereferenced: it
    // gets no text and grey.
    const QString texto = it == Glifos().end() ? QString() : QString::fromLatin1(it->second.texto);
    const QColor cor = it == Glifos().end() ? QColor(0x888888) : QColor(it->second.cor);
    QIcon icone;
    // Both sizes go into one icon, and Qt picks the one that suits the size asked for.
    for (int lado : {20, 40})
        icone.addPixmap(Desenha(texto, cor, lado, id));
    return icone;
}

QIcon COrvoIcons::Epoca() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x2f5f9f));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(0x2f5f9f));
    // Rows at y 8 and 11 and columns at x 3, 7 and 11 give six day marks inside the frame.
    for (int y = 8; y <= 12; y += 3)
        for (int x = 3; x <= 11; x += 4)
            p.fillRect(x, y, 2, 2, QColor(0x555555));
    return QIcon(pixmap);
}

QPixmap COrvoIcons::FundoAcerca(const QSize& size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient fundo(0, 0, 0, size.height());
    fundo.setColorAt(0.0, QColor(236, 237, 236));
    fundo.setColorAt(1.0, QColor(190, 205, 225));
    // Covers the whole pixmap with opaque colours, which is why it needs no fill beforehand.
    p.fillRect(pixmap.rect(), fundo);
    // A faint week grid behind the texts.
    p.setPen(QColor(255, 255, 255, 150));
    const int colunas = 5, linhas = 8;
    const QRect grelha = GrelhaAcerca(size);
    for (int c = 0; c <= colunas; ++c) {
        // Multiplying before dividing keeps the integer steps even: with width 300 the lines lie
        // 60 apart, whereas c / colunas first would give 0 up to the last line.
        const int x = grelha.left() + grelha.width() * c / colunas;
        p.drawLine(x, grelha.top(), x, grelha.bottom());
    }
    for (int l = 0; l <= linhas; ++l) {
        const int y = grelha.top() + grelha.height() * l / linhas;
        p.drawLine(grelha.left(), y, grelha.right(), y);
    }
    return pixmap;
}

QRect COrvoIcons::GrelhaAcerca(const QSize& size) {
    // A size of 400 x 240 gives a grid at (50, 90), 300 wide and 80 high.
    return {size.width() / 8, size.height() * 3 / 8, size.width() * 3 / 4, size.height() / 3};
}

QIcon COrvoIcons::Aplicacao() {
    QIcon icone;
    for (int lado : {16, 32, 64})
        icone.addPixmap(Desenha(QStringLiteral("O"), QColor(0x2f5f9f), lado));
    return icone;
}

QIcon COrvoIcons::Janela(int menuId) {
    // Any menu number without a case of its own gets the green "H".
    switch (menuId) {
    case 130:
    case 132:
        return QIcon(Desenha(QStringLiteral("T"), QColor(0x2a7f7f), 16));
    case 288:
        return QIcon(Desenha(QStringLiteral("R"), QColor(0x555588), 16));
    default:
        return QIcon(Desenha(QStringLiteral("H"), QColor(0x2f7f2f), 16));
    }
}
