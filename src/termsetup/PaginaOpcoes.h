#pragma once

#include "termsetup/PaginaDesig.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QRadioButton;

// An option page of the term set-up whose controls each edit one switch column of the term's
// row: a check box holds 1 when ticked, a pair of radio buttons 1 when the second is ticked.
// One check box is the legend's: its sub-options are enabled only while it is ticked (their
// values are written all the same).
class CPaginaOpcoes : public CPaginaDesig {
    Q_OBJECT
public:
    struct SOpcao {
        int id;
        const char* texto;
        int (TEpoca::*le)() const;
        void (TEpoca::*escreve)(const int&);
        // The second button of a radio pair; 0 for a check box.
        int idSegundo = 0;
        const char* textoSegundo = nullptr;
    };

    bool OnApply() override;
    void OnInitDialog() override;
    // The legend check box changed: its sub-options follow it.
    void OnLegenda();
    // The control of that number.
    QAbstractButton* GetBotao(int id) const;

protected:
    CPaginaOpcoes(TabHora* tabHora, const QString& titulo, std::vector<SOpcao> opcoes, int idLegenda,
                  std::vector<int> subOpcoes, QWidget* parent);
    // The page's own further values: read from the term, and set on the definition to write.
    virtual void LeExtra() {}
    virtual void EscreveExtra(TEpoca&) {}
    // Where a subclass adds its own controls.
    QLayout* GetCorpo() const { return m_pCorpo; }

private:
    void Escreve(TEpoca& epoca, const std::vector<int>& valores) const;
    // Whether the option's control shows 1 (its check box, or its pair's second button).
    bool Ligada(const SOpcao& opcao) const;

    std::vector<SOpcao> m_Opcoes;
    // Each option's state as shown: an option left so keeps the value the term holds.
    std::vector<bool> m_Mostrados;
    int m_nLegenda;
    std::vector<int> m_SubOpcoes;
    QLayout* m_pCorpo;
};
