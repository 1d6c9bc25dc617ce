/*
 * Sets up a child frame numbered 132; a null main window skips the InsereEditar step.
 */
#include "app/OrvoAtribFrame.h"

#include "app/CommandTable.h"
#include "app/MainFrame.h"

COrvoAtribFrame::COrvoAtribFrame(CMainFrame* mainFrame, void* dados, QWidget* parent)
    : COrvoChildFrame(mainFrame, 132, parent), m_pDados(dados) {
    if (mainFrame)
        mainFrame->InsereEditar(132);
}
