#pragma once

class CADODatabase;
class CSolucaoHorario;
class TEpoca;

// The term data store: one per run, passed by pointer. This is the part the
// timetables reach through their solution: the database connection (legend
// rows) and the current term. Loading, saving and the term operations build
// on it.
class TabHora {
public:
    TabHora() = default;
    TabHora(const TabHora&) = delete;
    TabHora& operator=(const TabHora&) = delete;
    virtual ~TabHora() = default;

    CADODatabase* GetDatabase() const { return m_pDatabase; }
    void SetDatabase(CADODatabase* database) { m_pDatabase = database; }
    // The open term; null only before a term is loaded.
    TEpoca* GetEpoca() const { return m_pEpoca; }
    TEpoca* GetCurrentEpoca() const { return m_pEpoca; }
    void SetEpoca(TEpoca* epoca) { m_pEpoca = epoca; }
    CSolucaoHorario* GetSolucao() const { return m_pSolucao; }
    void SetSolucao(CSolucaoHorario* solucao) { m_pSolucao = solucao; }

protected:
    CADODatabase* m_pDatabase = nullptr;
    TEpoca* m_pEpoca = nullptr;
    CSolucaoHorario* m_pSolucao = nullptr;
};
