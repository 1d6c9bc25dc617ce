/*
 * Sets up a child frame numbered 130; accelerators load even without a main window.
 */
#include "app/OrvoTabFrame.h"

#include "app/CommandTable.h"
#include "app/MainFrame.h"

COrvoTabFrame::COrvoTabFrame(CMainFrame* mainFrame, QWidget* parent)
    : COrvoChildFrame(mainFrame, 130, parent) {
    if (mainFrame)
        mainFrame->InsereEditar(130);
    LoadAccelerators(130);
}
