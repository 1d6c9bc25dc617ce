#pragma once

#include <QString>

#include <functional>
#include <vector>

class COrvoDoc;
class COrvoView;

// A kind of window that opens on a document: its position in the application's ordered list
// (1 class, 2 teacher, 3 room and 4 subject timetables, 5 optimisation run, 6 to 10 overview
// grids, 11 meetings), the menu its windows carry, and how its documents and views are made.
// The windows' own code supplies the makers; a template without them opens nothing.
class CDocTemplate {
public:
    using FabricaDoc = std::function<COrvoDoc*(CDocTemplate*)>;
    using FabricaView = std::function<COrvoView*(COrvoDoc*)>;

    CDocTemplate(int posicao, int menuId, const QString& nome);
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;
    // Documents still waiting for deletion forget the template.
    ~CDocTemplate();

    int GetPosicao() const { return m_nPosicao; }
    int GetMenuId() const { return m_nMenuId; }
    const QString& GetNome() const { return m_sNome; }

    void SetFabricas(FabricaDoc doc, FabricaView view);
    bool IsPronto() const { return m_FabricaDoc && m_FabricaView; }
    // Null when the template has no makers.
    COrvoDoc* CreateNewDocument();
    COrvoView* CreateView(COrvoDoc* doc);

    // The open documents of this template.
    const std::vector<COrvoDoc*>& GetDocuments() const { return m_Docs; }
    void AddDocument(COrvoDoc* doc);
    void RemoveDocument(COrvoDoc* doc);

private:
    int m_nPosicao;
    int m_nMenuId;
    QString m_sNome;
    FabricaDoc m_FabricaDoc;
    FabricaView m_FabricaView;
    std::vector<COrvoDoc*> m_Docs;
};
