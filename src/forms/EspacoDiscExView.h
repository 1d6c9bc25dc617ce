#pragma once

#include "assign/ListaDiscTurmas.h"
#include "forms/OrvoAtribFormView.h"
#include "formscore/TabelaIndice.h"

class CSpinAnexo;
class CTreeGroup;
class FMEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

// The subject-spacing form: the spacing rules of the assignment document, each a set of shared
// subjects (subject, lesson type and division, with their classes) whose lessons are spread
// apart by days and teaching hours, or kept close. The record shown is the document's current
// rule; the document writes it.
class CEspacoDiscExView : public COrvoAtribFormView {
    Q_OBJECT
public:
    CEspacoDiscExView(CFramePrincipal* mainFrame, CAtribDoc* doc, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void SetReadOnly(bool readOnly) override;
    void OnListar() override;

    // The assignment picker's choice joins the rule.
    void AdicionaDiscAtribs(const std::vector<DiscAtrib*>& discs);
    // The Delete key on the tree: the selected class leaves its shared subject, or the selected
    // shared subject leaves the rule.
    void ApagaSeleccionado();

    const CListaDiscTurmas& GetLista() const { return m_Lista; }
    CTreeGroup* GetArvore() const { return m_pArvore; }
    QPushButton* GetBotaoDisciplina() const { return m_pDisciplina; }
    QCheckBox* GetSoTurma() const { return m_pSoTurma; }
    QCheckBox* GetAlmoco() const { return m_pAlmoco; }
    QRadioButton* GetEspacar() const { return m_pEspacar; }
    QRadioButton* GetAproximar() const { return m_pAproximar; }
    FMEdit* GetDias() const { return m_pDias; }
    FMEdit* GetHoras() const { return m_pHoras; }
    FMEdit* GetMaximo() const { return m_pMaximo; }

protected:
    void ClearFields() override;
    bool ShowFields() override;
    bool InsertFields() override { return Grava(true); }
    bool UpdateFields() override { return Grava(false); }

private:
    bool Grava(bool novo);
    void OnDisciplina();
    void OnSoTurma();
    void OnAlmoco();
    // The days and hours, or the maximum when the lessons must be close.
    void MostraAproximar(bool aproximar);
    // A rule over one shared subject applies only within the class.
    void ActualizaSoTurma();
    void PreencheArvore();

    TabelaIndice m_Tabela;
    CListaDiscTurmas m_Lista;
    QPushButton* m_pDisciplina;
    CTreeGroup* m_pArvore;
    QCheckBox* m_pSoTurma;
    QCheckBox* m_pAlmoco;
    QRadioButton* m_pEspacar;
    QRadioButton* m_pAproximar;
    QLabel* m_pRotuloDias;
    QLabel* m_pRotuloHoras;
    QLabel* m_pRotuloMaximo;
    FMEdit* m_pDias;
    FMEdit* m_pHoras;
    FMEdit* m_pMaximo;
    CSpinAnexo* m_pSpinDias;
    CSpinAnexo* m_pSpinHoras;
    CSpinAnexo* m_pSpinMaximo;
};
