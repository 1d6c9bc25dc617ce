#pragma once

#include "timetable/OvWndHor.h"

class DiscAtrib;

// The week grid of one subject of a class: where its lessons lie, with their rooms, and its own
// forbidden and preferred hours. No lessons are made here and no tooltips shown.
class COvWndHorDisc : public COvWndHor {
    Q_OBJECT
public:
    explicit COvWndHorDisc(QWidget* parent = nullptr);
    ~COvWndHorDisc() override;

    DiscAtrib* GetDiscAtrib() const;

    std::optional<bool> IsCommandEnabled(int id) const override;

protected:
    bool Comando(int id) override;
    TFieldHora* CriaCelula(int x, int y, int dia, int hora, int linha) override;
    QString TextoLegenda() const override;
    bool GravaHorario() override;
    bool ApagaCelula(int dia, int hora) override;
    bool MostraToolTips() const override { return false; }
};
