#pragma once

#include "framework/OrvoChildFrame.h"

// The child window of a table form: the table menu 130 (with "&Editar...\tF7" as the second item
// of its first popup), accelerator table 130, and "&Fechar\tCtrl+F4".
class COrvoTabFrame : public COrvoChildFrame {
    Q_OBJECT
public:
    explicit COrvoTabFrame(CFramePrincipal* mainFrame, QWidget* parent = nullptr);
};
