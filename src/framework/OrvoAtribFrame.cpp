/*
 * Builds the child window on menu 132 and has the main frame run InsereEditar for it.
 */
#include "framework/OrvoAtribFrame.h"

#include "framework/CommandTable.h"
#include "framework/FramePrincipal.h"

COrvoAtribFrame::COrvoAtribFrame(CFramePrincipal* mainFrame, void* dados, QWidget* parent)
    : COrvoChildFrame(mainFrame, 132, parent), m_pDados(dados) {
    if (mainFrame)
        mainFrame->InsereEditar(132);
}
