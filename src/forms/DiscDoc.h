#pragma once

#include "forms/OrvoAtribFormView.h"

class CHorizontalListBox;
class OrvoCursorDiscDoc;
class QLabel;
class QPushButton;

// The teachers-of-a-class form: for each subject assignment of one class of the assignment
// document, the teachers active in the term on the left and those assigned on the right; the
// arrows (and Ins) move the selected ones across, and the assigned list is written when the form
// leaves the record. A teacher is known by its number, so two of one name stay apart.
class CDiscDoc : public COrvoAtribFormView {
    Q_OBJECT
public:
    CDiscDoc(CFramePrincipal* mainFrame, CAtribDoc* doc, TurmaHorario* turma, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void SetReadOnly(bool readOnly) override;
    void OnInserir() override { MoveDireita(); }
    void OnListar() override;

    // The arrows: the selected teachers to the assigned list, or back (a beep in read mode).
    void MoveDireita();
    void MoveEsquerda();
    // "&Turma...": another class of the document.
    void OnTurma() override;

    TurmaHorario* GetTurmaHorario() const { return m_pTurma; }
    CHorizontalListBox* GetDisponiveis() const { return m_pDisponiveis; }
    CHorizontalListBox* GetAtribuidos() const { return m_pAtribuidos; }
    QPushButton* GetDireita() const { return m_pDireita; }
    QPushButton* GetEsquerda() const { return m_pEsquerda; }
    QLabel* GetDisciplina() const { return m_pDisciplina; }

protected:
    void ClearFields() override;
    bool ShowFields() override;
    bool InsertFields() override { return UpdateFields(); }
    bool UpdateFields() override;
    bool EnterMudaFoco(QWidget* control) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrvoCursorDiscDoc* Cursor() const;
    // The selected entries of one list into the other, each with its number.
    void Move(CHorizontalListBox* de, CHorizontalListBox* para);

    TurmaHorario* m_pTurma;
    QLabel* m_pEpoca;
    QLabel* m_pTurmaSigla;
    QLabel* m_pDisciplina;
    QLabel* m_pTurno;
    CHorizontalListBox* m_pDisponiveis;
    CHorizontalListBox* m_pAtribuidos;
    QPushButton* m_pDireita;
    QPushButton* m_pEsquerda;
};
