#pragma once

#include <QRect>
#include <QString>

class QPainter;

// A fixed grey label with a raised frame, drawn into a grid as a day or hour heading. The
// rectangle is in grid coordinates; Draw moves it by the grid's scroll offsets.
class TStaticGadget {
public:
    TStaticGadget(const QString& caption, int x, int y, int width, int height);

    const QString& GetCaption() const { return m_sCaption; }
    const QRect& GetRect() const { return m_Rect; }
    void Draw(QPainter& painter, int dx, int dy) const;

private:
    QString m_sCaption;
    QRect m_Rect;
};
