#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class CSpinAnexo;
class FMEdit;
class ParamOptimizacao;
class QCheckBox;
class QLabel;

// A page of the optimisation sheets: rows of a check box, a digits-only edit box and its up/down
// control over one value of the term's optimisation record. The page edits the sheet's working
// copy: a ticked row shows its value whole, a clear one an empty disabled box. Only when applied,
// and only when changed, does the page write into the copy the rows the user changed, and save
// those values alone: every other column of the stored row keeps its bytes.
class CPaginaOptimizacao : public QWidget {
    Q_OBJECT
public:
    struct SLinha {
        int check, edit, spin;
        QString rotulo;
        std::function<int(const ParamOptimizacao&)> le;
        std::function<void(ParamOptimizacao&, int)> escreve;
        int comprimento; // characters the user may type (a longer stored value still shows whole)
        int maximoEdit;  // typed values above it become it; 0: no ceiling
        int spinMin, spinMax;
    };

    CPaginaOptimizacao(ParamOptimizacao* param, const QString& titulo, QWidget* parent = nullptr);

    const QString& GetTitulo() const { return m_sTitulo; }
    bool IsModificada() const { return m_bModificada; }
    // Writes the page into the copy and saves it, when the page was changed; false when the save
    // was refused or failed (said), the copy then as stored and the page as typed.
    bool Aplica();

protected:
    // Builds the rows (in a group box when grupo is given) and shows the copy's values.
    void Constroi(std::vector<SLinha> linhas, const QString& grupo = QString(),
                  const QString& nota = QString());
    // A weight row: soft weights take one digit, 1 to 9; obligatory ones two, at most the
    // obligatory weight (the value a stored soft weight may hold too).
    static SLinha LinhaPeso(int check, int edit, int spin, const char* rotulo, int pos, bool obrigatorio);
    // The note under the weight pages.
    static QString NotaPesos();
    // A limit row over one member of the record, from 0 to maximo.
    static SLinha LinhaLimite(int check, int edit, int spin, const char* rotulo, int ParamOptimizacao::*campo,
                              int comprimento, int maximo);
    // Whether applying recomputes the total weight.
    void SetRecalculaTotal(bool recalcula) { m_bRecalculaTotal = recalcula; }

private:
    struct SControlos {
        QCheckBox* check;
        FMEdit* edit;
        CSpinAnexo* spin;
        bool marcada; // the check state shown, or last applied
    };
    void OnCheck(size_t linha);

    ParamOptimizacao* m_pParam;
    QString m_sTitulo;
    bool m_bModificada = false;
    bool m_bRecalculaTotal = false;
    std::vector<SLinha> m_Linhas;
    std::vector<SControlos> m_Controlos;
};
