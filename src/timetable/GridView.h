#pragma once

#include "controls/GridPaginador.h"
#include "framework/OrvoView.h"

#include <QDateTime>

#include <functional>
#include <vector>

class CGridWnd;
class CFramePrincipal;
class CMapaDoc;
class QPainter;
class QPrinter;

// The view of an overview map: one grid over the whole window. It passes the grid's double
// clicks to the map, exports it ("&Exportar...", Ctrl+E) and prints it: a title block on every
// page (the term's title and subtitle and the map's caption), the key column on every page,
// the other columns in strips, each strip down all its row blocks, and a footer with the page
// number and the moment of printing. Print sizes are printer pixels at 600 dpi.
class CGridView : public COrvoView {
    Q_OBJECT
public:
    static constexpr int Dpi = 600;
    static constexpr int MargemTopo = 150;
    static constexpr int MargemLateral = 500;
    static constexpr int Espacamento = 200;

    CGridView(CMapaDoc* doc, CFramePrincipal* mainFrame);
    ~CGridView() override;

    CGridWnd* GetGrid() const { return m_pGrid; }
    CMapaDoc* GetMapa() const;

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;
    void OnCloseView() override;

    // The pages of the map on a page of that size (printer pixels).
    std::vector<SGridPagina> Paginas(const QSize& pagina) const;
    // Draws page p (0-based) of the given layout.
    void DesenhaPagina(QPainter& painter, const QSize& pagina, const std::vector<SGridPagina>& paginas,
                       int p) const;
    // Prints every page on the printer (its resolution set to 600 dpi).
    void Imprime(QPrinter* printer) const;
    // The moment the footer names (the clock unless replaced).
    static void SetRelogio(std::function<QDateTime()> relogio);

private:
    struct SMedidas;
    SMedidas Mede(const QSize& pagina) const;
    int DesenhaCabecalhoPagina(QPainter& painter, const QSize& pagina, const SMedidas& m) const;

    CGridWnd* m_pGrid;
    CFramePrincipal* m_pMainFrame;
};
