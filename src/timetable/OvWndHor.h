#pragma once

#include "framework/OrvoView.h"
#include "store/JanelaAlterada.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class Aula;
class CDragRect;
class CHorarioDoc;
class CFramePrincipal;
class COrvoHoraFrame;
class GrelhaSemanal;
class QPrinter;
class QScrollBar;
class TEpoca;
class TFieldHora;
class TabHora;
class TemHorario;

// The week grid of one timetable: one column per day and one row per hour the term shows, under
// a row of day names and beside a column of hour names, with scroll bars that move in whole
// cells. It keeps the cells, the rectangular selection and its extension by keys and mouse, the
// paint modes (preference level 1 to 3, forbid, insert) applied with undo records, the movable
// legend box, tooltips and printing. The entity windows create the cells and save, close, insert,
// delete and open what the cells hold.
//
// Everything changes the timetable through the data store's operations; the view only reads the
// grid.
class COvWndHor : public COrvoView {
    Q_OBJECT
public:
    // Grid metrics at a scale of 100 % (Qt scales for the screen).
    static constexpr int Margem = 3;
    static constexpr int LarguraCelula = 55;
    static constexpr int AlturaCelula = 30;
    static constexpr int PassoDia = LarguraCelula + Margem;
    static constexpr int PassoHora = AlturaCelula + Margem;
    static constexpr int XPrimeiroDia = LarguraCelula + 2 * Margem + 20;
    static constexpr int YPrimeiraLinha = Margem + AlturaCelula + Margem;
    // The paint modes' cursors (their resource numbers).
    enum ECursor {
        CursorNenhum = 0,
        CursorInserir = 194,
        CursorEscolha1 = 198,
        CursorProibir = 199,
        CursorEscolha2 = 200,
        CursorEscolha3 = 201,
        CursorArrastar = 246
    };

    explicit COvWndHor(QWidget* parent = nullptr);
    ~COvWndHor() override;

    // Builds the window from its document: sizes, labels, cells, selection.
    void OnInitialUpdate();

    // Paint modes.
    virtual void ApplyProibicao();
    virtual void ApplyEscolha();
    int IsModoProibir() const { return m_nProibir; }
    int GetModoEscolha() const { return m_nEscolha; }
    bool IsModoInserir() const { return m_bInserir; }
    bool IsArrastando() const { return m_bArrastar; }
    int GetCursorModo() const { return m_nCursorModo; }

    // Entity operations.
    virtual void RefreshCells();
    virtual void SelectCell(int dia, int linha);
    // The closing question; true when the window may close.
    virtual bool PerguntaFechar();
    // Writes the timetable when it has unsaved changes; false when the write was refused or
    // failed (the window keeps its changes, its copy and its mark).
    virtual bool SaveHorario();
    virtual void ToggleLegenda();
    virtual void InsertAulas();
    // Double click (day 1-based, hour number).
    virtual void OpenCell(int dia, int hora);
    virtual void DropAulas();
    // The cell under a client point: its client rectangle and tool index (row x days + day).
    bool HitTest(QPoint p, QRect* rect, int* indice) const;

    // Selection.
    void ExtendSelection(int dia, int linha);
    void SelectHour(int dia, int hora);
    void ClearSelection();
    void InitSelection();
    void MoveSelection(int dia, int linha);
    void UpdateSelectionRect();
    bool IsOnSelectionBorder(QPoint p);
    bool IsInSelection(int dia, int linha) const;
    void SaveDragBounds();
    void SaveDropBounds();
    int GetFirstSelectedRow(int dia) const;
    int GetNumSelecionadas() const { return m_nSelecionadas; }
    QPoint GetAncora() const { return {m_nAncoraDia, m_nAncoraLinha}; }
    QPoint GetActual() const { return {m_nDiaActual, m_nLinhaActual}; }
    const std::vector<int>& GetLinhasSelecionadas(int dia) const {
        return m_Selecao[static_cast<size_t>(dia)];
    }

    TEpoca* GetEpoca() const;
    bool IsHoraMarcada(int hora) const;
    void ScrollDaysTo(int dia);
    void ScrollRowsTo(int linha);
    QPoint GetScrollOrigin() const { return m_Origem; }
    int GetPrimeiroDia() const;
    int GetPrimeiraLinha() const;

    // Cells and sizes.
    int GetNumDias() const { return m_nDias; }
    int GetNumLinhas() const { return m_nLinhas; }
    TFieldHora* GetCelula(int dia, int linha) const;
    // The row of an hour number, -1 when the term does not show it.
    int GetLinhaDaHora(int hora) const;
    CHorarioDoc* GetHorarioDoc() const { return m_pDoc; }
    TemHorario* GetHorario() const { return m_pHorario; }
    TabHora* GetTabHora() const { return m_pTabHora; }
    CFramePrincipal* GetMainFrame() const;
    COrvoHoraFrame* GetHoraFrame() const;
    bool IsLegendaVisivel() const { return m_bLegenda; }
    CDragRect* GetLegenda() const { return m_pLegenda.get(); }
    // Whether the legend box is shown, and the cell position it stands at (where a save or
    // hiding it stores the legend; a drag moves only the box).
    bool GetPosicaoLegendaMostrada(int& x, int& y) const;
    const GrelhaSemanal* GetCopia() const { return m_pCopia; }

    // The tooltip a cell under that client point shows now (none while a mode is armed).
    QString ToolTipAt(QPoint p) const;
    // Prints the timetable on one page (lessons, or preferences).
    void Imprime(QPrinter& printer, bool preferencias);
    // Ends the modes (Esc).
    void CancelaModos();

    // COrvoView. A command is one user action: whatever it changes is one undo step
    // (CAccaoHorario); the window's own handling is Comando. A command that changes the timetable
    // is refused while an optimisation run goes on (ComandosOptimizacao::EdicaoHorario).
    bool OnCommand(int id) final;
    std::optional<bool> IsCommandEnabled(int id) const override;
    // "&Legenda" is on while the legend box is shown.
    std::optional<bool> IsCommandChecked(int id) const override;
    // The document's last window asks the closing question ("Fecha tudo" asks here too).
    bool CanClose() override;
    // Its edits are the solution's: "Gravar como..." writes them into the new term.
    bool AlteracoesNaSolucao() const override { return true; }
    void OnCloseView() override;

protected:
    // The window's own handling of a command, inside the command's action; true when taken.
    virtual bool Comando(int id);
    // The kind's cells and texts.
    virtual TFieldHora* CriaCelula(int x, int y, int dia, int hora, int linha) = 0;
    // After the grid's copy is taken: the teacher takes its support grid and its copy.
    virtual void PreparaGrelhas() {}
    // Binds a cell to the grid (and, for a teacher, to the support grid).
    virtual void LigaCelula(TFieldHora* celula);
    virtual QString TextoLegenda() const = 0;
    // Writes the timetable for the current term: the store's answer.
    virtual bool GravaHorario() = 0;
    // "No" to the closing question: the timetable goes back to the copies taken at the opening or
    // the last save, in memory, through the store's revert of the window's kind, with the classes
    // of a subject-group edit that go back with it (their windows then unchanged); the
    // timetables it touched that hold again what the file holds have nothing left to save. False,
    // with the timetable as it was and a box, when something holds an hour it would put back:
    // another open window's change not yet saved (named: it is decided first), or what holds it.
    bool RepoeCopia();
    // The document of an open timetable window other than this one that holds changes of the
    // timetable not yet saved; null when none does.
    CHorarioDoc* DocumentoComAlteracoes(const TemHorario* horario) const;
    // The same, as a revert asks: its title, and a class window's copy.
    JanelaComAlteracoes JanelasAlteradas() const;
    // Before a "Yes" writes (the closing question) and before a save writes; false when the
    // check could not run (it has said why), and then nothing is written.
    virtual bool AntesDeGravar() { return true; }
    virtual bool AntesDeGravarSave() { return true; }
    // The teacher's support grid goes with the grid's copy.
    virtual void GuardaCopiasExtra() {}
    // The written grids become the copies that "No" brings back.
    void GuardaCopias();
    // The buttons of the closing question.
    virtual int BotoesPergunta() const;
    // Double click on a lesson: opens the timetables the item leads to, by default those of the
    // teachers of its assignment.
    virtual void AbreRelacionados(CFramePrincipal* mf, const Aula* aula);
    virtual void OnRButtonUp(QPoint p);
    // " foi modificada." or " foi modificado.".
    virtual QString TextoModificado() const { return QStringLiteral(" foi modificada.\nQuer gravar ?"); }
    // The delete of one cell through the store; true when it removed something.
    virtual bool ApagaCelula(int dia, int hora);
    // The delete command of the teacher, room and subject windows.
    void ApagaSelecao();
    // Whether the window shows tooltips.
    virtual bool MostraToolTips() const { return true; }
    // Refreshes one cell after an edit: rebinding, refresh, repaint.
    void ActualizaCelula(TFieldHora* celula);
    bool IsConsolidada() const;
    // Whether the timetable may change now: the term is not consolidated and no optimisation run
    // reads it. The enabling of every command that changes it.
    bool PodeAlterar() const;
    // Whether a command changes the timetable (the commands PodeAlterar enables).
    static bool IsComandoAlteracao(int id);
    void SetCursorModo(int cursor);
    void ExecutaComando(int id);

    // Mouse steps that the class window extends.
    virtual void OnLButtonDown(QPoint p);
    virtual void OnLButtonUp(QPoint p);
    virtual void OnMouseMove(QPoint p);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    // Shows or hides every cell's marks; true when any changed.
    bool VerMarcas(bool ver);

    TabHora* m_pTabHora = nullptr;
    TemHorario* m_pHorario = nullptr;
    CHorarioDoc* m_pDoc = nullptr;
    GrelhaSemanal* m_pGrelha = nullptr;
    // The document's backup of the grid (one per document, whatever its windows).
    GrelhaSemanal* m_pCopia = nullptr;
    int m_nDias = 0;
    int m_nHoras = 0;
    int m_nLinhas = 0;
    bool m_bInserir = false;
    bool m_bArrastar = false;
    bool m_bPressCelula = false;
    int m_Inicio[4] = {};
    int m_Destino[4] = {};
    QRect m_RectSelecao;
    int m_nCursorModo = CursorNenhum;

private:
    struct SRotulo {
        QRect rect;
        QString texto;
    };
    void PosicionaBarras();
    void LigaTeclas();
    // The legend box's grid position as a cell position (stored with the timetable).
    void GuardaPosicaoLegenda();
    void SelecionaCelula(int dia, int linha, bool selecionada);
    void AdicionaColuna(int dia, int de, int ate);
    void RemoveColuna(int dia);
    void AdicionaLinha(int linha, int de, int ate);
    void RemoveLinha(int linha);
    void PrendeLegenda();
    void Imprimir(bool preferencias, bool previsao);

    QScrollBar* m_pHBar = nullptr;
    QScrollBar* m_pVBar = nullptr;
    QPoint m_Origem;
    std::vector<std::vector<std::unique_ptr<TFieldHora>>> m_Celulas;
    std::vector<SRotulo> m_RotulosHoras;
    std::vector<SRotulo> m_RotulosDias;
    std::vector<std::vector<int>> m_Selecao;
    int m_nDiasComecam = 0;
    int m_nLinhasComecam = 0;
    int m_nDiasInteiros = 0;
    int m_nLinhasInteiras = 0;
    int m_nAncoraDia = 0;
    int m_nAncoraLinha = 0;
    int m_nDiaActual = 0;
    int m_nLinhaActual = 0;
    int m_nSelecionadas = 0;
    bool m_bBotao = false;
    int m_nProibir = 0;
    int m_nEscolha = 0;
    bool m_bLegenda = false;
    std::unique_ptr<CDragRect> m_pLegenda;
    bool m_bMoveLegenda = false;
    QPoint m_PontoLegenda;
    bool m_bPreferencias = false;
};
