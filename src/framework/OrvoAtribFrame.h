#pragma once

#include "framework/OrvoChildFrame.h"

// The child window of the assignment windows and of the forms of the assignment menu: the
// assignment menu 132 (with "&Editar...\tF7" as the second item of its first popup) and
// "&Fechar\tCtrl+F4". Its keys follow its view (table 286 for the assignment view, 130 for a
// form, none otherwise), which the view's window chooses with LoadAccelerators.
class COrvoAtribFrame : public COrvoChildFrame {
    Q_OBJECT
public:
    // dados: what the opening command hands the view (null when nothing); not used by the frame.
    explicit COrvoAtribFrame(CFramePrincipal* mainFrame, void* dados = nullptr, QWidget* parent = nullptr);

    void* GetDados() const { return m_pDados; }

private:
    void* m_pDados;
};
