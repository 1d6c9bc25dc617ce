#pragma once

#include "termsetup/PaginaDesig.h"

#include <QStringList>

#include <vector>

class CSpinAnexo;
class FMEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The page "Época": the open term's titles, time slots per hour (fixed once lessons are
// placed) and lunch break: whether one is required, its duration in time slots and the first
// and last teaching slots it may take. A duration that does not fit the window is refused.
class CConfigPage : public CPaginaDesig {
    Q_OBJECT
public:
    explicit CConfigPage(TabHora* tabHora, QWidget* parent = nullptr);

    void OnInitDialog() override;
    bool OnApply() override;
    // "&Obrigatório" changed.
    void OnObrigatorio();
    // Another start of the lunch window: the end list offers the slots from it onwards.
    void OnSelInicioAlmoco();
    // The term's slots as the sheet's "Tempos" page now holds them (names and teaching marks, in
    // order): the lunch lists offer only those teaching slots. A required lunch whose start or end
    // slot is gone loses that choice and the page is changed, so that OK asks for a new one.
    void ActualizaTempos(const QStringList& nomes, const std::vector<bool>& lectivos);

    FMEdit* GetTitulo() const { return m_pTitulo; }
    FMEdit* GetSubTitulo() const { return m_pSubTitulo; }
    FMEdit* GetTemposHora() const { return m_pTemposHora; }
    QCheckBox* GetObrigatorio() const { return m_pObrigatorio; }
    FMEdit* GetDuracao() const { return m_pDuracao; }
    QComboBox* GetInicio() const { return m_pInicio; }
    QComboBox* GetFim() const { return m_pFim; }

private:
    void PreencheFim();
    void ActivaAlmoco(bool activo);

    FMEdit* m_pTitulo;
    FMEdit* m_pSubTitulo;
    FMEdit* m_pTemposHora;
    QLabel* m_pRotuloTempos;
    QCheckBox* m_pObrigatorio;
    FMEdit* m_pDuracao;
    CSpinAnexo* m_pSpin;
    QLabel* m_pRotuloDuracao;
    QLabel* m_pUnidade;
    QComboBox* m_pInicio;
    QLabel* m_pRotuloInicio;
    QComboBox* m_pFim;
    QLabel* m_pRotuloFim;
    bool m_bObrigatorioMostrado = false; // the lunch box as shown: left alone, the lunch is kept
};
