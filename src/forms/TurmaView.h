#pragma once

#include "forms/OrvoFormView.h"

class FMEdit;
class OrvoCursorTurma;
class QComboBox;

// The classes form: sigla, title, last term, and the class's course and course year in the
// current term.
class CTurmaView : public COrvoFormView {
    Q_OBJECT
public:
    explicit CTurmaView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;

    FMEdit* GetSigla() const { return m_pSigla; }
    FMEdit* GetTitulo() const { return m_pTitulo; }
    QComboBox* GetCurso() const { return m_pCurso; }
    FMEdit* GetAno() const { return m_pAno; }
    QComboBox* GetEpocaFim() const { return m_pEpocaFim; }

protected:
    bool ShowFields() override;
    bool InsertFields() override;
    bool UpdateFields() override;

private:
    OrvoCursorTurma* Cursor() const;
    // The course typed or chosen, found as a prefix of a course's sigla: its code and the year
    // typed; -1 and 0 when no course begins so.
    void CursoEscolhido(int& codigo, int& ano) const;
    int EpocaActual() const;

    FMEdit* m_pSigla;
    FMEdit* m_pTitulo;
    QComboBox* m_pCurso;
    FMEdit* m_pAno;
    QComboBox* m_pEpocaFim;
};
