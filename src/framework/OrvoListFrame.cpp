/*
 * Builds the list window on menu 288 with key table 288.
 */
#include "framework/OrvoListFrame.h"

COrvoListFrame::COrvoListFrame(CFramePrincipal* mainFrame, const QString& caption, QWidget* parent)
    : COrvoChildFrame(mainFrame, 288, parent), m_sCaption(caption) {
    LoadAccelerators(288);
}
