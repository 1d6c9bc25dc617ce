#pragma once

#include "app/SeletorHorario.h"

class QWidget;

// The timetable-opening commands' pickers as the user sees them: the class, teacher and
// subject tree dialogs and the room list.
class CSeletorHorarioDialogos : public CSeletorHorario {
public:
    explicit CSeletorHorarioDialogos(QWidget* parent) : m_pParent(parent) {}

    bool EscolheTurma(TabHora* tab, QString& sigla) override;
    bool EscolheDocente(TabHora* tab, const QList<int>& excluidos, int& numero) override;
    bool EscolheSala(TabHora* tab, CLink* link, QString& sigla) override;
    bool EscolheDisciplina(TabHora* tab, CLink* link, QString& descricao, QString& turma) override;

private:
    QWidget* m_pParent;
};
