#pragma once

#include "forms/OrvoAtribFormView.h"
#include "formscore/TabelaIndice.h"

class CListCtrlEx;
class DiscAtrib;
class FMEdit;
class QCheckBox;
class QPushButton;

// The subject-group form: the subject groups of the assignment document, each a name, whether
// its lessons share one room, and its member assignments (class, assignment, lessons, hours).
// The record shown is the document's current group; the document writes it.
class CGrupoDiscView : public COrvoAtribFormView {
    Q_OBJECT
public:
    CGrupoDiscView(CFramePrincipal* mainFrame, CAtribDoc* doc, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void SetReadOnly(bool readOnly) override;
    void OnProcurar() override;
    void OnListar() override;
    // "Copia Atribuições de Disciplina-Turma" only in read mode.
    std::optional<bool> IsCommandEnabled(int id) const override;

    // A member from the picker: class sigla and assignment label; added once.
    void AdicionaMembro(const QString& turma, const QString& descricao);
    // The Delete key on the list: the row last reported as current leaves the group.
    void ApagaMembro();

    FMEdit* GetNome() const { return m_pNome; }
    QCheckBox* GetMesmaSala() const { return m_pMesmaSala; }
    QPushButton* GetAdiciona() const { return m_pAdiciona; }
    CListCtrlEx* GetLista() const { return m_pLista; }
    bool IsMembrosAlterados() const { return m_bMembrosAlterados; }

protected:
    void ClearFields() override;
    bool ShowFields() override;
    bool InsertFields() override;
    bool UpdateFields() override;

private:
    void OnAdiciona();
    void AdicionaLinha(const QString& turma, const DiscAtrib* disc);
    std::vector<DiscAtrib*> Membros() const;

    TabelaIndice m_Tabela;
    FMEdit* m_pNome;
    QCheckBox* m_pMesmaSala;
    QPushButton* m_pAdiciona;
    CListCtrlEx* m_pLista;
    int m_nLinhaActual = 0;
    bool m_bMembrosAlterados = false;
};
