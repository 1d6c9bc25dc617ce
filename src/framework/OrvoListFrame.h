#pragma once

#include "framework/OrvoChildFrame.h"

// The child window of the report lists and error lists: the report menu 288 and accelerator
// table 288. An error list carries its caption (empty for a report).
class COrvoListFrame : public COrvoChildFrame {
    Q_OBJECT
public:
    explicit COrvoListFrame(CFramePrincipal* mainFrame, const QString& caption = QString(),
                            QWidget* parent = nullptr);

    const QString& GetCaption() const { return m_sCaption; }

private:
    QString m_sCaption;
};
