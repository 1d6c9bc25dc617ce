#pragma once

#include "controls/GridWnd.h"
#include "framework/OrvoDoc.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class CFramePrincipal;
class Disciplina;
class TabHora;
class TemHorario;

// The base of the overview maps: a whole term in one grid, one row of text per teacher, class,
// room or hour, built once from the term's model when the map opens (Init, after its view
// exists). The document keeps the rows; the grid shows them, the print code and the ";" export
// read them. A double click on a row opens that row's timetable through the main frame.
class CMapaDoc : public COrvoDoc {
    Q_OBJECT
public:
    // Opens a timetable of a row: kind 1 teacher, 2 class, 4 room (the main frame's kinds).
    using AbreHorario = std::function<void(int kind, TemHorario* horario)>;

    explicit CMapaDoc(CDocTemplate* tmpl = nullptr);
    // A grid still showing the rows lets go of them.
    ~CMapaDoc() override;

    // Builds the rows and columns; the subject map takes its subject, the others ignore it.
    virtual void Init(TabHora* tabHora, CFramePrincipal* mainFrame, Disciplina* disciplina);
    // The caption of the printed pages: the title, " da Época: " and the term's sigla.
    QString GetPrintTitle() const;
    virtual QString GetExportFileName() const { return QString(); }
    virtual QString GetNameHeading() const { return QString(); }
    // The open flag of this kind of map (its command number).
    virtual int GetFlag() const = 0;
    // Whether the columns are days and hours (false: the subject map's days).
    virtual bool ColunasDiaHora() const { return true; }

    const QStringList& GetCabecalhos() const { return m_Cabecalhos; }
    const std::vector<int>& GetLarguras() const { return m_Larguras; }
    const std::vector<QStringList>& GetLinhas() const { return m_Linhas; }
    // Element i of every row, in row order.
    QStringList GetColumnTexts(int i) const;
    int GetNumDias() const { return m_nDias; }
    int GetNumHoras() const;
    QString GetTitulo() const;
    QString GetSubTitulo() const;
    QString GetNomeDia(int dia) const;
    QString GetNomeHora(int hora) const;
    TabHora* GetTabHora() const { return m_pTabHora; }
    CGridWnd* GetGrid() const { return m_pGrid; }

    // A double click on a data row (0-based).
    void OnGridDblClk(int row);
    // Opens the timetable of the row with that name; nothing when none has it.
    virtual void OpenEntity(const QString& nome);
    // Replaces how timetables are opened (the main frame's open operations by default).
    void SetAbreHorario(AbreHorario abre) { m_fnAbre = std::move(abre); }

    // Asks for a file ("Exportar Para", "Texto (*.csv)") and writes the map into it.
    void OnExportar();
    // Writes the headings and every row to the path (".csv" appended unless it ends in it),
    // Windows-1252, CR LF, every field followed by ";". False, with the error shown and no file
    // left, when it cannot be written.
    bool ExportaCsv(const QString& caminho);
    // The path with ".csv" appended unless its extension is already csv (any case).
    static QString CompletaNomeCsv(const QString& caminho);
    // Appends a name to a cell's text, "/" between names, unless the text already holds that
    // whole name.
    static void AcrescentaNome(QString& texto, const QString& nome);

protected:
    virtual void BuildRows() = 0;
    virtual void BuildColumns();
    void Abre(int kind, TemHorario* horario);

    TabHora* m_pTabHora = nullptr;
    CFramePrincipal* m_pMainFrame = nullptr;
    QPointer<CGridWnd> m_pGrid;
    int m_nDias = 0;
    int m_nHoras = 0;
    QStringList m_Cabecalhos;
    std::vector<int> m_Larguras;
    std::vector<QStringList> m_Linhas;

private:
    AbreHorario m_fnAbre;
};
