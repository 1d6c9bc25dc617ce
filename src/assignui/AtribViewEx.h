#pragma once

#include "assign/AtribObserver.h"
#include "assign/EscritaAtrib.h"
#include "assignui/AtribDocumento.h"
#include "framework/OrvoView.h"

#include <QPointer>

#include <QStringList>

class CAtribDoc;
class CFramePrincipal;
class CTriStateTreeCtrl;
class QMenu;
class QTabWidget;
class QTreeWidgetItem;
class TemHorario;

// The left pane of "Definição das Atribuições": the document's assignments as three trees, one
// per tab: "Turmas" (class, its assignments, their teachers), "Disciplinas" (shared subject, its
// classes, their teachers) and "Docentes" (teacher, the labels he teaches, their classes). The
// selection of the current tree becomes the document's current object, which the detail pane
// shows; the check marks (terms with calendar weeks only) are the marks of the model objects,
// mirrored between the trees, and choose what "Repl&icar Calendário..." copies. The assignment
// commands change the document and rebuild the trees, which then select the document's current
// objects again by their texts; a command that changed nothing (refused by a failed write, or
// with nothing to do) leaves the trees and the selection as they were.
class CAtribViewEx : public COrvoView, public CAtribObserver {
    Q_OBJECT
public:
    // Kinds of the items (the model object's kind code); -1 none.
    enum { TipoTurma = 0, TipoDisciplina = 2, TipoDocente = 3 };

    CAtribViewEx(CFramePrincipal* mainFrame, CAtribDocumento* doc, QWidget* parent = nullptr);
    ~CAtribViewEx() override;

    CAtribDoc* GetAtrib() const { return m_pAtrib; }
    QTabWidget* GetSeparadores() const { return m_pSeparadores; }
    CTriStateTreeCtrl* GetArvore(int tab) const { return m_pArvores[tab]; }
    int GetTab() const;
    bool TemCaixas() const { return m_bCaixas; }

    // Rebuilds the trees but that of the tab (-1: all three).
    void ActualizaArvores(int tab);
    // The status-bar panes of the view: the position in the current tree and the mode.
    void MostraEstado();
    // Esc in the pane: the first top-level item of the current tree.
    void RefreshSelection();
    // The context menu of the trees (built fresh, owned by the caller).
    QMenu* CriaMenuContexto(QWidget* parent);

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;

    void OnModoAlterado(bool leitura) override;
    void OnActualiza(CAtribObserver*) override {}
    bool IsVistaAtribuicoes() const override { return true; }

    // The same for the document of a pane of the editor's window (or the window itself).
    static bool DeixaRegisto(CAtribDoc* doc, QWidget* painel);

    // The item's model object and kind (-1 for none).
    static TemHorario* Objecto(const QTreeWidgetItem* item);
    static int Tipo(const QTreeWidgetItem* item);
    // The item's text; empty for none.
    static QString Texto(const QTreeWidgetItem* item);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Term not consolidated and document in edit mode.
    bool IsLivre() const;
    bool IsConsolidada() const;
    QTreeWidgetItem* NovoItem(CTriStateTreeCtrl* tree, QTreeWidgetItem* pai, const QString& texto, int imagem,
                              TemHorario* objecto, int tipo);
    int ImagemTurma(const TemHorario* turma) const;
    void Preenche(int tab);
    void PreencheTurmas();
    void PreencheDisciplinas();
    void PreencheDocentes();
    void Marca(CTriStateTreeCtrl* tree, QTreeWidgetItem* item);
    QStringList CaminhoSeleccao(int tab) const;
    void RepoeSelecao(int tab, const QStringList& caminho);
    void OnSelChangeTab(int tab);
    // The user leaves the record being edited (another item, another tab, a command, the end of
    // edit mode, the window's close): it is written, or asked about once refused
    // (CAtribDoc::DeixaEdicao), unless a number box of the detail pane holds a text that is not a
    // number, which is refused there as leaving the box refuses it; false when it stays.
    bool DeixaRegisto();
    // The record stays: its tab and its item (by the texts from the top) are selected again.
    void VoltaAoRegisto(int tab, const QStringList& caminho);
    static QStringList Caminho(const QTreeWidgetItem* item);
    void SelecionaItem(QTreeWidgetItem* item, int tab);
    void CalculaPosicao(int tab, const QString& texto);
    void MostraPosicao();
    void MostraModo(bool leitura);
    void OnMarcaAlterada(int tab, QTreeWidgetItem* item, int estado);
    void SincronizaMarca(int tab, QTreeWidgetItem* item, bool marcado);
    void Espelha(int tab, const QStringList& caminho, bool marcado);
    void MarcaTodos(bool marca);
    void Navega(int tecla);

    // The commands.
    void OnInserir();
    void OnAtribuirTurma();
    void OnAtribuirDisciplina();
    void OnAtribuirDocente();
    void OnApagarAtribuicao();
    void OnAlterarAtribuicao();
    void OnCopiarAtribuicao();
    void OnReplicarCalendario();
    void OnAnular();
    // F8: the list of the selected class, shared subject or teacher in a list window.
    void OnListar();
    // After a command: every tree rebuilt, the document's current objects selected again.
    void Refaz();

    // What is selected, by the names of what it shows: the current tab's item as its path of
    // texts, and the document's current records.
    struct SSeleccao {
        int tab = 0;
        QStringList caminho;
        int tipo = -1;
        QString turma;
        QString disc;
        QString turmaDisc;
        QString discTurmas;
        int professor = -1;
    };
    SSeleccao GuardaSeleccao() const;
    // Every tree built again from the document and the selection found again by its names.
    void RepoeSeleccao(const SSeleccao& seleccao);

    // The document's part of one command of the view. A command refused by its write has put
    // memory back as the database holds it, possibly in new objects where it had freed the old
    // ones, which the items of the trees still point at: so, at its end, the trees are built again
    // and the selection found again (RepoeSeleccao). One refused before it changed anything, or
    // that found nothing to do, leaves the items as they are, the current one selected again.
    // Its error boxes wait until then.
    class CComandoDoc {
    public:
        explicit CComandoDoc(CAtribViewEx* vista);
        CComandoDoc(const CComandoDoc&) = delete;
        CComandoDoc& operator=(const CComandoDoc&) = delete;
        ~CComandoDoc();
        // Whether a command was listed meanwhile (a refused one never is).
        bool Feito() const;

    private:
        CAtribViewEx* m_pVista;
        int m_nComandos;
        int m_nDesfeitos;
        SSeleccao m_Antes;
        CEscritaAtrib::CCaixasNoFim m_Caixas;
    };

    CFramePrincipal* m_pMainFrame;
    // The document goes with its last window, possibly before this view.
    QPointer<CAtribDocumento> m_pDocumento;
    CAtribDoc* m_pAtrib;
    QTabWidget* m_pSeparadores = nullptr;
    CTriStateTreeCtrl* m_pArvores[3] = {};
    bool m_bCaixas = false;
    int m_nPosicao[3] = {0, 0, 0};
};
