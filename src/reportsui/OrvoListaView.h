#pragma once

#include "reports/ReportTable.h"
#include "reportsui/MFCListView.h"

#include <vector>

class CFramePrincipal;
class QPagedPaintDevice;
class TabHora;

// The window of a report or table list: shows a list computed without a window, sorts it on a
// heading click, opens the timetable of a double-clicked line, exports it (Ctrl+E), prints it and
// previews its printout. Most lists are a snapshot; one that follows the term computes its lines
// again from the main window's store at the refill after a sort (and on paper when it says so),
// and the export writes the lines as shown. When its window closes, the report's open flag (when
// it has one) is cleared.
class COrvoListaView : public CMFCListView {
    Q_OBJECT
public:
    // `flag`: the open flag of the report's command in the main window (0 none). Without a main
    // window the view takes its child window's when it needs one.
    COrvoListaView(ReportTable tabela, CFramePrincipal* mainFrame = nullptr, int flag = 0,
                   QWidget* parent = nullptr);

    const ReportTable& GetTabela() const { return m_Tabela; }
    int GetFlag() const { return m_nFlag; }

    // Refills the list control in the display order.
    virtual void ShowList();
    // A click on a column heading: sorts by it (a first click descending, the next ascending)
    // when the column sorts, and refills the list.
    void OnHeaderClick(int coluna);
    // Shows other lines with the same columns (another outcome of what the list shows), in their
    // own order, without a sort mark.
    void SubstituiTabela(ReportTable tabela);
    // The timetable of the line at that display position, opened through the main window.
    void AbreLinha(int posicao);
    // The export: asks for the file and writes it.
    void OnExportar();
    // Prints every page on a printer or PDF writer; the number of pages.
    int Imprime(QPagedPaintDevice& dispositivo);
    // The list as the printout shows it now (with the term's titles).
    ReportTable TabelaImpressa();
    // The column widths on screen, by column.
    std::vector<int> Larguras() const;
    // The report's window is closing: its open flag is cleared.
    virtual void OnCloseList();

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;
    void OnCloseView() override;

protected:
    CFramePrincipal* GetMainFrame() const;
    TabHora* GetTabHora() const;
    ReportTable& Tabela() { return m_Tabela; }

private:
    void InsertColumns();
    // The term's title and subtitle of the printed header, when the list was made without them.
    void CompletaEpoca();

    ReportTable m_Tabela;
    CFramePrincipal* m_pMainFrame;
    int m_nFlag;
};
