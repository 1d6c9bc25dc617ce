#pragma once

#include "model/Palette.h"

#include <QRect>
#include <QString>

class COvWndHor;
class Hora;
class QPainter;
class TEpoca;

// One cell of a week grid: a day and a teaching hour of the term, bound to the hour cell of the
// timetable's grid (none while the grid has no cell there). Refresh turns what the hour cell
// holds into a display state, a fill colour, a text and a tooltip; the cell draws itself and
// hands the mouse actions on it back to its view. One kind per entity window.
class TFieldHora {
public:
    enum EEstado { Vazia = 0, Aulas = 1, Proibida = 2, Escolha = 3, Reservada = 4, NaoLetiva = 5 };

    // Rectangle in grid coordinates (before scrolling).
    TFieldHora(COvWndHor* view, int x, int y, int dia, int hora, int linha, int largura, int altura);
    TFieldHora(const TFieldHora&) = delete;
    TFieldHora& operator=(const TFieldHora&) = delete;
    virtual ~TFieldHora();

    virtual void DrawAula(QPainter& p);
    virtual void DrawProibida(QPainter& p);
    virtual void DrawEscolha(QPainter& p);
    virtual void DrawReservada(QPainter& p);
    virtual void DrawVazia(QPainter& p);
    QRect GetRect() const { return m_Rect; }
    // A press selects the cell (not a non-teaching one); a release applies the view's
    // prohibition or choice mode; a drag extends the selection unless lessons are being dragged.
    virtual void OnPress();
    virtual void OnRelease();
    virtual void OnDragOver();
    // Recomputes state, colour, text and tooltip; redraw repaints the cell at once.
    virtual void Refresh(bool redraw);
    virtual void Draw(QPainter& p);

    void SetSelected(bool selecionada);
    bool IsSelected() const { return m_bSelected; }
    void SetText(const QString& texto, bool redraw);
    // The view's term; without a view the one set for the cell.
    TEpoca* GetEpoca() const;
    void SetEpoca(TEpoca* epoca) { m_pEpoca = epoca; }

    Hora* GetHoraCelula() const { return m_pHora; }
    void SetHoraCelula(Hora* hora) { m_pHora = hora; }
    int GetDia() const { return m_nDia; }
    int GetHora() const { return m_nHora; }
    int GetLinha() const { return m_nLinha; }
    const QString& GetText() const { return m_sTexto; }
    const QString& GetToolTip() const { return m_sToolTip; }
    OrvoColor GetCor() const { return m_Cor; }
    int GetEstado() const { return m_nEstado; }
    bool IsVerMarcas() const { return m_bVerMarcas; }
    void SetVerMarcas(bool ver) { m_bVerMarcas = ver; }
    COvWndHor* GetView() const { return m_pView; }
    // The rectangle on the screen: the grid rectangle less the view's scroll origin.
    QRect GetScreenRect() const;

protected:
    // Shared outcomes of Refresh.
    void Vazio(bool redraw);
    void Proibido(bool redraw);
    void ComEscolha(bool redraw);
    void NaoLectivo(bool redraw);
    // "\n%dº Escolha" and "\nProibido" of the hour cell.
    QString SufixoMarcas() const;
    void DrawBitmap(QPainter& p, int id, int idSelecionado);
    void DrawTexto(QPainter& p, const QColor& corTexto);

    Hora* m_pHora = nullptr;
    int m_nDia;
    int m_nHora;
    int m_nLinha;
    QRect m_Rect;
    QString m_sTexto;
    QString m_sToolTip;
    OrvoColor m_Cor;
    COvWndHor* m_pView;
    bool m_bSelected = false;
    bool m_bVerMarcas = false;
    int m_nEstado = Vazia;
    TEpoca* m_pEpoca = nullptr;
};
