#pragma once

#include "model/Palette.h"

#include <QLabel>

// A text in the program's dark teal; transparent unless given a background colour.
class CStaticTransp : public QLabel {
    Q_OBJECT
public:
    static constexpr OrvoColor CorTexto = MakeOrvoColor(8, 82, 90);

    explicit CStaticTransp(const QString& texto = QString(), QWidget* parent = nullptr);

    // -1: transparent; otherwise 0x00BBGGRR.
    long long GetCorFundo() const { return m_CorFundo; }
    void SetCorFundo(long long cor);

private:
    long long m_CorFundo = -1;
};
