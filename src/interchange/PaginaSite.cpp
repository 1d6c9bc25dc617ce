/*
 * Composes the HTML texts of a framed site and returns them as strings. The index page splits the
 * window into a title bar on top, a menu at the left and the content beside it. The menu page
 * comes in pieces, in this order: CabecalhoMenu, the entries opened by Entrada, RodapeMenu, since
 * the head leaves tags open that the foot closes. Titles and labels go through TemHorario::Html,
 * page names through Href.
 */
#include "interchange/PaginaSite.h"

#include "model/TemHorario.h"
#include "platform/OrvoSettings.h"

#include <QUrl>

namespace {

// Put first in each head, so that the browser knows the encoding before it meets accented text
// such as a title.
const char* kCharset = "<meta charset=\"utf-8\">\n";

} // namespace

QString CPaginaSite::NomePagina(const QString& prefixo, const QString& indice) {
    return prefixo + indice + QStringLiteral(".html");
}

QString CPaginaSite::TituloSite(int tipo) {
    switch (tipo) {
    case TemHorario::TIPO_TURMA:
        return QStringLiteral("Horários das Turmas");
    case TemHorario::TIPO_PROFESSOR:
        return QStringLiteral("Horários dos Docentes");
    case TemHorario::TIPO_SALA:
        return QStringLiteral("Horários das Salas");
    default:
        return QString();
    }
}

QString CPaginaSite::WriteHtmlIndexPage(const QString& titulo, const QString& paginaTitulo,
                                        const QString& paginaMenu, const QString& paginaConteudo) {
    // The path becomes a file URL with blanks and accented letters percent-encoded; Html then
    // escapes it for the attribute.
    const QString icone = QUrl::fromLocalFile(COrvoSettings::AppFolder() + QStringLiteral("/Horario.ico"))
                              .toString(QUrl::FullyEncoded);
    QString html = QStringLiteral("<!doctype html>\n<html>\n<head>\n") + QLatin1String(kCharset);
    html += QStringLiteral("<link rel='icon' href='%1' type='image/x-icon'>\n").arg(TemHorario::Html(icone));
    html += QStringLiteral("<title>%1</title>\n</head>\n").arg(TemHorario::Html(titulo));
    html += QStringLiteral("<frameset rows='60px, *' border='0' frameborder='0'>");
    html += QStringLiteral("<frame src='%1'>\n<frameset cols='20%, *'>\n").arg(Href(paginaTitulo));
    // The name main must stay the target of the week links that NodeMenuHTML::Write emits, or a
    // click would open a new window.
    html += QStringLiteral("<frame name='menu' src='%1'>\n<frame name='main' src='%2'>\n")
                .arg(Href(paginaMenu), Href(paginaConteudo));
    html += QStringLiteral("<noframes>\n<body topmargin='0' leftmargin='0'>\n"
                           "<p>This page uses frames, but your browser doesn't support them.</p>\n"
                           "</body>\n</noframes>\n</frameset>\n</frameset>\n</html>\n");
    return html;
}

QString CPaginaSite::WriteHtmlTitlePage(const QString& titulo) {
    // arg binds to the last literal alone, so %1 has to stay in that one.
    return QStringLiteral("<!doctype html>\n<html>\n<head>\n") + QLatin1String(kCharset) +
           QStringLiteral("<style>\nh1 {\nfont-family: Verdana;\nfont-size: 14px;\ntext-align: center;\n"
                          "color: white;\npadding: 10px;\n}\nbody {\nbackground-color: #006E6E;\n}\n"
                          "</style>\n</head>\n<body>\n<h1>%1</h1>\n</body>\n</html>\n")
               .arg(TemHorario::Html(titulo));
}

QString CPaginaSite::WriteHtmlContentPage() {
    return QStringLiteral("<!doctype html>\n<html>\n<head>\n") + QLatin1String(kCharset) +
           QStringLiteral("</head>\n<body>\n</body>\n</html>\n");
}

// show() reads the inline style only, so a block must carry display:none in its own tag to unfold
// at the first click.
QString CPaginaSite::CabecalhoMenu() {
    // The style inside the head, where a browser or a validator looks for it.
    return QStringLiteral("<!doctype html>\n<html>\n<head>\n") + QLatin1String(kCharset) +
           QStringLiteral(
               "<style>\nbody { background-color: #eee }\n"
               ".menu ul { list-style: none; margin: 0; padding : 0; }\n"
               ".menu li { margin: 0; padding : 0; }\n"
               ".menu a { display: block; padding: 10px; text-decoration: none; color: #333; "
               "font-family: Verdana; font-size: small; }\n"
               ".menu a:hover { background-color: #006E6E; color: white; }\n"
               ".menu ul ul li { text-indent: 20px; margin-bottom: 0; min-height: 30px; height: auto; }\n"
               ".menu ul ul ul li { text-indent: 40px; }\n"
               " a { cursor: pointer }\n</style>\n") +
           QStringLiteral("</head>\n<script language='javascript'>"
                          "function show(a) { var i = document.getElementById(a); if (i.style.display == "
                          "'none') { i.style.display = 'block'; } else { i.style.display = 'none'; } }"
                          "</script>\n<body>\n<nav class='menu'>\n<ul>\n");
}

QString CPaginaSite::RodapeMenu() {
    return QStringLiteral("</ul>\n</nav>\n</body>\n</html>\n");
}

QString CPaginaSite::Href(const QString& pagina) {
    // The name is a file name already; only what a URL reads otherwise is encoded.
    QString nome = pagina;
    // The percent sign goes first: a#5%.html becomes a#5%25.html, then a%235%25.html. The other
    // way round, the %23 made from # would turn into %2523.
    nome.replace(QLatin1Char('%'), QStringLiteral("%25"));
    nome.replace(QLatin1Char('#'), QStringLiteral("%23"));
    return TemHorario::Html(QStringLiteral("./") + nome);
}

// The onclick value has no quotes around it and ends at the first blank or >, so id must hold
// neither, nor an apostrophe. The item stays open for the caller to close after the block.
QString CPaginaSite::Entrada(const QString& id, const QString& nome, bool espaco) {
    return QStringLiteral("<li><a onclick=show('%1');%2>%3</a>\n")
        .arg(id, espaco ? QStringLiteral(" ") : QString(), TemHorario::Html(nome));
}
