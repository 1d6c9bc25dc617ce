#pragma once

#include <QDialog>

#include <vector>

class CPaginaOptimizacao;
class QPushButton;
class QTabWidget;

// A modal sheet of optimisation pages over one working copy: OK applies the changed pages and
// closes (stays when one could not be written), Aplicar applies them and stays, Cancelar closes
// without applying.
class CFolhaOptimizacao : public QDialog {
    Q_OBJECT
public:
    CFolhaOptimizacao(const QString& titulo, QWidget* parent);

    QTabWidget* GetTabs() const { return m_pTabs; }
    QPushButton* GetAplicar() const { return m_pAplicar; }
    CPaginaOptimizacao* GetPagina(int i) const { return m_Paginas.at(static_cast<size_t>(i)); }
    // Whether every changed page was written.
    bool Aplica();
    void accept() override;

protected:
    void AddPagina(CPaginaOptimizacao* pagina);

private:
    QTabWidget* m_pTabs;
    QPushButton* m_pAplicar;
    std::vector<CPaginaOptimizacao*> m_Paginas;
};
