#pragma once

#include <QString>

// The texts of the HTML site of timetables: its fixed pages (the frameset index, the title bar,
// the empty start page), the head and foot of its menu page, and the pieces that link them. Every
// page is UTF-8 and says so; every text put into a page is escaped.
class CPaginaSite {
public:
    // "title_", "content_" and "menu_" before the index's name without its extension, and ".html".
    static QString NomePagina(const QString& prefixo, const QString& indice);
    // The title of a site by kind: "Horários das Turmas", "Horários dos Docentes", "Horários das
    // Salas"; empty for another kind.
    static QString TituloSite(int tipo);

    static QString WriteHtmlIndexPage(const QString& titulo, const QString& paginaTitulo,
                                      const QString& paginaMenu, const QString& paginaConteudo);
    static QString WriteHtmlTitlePage(const QString& titulo);
    static QString WriteHtmlContentPage();
    // The menu page around its entries.
    static QString CabecalhoMenu();
    static QString RodapeMenu();

    // A link to a page of the site's folder: "./" and the name, made safe for an attribute.
    static QString Href(const QString& pagina);
    // The opening line of a menu entry that unfolds the block of that id; `espaco` puts a blank
    // before the tag's end (the teachers' and rooms' form).
    static QString Entrada(const QString& id, const QString& nome, bool espaco);
};
