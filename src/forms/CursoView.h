/*
 * Extends the shared sigla form with a third field and overrides the hooks that read, validate and
 * save a record, so that this field travels with the other two.
 */
#pragma once

#include "forms/FormSiglaView.h"

class OrvoCursorCursos;

// The courses form: sigla, designation and the course's code in the XML exchange.
class CCursoView : public CFormSiglaView {
    Q_OBJECT
public:
    explicit CCursoView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;

    FMEdit* GetCodigo() const { return m_pCodigo; }

protected:
    bool LeRegisto(QString& sigla, QString& descricao) override;
    bool Insere(const QString& sigla, const QString& descricao) override;
    bool Altera(const QString& sigla, const QString& descricao) override;
    bool FieldsValid() const override;

private:
    OrvoCursorCursos* Cursor() const;

    // Set once in the constructor, from the control that AdicionaCampo returns.
    FMEdit* m_pCodigo;
};
