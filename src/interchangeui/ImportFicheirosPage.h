#pragma once

#include <QString>
#include <QWizardPage>

#include <functional>
#include <vector>

class CImportWizard;
class QLineEdit;
class QPushButton;

// The page of an import wizard that names the platform's files: one edit per file and
// "&Procurar...", which puts the chosen file in the edit that last had the focus and moves the
// focus to the next edit. An edit's text is stored in the wizard for its slot when it names an
// existing file, and as empty otherwise.
class CImportFicheirosPage : public QWizardPage {
    Q_OBJECT
public:
    // One file: its label, the edit's control number and the wizard's slot, in the page's order.
    struct SCampo {
        QString rotulo;
        int id;
        int slot;
    };
    // The open-file dialog: the chosen path, or empty when cancelled. Tests replace it.
    using EscolheFicheiro = std::function<QString(QWidget* parent)>;
    static void SetEscolheFicheiro(EscolheFicheiro escolhe);

    QLineEdit* GetEdit(int slot) const;
    QPushButton* GetProcurar() const { return m_pProcurar; }
    // Finish: always, or only once every slot holds a file.
    bool isComplete() const override;

protected:
    CImportFicheirosPage(CImportWizard* wizard, const QString& titulo, const QString& texto,
                         const std::vector<SCampo>& campos, bool todosNecessarios);
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    void Alterado(size_t indice);
    void Procura();

    CImportWizard* m_pWizard;
    std::vector<SCampo> m_Campos;
    std::vector<QLineEdit*> m_Edits;
    QPushButton* m_pProcurar;
    QLineEdit* m_pAlvo = nullptr;
    bool m_bTodosNecessarios;
};
