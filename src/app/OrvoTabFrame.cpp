#include "app/OrvoTabFrame.h"

#include "app/CommandTable.h"
#include "app/MainFrame.h"

#include <QTimer>

COrvoTabFrame::COrvoTabFrame(CMainFrame* mainFrame, QWidget* parent)
    : COrvoChildFrame(mainFrame, 130, parent) {
    if (mainFrame)
        mainFrame->InsereEditar(130);
    LoadAccelerators(130);
}

bool COrvoTabFrame::OnCommand(int id) {
    if (id == ID_FECHAR) {
        QTimer::singleShot(0, this, &QWidget::close);
        return true;
    }
    return COrvoChildFrame::OnCommand(id);
}
