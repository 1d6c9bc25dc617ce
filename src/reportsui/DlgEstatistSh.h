#pragma once

#include "reports/EstatisticasEpoca.h"

#include <QDialog>

class QLabel;
class QTabWidget;
class TabHora;

// "Estatisticas": the figures of the term's stored timetable on four pages (Turmas, Docentes,
// Disciplinas, Salas), each with what the term offers ("Dados") and what the timetable uses
// ("Resultados"). They are counted once, when the sheet is built, on a solution of their own:
// the timetable in memory stays as it is. Under the pages a note lists the stored lessons left out
// of the count, or says why nothing could be counted (the figures then show nothing). One button,
// "OK", closes it.
class CDlgEstatistSh : public QDialog {
    Q_OBJECT
public:
    CDlgEstatistSh(TabHora* tab, const QString& titulo, QWidget* parent = nullptr);

    const EstatisticasEpoca& GetFiguras() const { return m_Figuras; }
    QTabWidget* GetPaginas() const { return m_pPaginas; }
    // The value shown on a page (0 to 3) for a control number; empty when there is none.
    QString GetValor(int pagina, int id) const;
    QLabel* GetNota() const { return m_pNota; }

private:
    EstatisticasEpoca m_Figuras;
    QTabWidget* m_pPaginas;
    QLabel* m_pNota;
};
