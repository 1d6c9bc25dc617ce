/*
 * Builds the table list's window in two ways. An owner form selects menu 130 and item position 1;
 * without one it is menu 132 and position 4.
 */
#include "framework/OrvoTabListFrm.h"

#include "framework/FramePrincipal.h"

namespace {

constexpr int ID_EXPORTAR = 32935;

} // namespace

COrvoTabListFrm::COrvoTabListFrm(CFramePrincipal* mainFrame, COrvoView* ownerForm, TabHora* tabHora,
                                 const QStringList& condicoes, QWidget* parent)
    : COrvoChildFrame(mainFrame, ownerForm ? 130 : 132, parent), m_pOwnerForm(ownerForm), m_pTabHora(tabHora),
      m_Condicoes(condicoes) {
    // After "&Abrir" in the table menu, before "&Imprimir..." in the assignment menu; once.
    if (mainFrame)
        mainFrame->InsereItemMenu(GetMenuId(), ownerForm ? 1 : 4, ID_EXPORTAR);
    // Table 288 is loaded whichever menu is shown, since its Ctrl+E sends the same number as
    // ID_EXPORTAR.
    LoadAccelerators(288);
}

COrvoTabListFrm::COrvoTabListFrm(CFramePrincipal* mainFrame, void* dados, QWidget* parent)
    : COrvoChildFrame(mainFrame, 132, parent), m_pDados(dados) {
    if (mainFrame)
        mainFrame->InsereItemMenu(132, 4, ID_EXPORTAR);
    LoadAccelerators(288);
}
