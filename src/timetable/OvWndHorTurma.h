#pragma once

#include "timetable/OvWndHor.h"

#include <functional>

class TurmaHorario;

// The week grid of a class: where lessons are made. It inserts lessons of the subject chosen in
// the pane, moves blocks of lessons by dragging their selection's border, deletes and fixes
// lessons and changes their rooms, all through the data store's operations.
class COvWndHorTurma : public COvWndHor {
    Q_OBJECT
public:
    explicit COvWndHorTurma(QWidget* parent = nullptr);
    ~COvWndHorTurma() override;

    TurmaHorario* GetTurmaHorario() const;

    void InsertAulas() override;
    void DropAulas() override;
    void SelectCell(int dia, int linha) override;
    void RefreshCells() override;
    void ApagaAulasSelecao();
    void FixaAulasSelecao();
    void MudaSalaSelecao();
    // The current cell's hour holds lessons and one of them is fixed.
    bool IsAulaFixaActual() const;

    // The room dialog of a lesson block: (store, class, day, hour, count it may change). Until it
    // exists the room commands stay disabled.
    using DlgMudaSala = std::function<void(TabHora*, TurmaHorario*, int dia, int hora, int& quantas)>;
    static void SetDlgMudaSala(DlgMudaSala dlg);

    std::optional<bool> IsCommandEnabled(int id) const override;
    // "&Fixar Aula" is on while the current cell holds a fixed lesson.
    std::optional<bool> IsCommandChecked(int id) const override;

protected:
    bool Comando(int id) override;
    TFieldHora* CriaCelula(int x, int y, int dia, int hora, int linha) override;
    QString TextoLegenda() const override;
    bool GravaHorario() override;
    bool AntesDeGravar() override;
    bool AntesDeGravarSave() override;
    int BotoesPergunta() const override;
    void OnLButtonDown(QPoint p) override;
    void OnLButtonUp(QPoint p) override;
    void OnMouseMove(QPoint p) override;
    void OnRButtonUp(QPoint p) override;
    bool event(QEvent* event) override;

private:
    // The room check before a write, with its message (and, for a save, every window redrawn);
    // false when the database could not be read.
    bool VerificaSalas(bool redesenha);
    // The span of hour numbers of rows f .. f + n - 1 of a day.
    int Span(int dia, int primeira, int n) const;
    // The status text of the pane's chosen entry: its subject's name.
    void MostraEscolhaPane();

    bool m_bAltA = false;
};
