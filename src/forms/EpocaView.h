#pragma once

#include "forms/OrvoFormView.h"

#include <array>
#include <memory>
#include <vector>

class CDateTime;
class CListCtrlEx;
class CSubEpoca;
class FMEdit;
class OrvoCursorEpoca;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

// The terms form: each term's sigla and start date, whether it is consolidated, and, on
// "&Detalhar >>", its calendar: the weeks of the term, each starting on its own date. The weeks
// are built by "Gerar &Calendário" from a start and an end date, a week is removed from the list
// with Delete, and the list is written with the record.
class CEpocaView : public COrvoFormView {
    Q_OBJECT
public:
    explicit CEpocaView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);
    ~CEpocaView() override;

    void OnInitialUpdate() override;
    void OnProcurar() override;
    void OnListar() override;
    void SetReadOnly(bool readOnly) override;
    std::optional<bool> IsCommandEnabled(int id) const override;

    // "&Detalhar >>" / "<< Ocultar": the calendar panel shown or hidden.
    void OnDetalhar();
    // "Gerar &Calendário": the weeks from the calendar's start to its end, one every 7 days; a
    // stored term loses its stored weeks at once.
    void OnGerarCalendario();
    // Delete in the week list: the selected weeks removed, the others numbered again.
    void ApagaSemanasSeleccionadas();

    FMEdit* GetSigla() const { return m_pSigla; }
    FMEdit* GetDia() const { return m_pDia; }
    FMEdit* GetMes() const { return m_pMes; }
    FMEdit* GetAno() const { return m_pAno; }
    QLabel* GetEstadoEpoca() const { return m_pEstadoEpoca; }
    QPushButton* GetDetalhar() const { return m_pDetalhar; }
    QDateEdit* GetInicio() const { return m_pInicio; }
    QDateEdit* GetFim() const { return m_pFim; }
    CListCtrlEx* GetSemanas() const { return m_pSemanas; }
    QPushButton* GetGerar() const { return m_pGerar; }
    bool IsDetalhe() const { return m_bDetalhe; }
    // The weeks being edited, in list order.
    std::vector<CSubEpoca*> GetSubEpocas() const;

protected:
    void ClearFields() override;
    bool ShowFields() override;
    bool InsertFields() override;
    bool UpdateFields() override;

private:
    OrvoCursorEpoca* Cursor() const;
    // Whether the open term is a calendar week (only its sigla may change here).
    bool AbertaSemana() const;
    // The day, month and year typed; 0 for an empty field.
    void DataDigitada(int& dia, int& mes, int& ano) const;
    // The first week's start, or a zero date without weeks.
    CDateTime PrimeiraSemana() const;
    void AcrescentaSemana(std::unique_ptr<CSubEpoca> semana);
    void LimpaSubEpocas();
    void MostraEstado(bool consolidada);
    // The controls of the calendar panel (the week list inside its group).
    std::array<QWidget*, 6> Calendario() const;

    FMEdit* m_pSigla;
    FMEdit* m_pDia;
    FMEdit* m_pMes;
    FMEdit* m_pAno;
    QLabel* m_pEstadoEpoca;
    QPushButton* m_pDetalhar;
    QLabel* m_pRotuloInicio;
    QLabel* m_pRotuloFim;
    QDateEdit* m_pInicio;
    QDateEdit* m_pFim;
    QGroupBox* m_pGrupo;
    CListCtrlEx* m_pSemanas;
    QPushButton* m_pGerar;
    bool m_bDetalhe = false;
    std::vector<std::unique_ptr<CSubEpoca>> m_SubEpocas;
};
