#pragma once

#include "framework/OrvoView.h"

class CMFCListCtrlEx;

// A view that is one report list filling the window.
class CMFCListView : public COrvoView {
    Q_OBJECT
public:
    explicit CMFCListView(QWidget* parent = nullptr);

    CMFCListCtrlEx* GetListCtrl() const { return m_pLista; }
    // Whole rows selected, the sorted column marked.
    virtual void OnInitialUpdate();

private:
    CMFCListCtrlEx* m_pLista;
};
