#pragma once

#include "forms/OrvoFormView.h"

class FMEdit;
class OrvoCursorTipoSala;

// The room-types form: sigla and description of each room type.
class CTipoSalaView : public COrvoFormView {
    Q_OBJECT
public:
    explicit CTipoSalaView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;

    FMEdit* GetSigla() const { return m_pSigla; }
    FMEdit* GetDescricao() const { return m_pDescricao; }

protected:
    bool ShowFields() override;
    void InsertFields() override;
    void UpdateFields() override;

private:
    OrvoCursorTipoSala* Cursor() const;

    FMEdit* m_pSigla;
    FMEdit* m_pDescricao;
};
