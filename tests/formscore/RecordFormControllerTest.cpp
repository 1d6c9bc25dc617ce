// The record state machine of the table forms over a fake cursor and fake fields: which cursor
// and field calls each key makes, in which order, and the state it leaves.
#include "formscore/RecordFormController.h"
#include "store/OrvoCursor.h"
#include "support/RecordingMessageHandler.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A cursor over 'n' records that writes down the calls; Insere adds a record and makes it
// current, Apaga removes the current one, as the store's cursors do.
class FakeCursor : public OrvoCursor {
public:
    explicit FakeCursor(QStringList* log, int n) : OrvoCursor(nullptr, QString()), m_pLog(log) {
        m_nCount = n;
        m_nPosicao = n > 0 ? 0 : -1;
    }
    bool MoveNext() override {
        *m_pLog << QStringLiteral("MoveNext");
        return OrvoCursor::MoveNext();
    }
    bool MovePrev() override {
        *m_pLog << QStringLiteral("MovePrev");
        return OrvoCursor::MovePrev();
    }
    void MoveFirst() override {
        *m_pLog << QStringLiteral("MoveFirst");
        OrvoCursor::MoveFirst();
    }
    void MoveLast() override {
        *m_pLog << QStringLiteral("MoveLast");
        OrvoCursor::MoveLast();
    }
    void Apaga() override {
        *m_pLog << QStringLiteral("Apaga");
        if (HasActual())
            RetiraActual();
    }
    // A refused insert adds nothing and leaves the position where it was.
    bool Insere(bool aceite) {
        *m_pLog << QStringLiteral("Insere");
        if (!aceite)
            return false;
        ++m_nCount;
        m_nPosicao = m_nCount - 1;
        return true;
    }
    bool Altera(bool aceite) {
        *m_pLog << QStringLiteral("Altera");
        return aceite;
    }
    bool HasRecord() const { return HasActual(); }

private:
    QStringList* m_pLog;
};

class FakeCampos : public RecordFormController::Campos {
public:
    FakeCampos(QStringList* log, FakeCursor* cursor) : m_pLog(log), m_pCursor(cursor) {}
    void ClearFields() override { ++limpezas; }
    bool ShowFields() override { return m_pCursor->HasRecord(); }
    bool FieldsValid() const override { return valid; }
    bool InsertFields() override { return m_pCursor->Insere(aceita); }
    bool UpdateFields() override { return m_pCursor->Altera(aceita); }
    void ApplyReadOnly(bool ro) override { *m_pLog << (ro ? QStringLiteral("ro") : QStringLiteral("rw")); }
    bool EdicaoPermitida() override {
        ++perguntas;
        return editavel;
    }
    int PerguntaRecusado() override {
        *m_pLog << QStringLiteral("Pergunta");
        return resposta;
    }
    bool valid = true;
    // The answer to the question before a refused record is left.
    int resposta = IDCANCEL;
    // Whether records may be typed (false: a database that cannot be written).
    bool editavel = true;
    // Whether the cursor takes the record written (false: it refuses it, as a check does).
    bool aceita = true;
    // How often the fields were emptied (a record shown empties them first).
    int limpezas = 0;
    // How often the form asked whether records may change.
    int perguntas = 0;

private:
    QStringList* m_pLog;
    FakeCursor* m_pCursor;
};

struct Forma {
    explicit Forma(int n) : cursor(&log, n), campos(&log, &cursor), tabela(&cursor), form(&campos, &tabela) {
        form.Inicia();
        form.Move(RecordFormController::Primeiro);
    }
    // Edit mode, with the calls so far forgotten.
    Forma& Edicao() {
        form.Editar();
        log.clear();
        return *this;
    }
    QStringList log;
    FakeCursor cursor;
    FakeCampos campos;
    RecordFormController::TabelaCursor tabela;
    RecordFormController form;
    ScopedMessageRecorder mensagens;
};

const QStringList kNada;

} // namespace

TEST(RecordFormController, OpensReadOnlyOnTheFirstRecordOrEmpty) {
    Forma cheia(3);
    EXPECT_TRUE(cheia.form.IsReadOnly());
    EXPECT_EQ(cheia.form.GetEstado(), RecordFormController::Mostrado);
    EXPECT_EQ(cheia.form.TextoContador(QStringLiteral("%d de %d [ Sala ]")),
              QStringLiteral("1 de 3 [ Sala ]"));
    EXPECT_EQ(cheia.form.TextoModo(), QStringLiteral("Leitura"));

    Forma vazia(0);
    EXPECT_EQ(vazia.form.GetEstado(), RecordFormController::Vazio);
    EXPECT_EQ(vazia.form.TextoContador(QStringLiteral("%d de %d [ Tipo de Sala ]")),
              QStringLiteral("0 de 0 [ Tipo de Sala ]"));
}

TEST(RecordFormController, EditKeysInReadModeBeepAndCallNothing) {
    Forma f(2);
    f.log.clear();
    f.form.InsertRecord();
    f.form.DeleteRecord();
    EXPECT_EQ(f.log, kNada);
    EXPECT_EQ(f.mensagens.handler->beeps, 2);
    EXPECT_EQ(f.form.GetEstado(), RecordFormController::Mostrado);
}

// Each row: the records, the keys pressed in edit mode, the cursor calls they make and the
// state they leave.
TEST(RecordFormController, StateTable) {
    using R = RecordFormController;
    struct Caso {
        const char* nome;
        int registos;
        std::vector<std::function<void(R&)>> teclas;
        QStringList chamadas;
        int estado;
    };
    const auto ins = [](R& r) { r.InsertRecord(); };
    const auto del = [](R& r) { r.DeleteRecord(); };
    const auto esc = [](R& r) { r.Escape(); };
    const auto f11 = [](R& r) { r.Move(R::Seguinte); };
    const auto f10 = [](R& r) { r.Move(R::Anterior); };
    const auto f7 = [](R& r) { r.Editar(); };
    const std::vector<Caso> casos = {
        {"Ins on a shown record updates it first", 2, {ins}, {"Altera"}, R::Novo},
        {"Ins on a new record inserts it", 2, {ins, ins}, {"Altera", "Insere"}, R::Novo},
        {"F11 on a new record inserts, then moves",
         2,
         {ins, f11},
         {"Altera", "Insere", "MoveNext"},
         R::Mostrado},
        {"F10 on a shown record updates, then moves",
         2,
         {f11, f10},
         {"Altera", "MoveNext", "Altera", "MovePrev"},
         R::Mostrado},
        {"Ins then Esc writes nothing more", 2, {ins, esc}, {"Altera"}, R::Mostrado},
        {"Ins then Ctrl+Del writes nothing more", 2, {ins, del}, {"Altera"}, R::Mostrado},
        {"Ctrl+Del deletes the shown record", 2, {del}, {"Apaga"}, R::Mostrado},
        {"deleting the last record starts a new one", 1, {del}, {"Apaga"}, R::Novo},
        {"F7 on leaving edit mode writes the record", 2, {f7}, {"Altera", "ro"}, R::Mostrado},
        {"F7 on an empty table: a new record, inserted on leaving", 0, {f7}, {"Insere", "ro"}, R::Mostrado},
        {"Esc on an empty table writes nothing", 0, {esc, f7}, {"ro"}, R::Vazio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Forma f(c.registos);
        f.Edicao();
        for (const auto& tecla : c.teclas)
            tecla(f.form);
        EXPECT_EQ(f.log, c.chamadas);
        EXPECT_EQ(f.form.GetEstado(), c.estado);
    }
}

TEST(RecordFormController, EditModeOnAnEmptyTableStartsANewRecord) {
    Forma f(0);
    f.Edicao();
    EXPECT_FALSE(f.form.IsReadOnly());
    EXPECT_EQ(f.form.GetEstado(), RecordFormController::Novo);
    EXPECT_EQ(f.form.TextoModo(), QStringLiteral("Edição"));
}

// Where the form refuses editing, F7 stays in read mode on an empty table and on a shown record
// alike: nothing is typed that closing the form would have to write.
TEST(RecordFormController, F7WhereEditingIsRefusedStaysInReadMode) {
    for (int registos : {0, 2}) {
        SCOPED_TRACE(registos);
        Forma f(registos);
        f.campos.editavel = false;
        const int estado = f.form.GetEstado();
        f.log.clear();
        f.form.Editar();
        EXPECT_EQ(f.log, kNada);
        EXPECT_EQ(f.campos.perguntas, 1);
        EXPECT_TRUE(f.form.IsReadOnly());
        EXPECT_EQ(f.form.GetEstado(), estado);
        f.log.clear();
        f.form.InsertRecord();
        EXPECT_TRUE(f.form.Fecha());
        EXPECT_EQ(f.log, kNada);
    }
}

TEST(RecordFormController, ClosingWritesInEditModeOnly) {
    Forma leitura(2);
    leitura.log.clear();
    leitura.form.Fecha();
    EXPECT_EQ(leitura.log, kNada);

    Forma edicao(2);
    edicao.Edicao();
    edicao.form.Fecha();
    EXPECT_EQ(edicao.log, QStringList{QStringLiteral("Altera")});

    Forma novo(2);
    novo.Edicao();
    novo.form.InsertRecord();
    novo.log.clear();
    novo.form.Fecha();
    EXPECT_EQ(novo.log, QStringList{QStringLiteral("Insere")});
}

TEST(RecordFormController, InvalidFieldsWriteNothing) {
    Forma f(2);
    f.Edicao();
    f.form.InsertRecord();
    f.campos.valid = false;
    f.log.clear();
    f.form.Move(RecordFormController::Seguinte);
    f.form.Fecha();
    EXPECT_EQ(f.log, QStringList{QStringLiteral("MoveNext")});
}

// A save the cursor refuses stops the command that asked for it, whatever the command: the
// record stays in its state (a new record stays new), its fields are neither shown again nor
// emptied, the mode and the position stay, and nothing else is written. Esc then drops it.
TEST(RecordFormController, ARefusedSaveStopsTheCommand) {
    using R = RecordFormController;
    struct Comando {
        const char* nome;
        std::function<bool(R&)> tecla; // F9 and closing answer whether they went on
    };
    const std::vector<Comando> comandos = {
        {"Ins",
         [](R& r) {
             r.InsertRecord();
             return false;
         }},
        {"F7",
         [](R& r) {
             r.Editar();
             return false;
         }},
        {"F11",
         [](R& r) {
             r.Move(R::Seguinte);
             return false;
         }},
        {"F10",
         [](R& r) {
             r.Move(R::Anterior);
             return false;
         }},
        {"Ctrl+F10",
         [](R& r) {
             r.Move(R::Primeiro);
             return false;
         }},
        {"Ctrl+F11",
         [](R& r) {
             r.Move(R::Ultimo);
             return false;
         }},
        {"F9", [](R& r) { return r.Procura([] { ADD_FAILURE() << "searched"; }); }},
        {"close", [](R& r) { return r.Fecha(); }},
    };
    for (const bool novo : {true, false}) {
        for (const Comando& c : comandos) {
            SCOPED_TRACE(std::string(c.nome) + (novo ? " on a new record" : " on a changed record"));
            Forma f(3);
            f.Edicao();
            f.form.Move(R::Seguinte);
            if (novo)
                f.form.InsertRecord();
            f.campos.aceita = false;
            f.log.clear();
            f.campos.limpezas = 0;
            const int estado = f.form.GetEstado();
            const QString contador = f.form.TextoContador(QStringLiteral("%d de %d"));

            EXPECT_FALSE(c.tecla(f.form));
            EXPECT_EQ(f.log, QStringList{novo ? QStringLiteral("Insere") : QStringLiteral("Altera")});
            EXPECT_EQ(f.form.GetEstado(), estado);
            EXPECT_EQ(f.campos.limpezas, 0);
            EXPECT_FALSE(f.form.IsReadOnly());
            EXPECT_EQ(f.form.TextoContador(QStringLiteral("%d de %d")), contador);

            // Esc drops it; the record shown is the cursor's, and the next command goes on.
            f.form.Escape();
            EXPECT_EQ(f.form.GetEstado(), R::Mostrado);
            f.campos.aceita = true;
            f.log.clear();
            f.form.Move(R::Seguinte);
            EXPECT_EQ(f.log, (QStringList{QStringLiteral("Altera"), QStringLiteral("MoveNext")}));
        }
    }
}

// Once a record was refused, a way out of it (a move, F9, closing) asks instead of writing it
// again unasked: "Sim" writes it (refused again, it stays), "Não" drops it as Esc does and the way
// out goes on without a write, "Cancelar" stays. F7 and Ins still write; Esc ends the refusal.
TEST(RecordFormController, ARefusedRecordIsLeftThroughItsQuestion) {
    using R = RecordFormController;
    struct Saida {
        const char* nome;
        std::function<bool(R&)> tecla; // whether it went on
        const char* passo;             // the cursor call of going on, if any
    };
    auto move = [](R::Movimento m) {
        return [m](R& r) {
            const QString antes = r.TextoContador(QStringLiteral("%d"));
            r.Move(m);
            return r.GetEstado() != R::Novo && r.TextoContador(QStringLiteral("%d")) != antes;
        };
    };
    const std::vector<Saida> saidas = {
        {"F11", move(R::Seguinte), "MoveNext"},
        {"F10", move(R::Anterior), "MovePrev"},
        {"Ctrl+F10", move(R::Primeiro), "MoveFirst"},
        {"Ctrl+F11", move(R::Ultimo), "MoveLast"},
        {"F9", [](R& r) { return r.Procura([] {}); }, nullptr},
        {"close", [](R& r) { return r.Fecha(); }, nullptr},
    };
    for (const bool novo : {true, false}) {
        for (const Saida& s : saidas) {
            for (const int resposta : {IDYES, IDNO, IDCANCEL}) {
                SCOPED_TRACE(std::string(s.nome) + (novo ? " on a new record, " : " on a changed record, ") +
                             std::to_string(resposta));
                Forma f(4);
                f.Edicao();
                f.form.Move(R::Seguinte);
                f.form.Move(R::Seguinte);
                if (novo)
                    f.form.InsertRecord();
                f.campos.aceita = false;
                f.form.Editar();
                ASSERT_TRUE(f.form.IsRecusado());
                f.campos.resposta = resposta;
                f.log.clear();

                const bool seguiu = s.tecla(f.form);
                QStringList esperado{QStringLiteral("Pergunta")};
                if (resposta == IDYES)
                    esperado << (novo ? QStringLiteral("Insere") : QStringLiteral("Altera"));
                if (resposta == IDNO && s.passo)
                    esperado << QString::fromLatin1(s.passo);
                EXPECT_EQ(f.log, esperado);
                EXPECT_EQ(seguiu, resposta == IDNO);
                EXPECT_EQ(f.form.IsRecusado(), resposta != IDNO);
                EXPECT_EQ(f.form.GetEstado(), resposta == IDNO ? R::Mostrado : novo ? R::Novo : R::Mostrado);
                EXPECT_FALSE(f.form.IsReadOnly());
            }
        }
    }
    // F7 and Ins write again without a question; Esc ends the refusal, and the next move writes.
    Forma f(3);
    f.Edicao();
    f.campos.aceita = false;
    f.form.Editar();
    f.log.clear();
    f.form.Editar();
    f.form.InsertRecord();
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("Altera"), QStringLiteral("Altera")}));
    f.form.Escape();
    EXPECT_FALSE(f.form.IsRecusado());
    f.campos.aceita = true;
    f.log.clear();
    f.form.Move(R::Seguinte);
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("Altera"), QStringLiteral("MoveNext")}));
}

TEST(RecordFormController, SearchWritesFirstThenShowsTheFoundRecord) {
    Forma f(3);
    f.Edicao();
    f.form.Procura([&] { f.cursor.MoveLast(); });
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("Altera"), QStringLiteral("MoveLast")}));
    EXPECT_EQ(f.form.TextoContador(QStringLiteral("%d de %d")), QStringLiteral("3 de 3"));
}

// Editing refused once the form is in edit mode (an optimisation run began meanwhile): the record
// typed is written nowhere and stays on screen, in edit mode; nothing is deleted and nothing moves.
// The refused record is left through its question, as any refused record: "Cancelar" stays, "Não"
// drops it and lets the form close, so that the run never traps the user in the form.
TEST(RecordFormController, AWriteRefusedAfterF7KeepsTheRecordTypedAndDeletesNothing) {
    using R = RecordFormController;
    Forma f(2);
    f.Edicao();
    f.campos.editavel = false;
    f.campos.perguntas = 0;
    f.form.Editar();
    f.form.Move(R::Seguinte);
    f.form.InsertRecord();
    f.form.DeleteRecord();
    EXPECT_EQ(f.log, QStringList{QStringLiteral("Pergunta")});
    EXPECT_EQ(f.campos.perguntas, 3);
    EXPECT_TRUE(f.form.IsRecusado());
    EXPECT_FALSE(f.form.IsReadOnly());
    EXPECT_EQ(f.form.GetEstado(), R::Mostrado);
    EXPECT_EQ(f.cursor.GetPosicao(), 1);
    EXPECT_FALSE(f.form.Fecha());
    f.campos.resposta = IDNO;
    f.log.clear();
    EXPECT_TRUE(f.form.Fecha());
    EXPECT_EQ(f.log, QStringList{QStringLiteral("Pergunta")});
    EXPECT_FALSE(f.form.IsRecusado());
}
