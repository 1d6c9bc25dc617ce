#pragma once

#include "forms/OrvoFormView.h"

class FMEdit;
class OrvoCursorDisc;
class QCheckBox;
class QComboBox;

// The subject form: sigla, name and code of each subject, for each of the eight lesson types
// whether it has such lessons and the room type they need, and its last term.
class CDisciplinaExView : public COrvoFormView {
    Q_OBJECT
public:
    enum { NumTipos = 8 };

    explicit CDisciplinaExView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void SetReadOnly(bool readOnly) override;
    void OnProcurar() override;
    void OnListar() override;

    FMEdit* GetSigla() const { return m_pSigla; }
    FMEdit* GetNome() const { return m_pNome; }
    FMEdit* GetCodigo() const { return m_pCodigo; }
    // Lesson types 1 to 8.
    QCheckBox* GetCaixa(int tipo) const { return m_pCaixas[tipo - 1]; }
    QComboBox* GetTipoSala(int tipo) const { return m_pTiposSala[tipo - 1]; }
    QComboBox* GetEpocaFim() const { return m_pEpocaFim; }

protected:
    OrvoCursorDisc* Cursor() const;
    void ClearFields() override;
    bool ShowFields() override;
    bool FieldsValid() const override;
    bool InsertFields() override { return Grava(true); }
    bool UpdateFields() override { return Grava(false); }

private:
    bool Grava(bool novo);
    // A checked box enables its room-type list; an unchecked one clears and disables it.
    void OnCaixa(int indice);

    FMEdit* m_pSigla;
    FMEdit* m_pNome;
    FMEdit* m_pCodigo;
    QCheckBox* m_pCaixas[NumTipos];
    QComboBox* m_pTiposSala[NumTipos];
    QComboBox* m_pEpocaFim;
};
