#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class CListaFrame;
class CListCtrlEx;
class CSolucaoHorario;
class QPrinter;
class TabHora;
class TemHorario;

// The week list of a term with calendar weeks ("Semanas"): the user picks weeks; OK (or a double
// click) loads each picked week's own solution and prints the chosen kind of timetables of every
// week, one per page in week order, or exports them all to one file; then the window closes. A
// load refused (a week's names changed while an export reads them) keeps the window open.
class CCalendarPrintView : public QWidget {
    Q_OBJECT
public:
    struct SSemana {
        QString sigla;
        QDate inicio;
        int numEpoca = 0;
    };

    explicit CCalendarPrintView(CListaFrame* frame);
    ~CCalendarPrintView() override;

    CListCtrlEx* GetList() const { return m_pList; }
    const std::vector<SSemana>& GetSemanas() const { return m_Semanas; }
    const std::vector<std::unique_ptr<CSolucaoHorario>>& GetSolucoes() const { return m_Solucoes; }
    int GetNumPaginas() const { return m_nPaginas; }

    // Lists the current term's weeks by start date and sigla.
    void OnInitialUpdate();
    void OnOK();
    // Loads the picked weeks' solutions; the subclasses then collect their timetables. False, with
    // nothing loaded, when a week's names could not be read again (refused, said in a box).
    virtual bool Carrega();
    virtual QList<TemHorario*> ListaHorarios() const { return {}; }
    virtual int GetTipo() const { return 0; }
    virtual QString GetNomeExporta() const { return QString(); }
    void Exporta();
    void Imprime(QPrinter* printer);

private:
    void Fecha();

    CListaFrame* m_pFrame;
    TabHora* m_pTabHora;
    bool m_bExporta;
    int m_nPaginas = 0;
    CListCtrlEx* m_pList;
    std::vector<SSemana> m_Semanas;
    std::vector<std::unique_ptr<CSolucaoHorario>> m_Solucoes;
};
