/*
 * Makes documents and views through supplied functions and tracks open documents by plain pointer,
 * without deleting them. SetFabricas has to come first, or both creation calls return null.
 */
#include "framework/DocTemplate.h"

#include "framework/OrvoDoc.h"
#include "framework/OrvoView.h"

#include <algorithm>

CDocTemplate::CDocTemplate(int posicao, int menuId, const QString& nome)
    : m_nPosicao(posicao), m_nMenuId(menuId), m_sNome(nome) {}

CDocTemplate::~CDocTemplate() {
    // Looping over a copy keeps the iteration valid even if a document removes itself from m_Docs
    // meanwhile.
    const std::vector<COrvoDoc*> docs = m_Docs;
    for (COrvoDoc* doc : docs)
        doc->EsqueceTemplate();
}

void CDocTemplate::SetFabricas(FabricaDoc doc, FabricaView view) {
    m_FabricaDoc = std::move(doc);
    m_FabricaView = std::move(view);
}

COrvoDoc* CDocTemplate::CreateNewDocument() {
    return m_FabricaDoc ? m_FabricaDoc(this) : nullptr;
}

COrvoView* CDocTemplate::CreateView(COrvoDoc* doc) {
    if (!m_FabricaView)
        return nullptr;
    COrvoView* view = m_FabricaView(doc);
    if (view)
        view->SetDocument(doc);
    return view;
}

// Adding a document twice keeps a single entry.
void CDocTemplate::AddDocument(COrvoDoc* doc) {
    if (std::find(m_Docs.begin(), m_Docs.end(), doc) == m_Docs.end())
        m_Docs.push_back(doc);
}

void CDocTemplate::RemoveDocument(COrvoDoc* doc) {
    m_Docs.erase(std::remove(m_Docs.begin(), m_Docs.end(), doc), m_Docs.end());
}
