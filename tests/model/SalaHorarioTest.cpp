/*
 * Checks when a room is free, both in its grid in memory and in the lessons stored in a school
 * database. The answer to "is it free" is a number: the room's capacity when the whole run of
 * hours is free, and 0 otherwise. The first tests need no database and pass null for the solution,
 * the class and the assignment. SalaBD creates a temporary database with a term and a data store,
 * so that HasAulasNaBD can be asked about rows which the grid does not hold.
 */
#include "model/SalaHorario.h"
#include "db/ADODatabase.h"
#include "db/ADOXCatalog.h"
#include "model/Epoca.h"
#include "model/Sala.h"
#include "model/solucao/ArmazemModelo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Since 0 also means "not free", a room of capacity 0 never counts as free, even with an empty
// grid.
TEST(SalaHorario, CapacityZeroIsNeverFree) {
    Sala vazia("AUD", nullptr, 0, nullptr, nullptr, "0");
    SalaHorario t(nullptr, &vazia, 5, 10);
    EXPECT_EQ(t.IsLivre(1, 1), 0);
    EXPECT_EQ(t.GetCapacidadeLivre(1, 1, 3), 0);

    Sala sala("S1", nullptr, 28, nullptr, nullptr, "0");
    SalaHorario s(nullptr, &sala, 5, 10);
    EXPECT_EQ(s.IsLivre(1, 1), 28);
    EXPECT_EQ(s.GetCapacidadeLivre(1, 1, 3), 28);
}

TEST(SalaHorario, BusyProhibitedOrReservedHoursAreNotFree) {
    Sala sala("S1", nullptr, 28, nullptr, nullptr, "0");
    SalaHorario s(nullptr, &sala, 5, 10);
    // Three kinds of obstacle on day 2: a reservation at 5, a prohibition at 7 and a lesson at 9.
    // The lesson has neither class nor assignment and still occupies its hour.
    s.InsertReserva(2, 5, QStringLiteral("Obras"));
    s.SetProibicao(2, 7);
    s.InsertAula(nullptr, nullptr, 2, 9);
    EXPECT_EQ(s.GetCapacidadeLivre(2, 3, 3), 0); // last hour reserved
    // Hours 2 to 4 stop just before the reservation, so the full capacity comes back; starting one
    // hour later takes in hour 5.
    EXPECT_EQ(s.GetCapacidadeLivre(2, 2, 3), 28);
    EXPECT_EQ(s.IsLivre(2, 5), 0);
    EXPECT_EQ(s.IsLivre(2, 7), 0);
    EXPECT_EQ(s.IsLivre(2, 9), 0);
    EXPECT_EQ(s.GetCapacidadeLivre(2, 8, 1), 28);
    EXPECT_EQ(s.GetCapacidadeLivre(2, 9, 1), 0);
}

TEST(SalaHorario, ReservationOnlyOnAPlainFreeCell) {
    Sala sala("S1", nullptr, 28, nullptr, nullptr, "0");
    SalaHorario s(nullptr, &sala, 5, 10);
    // A choice level is enough to refuse a reservation, just like a prohibition. The refusal is
    // silent: no exception, and the number of placed lessons stays 0.
    s.SetEscolha(1, 2, 2);
    s.SetProibicao(1, 3);
    s.InsertReserva(1, 2, QStringLiteral("Reunião"));
    s.InsertReserva(1, 3, QStringLiteral("Reunião"));
    EXPECT_EQ(s.GetGrelha()->GetNumAulasColocadas(), 0);
    EXPECT_FALSE(s.GetGrelha()->GetDia(1).IsReservada(2));
    EXPECT_FALSE(s.GetGrelha()->GetDia(1).IsReservada(3));

    // The flag is cleared first, so that finding it set afterwards can only be due to the
    // reservation.
    s.SetAlterado(false);
    s.InsertReserva(1, 4, QStringLiteral("Reunião"));
    EXPECT_EQ(s.GetGrelha()->GetNumAulasColocadas(), 1);
    EXPECT_TRUE(s.GetGrelha()->GetDia(1).IsReservada(4));
    EXPECT_TRUE(s.IsAlterado());
    QString text;
    s.GetGrelha()->GetTextoHora(1, 4, text, false);
    // A reservation is written as one row of label, tab, value and newline, with an empty value.
    EXPECT_EQ(text, QStringLiteral("Reunião\t\n"));

    // A reservation is removed with the same call as a lesson and is taken off the count. A second
    // call finds the hour empty and throws, so callers must know that something is there.
    s.RemoveAulaTurma(1, 4);
    EXPECT_EQ(s.GetGrelha()->GetNumAulasColocadas(), 0);
    EXPECT_FALSE(s.GetGrelha()->GetDia(1).IsReservada(4));
    EXPECT_THROW(s.RemoveAulaTurma(1, 4), std::invalid_argument);
}

TEST(SalaHorario, IdentityByCaseSensitiveSigla) {
    Sala a("lab1", nullptr, 10, nullptr, nullptr, "0");
    Sala b("LAB1", nullptr, 10, nullptr, nullptr, "0");
    // Same sigla as the first room but another capacity: still the same room.
    Sala c("lab1", nullptr, 20, nullptr, nullptr, "0");
    SalaHorario ta(nullptr, &a, 1, 1), tb(nullptr, &b, 1, 1), tc(nullptr, &c, 1, 1);
    EXPECT_FALSE(ta.IsSame(&tb));
    EXPECT_TRUE(ta.IsSame(&tc));
    EXPECT_TRUE(ta.IsMesmaSala(&tc));
    // Upper case sorts before lower case, so LAB1 is less than lab1 and not the other way round.
    EXPECT_TRUE(tb.IsLess(&ta));
    EXPECT_FALSE(ta.IsLess(&tb));
    EXPECT_EQ(ta.GetCodigoTipo(), -1);
    EXPECT_EQ(ta.GetTipo(), TemHorario::TIPO_SALA);
    QString codigo;
    ta.GetCodigo(codigo);
    EXPECT_EQ(codigo, "lab1");
    EXPECT_EQ(ta.GetNome(), "lab1");
}

TEST(SalaHorario, InsertAulasFillsTheRun) {
    Sala sala("S1", nullptr, 28, nullptr, nullptr, "0");
    SalaHorario s(nullptr, &sala, 5, 10);
    // The last two numbers are the first hour and the length: 4 and 3 fill hours 4, 5 and 6 and
    // leave 7 free.
    s.InsertAulas(nullptr, nullptr, 3, 4, 3);
    EXPECT_EQ(s.GetGrelha()->GetNumAulasColocadas(), 3);
    for (int h = 4; h <= 6; ++h)
        EXPECT_TRUE(s.IsOcupada(3, h)) << h;
    EXPECT_FALSE(s.IsOcupada(3, 7));
    EXPECT_TRUE(s.IsAlterado());
    EXPECT_TRUE(s.IsGravar());
}

// A school database with the three tables that a room's stored lessons are read from.
class SalaBD : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal check: without a temporary folder there is nowhere to create the database, so
        // the rest of the set-up is skipped.
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
        CADOXCatalog catalog;
        catalog.CreateDatabase(path);
        db.Open(path);
        db.ExecuteScript(QStringLiteral(
            "CREATE TABLE Aulas (NumEpoca INTEGER, Turma TEXT(50), Disciplina TEXT(50), TipoAula TEXT(3), "
            "NumTurno SMALLINT, Dia SMALLINT, Hora SMALLINT, Sala TEXT(50), Fixa INTEGER);"
            "CREATE TABLE ProibicaoSalas (NumEpoca INTEGER, Sala TEXT(50), Dia SMALLINT, Hora SMALLINT, "
            "TipoHora INTEGER, OcupacaoTexto TEXT(255));"
            "CREATE TABLE LegendaSalas (NumEpoca INTEGER, Sala TEXT(50), Px INTEGER, Py INTEGER, Impressao "
            "BOOLEAN)"));
        // The rows to be found must carry this term number; the test below adds a row of term 3
        // that has to be ignored.
        epoca.SetNumEpoca(4);
        tab.SetDatabase(&db);
        tab.SetEpoca(&epoca);
    }

    // Members are destroyed from last to first, so the store goes before the database it points
    // to, and the folder is removed only after the database object is gone.
    QTemporaryDir dir;
    CADODatabase db;
    TEpoca epoca;
    ArmazemModelo tab;
};

TEST_F(SalaBD, StoredLessonsAndMarksOfTheRun) {
    // The grid of the room stays empty, so each 0 below comes from these rows: a lesson on day 2
    // at hour 6, and a mark on day 3 at hour 2.
    db.ExecuteScript(QStringLiteral("INSERT INTO Aulas VALUES (4, '10A', 'MAT', 'Teo', 0, 2, 6, 'S1', 0);"
                                    "INSERT INTO Aulas VALUES (3, '10A', 'MAT', 'Teo', 0, 2, 4, 'S1', 0);"
                                    "INSERT INTO ProibicaoSalas VALUES (4, 'S1', 3, 2, 1, '')"));
    Sala sala("S1", nullptr, 28, nullptr, nullptr, "0");
    SalaHorario s(nullptr, &sala, 5, 10);
    EXPECT_EQ(s.HasAulasNaBD(2, 3, 3, &tab), 28); // the lesson at 4 is of another term
    // Hours 4 to 6 reach the stored lesson at 6. The run before it, 3 to 5, ends one hour short.
    EXPECT_EQ(s.HasAulasNaBD(2, 4, 3, &tab), 0);
    EXPECT_EQ(s.HasAulasNaBD(3, 1, 2, &tab), 0);
    EXPECT_EQ(s.HasAulasNaBD(3, 3, 2, &tab), 28);
    // A sigla with a quote is a value, not part of the statement.
    Sala aspas("O'Neil", nullptr, 12, nullptr, nullptr, "0");
    SalaHorario q(nullptr, &aspas, 5, 10);
    // The same hours were taken for S1, but the lesson belongs to that room, so this one is free
    // with its capacity of 12.
    EXPECT_EQ(q.HasAulasNaBD(2, 4, 3, &tab), 12);
}

TEST_F(SalaBD, ARunOfNoHoursFindsTheRoomNotFree) {
    Sala sala("S1", nullptr, 28, nullptr, nullptr, "0");
    SalaHorario s(nullptr, &sala, 5, 10);
    for (int n : {0, -1}) {
        SCOPED_TRACE(n);
        // Starts at a value the test does not accept, so the 0 has to come from the call itself.
        int livre = -1;
        EXPECT_NO_THROW(livre = s.HasAulasNaBD(2, 3, n, &tab));
        EXPECT_EQ(livre, 0);
    }
}

} // namespace
