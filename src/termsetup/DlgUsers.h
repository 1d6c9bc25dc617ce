#pragma once

#include <QDialog>

class CLink;
class CMFCListCtrlEx;

// "Lista de Utilizadores": who is connected to the coordination server, one row per user with
// the user, the computer and the start, the last reported first. Empty in single-user work.
class CDlgUsers : public QDialog {
    Q_OBJECT
public:
    explicit CDlgUsers(CLink* link, QWidget* parent = nullptr);

    CMFCListCtrlEx* GetLista() const { return m_pLista; }
    // Puts the session's entries ("user;computer;start") in the list.
    void Preenche(const QStringList& utilizadores);

private:
    void OrdenaColuna(int coluna);

    CLink* m_pLink;
    CMFCListCtrlEx* m_pLista;
    bool m_bAscendente = true;
};
