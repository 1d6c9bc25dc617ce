#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class CConfigPage;
class CDesigTempos;
class QPushButton;
class QTabWidget;
class TabHora;

// The term set-up sheet over the open term: "Época", "Turmas", "Docentes", "Salas", "Dias",
// "Tempos", "Horas Extra Aulas", "Cores", "Reuniões" and "Email"; a calendar week shows only
// "Turmas", "Docentes" and "Salas". OK and Aplicar write, page by page, each page that was
// shown and changed; a page that fails stays in front and the sheet stays open. Writes are not
// undone by Cancelar, which then ends the sheet as accepted.
class CDesigPropSheet : public QDialog {
    Q_OBJECT
public:
    CDesigPropSheet(const QString& titulo, QWidget* parent, TabHora* tabHora);

    QTabWidget* GetTabs() const { return m_pTabs; }
    QPushButton* GetAplicar() const { return m_pAplicar; }
    // The page of that title; null when the sheet does not hold it.
    QWidget* GetPagina(const QString& titulo) const;
    // Shows the page of that title (as a click on its tab); false when there is none.
    bool MostraPagina(const QString& titulo);
    // Writes the shown, changed pages; false when one of them failed (it is then in front).
    bool Aplica();
    // Whether a page has written during this sheet.
    bool IsGravada() const { return m_bGravada; }

    void accept() override;
    void reject() override;

private:
    struct SPagina {
        QWidget* pagina;
        std::function<bool()> modificada;
        std::function<bool()> aplica;
        bool mostrada = false;
    };
    void AdicionaPaginas();
    // The tab reads the title given, else the page's own.
    template <class P> void Adiciona(P* pagina, const QString& titulo = QString());
    void ActualizaAplicar();
    // The "Época" page's lunch lists follow the slots of the "Tempos" page, written or not.
    void ActualizaTemposAlmoco();

    TabHora* m_pTabHora;
    QTabWidget* m_pTabs;
    QPushButton* m_pAplicar;
    std::vector<SPagina> m_Paginas;
    bool m_bGravada = false;
    CConfigPage* m_pConfig = nullptr;
    CDesigTempos* m_pTempos = nullptr;
};
