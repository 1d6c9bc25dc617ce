#include "assign/OrvoCommandEx.h"

#include "assign/AtribDoc.h"

COrvoCommandEx::COrvoCommandEx(CAtribDoc* doc) : m_pDoc(doc) {}

COrvoCommandEx::~COrvoCommandEx() {
    ApagaPartes();
}

void COrvoCommandEx::ApagaPartes() {
    while (!m_Partes.empty())
        m_Partes.pop_back();
}

void COrvoCommandEx::Do() {
    if (m_pDoc)
        m_pDoc->LimpaSeleccao();
}

void COrvoCommandEx::Undo() {
    if (m_pDoc)
        m_pDoc->LimpaSeleccao();
}

void COrvoCommandEx::AddParte(std::unique_ptr<COrvoCommandEx> parte) {
    m_Partes.push_back(std::move(parte));
}

void COrvoCommandEx::DoPartes() {
    for (const auto& parte : m_Partes)
        parte->Do();
}

void COrvoCommandEx::UndoPartes() {
    for (auto it = m_Partes.rbegin(); it != m_Partes.rend(); ++it)
        (*it)->Undo();
}
