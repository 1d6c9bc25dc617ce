#pragma once

#include <QStringList>
#include <QWizard>

class CImportEpocaPage;
class TabHora;

// The wizard of an import from an outside platform: the term page, then the page of the
// platform's files. It keeps the file name of every slot (empty until a page stores an existing
// file there).
class CImportWizard : public QWizard {
    Q_OBJECT
public:
    // The term's number chosen on the first page; 0 before one is chosen.
    int GetNumEpoca() const;
    // The file name of a slot; empty for a slot outside the wizard's.
    QString GetFileName(int slot) const;
    // Stores the name of a slot; a slot outside the wizard's is ignored.
    void SetFileName(int slot, const QString& nome);
    const QStringList& GetFileNames() const { return m_Ficheiros; }
    CImportEpocaPage* GetPaginaEpoca() const { return m_pPaginaEpoca; }

protected:
    CImportWizard(TabHora* tab, const QString& titulo, int plataforma, const QString& tituloPaginas,
                  int ficheiros, QWidget* parent);

private:
    CImportEpocaPage* m_pPaginaEpoca;
    QStringList m_Ficheiros;
};
