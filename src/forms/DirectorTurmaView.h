#pragma once

#include "forms/OrvoAtribFormView.h"
#include "formscore/TabelaIndice.h"

class CHorizontalListBox;
class CSpinAnexo;
class FMEdit;
class QComboBox;
class QLabel;
class QPushButton;

// The class-director form: for each class of the assignment document its director, first and
// second secretary (chosen among the teachers of the class), the room and the order of its
// meeting. The record shown is the document's current director class; the document writes it.
class CDirectorTurmaView : public COrvoAtribFormView {
    Q_OBJECT
public:
    CDirectorTurmaView(CFramePrincipal* mainFrame, CAtribDoc* doc, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void SetReadOnly(bool readOnly) override;
    void OnProcurar() override;
    void OnListar() override;
    // Nothing to delete: a class keeps its director row.
    void OnApagar() override {}

    CHorizontalListBox* GetDocentes() const { return m_pDocentes; }
    FMEdit* GetNome(int papel) const { return m_pNomes[papel]; }
    QPushButton* GetSeta(int papel) const { return m_pSetas[papel]; }
    QComboBox* GetSala() const { return m_pSala; }
    FMEdit* GetOrdem() const { return m_pOrdem; }
    QLabel* GetTurma() const { return m_pTurma; }

protected:
    void ClearFields() override;
    bool ShowFields() override;
    bool InsertFields() override { return UpdateFields(); }
    bool UpdateFields() override;

private:
    // The selected teacher into the director (0), first (1) or second (2) secretary's field.
    void OnSeta(int papel);
    // The first teacher whose name begins with the field's text is selected.
    void OnNomeAlterado(int papel);
    // The name as typed when it is a teacher of the list (any case), else "".
    QString NomeDocente(const QString& nome) const;

    TabelaIndice m_Tabela;
    QLabel* m_pEpoca;
    QLabel* m_pTurma;
    CHorizontalListBox* m_pDocentes;
    FMEdit* m_pNomes[3];
    QPushButton* m_pSetas[3];
    QComboBox* m_pSala;
    FMEdit* m_pOrdem;
    CSpinAnexo* m_pSpin;
};
