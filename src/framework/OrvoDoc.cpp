/*
 * Ties a document's life to its views and guards its changes. Views enter through AddView and
 * leave through RemoveView, and the last one to leave triggers the deletion. SaveModified puts the
 * question and hands a yes to OnSaveDocument, which here only clears the flag.
 */
#include "framework/OrvoDoc.h"

#include "framework/DocTemplate.h"
#include "framework/OrvoView.h"
#include "platform/MessageHandler.h"

#include <algorithm>

COrvoDoc::COrvoDoc(CDocTemplate* tmpl) : m_pTemplate(tmpl) {
    if (m_pTemplate)
        m_pTemplate->AddDocument(this);
}

COrvoDoc::~COrvoDoc() {
    // Set before the views are detached, so that RemoveView does not schedule another deletion of
    // a document already being destroyed.
    m_bFechando = true;
    if (m_pTemplate)
        m_pTemplate->RemoveDocument(this);
    // A copy, because RemoveView erases from m_Views while the loop runs.
    const std::vector<COrvoView*> views = m_Views;
    for (COrvoView* v : views)
        v->SetDocument(nullptr);
}

QString COrvoDoc::PerguntaGravar() const {
    return QStringLiteral("%1 foi modificado.\nQuer gravar ?").arg(m_sTitle);
}

bool COrvoDoc::SaveModified() {
    if (!m_bModified)
        return true;
    switch (AskQuestion(PerguntaGravar(), MB_YESNOCANCEL)) {
    case IDYES:
        return OnSaveDocument();
    case IDNO:
        return true;
    default:
        return false;
    }
}

void COrvoDoc::SetModifiedFlag(bool modified) {
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}

bool COrvoDoc::OnSaveDocument() {
    SetModifiedFlag(false);
    return true;
}

void COrvoDoc::AddView(COrvoView* view) {
    if (std::find(m_Views.begin(), m_Views.end(), view) == m_Views.end())
        m_Views.push_back(view);
}

void COrvoDoc::RemoveView(COrvoView* view) {
    m_Views.erase(std::remove(m_Views.begin(), m_Views.end(), view), m_Views.end());
    if (m_Views.empty() && !m_bFechando) {
        m_bFechando = true;
        deleteLater();
    }
}
