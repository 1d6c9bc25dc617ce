#pragma once

#include <functional>
#include <vector>

class TabHora;

// For a transaction that its owner opens on the connection itself (the assignment document's
// runs) rather than through TabHora::ExecutaTransaccao: while one lives, the memory changes that
// the store's operations defer to their commit (TabHora::DepoisDoCommit, the savers' clearing of
// their marks) wait in it. Aplica, once the owner has committed, makes them (inside a level of
// ExecutaTransaccao it hands them to that level); those not applied are dropped when it goes, as
// after a rollback. Lives on the stack discipline of the transaction levels: the last made goes
// first.
class CAlteracoesAdiadas {
public:
    explicit CAlteracoesAdiadas(TabHora& tab);
    ~CAlteracoesAdiadas();
    CAlteracoesAdiadas(const CAlteracoesAdiadas&) = delete;
    CAlteracoesAdiadas& operator=(const CAlteracoesAdiadas&) = delete;

    void Aplica();

private:
    void Solta();

    TabHora& m_Tab;
    std::vector<std::function<void()>>* m_pExterior;
    std::vector<std::function<void()>> m_Alteracoes;
    bool m_bActiva = true;
};
