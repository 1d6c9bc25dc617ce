/*
 * Checks the record of optimisation limits and weights: its defaults, the total derived from the
 * weights, copying, and its one row per term in the database. The fixture creates a fresh database
 * in a temporary directory for each test, and its helpers write and read rows directly, so Save
 * and Load can be judged apart from each other. A weight of 0 is off and one of 10 is obligatory,
 * and neither enters the total. The total itself depends on the route: a load and CalculaPesoTotal
 * count the forbidden-hours weights differently.
 */
#include "model/solucao/ParamOptimizacao.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/ADOXCatalog.h"
#include "db/DatabaseSchema.h"
#include "model/Epoca.h"
#include "model/solucao/ArmazemModelo.h"
#include "support/RecordingMessageHandler.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using P = ParamOptimizacao;

namespace {

// One value per weight, in index order. The array is sized by NumPesos, so a weight added without
// a value here would silently read as 0.
const int Defaults[P::NumPesos] = {5, 3, 6,  3,  1,  10, 10, 5, 10, 10, 0, 5, 10, 4, 3, 6,
                                   3, 1, 10, 10, 10, 5,  10, 0, 10, 6,  3, 1, 10, 2, 10};

class ParamOptimizacaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = m_dir.filePath(QStringLiteral("Orvo.mdb"));
        CADOXCatalog().CreateDatabase(path);
        m_db.Open(path);
        CDatabaseSchema::CreateSchema(&m_db);
    }

    // Inserts a row for the term with the defaults, then the given column values.
    void InsertRow(int numEpoca, const std::vector<std::pair<const char*, int>>& changes = {}) {
        // A failed ASSERT_TRUE leaves only this helper, not the test that called it. Below, the
        // column name is pasted into the SQL because a parameter can stand only for a value.
        ASSERT_TRUE(P().Save(&m_db, numEpoca));
        for (const auto& [column, value] : changes)
            m_db.Execute(QStringLiteral("UPDATE ParametrosOptimizacao SET %1 = ? WHERE NumEpoca = ?")
                             .arg(QLatin1String(column)),
                         {value, numEpoca});
    }

    P Loaded(int numEpoca) {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT * FROM ParametrosOptimizacao WHERE NumEpoca = ?"),
                QVariantList{numEpoca});
        P p;
        p.SetPeso(0, -99); // must be overwritten by the load
        p.Load(rs);
        return p;
    }

    int Stored(const char* column, int numEpoca = 1) {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT %1 FROM ParametrosOptimizacao WHERE NumEpoca = ?")
                    .arg(QLatin1String(column)),
                QVariantList{numEpoca});
        // A number that no test stores, so a missing row cannot pass for a stored 0 or -1.
        int value = -12345;
        if (!rs.IsEof())
            rs.GetFieldValueInt(0, value);
        return value;
    }

    int RowCount() {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM ParametrosOptimizacao"));
        int n = 0;
        rs.GetFieldValueInt(0, n);
        return n;
    }

    // Members are destroyed in reverse order, so the database object goes before the directory
    // that holds its file is removed.
    QTemporaryDir m_dir;
    CADODatabase m_db;
};

} // namespace

TEST(ParamOptimizacao, DefaultsAndTotal) {
    P p;
    EXPECT_EQ(p.NumTurmaMaxHorasDia, 8);
    EXPECT_EQ(p.NumTurmaMaxHorasSeguidas, 5);
    EXPECT_EQ(p.NumTurmaMinHorasSeguidas, 2);
    EXPECT_EQ(p.NumDocMaxHorasDia, 6);
    EXPECT_EQ(p.NumDocMaxHorasSeguidas, 5);
    EXPECT_EQ(p.NumDocMinHorasSeguidas, 2);
    for (int i = 0; i < P::NumPesos; ++i)
        EXPECT_EQ(p.GetPeso(i), Defaults[i]) << P::GetNomeColuna(i);
    EXPECT_EQ(p.GetPesoTotal(), 32);
    // 32 is not among the values in Defaults, so the total lies outside the weights that the loop
    // covers.
    EXPECT_EQ(p.GetPeso(P::PesoTotal), 32);
    EXPECT_EQ(p.GetTurmaIncremental(), nullptr);
}

TEST(ParamOptimizacao, TotalCountsTheSoftWeightsWithForbiddenHoursTwice) {
    P p;
    p.SetPeso(P::PesoTurmaTemposProib, 4); // counted twice
    p.SetPeso(P::PesoTurmaHoras_1Esc, 9);  // preference weights never count
    // The defaults give 32, and 4 counted twice adds 8; the 9 adds nothing.
    EXPECT_EQ(p.CalculaPesoTotal(), 40);
    EXPECT_EQ(p.GetPesoTotal(), 40);

    // All counted weights off or obligatory: the total is 1, the sum before that rule 0.
    for (int i = 0; i < P::NumPesos; ++i)
        if (P::IsContabilizado(i))
            p.SetPeso(i, i % 2 ? 0 : 10);
    EXPECT_EQ(p.CalculaPesoTotal(), 0);
    EXPECT_EQ(p.GetPesoTotal(), 1);
}

TEST(ParamOptimizacao, CopyTakesEveryField) {
    ArmazemModelo owner;
    P p(&owner);
    p.NumDocMaxHorasDia = 7;
    p.SetPeso(P::PesoDocFuros, 8);
    p.CalculaPesoTotal();
    auto* turma = reinterpret_cast<TurmaHorario*>(&owner); // only compared, never used
    p.SetTurmaIncremental(turma);
    P copy;
    copy = p;
    EXPECT_EQ(copy, p);
    EXPECT_EQ(copy.GetOwner(), &owner);
    EXPECT_EQ(copy.GetTurmaIncremental(), turma);
    // CalculaPesoTotal was never called on the copy: the total came over with the assignment.
    EXPECT_EQ(copy.GetPesoTotal(), 36);
    // Going back to the defaults drops the class but keeps the owner, so the record can still be
    // saved through it.
    copy.SetDefaults();
    EXPECT_EQ(copy.GetTurmaIncremental(), nullptr);
    EXPECT_EQ(copy.GetOwner(), &owner);
}

TEST_F(ParamOptimizacaoTest, LoadWithoutRowGivesTheDefaults) {
    const P p = Loaded(7);
    EXPECT_EQ(p, P());
    EXPECT_EQ(p.GetPesoTotal(), 32);

    // The term loader's form keeps the values of the term built before.
    P kept;
    kept.NumTurmaMaxHorasDia = 3;
    // Load and LoadEpoca differ when the row is missing: the first falls back to the defaults, the
    // second returns false and touches nothing.
    EXPECT_FALSE(kept.LoadEpoca(&m_db, 7));
    EXPECT_EQ(kept.NumTurmaMaxHorasDia, 3);
}

TEST_F(ParamOptimizacaoTest, StoredWeightsAboveTenLoadAsSoftOrObligatory) {
    // Values up to 10 load unchanged, negative ones included; above 10 they become 9 or 10,
    // depending on the weight. So 15 gives 9 for PesoTurmaFuros but 10 for PesoTurmaMaxAulasDia,
    // while a stored 10 in PesoTurmaHoras_1Esc stays 10.
    struct {
        const char* column;
        int pos;
        int stored, loaded;
    } cases[] = {
        {"PesoTurmaFuros", P::PesoTurmaFuros, 15, 9},
        {"PesoTurmaMaxAulasDia", P::PesoTurmaMaxAulasDia, 15, 10},
        {"PesoTurmaHoras_1Esc", P::PesoTurmaHoras_1Esc, 10, 10},
        {"PesoDiscEspacoAulas", P::PesoDiscEspacoAulas, 11, 10},
        {"PesoDocHoras_3Esc", P::PesoDocHoras_3Esc, 200, 9},
        {"PesoDocAlmoco", P::PesoDocAlmoco, 99, 10},
        {"PesoTurmaDiscOpcao", P::PesoTurmaDiscOpcao, -3, -3},
    };
    std::vector<std::pair<const char*, int>> changes;
    for (const auto& c : cases)
        changes.push_back({c.column, c.stored});
    changes.push_back({"NumDocMaxHorasDia", 40}); // limits load as stored
    InsertRow(1, changes);
    const P p = Loaded(1);
    for (const auto& c : cases)
        EXPECT_EQ(p.GetPeso(c.pos), c.loaded) << c.column;
    EXPECT_EQ(p.NumDocMaxHorasDia, 40);
}

TEST_F(ParamOptimizacaoTest, LoadedTotalIsThePlainSumOfTheSoftWeights) {
    InsertRow(1, {{"PesoTurmaTemposProib", 4}});
    P p = Loaded(1);
    // The load counts the forbidden-hours weight once, 32 + 4 = 36, and CalculaPesoTotal twice, 32
    // + 8 = 40. The total can therefore change on recalculation though no weight did.
    EXPECT_EQ(p.GetPesoTotal(), 36);
    p.CalculaPesoTotal();
    EXPECT_EQ(p.GetPesoTotal(), 40);

    // With these columns at 0 or 10 no soft weight is left to sum, and the total is 1 after a load
    // too.
    InsertRow(2, {{"PesoTurmaFuros", 0},
                  {"PesoTurmaAulasSemSala", 0},
                  {"PesoTurmaMinAulasSeguidas", 10},
                  {"PesoTurmaDiscOpcao", 0},
                  {"PesoDocFuros", 10},
                  {"PesoDocDiasAulas", 0},
                  {"PesoDocMinAulasSeguidas", 0},
                  {"PesoDiscEspacoAulas", 10}});
    EXPECT_EQ(Loaded(2).GetPesoTotal(), 1);
}

TEST_F(ParamOptimizacaoTest, SaveInsertsThenUpdatesTheTermRow) {
    P p;
    p.NumTurmaMaxHorasDia = 7;
    p.NumTurmaMinHorasSeguidas = 3;
    p.SetPeso(P::PesoDocFuros, 2);
    // Term 4 has no row yet, so this inserts one. Fields left alone are written with their
    // defaults, as the 5 below shows.
    ASSERT_TRUE(p.Save(&m_db, 4));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Stored("NumTurmaMaxHorasDia", 4), 7);
    EXPECT_EQ(Stored("NumTurmaMinHorasSeguidas", 4), 3);
    EXPECT_EQ(Stored("PesoDocFuros", 4), 2);
    EXPECT_EQ(Stored("PesoTurmaMinAulasSeguidas", 4), 5);

    // The second save changes the row in place; zeros and negatives are written too.
    p.SetPeso(P::PesoDocFuros, 0);
    p.SetPeso(P::PesoTurmaAlmoco, -1);
    p.NumDocMinHorasSeguidas = 0;
    ASSERT_TRUE(p.Save(&m_db, 4));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Stored("PesoDocFuros", 4), 0);
    EXPECT_EQ(Stored("PesoTurmaAlmoco", 4), -1);
    EXPECT_EQ(Stored("NumDocMinHorasSeguidas", 4), 0);

    // Another term gets its own row.
    ASSERT_TRUE(P().Save(&m_db, 5));
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(Stored("NumTurmaMaxHorasDia", 5), 8);
}

TEST_F(ParamOptimizacaoTest, ReloadEqualsTheSavedRecord) {
    ArmazemModelo owner;
    P p(&owner);
    // 7 and 11 share no factor, so the first eleven weights take 0, 7, 3, 10, 6 and so on, each
    // value once. None exceeds 10, so the load alters none of them.
    for (int i = 0; i < P::NumPesos; ++i)
        p.SetPeso(i, (i * 7) % 11); // every value 0 .. 10, forbidden weights included
    // At 10 these weights leave the total. With a soft value the load would count them once and
    // CalculaPesoTotal twice, and the two records would have different totals.
    p.SetPeso(P::PesoTurmaTemposProib, 10);
    p.SetPeso(P::PesoDocTemposProib, 10);
    p.SetPeso(P::PesoDiscTemposProib, 10);
    p.NumTurmaMaxHorasDia = 9;
    p.NumDocMaxHorasSeguidas = 0;
    p.CalculaPesoTotal();
    ASSERT_TRUE(p.Save(&m_db, 1));

    P reloaded(&owner);
    ASSERT_TRUE(reloaded.LoadEpoca(&m_db, 1));
    EXPECT_EQ(reloaded, p);
}

TEST_F(ParamOptimizacaoTest, SaveOfTheCurrentTermGoesThroughTheOwner) {
    ArmazemModelo owner;
    TEpoca epoca;
    epoca.SetNumEpoca(3);
    // Save without arguments takes the database and the term from the owner, so both have to be
    // set.
    owner.SetDatabase(&m_db);
    owner.SetEpoca(&epoca);
    P p(&owner);
    p.NumDocMaxHorasDia = 4;
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Stored("NumDocMaxHorasDia", 3), 4);

    // No term open: nothing is written.
    owner.SetEpoca(nullptr);
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(ParamOptimizacaoTest, DatabaseErrorIsShownAndChangesNothing) {
    ScopedMessageRecorder recorder;
    // The row must go in before the trigger exists, because InsertRow itself uses UPDATE. Saving
    // over an existing row is an update too, and that fires the trigger.
    InsertRow(1, {{"PesoDocFuros", 7}});
    // A trigger makes the update fail half-way through the save.
    m_db.ExecuteScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ParametrosOptimizacao BEGIN "
                                      "SELECT RAISE(ABORT, 'recusado'); END"));
    P p;
    p.SetPeso(P::PesoDocFuros, 1);
    EXPECT_FALSE(p.Save(&m_db, 1));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors.front().contains(QStringLiteral("recusado")));
    EXPECT_TRUE(recorder->errors.front().endsWith(QStringLiteral("Tabela: Epocas")));
    EXPECT_EQ(Stored("PesoDocFuros"), 7);
    EXPECT_EQ(p.GetPeso(P::PesoDocFuros), 1); // the record keeps the edit
    // The failed save must not leave its transaction open, or later statements would run inside
    // it.
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);

    // A read of a missing table leaves the record as it was.
    m_db.Execute(QStringLiteral("DROP TABLE ParametrosOptimizacao"));
    EXPECT_FALSE(p.LoadEpoca(&m_db, 1));
    EXPECT_EQ(recorder->errors.size(), 2);
    EXPECT_EQ(p.GetPeso(P::PesoDocFuros), 1);
}
