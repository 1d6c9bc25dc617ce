#pragma once

#include "forms/OrvoAtribFormView.h"
#include "model/LessonType.h"

class CSpinAnexo;
class Disciplina;
class FMEdit;
class OrvoCursorDiscTurma;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// The subjects-of-a-class form: the subject assignments of one class in the current term, one
// at a time (subject, lesson type, division, students, weekly hours, lessons, option, preferred
// room), inserted, changed and deleted through the class's assignment cursor. A record is
// written only when something of it was changed.
class CDiscTurma : public COrvoAtribFormView {
    Q_OBJECT
public:
    CDiscTurma(CFramePrincipal* mainFrame, CAtribDoc* doc, TurmaHorario* turma, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void SetReadOnly(bool readOnly) override;
    void OnListar() override;

    // "&Turma...": another class of the store.
    void OnTurma() override;

    TurmaHorario* GetTurmaHorario() const { return m_pTurma; }
    bool IsAlterado() const { return m_bAlterado; }
    QComboBox* GetDisciplina() const { return m_pDisciplina; }
    QComboBox* GetSala() const { return m_pSala; }
    FMEdit* GetTurno() const { return m_pTurno; }
    FMEdit* GetAlunos() const { return m_pAlunos; }
    FMEdit* GetHoras() const { return m_pHoras; }
    FMEdit* GetAulas() const { return m_pAulas; }
    QCheckBox* GetOpcao() const { return m_pOpcao; }
    // Lesson types 1 to 4.
    QRadioButton* GetTipo(int codigo) const { return m_pTipos[codigo - 1]; }

protected:
    void ClearFields() override;
    bool ShowFields() override;
    // Only a changed record is written.
    bool FieldsValid() const override { return m_bAlterado; }
    bool InsertFields() override;
    bool UpdateFields() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrvoCursorDiscTurma* Cursor() const;
    // The user chose a subject: its first admitted lesson type is checked.
    void OnDisciplinaEscolhida();
    // The lesson types the shown subject admits are enabled (edit mode).
    void OnFocoDisciplina();
    void DesmarcaTipos();
    // In edit mode, the subject the list names (its name into the status bar); null otherwise.
    const Disciplina* DisciplinaEscolhida() const;
    LessonType TipoEscolhido() const;

    TurmaHorario* m_pTurma;
    bool m_bAlterado = false;
    QLabel* m_pEpoca;
    QLabel* m_pTurmaSigla;
    QComboBox* m_pDisciplina;
    FMEdit* m_pTurno;
    FMEdit* m_pAlunos;
    FMEdit* m_pHoras;
    FMEdit* m_pAulas;
    CSpinAnexo* m_pSpinTurno;
    CSpinAnexo* m_pSpinAlunos;
    QCheckBox* m_pOpcao;
    QRadioButton* m_pTipos[4];
    QComboBox* m_pSala;
};
