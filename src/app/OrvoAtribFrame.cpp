#include "app/OrvoAtribFrame.h"

#include "app/CommandTable.h"
#include "app/MainFrame.h"

#include <QTimer>

COrvoAtribFrame::COrvoAtribFrame(CMainFrame* mainFrame, void* dados, QWidget* parent)
    : COrvoChildFrame(mainFrame, 132, parent), m_pDados(dados) {
    if (mainFrame)
        mainFrame->InsereEditar(132);
}

bool COrvoAtribFrame::OnCommand(int id) {
    if (id == ID_FECHAR) {
        QTimer::singleShot(0, this, &QWidget::close);
        return true;
    }
    return COrvoChildFrame::OnCommand(id);
}
