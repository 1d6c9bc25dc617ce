#pragma once

#include <QWidget>

class TEpoca;
class TabHora;

// A page of the term set-up sheet over the open term: at set-up it reads the term into its
// controls and is unchanged; every edit marks it changed; OnApply writes a changed page in one
// transaction and answers false when the write was refused or failed (said in a box, the term as
// it was).
class CPaginaDesig : public QWidget {
    Q_OBJECT
public:
    CPaginaDesig(TabHora* tabHora, const QString& titulo, QWidget* parent = nullptr);

    TabHora* GetTabHora() const { return m_pTabHora; }
    TEpoca* GetEpoca() const { return m_pEpoca; }
    bool IsModified() const { return m_bModificada; }
    // Takes the open term and fills the page; the page is then unchanged.
    virtual void OnInitDialog();
    // Writes the page when changed; true when there was nothing to write or it was written.
    virtual bool OnApply() = 0;
    void SetModificado(bool estado);

signals:
    void modificada(bool modificada);

protected:
    // While the page fills its controls their change signals are no edits.
    bool IsAPreencher() const { return m_bAPreencher; }
    void SetAPreencher(bool aPreencher) { m_bAPreencher = aPreencher; }

private:
    TabHora* m_pTabHora;
    TEpoca* m_pEpoca = nullptr;
    bool m_bModificada = false;
    bool m_bAPreencher = false;
};
