/*
 * Declares a record form over rooms: the public overrides are its start and its commands, the
 * protected ones are the steps the controller runs on a record, and the getters give access to the
 * controls.
 */
#pragma once

#include "forms/OrvoFormView.h"

class FMEdit;
class OrvoCursorSala;
class QComboBox;

// The rooms form: sigla, capacity, room type, code and last term of each room.
class CSalaView : public COrvoFormView {
    Q_OBJECT
public:
    explicit CSalaView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;

    FMEdit* GetSigla() const { return m_pSigla; }
    FMEdit* GetCapacidade() const { return m_pCapacidade; }
    QComboBox* GetTipo() const { return m_pTipo; }
    FMEdit* GetCodigo() const { return m_pCodigo; }
    QComboBox* GetEpocaFim() const { return m_pEpocaFim; }

protected:
    bool ShowFields() override;
    bool FieldsValid() const override;
    bool InsertFields() override;
    bool UpdateFields() override;

private:
    // Null until OnInitialUpdate has set the cursor, so the record steps must not run earlier.
    OrvoCursorSala* Cursor() const;
    QString TipoEscolhido() const;

    FMEdit* m_pSigla;
    FMEdit* m_pCapacidade;
    QComboBox* m_pTipo;
    FMEdit* m_pCodigo;
    QComboBox* m_pEpocaFim;
};
