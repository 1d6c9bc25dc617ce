#pragma once

#include <QColor>
#include <QLabel>

// A warning text: red on the button face colour, sampled once when the control is made.
class CRedStatic : public QLabel {
    Q_OBJECT
public:
    explicit CRedStatic(const QString& texto = QString(), QWidget* parent = nullptr);

    QColor GetCorTexto() const { return m_CorTexto; }
    QColor GetCorFundo() const { return m_CorFundo; }

private:
    QColor m_CorTexto;
    QColor m_CorFundo;
};
