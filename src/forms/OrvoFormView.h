#pragma once

#include "formscore/RecordFormController.h"
#include "framework/OrvoView.h"
#include "reports/ReportTable.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CFramePrincipal;
class FMEdit;
class QGridLayout;
class COrvoChildFrame;
class OrvoCursor;
class QLineEdit;
class TabHora;
class TEpoca;
class QComboBox;
class TDlgSelec;

// The base of the record forms: one record of one table at a time, browsed, inserted, changed,
// deleted, searched and listed from the keyboard. The record state machine is the controller's
// (RecordFormController); the form supplies its controls and its table. A form lives in a child
// window whose keys (accelerator table 130) send the commands below to it:
//   F7 32789 OnEditar, Ins 32840 OnInserir, Ctrl+Del 32836 OnApagar, F9 32837 OnProcurar,
//   F8 32838 OnListar, F10 32846, F11 32845, Ctrl+F10 32847, Ctrl+F11 32848, Esc 32839,
//   Ctrl+C 57634, Ctrl+X 57635, Ctrl+V 57637.
// Enter moves the focus to the next control, as Tab does. The status-bar indicators 109 and 110
// show the record counter and the mode.
//
// A subclass builds its controls in its constructor, makes its cursor and fills its lists in
// OnInitialUpdate (after the base's), and shows, reads and writes its record in ShowFields,
// InsertFields and UpdateFields.
class COrvoFormView : public COrvoView, protected RecordFormController::Campos {
    Q_OBJECT
public:
    // The characters of key fields (sigla, code).
    static const QString kValidChars;

    explicit COrvoFormView(CFramePrincipal* mainFrame, QWidget* parent = nullptr);
    ~COrvoFormView() override;

    // Opens the form in its child window: the window is shown and counted, the open flag set
    // (when not 0), then the form's initial update runs and the window fits the form.
    static void Abre(CFramePrincipal* mainFrame, COrvoChildFrame* frame, COrvoFormView* form, int mode,
                     const QString& title, int openFlag);

    // The initial update: the controls follow the read mode, state 3. A subclass calls it first,
    // then makes its cursor, sizes its fields, fills its lists and calls OnPrimeiro last.
    virtual void OnInitialUpdate();

    // The record operations, each through the controller.
    virtual void ShowRecord();
    // False when the save was refused: the command that asked for it stops there.
    virtual bool SaveRecord();
    virtual void InsertRecord();
    virtual void DeleteRecord();
    // The controls read-only (true) or editable; editable gives the focus to the key field.
    virtual void SetReadOnly(bool readOnly);
    // The window closes: the form's open flag is cleared and the record written in edit mode.
    virtual void OnCloseForm();

    // The commands.
    virtual void OnProcurar() {}
    virtual void OnListar() {}
    virtual void OnEditar();
    virtual void OnInserir();
    virtual void OnApagar();
    virtual void OnAnterior();
    virtual void OnSeguinte();
    virtual void OnPrimeiro();
    virtual void OnUltimo();
    virtual void OnEscape();
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    // The text of indicator 109: the counter format filled with position and count.
    virtual QString OnUpdateContador() const;
    // The text of indicator 110: "Leitura" or "Edição".
    QString OnUpdateModo() const { return m_Controller.TextoModo(); }

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;
    // In edit mode the record is written before the window goes (its close, "Fecha tudo", the
    // program's end, a command that closes every window), and the form then reads. A refused
    // record keeps the window open, in edit mode, on the record typed; the next way out asks
    // instead ("Não" drops the record and the window goes).
    bool CanClose() override;
    void OnCloseView() override;
    QString GetIndicator(int id) const override;

    RecordFormController& GetController() { return m_Controller; }
    int GetEstado() const { return m_Controller.GetEstado(); }
    bool IsReadOnly() const { return m_Controller.IsReadOnly(); }
    CFramePrincipal* GetMainFrame() const { return m_pMainFrame; }
    TabHora* GetTabHora() const;
    // The user's decimal separator, which decimal fields accept beside the digits.
    QString GetDecimalSeparator() const { return m_sDecimal; }

protected:
    // The record commands of the form's menu and keys.
    enum {
        ID_APAGAR = 32836,
        ID_PROCURAR = 32837,
        ID_LISTAR = 32838,
        ID_ESCAPE = 32839,
        ID_INSERIR = 32840,
        ID_SEGUINTE = 32845,
        ID_ANTERIOR = 32846,
        ID_PRIMEIRO = 32847,
        ID_ULTIMO = 32848,
        ID_EDIT_COPY = 57634,
        ID_EDIT_CUT = 57635,
        ID_EDIT_PASTE = 57637,
    };

    // The counter of the status bar, such as "%d de %d [ Sala ]".
    void SetFormatoContador(const QString& formato) { m_sFormatoContador = formato; }
    // The main-frame flag that this form clears when it closes (0: none).
    void SetOpenFlag(int flag) { m_nOpenFlag = flag; }
    // The form's cursor, owned by the form; the controller walks it.
    void SetCursor(std::unique_ptr<OrvoCursor> cursor);
    OrvoCursor* GetCursor() const { return m_pCursor.get(); }
    // A table other than a cursor (not owned).
    void SetTabela(RecordFormController::Tabela* tabela) { m_Controller.SetTabela(tabela); }
    // The key field: it gets the focus in edit mode and its characters decide whether the record
    // may be written.
    void SetKeyField(QLineEdit* field) { m_pCampoChave = field; }
    QLineEdit* GetKeyField() const { return m_pCampoChave; }
    // Limits a text field to the defined size of its column in the cursor's table.
    void LimitaCampo(QLineEdit* field, const QString& coluna) const;
    // A row of the form's grid: a label (red for a required field) and its control. The grid is
    // made on first use.
    void AdicionaLinha(const QString& label, QWidget* control, bool obrigatorio = false);
    // A row with a new edit box; a key field also gets the allowed characters.
    FMEdit* AdicionaCampo(const QString& label, bool obrigatorio = false, bool chave = false);
    // The record shown is about to be left (F9, "&Turma..."): written in edit mode, or, once
    // refused, the form's question decides. False: the record stays typed.
    bool DeixaRegisto() { return m_Controller.Deixa(); }
    // Edit mode left as "&Turma..." leaves it before another class: the record left
    // (DeixaRegisto), shown as stored, the form reading. False: the record stays typed.
    bool SaiDaEdicao();
    // F9 with the form's picker (search mode): the record left (DeixaRegisto), then on OK the
    // search and the record found shown. False when the picker was cancelled, or when the record
    // stays (then no picker opens).
    bool ProcuraCom(TDlgSelec& picker, const std::function<void()>& procura);
    // F8 with the form's picker (list mode): on OK 'abre' opens the list (AbreLista).
    bool ListaCom(TDlgSelec& picker, const std::function<void()>& abre);
    // The list window of the table: the list made from the picker's conditions (the text
    // filter, the initial and the final number first, then the table's further texts).
    void AbreLista(ReportTable tabela, const QStringList& condicoes);
    // A combo box's items, sorted as Portuguese readers expect, each with its data.
    static void PreencheOrdenado(QComboBox* combo, std::vector<std::pair<QString, QVariant>> itens);
    // The store's terms (not their weeks), in its order.
    void PreencheEpocas(QComboBox* combo) const;
    // The item whose text is the text (letter case aside) chosen; none when no item has it.
    static void SelecionaExacto(QComboBox* combo, const QString& texto);
    // The term of that sigla (none for an empty text or one that names no term).
    TEpoca* EpocaPorSigla(const QString& sigla) const;
    // Delete in the list (while it is enabled) runs 'apaga': the rows of a list that belongs to
    // the record, such as a teacher's services or a term's weeks.
    void ApagaComDelete(QWidget* lista, std::function<void()> apaga);
    // Whether Enter in this control moves to the next one (true by default).
    virtual bool EnterMudaFoco(QWidget* control) const;

    // Campos: the default clears every edit box and combo box; CaixasAceitam checks the form's
    // number boxes that the user can change; FieldsValid checks the key field.
    void ClearFields() override;
    bool CaixasAceitam() override;
    bool FieldsValid() const override;
    void ApplyReadOnly(bool readOnly) override { SetReadOnly(readOnly); }
    // A database that cannot be written refuses edit mode, with the store's refusal (the
    // assignment editor's too).
    bool EdicaoPermitida() override;
    // "<window title>: o registo não foi gravado.\nQuer gravar ?", Sim/Não/Cancelar.
    int PerguntaRecusado() override;

    // After a command: the main frame's items and indicators follow the form.
    void Actualiza();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveFocoSeguinte(QWidget* from);
    // The caret into the form's first field (the first control of its tab order that takes typing).
    void FocaPrimeiroCampo();

    CFramePrincipal* m_pMainFrame;
    std::unique_ptr<OrvoCursor> m_pCursor;
    std::unique_ptr<RecordFormController::TabelaCursor> m_pTabelaCursor;
    RecordFormController m_Controller;
    QLineEdit* m_pCampoChave = nullptr;
    QGridLayout* m_pGrelha = nullptr;
    int m_nLinhas = 0;
    QString m_sFormatoContador;
    QString m_sDecimal;
    int m_nOpenFlag = 0;
    QString m_sTitulo;
    bool m_bFechado = false;
    std::vector<std::pair<QWidget*, std::function<void()>>> m_ListasApagaveis;
};
