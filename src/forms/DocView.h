#pragma once

#include "forms/OrvoFormView.h"
#include "formscore/ListaServicos.h"

class FMEdit;
class OrvoCursorDocente;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TEpoca;

// The teachers form: code, category, group, name, academic degree, contracted hours, credits,
// e-mail and last term of each teacher, and, on "&Detalhar  >>", the teacher's non-teaching
// services of the current term (kinds of extra hours with their hours), written with the record.
class CDocView : public COrvoFormView {
    Q_OBJECT
public:
    explicit CDocView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;

    // "&Detalhar  >>": the service panel shown.
    void OnDetalhar();
    // "<<   &Adicionar": the chosen service with the hours typed added, or its hours changed.
    void OnAdicionar();
    // Delete in the service list: the selected service removed.
    void ApagaServico();

    FMEdit* GetCodigo() const { return m_pCodigo; }
    QComboBox* GetCategoria() const { return m_pCategoria; }
    QComboBox* GetGrupo() const { return m_pGrupo; }
    FMEdit* GetNome() const { return m_pNome; }
    FMEdit* GetGrau() const { return m_pGrau; }
    FMEdit* GetHoras() const { return m_pHoras; }
    FMEdit* GetCreditos() const { return m_pCreditos; }
    FMEdit* GetEmail() const { return m_pEmail; }
    QComboBox* GetEpocaFim() const { return m_pEpocaFim; }
    QComboBox* GetCargos() const { return m_pCargos; }
    FMEdit* GetHorasServico() const { return m_pHorasServico; }
    QTreeWidget* GetServicos() const { return m_pServicos; }
    QPushButton* GetDetalhar() const { return m_pDetalhar; }
    bool IsPainelVisivel() const { return m_bPainel; }

protected:
    void ClearFields() override;
    bool ShowFields() override;
    bool FieldsValid() const override;
    bool InsertFields() override;
    bool UpdateFields() override;
    void SetReadOnly(bool readOnly) override;

private:
    OrvoCursorDocente* Cursor() const;
    // The cursor's insert or update of the record typed (the e-mail address checked first), then
    // its services once the record is written.
    using GravaDocente = bool (OrvoCursorDocente::*)(const QString&, const QString&, const QString&,
                                                     const QString&, double, TEpoca*, TEpoca*, double,
                                                     const QString&, const QString&);
    bool GravaRegisto(GravaDocente grava);
    bool GravaServicos();
    // The e-mail address typed passes the check; otherwise said (the record is refused).
    bool EmailAceite() const;
    // The service list's row of that name, or null.
    int LinhaServico(const QString& nome) const;

    FMEdit* m_pCodigo;
    QComboBox* m_pCategoria;
    QComboBox* m_pGrupo;
    FMEdit* m_pNome;
    FMEdit* m_pGrau;
    FMEdit* m_pHoras;
    QPushButton* m_pDetalhar;
    FMEdit* m_pCreditos;
    FMEdit* m_pEmail;
    QComboBox* m_pEpocaFim;
    QGroupBox* m_pPainel;
    QComboBox* m_pCargos;
    FMEdit* m_pHorasServico;
    QPushButton* m_pAdicionar;
    QTreeWidget* m_pServicos;
    ListaServicos m_Servicos;
    bool m_bPainel = false;
};
