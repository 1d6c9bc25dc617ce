#pragma once

#include "termsetup/PaginaOpcoes.h"

class FMEdit;
class QComboBox;
class QLabel;

// The page "Docentes": the options of the teacher timetables and the counting of night and
// non-teaching hours (these last fixed once the term is consolidated).
class CServicDocPage : public CPaginaOpcoes {
    Q_OBJECT
public:
    explicit CServicDocPage(TabHora* tabHora, QWidget* parent = nullptr);

    QComboBox* GetInicioNoite() const { return m_pInicioNoite; }
    FMEdit* GetCreditos() const { return m_pCreditos; }

protected:
    void LeExtra() override;
    void EscreveExtra(TEpoca& epoca) override;

private:
    QComboBox* m_pInicioNoite;
    int m_nInicioNoiteMostrado = -1; // the slot shown: left alone, the term's value is kept
    FMEdit* m_pCreditos;
    QLabel* m_pRotuloNoite;
    QLabel* m_pRotuloCreditos;
};
