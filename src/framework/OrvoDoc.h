#pragma once

#include <QObject>
#include <QString>

#include <vector>

class CDocTemplate;
class COrvoView;

// The base of the documents that windows open through a template: it holds the data the views
// show, knows its views and whether it was changed, and asks before its changes are lost. It is
// deleted when its last view goes.
class COrvoDoc : public QObject {
    Q_OBJECT
public:
    explicit COrvoDoc(CDocTemplate* tmpl = nullptr);
    ~COrvoDoc() override;

    CDocTemplate* GetTemplate() const { return m_pTemplate; }
    // The template is going away first.
    void EsqueceTemplate() { m_pTemplate = nullptr; }
    const QString& GetTitle() const { return m_sTitle; }
    void SetTitle(const QString& title) { m_sTitle = title; }

    bool IsModified() const { return m_bModified; }
    // Tells modifiedChanged when the flag changes: the commands that follow it (the toolbar's save
    // button as well as the menu's) are updated at once.
    void SetModifiedFlag(bool modified = true);

    // Before the changes could be lost: asks whether to save them. Yes saves, No keeps them
    // unsaved; Cancel (or a failed save) answers false, and the caller keeps the document open.
    virtual bool SaveModified();
    // Writes the document; false when it could not.
    virtual bool OnSaveDocument();
    // The question of SaveModified.
    virtual QString PerguntaGravar() const;

    const std::vector<COrvoView*>& GetViews() const { return m_Views; }
    void AddView(COrvoView* view);
    // Removes the view; the document deletes itself after its last view.
    void RemoveView(COrvoView* view);

signals:
    void modifiedChanged(bool modified);

private:
    CDocTemplate* m_pTemplate;
    QString m_sTitle;
    bool m_bModified = false;
    bool m_bFechando = false;
    std::vector<COrvoView*> m_Views;
};
