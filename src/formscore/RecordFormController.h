#pragma once

#include <QString>

class OrvoCursor;

// The record state machine of a table form, without a window: the read/edit mode, the state of
// the record shown, and the order in which browsing, inserting, deleting, searching and closing
// show, read and write the record. A form supplies its fields (Campos) and the table it walks
// (Tabela: a cursor, or a list of the assignment document); the controller decides when each is
// called.
//
// States: 0 constructed; 1 a record is shown; 2 a new record is being typed; 3 no record shown
// (an empty table, or the form just initialised). The form starts in read mode.
//
// A save that is refused (the cursor, the store or the form said why in a box) stops the command
// that asked for it: Ins, F7, F9, the moves and closing leave the typed
// record on screen in its state (a new record stays new), its fields as typed, so that the user
// corrects it or drops it with Esc; nothing of it is written, nor anything for another record. A
// save that succeeds lets the command go on.
//
// A refused record never keeps the user in it: the next way out of it (a move, F9, closing the
// form or the program) asks the form's question instead of writing it again unasked. "Sim"
// writes it (refused again, it stays), "Não" drops it as Esc does and the way out goes on,
// "Cancelar" stays. Esc, or any record shown again, ends the refusal.
class RecordFormController {
public:
    enum Estado { Construido = 0, Mostrado = 1, Novo = 2, Vazio = 3 };

    // The form's controls.
    class Campos {
    public:
        virtual ~Campos() = default;
        // Empties every control.
        virtual void ClearFields() = 0;
        // Puts the table's current record into the (emptied) controls; false when there is none.
        virtual bool ShowFields() = 0;
        // Whether every box takes what it holds, checked as leaving it checks it: a number box
        // holding a refused character (a pasted letter) refuses it there (it beeps, shows it and
        // takes the focus) and the record with it, so that no text that is not a number is
        // written as one. False refuses the save: the record stays typed.
        virtual bool CaixasAceitam() { return true; }
        // Whether the controls are to be written: the key field holds only allowed characters (a
        // pasted text may not), and whatever further test the form makes (an unchanged record).
        // A false writes nothing, says nothing and lets the command go on.
        virtual bool FieldsValid() const { return true; }
        // The controls written as a new record (the cursor's Insere), or over the current one
        // (its Altera), with what belongs to the record. Refusals are the cursor's to show; false
        // when the record was refused (then nothing of it is written) or its write failed.
        virtual bool InsertFields() = 0;
        virtual bool UpdateFields() = 0;
        // The controls made read-only (true) or editable.
        virtual void ApplyReadOnly(bool readOnly) = 0;
        // Whether records may be typed at all: false, said in a box (a database that cannot be
        // written, an optimisation run reading the records), keeps F7 in read mode, so that
        // nothing is typed that could never be saved; asked again before each write and delete.
        virtual bool EdicaoPermitida() { return true; }
        // The question before a refused record is left: IDYES, IDNO or IDCANCEL.
        virtual int PerguntaRecusado() = 0;
    };

    // The records walked: count, 1-based position (0 without a current record), the four moves
    // (which beep at the ends) and the delete of the current record.
    class Tabela {
    public:
        virtual ~Tabela() = default;
        virtual int GetCount() const = 0;
        virtual int GetPosicao() const = 0;
        virtual void MoveNext() = 0;
        virtual void MovePrev() = 0;
        virtual void MoveFirst() = 0;
        virtual void MoveLast() = 0;
        virtual void Apaga() = 0;
    };

    // A table over a store cursor (not owned).
    class TabelaCursor : public Tabela {
    public:
        explicit TabelaCursor(OrvoCursor* cursor) : m_pCursor(cursor) {}
        int GetCount() const override;
        int GetPosicao() const override;
        void MoveNext() override;
        void MovePrev() override;
        void MoveFirst() override;
        void MoveLast() override;
        void Apaga() override;

    private:
        OrvoCursor* m_pCursor;
    };

    enum Movimento { Anterior, Seguinte, Primeiro, Ultimo };

    explicit RecordFormController(Campos* campos, Tabela* tabela = nullptr);

    // The table, given once the form has made its cursor.
    void SetTabela(Tabela* tabela) { m_pTabela = tabela; }
    Tabela* GetTabela() const { return m_pTabela; }

    int GetEstado() const { return m_nEstado; }
    void SetEstado(int estado) { m_nEstado = estado; }
    bool IsReadOnly() const { return m_bReadOnly; }
    // "Leitura" or "Edição".
    QString TextoModo() const;
    // The record counter of the status bar: a format with two %d, filled with the position and
    // the count ("%d de %d [ Sala ]").
    QString TextoContador(const QString& formato) const;

    // The form is built: the controls follow the mode (read), state 3.
    void Inicia();
    // The current record into the controls: state 1, or 3 without a record.
    void ShowRecord();
    // Writes the controls: a new record in state 2 (then state 1), the current one in state 1;
    // nothing in state 3, in read mode or when the fields are not to be written. False when the
    // write was refused: the state and the fields stay as they were.
    bool SaveRecord();
    // Ins: in edit mode, writes the record being typed and starts a new one (state 2); a refused
    // save keeps the record typed.
    void InsertRecord();
    // Ctrl+Del: abandons a new record, or deletes the current one (state 2 when the table
    // became empty).
    void DeleteRecord();
    // F7: leaving edit mode writes the record (a refused save stays in edit mode); entering it on
    // an empty table starts a new record; entering it where the form refuses editing stays in
    // read mode.
    void Editar();
    // F10, F11, Ctrl+F10, Ctrl+F11: in edit mode the record is written first; a refused save does
    // not move.
    void Move(Movimento movimento);
    // Esc: the shown record again; unsaved edits and a new record are dropped.
    void Escape();
    // The text of the question before a refused record of the window titled so is left.
    static QString TextoPerguntaRecusado(const QString& titulo);
    // Whether the last save of the record shown was refused (and it was not shown again since).
    bool IsRecusado() const { return m_bRecusado; }
    // The record shown is about to be left (a move, F9, closing): in edit mode it is written, or,
    // once refused, the question decides ("Não" drops it as Esc does). False: the way out stops,
    // the record stays typed.
    bool Deixa();
    // F9 after the picker: the record left (Deixa), the search, the found record shown (a search
    // that finds nothing leaves the cursor where it was). A record that stays searches nothing:
    // false.
    template <class F> bool Procura(F&& procura) {
        if (!Deixa())
            return false;
        procura();
        ShowRecord();
        return true;
    }
    // The form closes: the record is left (Deixa). False: the form stays open on the record
    // typed.
    bool Fecha();

    // Read mode without writing anything, for a record that may not change (a consolidated
    // term shown in edit mode).
    void ForcaLeitura();

    // Whether an edit command may run: in read mode it beeps and the answer is false.
    bool ExigeEdicao() const;

private:
    Campos* m_pCampos;
    Tabela* m_pTabela;
    int m_nEstado = Construido;
    bool m_bReadOnly = true;
    bool m_bRecusado = false;
};
