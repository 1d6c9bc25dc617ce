#pragma once

#include "forms/OrvoFormView.h"

class FMEdit;

// A form of a small table whose record is a key (sigla or code) and a description: the room
// types, the teacher categories, the teacher groups, and the courses with their exchange code.
// A subclass makes its cursor and gives the record's texts and the cursor's writes.
class CFormSiglaView : public COrvoFormView {
    Q_OBJECT
public:
    FMEdit* GetSigla() const { return m_pSigla; }
    FMEdit* GetDescricao() const { return m_pDescricao; }

protected:
    // The labels of the two fields, the counter's format, and the columns that size them.
    CFormSiglaView(CFramePrincipal* mainFrame, const QString& rotuloSigla, const QString& rotuloDescricao,
                   const QString& contador, QWidget* parent);
    // The sizes of the fields from the cursor's table (made by then).
    void LimitaCampos(const QString& colunaSigla, const QString& colunaDescricao);

    // The shown record's texts; false when there is none.
    virtual bool LeRegisto(QString& sigla, QString& descricao) = 0;
    // The cursor's insert and update: the sigla trimmed for a new record, as typed for the shown
    // one; the description trimmed. False when refused (shown).
    virtual bool Insere(const QString& sigla, const QString& descricao) = 0;
    virtual bool Altera(const QString& sigla, const QString& descricao) = 0;

    bool ShowFields() override;
    bool InsertFields() override;
    bool UpdateFields() override;

private:
    FMEdit* m_pSigla;
    FMEdit* m_pDescricao;
};
