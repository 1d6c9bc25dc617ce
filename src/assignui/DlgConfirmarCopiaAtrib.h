#pragma once

#include <QDialog>

#include <vector>

class CTreeCtrlEx;
class TurmaHorario;

// "Confirmar Cópia de Atribuições": the target classes that have assignments already, each with
// its assignments and their teachers, and whether to replace them. It ends with 6 for "Sim" and 7
// for "Não" (closed otherwise: rejected).
class CDlgConfirmarCopiaAtrib : public QDialog {
    Q_OBJECT
public:
    CDlgConfirmarCopiaAtrib(const std::vector<TurmaHorario*>& turmas, QWidget* parent = nullptr);

    CTreeCtrlEx* GetArvore() const { return m_pArvore; }

private:
    CTreeCtrlEx* m_pArvore = nullptr;
};
