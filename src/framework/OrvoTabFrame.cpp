/*
 * Builds the table form's window: menu 130 goes through InsereEditar, then key table 130 is
 * loaded.
 */
#include "framework/OrvoTabFrame.h"

#include "framework/CommandTable.h"
#include "framework/FramePrincipal.h"

COrvoTabFrame::COrvoTabFrame(CFramePrincipal* mainFrame, QWidget* parent)
    : COrvoChildFrame(mainFrame, 130, parent) {
    if (mainFrame)
        mainFrame->InsereEditar(130);
    LoadAccelerators(130);
}
