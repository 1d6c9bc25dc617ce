#pragma once

#include "assign/AtribDoc.h"
#include "assign/AtribObserver.h"
#include "assignui/AtribDocumento.h"
#include "framework/OrvoView.h"

#include <QPointer>

#include <vector>

class CAtribDoc;
class CComboListCtrl;
class CFramePrincipal;
class FMEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;

// The right pane of "Definição das Atribuições": what the three-tree view has selected. A class or
// a shared subject shows a read-only list of its assignments, a teacher the hours of his
// assignments by subject and class (and by calendar week in a term with weeks), an assignment
// the form where its students, hours, lessons and their durations, option flag and preferred room
// are edited. Edits go into the document's edit buffer, which the document writes when the
// selection moves on or edit mode ends, and Esc gives back.
class CAtribDetailView : public COrvoView, public CAtribObserver {
    Q_OBJECT
public:
    CAtribDetailView(CFramePrincipal* mainFrame, CAtribDocumento* doc, QWidget* parent = nullptr);
    ~CAtribDetailView() override;

    CAtribDoc* GetAtrib() const { return m_pAtrib; }
    CComboListCtrl* GetDuracoes() const { return m_pDuracoes; }
    CComboListCtrl* GetResumo() const { return m_pResumo; }
    QTreeWidget* GetResumoDocente() const { return m_pDocente; }
    // The first field the pane's keys reach: the subject or the summary's object.
    QWidget* PrimeiroCampo() const;

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;

    void OnModoAlterado(bool leitura) override;
    void OnActualiza(CAtribObserver* remetente) override;

    // The in-place edit of a lesson's duration (row from 0). A refused one leaves the buffer as it
    // was; its box comes, and the list is filled again, once the cell's editor has closed.
    void OnDuracaoAlterada(int row, int coluna, const QString& texto);
    // The end of an edit of the hours or of the number of lessons (Enter, Tab, a click elsewhere):
    // a value the load would not take back (CAtribDoc::CampoRecusado) is refused there, the
    // fields and the buffer back at what they held before it; its box comes after the change of
    // focus.
    void VerificaValores(FMEdit* campo);

signals:
    // Tab out of the pane's lists: the three-tree view takes the focus.
    void SaiPainel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Limpa();
    void MostraTurma();
    void MostraDiscTurmas();
    void MostraDocente();
    void MostraDisciplina();
    void MostraDuracoes();
    void MostraSemanas();
    void GuardaValores();
    // The buffer's values and durations as the pane last took them, for a refusal to go back to.
    void GuardaAceites();
    void OnSalaPreferencial();
    bool TemSemanas() const;
    void PreparaResumo(const QString& primeira, int largura);

    CFramePrincipal* m_pMainFrame;
    // The document goes with its last window, possibly before this view.
    QPointer<CAtribDocumento> m_pDocumento;
    CAtribDoc* m_pAtrib;
    bool m_bCarregado = false;
    // The buffer's values when the form was filled: what a field the user left alone gives.
    CAtribDoc::SValores m_Mostrados;
    CAtribDoc::SValores m_Aceites;
    std::vector<int> m_DuracoesAceites;

    QLabel* m_pLegenda = nullptr;
    QLineEdit* m_pObjecto = nullptr;
    QWidget* m_pForm = nullptr;
    QLineEdit* m_pDisciplina = nullptr;
    QLineEdit* m_pTipoAula = nullptr;
    FMEdit* m_pTurno = nullptr;
    FMEdit* m_pHoras = nullptr;
    FMEdit* m_pAulas = nullptr;
    QCheckBox* m_pOpcao = nullptr;
    FMEdit* m_pAlunos = nullptr;
    QComboBox* m_pSala = nullptr;
    CComboListCtrl* m_pDuracoes = nullptr;
    CComboListCtrl* m_pSemanas = nullptr;
    CComboListCtrl* m_pResumo = nullptr;
    QTreeWidget* m_pDocente = nullptr;
};
