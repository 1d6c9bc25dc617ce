#pragma once

#include <QList>
#include <QWidget>

class CListaFrame;
class CListCtrlEx;
class CMultiTree;
class QPrinter;
class TabHora;
class TemHorario;

// The base of the print and export selection panes shown in a CListaFrame ("Escolha"): a tree
// (teachers, classes) or a list (rooms) of the current term's timetables, a changed timetable
// marked by its picture. OK, Enter or a double click on a leaf collects the chosen timetables,
// then prints them one per page or hands them to the batch export, and closes the window; with
// nothing chosen it only closes.
class CDlgMultiTreeView : public QWidget {
    Q_OBJECT
public:
    // Pictures: 0 changed, 1 unchanged, 2 and 3 a closed and an open group, 4 a group holding a
    // changed timetable.
    enum { ImgAlterado = 0, ImgNormal = 1, ImgFechado = 2, ImgAberto = 3, ImgGrupoAlterado = 4 };

    CDlgMultiTreeView(CListaFrame* frame, bool arvore);

    CMultiTree* GetTree() const { return m_pTree; }
    CListCtrlEx* GetList() const { return m_pList; }
    TabHora* GetTabHora() const { return m_pTabHora; }
    bool IsExporta() const { return m_bExporta; }

    // Fills the tree or the list from the current term.
    virtual void OnInitialUpdate() = 0;
    // Appends the chosen timetables to the pane's list.
    virtual void CollectSelection() = 0;
    virtual int GetKind() const = 0;
    virtual QString GetKindName() const = 0;
    const QList<TemHorario*>& GetSelection() const { return m_Escolhidos; }

    void OnAccept();
    // Prints the chosen timetables, one per page; each printed timetable loses its changed mark
    // and has its legend row written.
    void Imprime(QPrinter* printer);
    void Export();

protected:
    QList<TemHorario*> m_Escolhidos;
    // The texts the chosen tree items stand for (a collapsed group: its children).
    QStringList TextosEscolhidos() const;

private:
    void Fecha();
    // The names of the chosen timetables that the term's solution does not hold (the assignment
    // editor holds them while it is open).
    QStringList ForaDaSolucao() const;

    CListaFrame* m_pFrame;
    CMultiTree* m_pTree;
    CListCtrlEx* m_pList;
    TabHora* m_pTabHora;
    bool m_bExporta;
};
