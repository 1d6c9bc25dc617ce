#pragma once

#include "timetable/OvWndHor.h"

class SalaHorario;

// The week grid of a room: the lessons given in it, its reservations ("Ocupa a sala", with a
// text) and its marks.
class COvWndHorSala : public COvWndHor {
    Q_OBJECT
public:
    explicit COvWndHorSala(QWidget* parent = nullptr);
    ~COvWndHorSala() override;

    SalaHorario* GetSalaHorario() const;
    // "Ocupa a sala": reserves the free selected hours with one text.
    void OcupaSala();

    std::optional<bool> IsCommandEnabled(int id) const override;

protected:
    bool Comando(int id) override;
    TFieldHora* CriaCelula(int x, int y, int dia, int hora, int linha) override;
    QString TextoLegenda() const override;
    bool GravaHorario() override;
    bool ApagaCelula(int dia, int hora) override;
    void AbreRelacionados(CFramePrincipal* mf, const Aula* aula) override;
};
