#pragma once

#include "framework/OrvoChildFrame.h"

#include <QStringList>

class COrvoView;
class TabHora;

// The child window of a table list: opened by a table form's F8 (owner form set) with the
// conditions of its picker, or by the assignment document (a data pointer, no owner form). It
// shows the table menu 130 or the assignment menu 132, with "&Exportar...\tCtrl+E" in its first
// popup, and the list keys of table 288.
class COrvoTabListFrm : public COrvoChildFrame {
    Q_OBJECT
public:
    // condicoes: the text filter, the initial number and the final number, then the table's
    // further texts in its picker's order.
    COrvoTabListFrm(CFramePrincipal* mainFrame, COrvoView* ownerForm, TabHora* tabHora,
                    const QStringList& condicoes, QWidget* parent = nullptr);
    COrvoTabListFrm(CFramePrincipal* mainFrame, void* dados, QWidget* parent = nullptr);

    COrvoView* GetOwnerForm() const { return m_pOwnerForm; }
    TabHora* GetTabHora() const { return m_pTabHora; }
    void* GetDados() const { return m_pDados; }
    // The condition at that position (empty when absent).
    QString GetCondicao(int i) const { return m_Condicoes.value(i); }

private:
    COrvoView* m_pOwnerForm = nullptr;
    TabHora* m_pTabHora = nullptr;
    void* m_pDados = nullptr;
    QStringList m_Condicoes;
};
