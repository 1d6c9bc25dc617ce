#pragma once

#include "framework/OrvoChildFrame.h"

class CAtribDetailView;
class CAtribDocumento;
class CAtribViewEx;
class QSplitter;
class TabHora;

// The window of "Definição das Atribuições": the three-tree view on the left and the detail pane
// on the right of a splitter, the assignment menu and the keys of table 286. Tab in the trees
// goes to the detail pane; Esc in the trees selects the first item, in the pane it gives back
// the record's values. The commands go to the pane that has the focus, then to the trees.
class CSplitterAtribFrame : public COrvoChildFrame {
    Q_OBJECT
public:
    CSplitterAtribFrame(CFramePrincipal* mainFrame, TabHora* tabHora, CAtribDocumento* doc,
                        QWidget* parent = nullptr);

    CAtribViewEx* GetVista() const { return m_pVista; }
    CAtribDetailView* GetDetalhe() const { return m_pDetalhe; }
    QSplitter* GetSplitter() const { return m_pSplitter; }
    // Whether the detail pane holds the focus (the active pane).
    bool IsDetalheActivo() const;

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;

protected:
    // The record being edited in the pane is written before the window goes, as any other way out
    // of it writes it (CAtribViewEx::DeixaRegisto): once refused, the next way out asks instead
    // ("Não" drops it as Esc does); a pasted text that is not a number keeps the window open.
    bool PerguntaJanela() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TabHora* m_pTabHora;
    CAtribDocumento* m_pDocumento;
    QSplitter* m_pSplitter = nullptr;
    CAtribViewEx* m_pVista = nullptr;
    CAtribDetailView* m_pDetalhe = nullptr;
};
