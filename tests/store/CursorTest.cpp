// Table cursors: navigation, deletes with their dependent rows, and the reference tables' insert,
// update and find.
#include "LinhasTabela.h"
#include "OperacoesFixture.h"

#include "model/Categ.h"
#include "model/Curso.h"
#include "model/GrupoDoc.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "store/OrvoCursorCateg.h"
#include "store/OrvoCursorCursos.h"
#include "store/OrvoCursorGrupoDoc.h"
#include "store/OrvoCursorSala.h"
#include "store/OrvoCursorTipoSala.h"
#include "store/OrvoCursorTurma.h"

namespace {

// Gives the tests of the small reference tables, and the room, class and subject tests further
// down, their common helpers. Rows go in before AbreStore, so that the store has them loaded when
// a cursor is built on it.
class CursorTest : public OperacoesFixture {
protected:
    // Writes groups G1 to Gn with numbers 1 to n, so a record's code tells its original place even
    // after others are deleted.
    void Grupos(int n) {
        for (int i = 1; i <= n; ++i)
            Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao",
                  {i, QStringLiteral("G%1").arg(i), "Grupo"});
    }
    int Mensagens(const QString& texto) const {
        int n = 0;
        for (const QString& e : msg->erros)
            n += e.contains(texto) ? 1 : 0;
        return n;
    }
    // With no current record it gives an empty string, so a comparison fails with a readable
    // message where a null pointer would crash the test.
    QString Codigo(OrvoCursorGrupoDoc& c) const {
        return c.GetActual() ? c.GetActual()->GetCodigo() : QString();
    }
};

TEST_F(CursorTest, CursorVazioApitaEmTodosOsMovimentos) {
    AbreStore();
    OrvoCursorGrupoDoc c(tab.get());
    ASSERT_EQ(c.GetCount(), 0);
    EXPECT_FALSE(c.MoveNext());
    EXPECT_FALSE(c.MovePrev());
    c.MoveFirst();
    c.MoveLast();
    // Each of the four moves beeps once on an empty cursor, MoveFirst and MoveLast included,
    // although these two return nothing that is checked.
    EXPECT_EQ(msg->beeps, 4);
    EXPECT_EQ(c.GetActual(), nullptr);
    // Positions count from 1, so 0 means that there is no current record.
    EXPECT_EQ(c.GetPosicao(), 0);
    // Deleting without a current record does nothing and reports nothing.
    c.Apaga();
    EXPECT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(c.GetCount(), 0);
}

TEST_F(CursorTest, NavegacaoSobreTresRegistos) {
    Grupos(3);
    AbreStore();
    OrvoCursorGrupoDoc c(tab.get());
    ASSERT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c.GetTabela(), QStringLiteral("GrupoDocentes"));
    // A new cursor stands before the first record even when the table has rows. It takes one
    // MoveNext to reach position 1, which is why the loop moves before it checks.
    EXPECT_EQ(c.GetPosicao(), 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(c.MoveNext());
        EXPECT_EQ(c.GetPosicao(), i);
        EXPECT_EQ(Codigo(c), QStringLiteral("G%1").arg(i));
    }
    EXPECT_EQ(msg->beeps, 0);
    // At the end the move fails with one beep and the cursor stays on the last record; it does not
    // run past it.
    EXPECT_FALSE(c.MoveNext());
    EXPECT_EQ(msg->beeps, 1);
    EXPECT_EQ(c.GetPosicao(), 3);
    EXPECT_TRUE(c.MovePrev());
    EXPECT_EQ(c.GetPosicao(), 2);
    c.MoveFirst();
    // The same holds at the start: position 1 is kept and not changed to 0.
    EXPECT_FALSE(c.MovePrev());
    EXPECT_EQ(c.GetPosicao(), 1);
    c.MoveLast();
    EXPECT_EQ(c.GetPosicao(), 3);
    // Reset empties the cursor's own view. The three groups stay in the store, so the cursor does
    // not own them.
    c.Reset();
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(c.GetActual(), nullptr);
    EXPECT_EQ(tab->GetGruposDocentes().size(), 3u);
}

TEST_F(CursorTest, ApagarUltimoPrimeiroEUnicoAcertaAPosicao) {
    Grupos(4);
    AbreStore();
    OrvoCursorGrupoDoc c(tab.get());
    c.MoveLast();
    // After a delete the cursor must not point past the end: of four records the last goes, and
    // position 4 becomes 3.
    c.Apaga(); // G4: the new last is current
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c.GetPosicao(), 3);
    EXPECT_EQ(Codigo(c), QStringLiteral("G3"));
    c.MoveFirst();
    c.Apaga(); // G1: position 0 on the former second
    EXPECT_EQ(c.GetPosicao(), 1);
    EXPECT_EQ(Codigo(c), QStringLiteral("G2"));
    // G2 and G3 are left here. Deleting the first makes G3 current without any move, so the next
    // call can delete it at once.
    c.Apaga();
    c.Apaga(); // the only one left
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(c.GetPosicao(), 0);
    EXPECT_EQ(Count(QStringLiteral("GrupoDocentes")), 0);
    EXPECT_TRUE(tab->GetGruposDocentes().empty());
    EXPECT_TRUE(msg->erros.isEmpty());
}

TEST_F(CursorTest, TamanhoDoCampoDaTabela) {
    AbreStore();
    OrvoCursorTurma turmas(tab.get());
    // The size is a property of the table's column, so no record needs to be current.
    EXPECT_EQ(turmas.GetTamanhoCampo(QStringLiteral("Sigla")), 50);
    OrvoCursor semTabela(nullptr, QString()); // no store: a database access would crash
    EXPECT_EQ(semTabela.GetTamanhoCampo(QStringLiteral("Sigla")), 0);
}

TEST_F(CursorTest, ApagaRecusadoPelaVerificacaoNaoMudaNada) {
    AbreStore();
    OrvoCursorCateg c(tab.get()); // category C is used by both teachers
    c.MoveFirst();
    c.Apaga();
    // The check comes before the delete and gives one message; row and record are both still
    // there.
    EXPECT_EQ(msg->erros.size(), 1);
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(Count(QStringLiteral("Categorias")), 1);
}

TEST_F(CursorTest, FalhaNumaLinhaDependenteDeixaSalaComoEstava) {
    // Room S3 has one dependent row in each of two tables, and the trigger lets the delete fail in
    // just one of them.
    Linha("Salas", "Sigla Tipo Capacidade", {"S3", "N", 20});
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora", {1, "S3", 1, 1, 0});
    Linha("LegendaSalas", "NumEpoca Sala Px Py", {1, "S3", 10, 10});
    Exec(
        "CREATE TRIGGER falha BEFORE DELETE ON ProibicaoSalas BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    AbreStore();
    OrvoCursorSala c(tab.get());
    ASSERT_TRUE(c.Procura(QString(), QStringLiteral("S3"), QString()));
    c.Apaga();
    EXPECT_EQ(Mensagens(QStringLiteral("disco cheio")), 1);
    EXPECT_EQ(msg->erros.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("Salas"), QStringLiteral("Sigla='S3'")), 1);
    // The legend row has no trigger of its own. It must survive in any order of deletes, so all of
    // them have to run in one transaction.
    EXPECT_EQ(Count(QStringLiteral("LegendaSalas")), 1);
    EXPECT_EQ(c.GetCount(), 3);
    // The record leaves memory only after the database has accepted the delete; otherwise the
    // store would miss a room that still has its row.
    EXPECT_NE(tab->GetSala(QStringLiteral("S3")), nullptr);
    EXPECT_NE(S("S3"), nullptr);

    Exec("DROP TRIGGER falha");
    // The failed delete left the cursor on S3, so the same call works again without a new search.
    c.Apaga();
    EXPECT_EQ(Count(QStringLiteral("Salas"), QStringLiteral("Sigla='S3'")), 0);
    EXPECT_EQ(Count(QStringLiteral("LegendaSalas")) + Count(QStringLiteral("ProibicaoSalas")), 0);
    EXPECT_EQ(tab->GetSala(QStringLiteral("S3")), nullptr);
    EXPECT_EQ(S("S3"), nullptr);
    EXPECT_EQ(c.GetCount(), 2);
}

TEST_F(CursorTest, CategoriaInseridaSemBrancosFicaActual) {
    AbreStore();
    OrvoCursorCateg c(tab.get());
    // The blanks around the key are cut before it is stored. Left in, " CAT " would be a different
    // key from "CAT", and the lookup at the end of this test would miss it.
    c.Insere(QStringLiteral(" CAT "), 20.0, 6.5, QStringLiteral("Nova"));
    ASSERT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(c.GetCount(), 2);
    // A new record goes to the end and becomes current, here second after category C.
    EXPECT_EQ(c.GetPosicao(), 2);
    ASSERT_NE(c.GetActual(), nullptr);
    EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("CAT"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero_Max_Horas FROM Categorias WHERE Sigla='CAT'")).toDouble(),
              20.0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Max_Horas_Dia FROM Categorias WHERE Sigla='CAT'")).toDouble(),
              6.5);
    EXPECT_NE(tab->GetCategoria(QStringLiteral("CAT")), nullptr);
}

TEST_F(CursorTest, ProcuraPorNumeroDepoisPelaSigla) {
    for (const char* s : {"8A", "8B", "8C", "8D"})
        Linha("Turmas", "Sigla Titulo", {s, s});
    AbreStore();
    OrvoCursorTurma c(tab.get());
    // The four classes written here and 7A from the fixture.
    ASSERT_EQ(c.GetCount(), 5);
    // A number is a position counted from 1, so "2" means index 1 of the store's list.
    ASSERT_TRUE(c.Procura(QStringLiteral("2"), QString()));
    EXPECT_EQ(c.GetActual(), tab->GetTurmas()[1].get());
    // Three numbers that name no record: past the five classes, below 1, and no number at all.
    // Each makes the search go on to the sigla and does not end it.
    for (const char* numero : {"7", "0", "x"}) {
        SCOPED_TRACE(numero);
        EXPECT_TRUE(c.Procura(QString::fromUtf8(numero), QStringLiteral("8C")));
        EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("8C"));
        // Moves off 8C first, so that position 1 afterwards shows that a failed search leaves the
        // cursor where it was.
        c.MoveFirst();
        EXPECT_FALSE(c.Procura(QString::fromUtf8(numero), QStringLiteral("9Z")));
        EXPECT_EQ(c.GetPosicao(), 1);
    }
    // The last position is still inside the range.
    EXPECT_TRUE(c.Procura(QStringLiteral("5"), QString()));
    EXPECT_EQ(c.GetPosicao(), 5);
}

TEST_F(CursorTest, CursoNovoTomaOMenorCodigoLivre) {
    Linha("Cursos", "Codigo Sigla Designacao", {1, "C1", "Um"});
    Linha("Cursos", "Codigo Sigla Designacao", {3, "C3", "Tres"});
    AbreStore();
    OrvoCursorCursos c(tab.get());
    // Codes 1 and 3 are taken. The new course fills the gap with 2 and does not continue with 4.
    c.Insere(QStringLiteral("C2"), QStringLiteral("Dois"), QStringLiteral("X2"));
    ASSERT_NE(c.GetActual(), nullptr);
    EXPECT_EQ(c.GetActual()->GetCodigo(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sigla FROM Cursos WHERE Codigo=2")).toString(),
              QStringLiteral("C2"));
}

TEST_F(CursorTest, PlanoDeCursoApagaInsereEActualiza) {
    Linha("Cursos", "Codigo Sigla Designacao", {1, "C1", "Um"});
    AbreStore();
    OrvoCursorTurma c(tab.get());
    const ::Turma* t = tab->GetTurma(QStringLiteral("7A"));
    // Joins course and year into one text such as "1/2", so one comparison covers both. Without a
    // row the result is not such a text.
    auto plano = [&] {
        return Scalar(QStringLiteral(
                          "SELECT CodigoCurso || '/' || AnoCurso FROM PlanoCursos WHERE NumEpoca=1 AND "
                          "SiglaTurma='7A'"))
            .toString();
    };
    EXPECT_TRUE(c.GravaPlanoCurso(t, 1, 2, 1));
    EXPECT_EQ(plano(), QStringLiteral("1/2"));
    // The plan is replaced and not added to: the year goes from 2 to 3 and there is still one row
    // for the class in this term.
    EXPECT_TRUE(c.GravaPlanoCurso(t, 1, 3, 1));
    EXPECT_EQ(plano(), QStringLiteral("1/3"));
    EXPECT_EQ(Count(QStringLiteral("PlanoCursos")), 1);
    // Course 0 means no course, so the old row is deleted and no new one is written.
    EXPECT_TRUE(c.GravaPlanoCurso(t, 0, 0, 1));
    EXPECT_EQ(Count(QStringLiteral("PlanoCursos")), 0);
}

TEST_F(CursorTest, TurmaInseridaComPlanoEAlteradaComFimLimpo) {
    Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    Linha("Cursos", "Codigo Sigla Designacao", {1, "C1", "Um"});
    AbreStore();
    OrvoCursorTurma c(tab.get());
    // Writes two tables: the class with its end term 2, and a plan row for course 1, year 3, in
    // term 1.
    c.Insere(QStringLiteral(" 9A "), QStringLiteral("Nono"), tab->GetEpoca(2), 1, 3, 1);
    ASSERT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("9A"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='9A'")).toInt(), 2);
    EXPECT_EQ(Count(QStringLiteral("PlanoCursos"), QStringLiteral("SiglaTurma='9A' AND AnoCurso=3")), 1);

    // A null end term is stored as 0 and the course 0 removes the plan row. Fields left empty in a
    // change are thus cleared and do not keep their old values.
    c.Altera(QStringLiteral("9A"), QStringLiteral("Nono A"), nullptr, 0, 0, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='9A'")).toInt(), 0);
    EXPECT_EQ(c.GetActual()->GetEpocaFim(), nullptr);
    EXPECT_EQ(c.GetActual()->GetTitulo(), QStringLiteral("Nono A"));
    EXPECT_EQ(Count(QStringLiteral("PlanoCursos"), QStringLiteral("SiglaTurma='9A'")), 0);
}

TEST_F(CursorTest, AlteracaoRecusadaNaoMudaNada) {
    Linha("TiposSala", "Sigla Descricao", {"L", "Laboratorio"});
    AbreStore();
    OrvoCursorTipoSala c(tab.get());
    ASSERT_TRUE(c.Procura(QString(), QStringLiteral("L")));
    c.Altera(QStringLiteral("N"), QStringLiteral("Outra")); // key taken
    c.Altera(QString(), QStringLiteral("Outra"));           // required field empty
    // One message for each refused change. Both calls leave the record L and its row as they were,
    // so the second starts from the same state as the first.
    EXPECT_EQ(msg->erros.size(), 2);
    EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("L"));
    EXPECT_EQ(c.GetActual()->GetDescricao(), QStringLiteral("Laboratorio"));
    EXPECT_EQ(Count(QStringLiteral("TiposSala"), QStringLiteral("Sigla='L' AND Descricao='Laboratorio'")), 1);
}

// The tables' text keys compare without letter case: "7a" is class 7A's row. An insert under such a
// key used to write nothing and still add a record, whose edits then rewrote the other's row.
TEST_F(CursorTest, ChavesQueSoDiferemNaCaixaSaoAMesmaChave) {
    Linha("Turmas", "Sigla Titulo", {"8B", "Oitavo B"});
    // A room whose type the load refuses: its row is there, its record is not.
    Linha("Salas", "Sigla Tipo Capacidade Codigo", {"S8", "XX", 20, "s8"});
    AbreStore();
    // Loading has already reported the room with the unknown type. Without this the count of five
    // below would include that message.
    msg->erros.clear();
    // A picture of the database contents before the inserts. Comparing it afterwards also catches
    // a change to another record's row, which row counts would not show.
    const QStringList antes = Tudo(school.get());

    OrvoCursorTurma turmas(tab.get());
    turmas.Insere(QStringLiteral("7a"), QStringLiteral("Outro"), nullptr, 0, 0, 1);
    OrvoCursorCateg categorias(tab.get());
    categorias.Insere(QStringLiteral("c"), 1.0, 1.0, QStringLiteral("Outra"));
    OrvoCursorTipoSala tipos(tab.get());
    tipos.Insere(QStringLiteral("n"), QStringLiteral("Outro"));
    OrvoCursorSala salas(tab.get());
    salas.Insere(QStringLiteral("s1"), QStringLiteral("N"), 10, nullptr, nullptr, QStringLiteral("x"));
    // This key differs from the one in the table in nothing, but no record in memory has it. The
    // insert can be refused only if the table itself is asked.
    salas.Insere(QStringLiteral("S8"), QStringLiteral("N"), 10, nullptr, nullptr, QStringLiteral("x"));
    EXPECT_EQ(msg->erros.size(), 5) << msg->erros.join('\n').toStdString();
    EXPECT_EQ(Mensagens(QStringLiteral("Violação de chave.")), 5);
    EXPECT_EQ(tab->GetTurmas().size(), 2u);
    EXPECT_EQ(tab->GetCategorias().size(), 1u);
    EXPECT_EQ(tab->GetTiposSala().size(), 1u);
    // Two rooms and not three: S8 has a row but was never loaded.
    EXPECT_EQ(tab->GetSalas().size(), 2u);
    EXPECT_EQ(Tudo(school.get()), antes);

    // Procura finds the record whatever the case of the text.
    ASSERT_TRUE(turmas.Procura(QString(), QStringLiteral("8b")));
    EXPECT_EQ(turmas.GetActual()->GetSigla(), QStringLiteral("8B"));
    ASSERT_TRUE(categorias.Procura(QString(), QStringLiteral("c")));
    EXPECT_EQ(categorias.GetActual()->GetSigla(), QStringLiteral("C"));
    ASSERT_TRUE(salas.Procura(QString(), QStringLiteral("s2"), QString()));
    EXPECT_EQ(salas.GetActual()->GetSigla(), QStringLiteral("S2"));

    // A key changed to another record's in other letters is refused; to its own in other letters
    // it is a key change like any other (7A is in use, 8B is not).
    msg->erros.clear();
    ASSERT_TRUE(turmas.Procura(QString(), QStringLiteral("8B")));
    // "7a" belongs to the other record 7A, so this is a key violation. The cursor stays on 8B, and
    // the next change applies to it.
    turmas.Altera(QStringLiteral("7a"), QStringLiteral("Oitavo B"), nullptr, 0, 0, 1);
    EXPECT_EQ(Mensagens(QStringLiteral("Violação de chave.")), 1);
    // Here the key found under "8b" is the record's own, which must not count as taken. The change
    // goes through because no other table uses 8B.
    turmas.Altera(QStringLiteral("8b"), QStringLiteral("Oitavo B"), nullptr, 0, 0, 1);
    EXPECT_EQ(turmas.GetActual()->GetSigla(), QStringLiteral("8b"));
    EXPECT_EQ(Count(QStringLiteral("Turmas"), QStringLiteral("Sigla='8b'")), 1);
    ASSERT_TRUE(turmas.Procura(QString(), QStringLiteral("7A")));
    // The same kind of change is refused for 7A, since other tables refer to it; the message is
    // the one for used records and not the one for a taken key.
    turmas.Altera(QStringLiteral("7a"), QStringLiteral("Sétimo A"), nullptr, 0, 0, 1);
    EXPECT_EQ(Mensagens(QStringLiteral("Registo utilizado noutras tabelas.")), 1);
    EXPECT_EQ(turmas.GetActual()->GetSigla(), QStringLiteral("7A"));
}

TEST_F(CursorTest, SiglaComPlicaSoTocaNoProprioRegisto) {
    // A second type whose key is the part of O'Neil before the quote. It must come through the
    // insert, the change and the delete untouched.
    Linha("TiposSala", "Sigla Descricao", {"O", "Outro"});
    AbreStore();
    OrvoCursorTipoSala c(tab.get());
    c.Insere(QStringLiteral("O'Neil"), QStringLiteral(" Sala "));
    ASSERT_TRUE(msg->erros.isEmpty());
    // The key is bound as a parameter, so the quote in it cannot end the SQL text. The row holds
    // the description without its outer blanks.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla=?"), {QStringLiteral("O'Neil")})
            .toString(),
        QStringLiteral("Sala"));
    // The record in memory keeps the blanks as they were typed, so until the next load it differs
    // from its row.
    EXPECT_EQ(c.GetActual()->GetDescricao(), QStringLiteral(" Sala "));
    c.Altera(QStringLiteral("O'Hara"), QStringLiteral("Sala"));
    EXPECT_EQ(Count(QStringLiteral("TiposSala"), QStringLiteral("Sigla=?"), {QStringLiteral("O'Hara")}), 1);
    c.Apaga();
    // Types N and O are left: the delete took the renamed O'Hara and nothing else.
    EXPECT_EQ(Count(QStringLiteral("TiposSala")), 2);
    EXPECT_EQ(c.GetCount(), 2);
    EXPECT_TRUE(msg->erros.isEmpty());
}

} // namespace

#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/OrvoCursorDocente.h"

namespace {

// Adds nothing to OperacoesFixture. Google Test groups tests by the name of their fixture, so this
// gives the teacher cursor a suite of its own.
class CursorDocenteTest : public OperacoesFixture {};

TEST_F(CursorDocenteTest, NovoDocenteTomaONumeroLivreENomeSemBrancos) {
    // Teachers 1 and 2 exist already; adding 4 leaves 3 as the lowest free number.
    Docente(4, "DD", "Dora Dias");
    AbreStore();
    OrvoCursorDocente c(tab.get());
    c.Insere(QStringLiteral("AL"), QStringLiteral(" Ana Lima "), QStringLiteral("Mestre"),
             QStringLiteral("C"), 20.0, tab->GetEpoca(1), tab->GetEpoca(1), 1.5, QString(),
             QStringLiteral("al@escola.pt"));
    ASSERT_TRUE(msg->erros.isEmpty());
    ASSERT_NE(c.GetActual(), nullptr);
    EXPECT_EQ(c.GetActual()->GetNumero(), 3);
    EXPECT_EQ(c.GetActual()->GetNome(), QStringLiteral("Ana Lima"));
    EXPECT_EQ(c.GetActual()->GetEpocaInicio(), tab->GetEpoca(1));
    // Number and position are different things: the teacher with number 3 is added at the end of
    // the list, at position 4.
    EXPECT_EQ(c.GetPosicao(), 4);
    // Term 1 is passed both as start and as end, yet the row holds 0 for the start and 1 for the
    // end. The record in memory still points at term 1 as its start.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Nome || '|' || Epoca_Inicio || '|' || Epoca_Final FROM Docentes WHERE "
                              "Numero=3"))
            .toString(),
        QStringLiteral("Ana Lima|0|1"));
}

TEST_F(CursorDocenteTest, LimparFimGrupoECreditosEscreveZero) {
    Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {5, "G5", "Grupo"});
    // Gives teacher 2 an end term, a group and credits, so that the change below has something to
    // clear.
    Exec("UPDATE Docentes SET Epoca_Final=1, IDGrupo=5, Creditos=2.5 WHERE Numero=2");
    AbreStore();
    OrvoCursorDocente c(tab.get());
    ASSERT_TRUE(c.Procura(QString(), QStringLiteral("BC"), QString(), QString()));
    ASSERT_NE(c.GetActual()->GetGrupo(), nullptr);
    c.Altera(QStringLiteral("BC"), QStringLiteral("Bruno Costa"), QString(), QStringLiteral("C"), 22.0,
             nullptr, nullptr, 0.0, QString(), QString());
    ASSERT_TRUE(msg->erros.isEmpty());
    // Cleared fields must hold 0 and not NULL. In SQL, joining with a NULL gives NULL, so one such
    // field would spoil the whole text.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Epoca_Final || '|' || IDGrupo || '|' || Creditos FROM Docentes WHERE "
                              "Numero=2"))
            .toString(),
        QStringLiteral("0|0|0.0"));
    EXPECT_EQ(c.GetActual()->GetGrupo(), nullptr);
    EXPECT_EQ(c.GetActual()->GetEpocaFim(), nullptr);
}

TEST_F(CursorDocenteTest, ServicoSubstituiLinhasECriaHorario) {
    Docente(3, "CC", "Carla Cruz");
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 1, 2.0});
    AbreStore();
    OrvoCursorDocente c(tab.get());
    // Empty lists take all of the teacher's service rows away and put nothing in their place.
    c.GravaServico(tab->GetProfessor(1), {}, {});
    EXPECT_EQ(Count(QStringLiteral("ServicoDocente")), 0);
    ASSERT_EQ(P(3), nullptr);
    // Set by hand so that the false at the end can come only from the second GravaServico, which
    // must mark the solution as no longer built.
    tab->GetSolucao()->SetBuilt(true);
    // The two lists run in parallel: extra hour 1 carries a load of 1.5.
    c.GravaServico(tab->GetProfessor(3), {1}, {1.5});
    EXPECT_EQ(Count(QStringLiteral("ServicoDocente"), QStringLiteral("NumDoc=3 AND CargaHoraria=1.5")), 1);
    ASSERT_NE(P(3), nullptr);
    EXPECT_FALSE(tab->GetSolucao()->IsBuilt());
}

TEST_F(CursorDocenteTest, DocenteSoComServicoApagadoComOHorario) {
    Docente(3, "CC", "Carla Cruz");
    AbreStore();
    OrvoCursorDocente c(tab.get());
    c.GravaServico(tab->GetProfessor(3), {1}, {2.0});
    ASSERT_NE(P(3), nullptr);
    ASSERT_TRUE(c.Procura(QStringLiteral("3"), QString(), QString(), QString()));
    // Service rows do not count as use by other tables. They are deleted with the teacher and do
    // not block the delete.
    c.Apaga();
    ASSERT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(tab->GetProfessor(3), nullptr);
    EXPECT_EQ(P(3), nullptr);
    EXPECT_EQ(Count(QStringLiteral("ServicoDocente")), 0);
    EXPECT_EQ(c.GetCount(), 2);
}

TEST_F(CursorDocenteTest, ProcuraPorParteDoNomeDistingueMaiusculas) {
    AbreStore();
    OrvoCursorDocente c(tab.get());
    // The last argument finds a part of the name, here in Bruno Costa.
    EXPECT_TRUE(c.Procura(QString(), QString(), QString(), QStringLiteral("Costa")));
    EXPECT_EQ(c.GetActual()->GetNumero(), 2);
    c.MoveFirst();
    // Names are compared with letter case, unlike the keys. The cursor was put on teacher 1 first,
    // to show that the failed search does not move it.
    EXPECT_FALSE(c.Procura(QString(), QString(), QString(), QStringLiteral("costa")));
    EXPECT_EQ(c.GetActual()->GetNumero(), 1);
}

} // namespace

#include "model/Disciplina.h"
#include "store/OrvoCursorDisc.h"

namespace {

TEST_F(CursorTest, RenomearSalaMudaTodasAsEpocas) {
    // A second term, because a room's key is used in the rows of all terms and a rename limited to
    // the current one would leave S1 behind in term 2.
    Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    Linha("LegendaSalas", "NumEpoca Sala Px Py", {1, "S1", 1, 1});
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora", {2, "S1", 1, 1, 0});
    Aula("7A", "MAT", 1, 1, QStringLiteral("S1"));
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {2, "7A", "MAT", "Teo", 0, 2, 2, "S1", 0});
    AbreStore();
    OrvoCursorSala c(tab.get());
    ASSERT_TRUE(c.Procura(QString(), QStringLiteral("S1"), QString()));
    // Changes key and capacity together. The rows that name the room must follow in the same step,
    // or they would refer to a room that no longer exists.
    c.Altera(QStringLiteral("S9"), QStringLiteral("N"), 40, nullptr, nullptr, QStringLiteral("X1"));
    ASSERT_TRUE(msg->erros.isEmpty()) << msg->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Count(QStringLiteral("Salas"), QStringLiteral("Sigla='S9' AND Capacidade=40")), 1);
    for (const char* tabela : {"LegendaSalas", "Aulas", "ProibicaoSalas"}) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(Count(QString::fromUtf8(tabela), QStringLiteral("Sala='S1'")), 0);
        // At least one and not exactly one, since Aulas has a lesson in each term and the other
        // two tables have one row.
        EXPECT_GE(Count(QString::fromUtf8(tabela), QStringLiteral("Sala='S9'")), 1);
    }
    EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("S9"));

    c.Insere(QStringLiteral(" S5 "), QStringLiteral("N"), 12, nullptr, nullptr, QStringLiteral(" X5 "));
    ASSERT_NE(c.GetActual(), nullptr);
    EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("S5"));
    EXPECT_NE(S("S5"), nullptr);
    EXPECT_FALSE(tab->GetSolucao()->IsBuilt());
}

TEST_F(CursorTest, DisciplinaInseridaEAlterada) {
    Linha("TiposSala", "Sigla Descricao", {"L", "Laboratorio"});
    AbreStore();
    OrvoCursorDisc c(tab.get());
    TabHora::TiposSalaDisciplina tipos;
    tipos[0] = QStringLiteral("N");
    // Index 3 is the laboratory type, as the column Tipo_Sala_Laboratorio shows after the insert.
    tipos[3] = QStringLiteral("L");
    c.Insere(QStringLiteral(" FQ "), QStringLiteral("Física"), 1, 0, tipos, nullptr, nullptr,
             QStringLiteral("F1"));
    ASSERT_TRUE(msg->erros.isEmpty()) << msg->erros.join(QLatin1Char('|')).toStdString();
    // The null start term is stored as 0, and FQ is found without the blanks it was typed with.
    EXPECT_EQ(
        Count(QStringLiteral("Disciplinas"), QStringLiteral("Sigla='FQ' AND Tipo_Sala_Laboratorio='L' AND "
                                                            "Epoca_Inicio=0 AND Codigo='F1'")),
        1);
    // The record points at the store's own room type and not at a copy.
    EXPECT_EQ(c.GetActual()->GetTipoLaboratorio(), tab->GetTipoSala(QStringLiteral("L")));
    // The key stays FQ, which must not be taken for a duplicate of itself.
    c.Altera(QStringLiteral("FQ"), QStringLiteral("Física e Química"), 1, 0, tipos, nullptr, nullptr,
             QStringLiteral("F1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Nome FROM Disciplinas WHERE Sigla='FQ'")).toString(),
              QStringLiteral("Física e Química"));
    // As with teachers, a part of the name is enough but its letter case counts: "Física e" is
    // found, "física" is not.
    EXPECT_TRUE(c.Procura(QString(), QString(), QStringLiteral("Física e")));
    EXPECT_FALSE(c.Procura(QString(), QString(), QStringLiteral("física")));
}

} // namespace
