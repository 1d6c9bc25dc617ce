#pragma once

#include "model/Palette.h"

#include <QWidget>

// A colour swatch: paints its whole area in the colour its owner set.
class CCorStatic : public QWidget {
    Q_OBJECT
public:
    explicit CCorStatic(QWidget* parent = nullptr);

    OrvoColor GetCor() const { return m_Cor; }
    void SetCor(OrvoColor cor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrvoColor m_Cor = 0;
};
