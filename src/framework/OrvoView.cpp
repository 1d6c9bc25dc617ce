/*
 * Supplies the default answers that leave commands and indicators to the main frame and let a
 * window close, and keeps the view registered with its current document.
 */
#include "framework/OrvoView.h"

#include "framework/OrvoDoc.h"

COrvoView::COrvoView(QWidget* parent) : QWidget(parent) {}

COrvoView::~COrvoView() {
    SetDocument(nullptr);
}

void COrvoView::SetDocument(COrvoDoc* doc) {
    if (m_pDocument == doc)
        return;
    // The member changes before either document is called, so GetDocument() already gives the new
    // one during RemoveView() and AddView().
    COrvoDoc* anterior = m_pDocument;
    m_pDocument = doc;
    if (anterior)
        anterior->RemoveView(this);
    if (doc)
        doc->AddView(this);
}

bool COrvoView::OnCommand(int) {
    return false;
}

std::optional<bool> COrvoView::IsCommandEnabled(int) const {
    return std::nullopt;
}

std::optional<bool> COrvoView::IsCommandChecked(int) const {
    return std::nullopt;
}

bool COrvoView::CanClose() {
    return true;
}

void COrvoView::OnCloseView() {}

QString COrvoView::GetIndicator(int) const {
    return QString();
}
