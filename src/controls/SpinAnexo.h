#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

// The up/down control attached to an edit box: each step writes the box's integer (the leading
// digits, 0 for none) plus or minus one, kept within the control's range, into the box. The box
// takes every number of the range: a shorter box is widened to the range's ends.
class CSpinAnexo : public QAbstractSpinBox {
    Q_OBJECT
public:
    CSpinAnexo(QLineEdit* anexo, int minimo, int maximo, QWidget* parent = nullptr);

    void SetRange(int minimo, int maximo);
    int GetMinimo() const { return m_nMin; }
    int GetMaximo() const { return m_nMax; }
    QLineEdit* GetAnexo() const { return m_pAnexo; }

    void stepBy(int steps) override;
    QSize sizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int Valor() const;
    void AlargaAnexo();

    QLineEdit* m_pAnexo;
    int m_nMin;
    int m_nMax;
};
