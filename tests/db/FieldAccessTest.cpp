/*
 * Checks what a recordset gives back: fields as text, numbers and dates, moves over the rows, and
 * the type and size reported for columns. The fixture fills one table and opens rs on it by Id, so
 * row 1 (Id -7) is full, row 2 holds nothing but its Id, and row 3 has a false and a whole double.
 * Each test on the fixture gets a fresh database and starts on row 1, so its reads depend on the
 * moves made before them. The mapping of declared types is checked apart, without a database.
 */
#include "DbFixture.h"

#include "db/ADORecordset.h"

#include <cmath>

// One row of every column kind of the schema, and one row of nulls.
class FieldAccessTest : public DbFixture {
protected:
    void SetUp() override {
        // The base must run first: it makes the file and opens db, which the statements below use.
        DbFixture::SetUp();
        db.Execute("CREATE TABLE Campos (Id LONG, Nome TEXT(50), Impressao BOOLEAN, Data DATETIME, "
                   "Horas DOUBLE, Divisao SHORT, Comentario MEMO, Codigo TEXT, Grande BIGINT)");
        // The values are chosen to show losses: 5000000000 does not fit in 32 bits, and "007"
        // would lose its zeros if it were taken as a number. The negative Id sorts this row first.
        db.Execute("INSERT INTO Campos VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {-7, QStringLiteral("Físico-Química"), true,
                    QVariant::fromValue(CDateTime(2024, 3, 5, 14, 30, 0)), 2.5, -2, QStringLiteral("nota"),
                    QStringLiteral("007"), Q_INT64_C(5000000000)});
        db.Execute("INSERT INTO Campos VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        db.Execute("INSERT INTO Campos (Id, Impressao, Horas) VALUES (3, 0, 3.0)");
        ASSERT_TRUE(rs.Open("SELECT * FROM Campos ORDER BY Id", CADORecordset::openQuery));
    }

    // db belongs to the base class, so it is built before rs takes its address and destroyed after
    // rs is gone.
    CADORecordset rs{&db};
};

TEST_F(FieldAccessTest, TextReadsOfEveryKind) {
    // A null yes/no reads as empty text and not as "F", so the two remain distinct, and a whole
    // double drops its decimals: 3.0 gives "3".
    const struct {
        long long row;
        const char* column;
        const char* text;
    } cases[] = {
        {1, "Id", "-7"},
        {1, "Nome", "Físico-Química"},
        {1, "Impressao", "T"},
        {1, "Data", "2024-03-05 14:30:00"},
        {1, "Horas", "2.5"},
        {1, "Divisao", "-2"},
        {1, "Comentario", "nota"},
        {1, "Codigo", "007"},
        {1, "Grande", "5000000000"},
        {2, "Nome", ""},
        {2, "Data", ""},
        {2, "Impressao", ""},
        {3, "Impressao", "F"},
        {3, "Horas", "3"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rs.SetAbsolutePosition(c.row));
        // Reading a null succeeds and writes the empty text; the sentinel would remain if the
        // variable were skipped.
        QString text = "sentinela";
        EXPECT_TRUE(rs.GetFieldValueString(c.column, text)) << c.column;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << "row " << c.row << " " << c.column;
    }
    ASSERT_TRUE(rs.SetAbsolutePosition(1));
    QString text;
    rs.GetFieldValueString("Data", text, "%d/%m/%Y %Hh%M");
    EXPECT_EQ(text, "05/03/2024 14h30");
}

TEST_F(FieldAccessTest, NumericAndDateReads) {
    int i = 0;
    double d = 0;
    long l = 0;
    rs.GetFieldValueInt("Impressao", i);
    EXPECT_EQ(i, -1); // a yes/no true reads as -1
    rs.GetFieldValueLong("Divisao", l);
    EXPECT_EQ(l, -2);
    // The fraction is cut off: 2.5 reads as 2.
    rs.GetFieldValueInt("Horas", i);
    EXPECT_EQ(i, 2);
    rs.GetFieldValueDouble("Id", d);
    EXPECT_EQ(d, -7.0);
    rs.GetFieldValueDouble("Data", d);
    // A date read as a number is an OLE date: 45356 days from 30 December 1899 to 5 March 2024,
    // and 14:30 as 14.5 hours out of 24.
    EXPECT_NEAR(d, 45356.0 + 14.5 / 24.0, 1e-9);
    CDateTime date;
    ASSERT_TRUE(rs.GetFieldValueDate("Data", date));
    EXPECT_EQ(date, CDateTime(2024, 3, 5, 14, 30, 0));
    EXPECT_FALSE(rs.GetFieldValueDate("Comentario", date)); // text that is no date: false, unchanged
    EXPECT_EQ(date, CDateTime(2024, 3, 5, 14, 30, 0));
    EXPECT_FALSE(rs.IsFieldNull("Nome"));

    rs.MoveNext();
    // Both variables start at 9, so the zeros below can come only from reading the nulls of row 2.
    i = 9;
    d = 9;
    rs.GetFieldValueInt("Divisao", i);
    rs.GetFieldValueDouble("Horas", d);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_TRUE(rs.IsFieldNull("Nome"));
    // Columns count from 0, so 3 is Data.
    EXPECT_TRUE(rs.IsFieldNull(3));
    // A null date is a successful read whose result has the status null, unlike the text above
    // that is no date, which returns false.
    ASSERT_TRUE(rs.GetFieldValueDate("Data", date));
    EXPECT_EQ(date.GetStatus(), CDateTime::null);

    QVariant v;
    rs.MoveFirst();
    // SQLite has no storage class for yes/no or dates, so these kinds must come from the declared
    // column type: column 2 is Impressao.
    rs.GetFieldValueByIndex(2, v);
    EXPECT_EQ(v.metaType().id(), QMetaType::Bool);
    rs.GetFieldValue("Data", v);
    EXPECT_EQ(v.metaType(), QMetaType::fromType<CDateTime>());
}

TEST_F(FieldAccessTest, MissingColumnOrNoRowRaisesAndLeavesValue) {
    int i = 42;
    // Compared only near the end, so it covers two failed reads: the index 99, and the read past
    // the last row.
    QString text = "antes";
    try {
        rs.GetFieldValueInt("NaoExiste", i);
        FAIL() << "no exception";
    } catch (const CADOException& e) {
        EXPECT_EQ(static_cast<std::uint32_t>(e.GetError()), AdoError::ItemNotFound);
        EXPECT_TRUE(e.GetErrorMessage().contains("NaoExiste"));
    }
    EXPECT_EQ(i, 42);
    // The text of the error opens with the query that rs was opened on, then names the class that
    // raised it.
    EXPECT_TRUE(rs.GetLastErrorString().startsWith(
        "Query = SELECT * FROM Campos ORDER BY Id\nCADORecordset Error\n"));
    EXPECT_THROW(rs.GetFieldValueString(99, text), CADOException);

    rs.MoveLast();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEof());
    EXPECT_THROW(rs.GetFieldValueString("Nome", text), CADOException);
    EXPECT_EQ(text, "antes");
    rs.Close();
    EXPECT_THROW(rs.GetFieldValueInt("Id", i), CADOException);
}

TEST_F(FieldAccessTest, NavigationOverTheSnapshot) {
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_FALSE(rs.IsBof());
    EXPECT_EQ(rs.GetAbsolutePosition(), 1);
    // Stepping back from row 1 lands before the first row, and the MoveNext below returns to row
    // 1, not row 2.
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBof());
    EXPECT_EQ(rs.GetAbsolutePosition(), CADORecordset::positionBOF);
    rs.MoveNext();
    int id = 0;
    rs.GetFieldValueInt("id", id); // names are case-insensitive
    EXPECT_EQ(id, -7);
    rs.MoveLast();
    rs.GetFieldValueInt("Id", id);
    EXPECT_EQ(id, 3);
    // The first call leaves the last row and the second, already past the end, moves no further;
    // so a single MovePrevious is enough to be back on row 3.
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEof());
    EXPECT_EQ(rs.GetAbsolutePosition(), CADORecordset::positionEOF);
    // There are three rows: a position outside them is refused and the cursor stays past the end.
    EXPECT_FALSE(rs.SetAbsolutePosition(4));
    rs.MovePrevious();
    rs.GetFieldValueInt("Id", id);
    EXPECT_EQ(id, 3);

    // The bookmark is taken on row 3, and the MoveFirst below makes sure that SetBookmark has to
    // move.
    const long long mark = rs.GetBookmark();
    CADORecordset copy;
    ASSERT_TRUE(rs.Clone(copy));
    EXPECT_EQ(copy.GetRecordCount(), 3);
    rs.MoveFirst();
    ASSERT_TRUE(rs.SetBookmark(mark));
    rs.GetFieldValueInt("Id", id);
    EXPECT_EQ(id, 3);

    // The snapshot leaves the connection free: the table changes, the rows read stay.
    db.Execute("DELETE FROM Campos");
    rs.MoveFirst();
    rs.GetFieldValueInt("Id", id);
    EXPECT_EQ(id, -7);
    // Requery runs the SELECT again and finds the emptied table, while the clone keeps its three
    // rows.
    ASSERT_TRUE(rs.Requery());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_EQ(copy.GetRecordCount(), 3);
}

TEST_F(FieldAccessTest, RowsAsText) {
    CADORecordset part(&db);
    ASSERT_TRUE(part.Open("SELECT Id, Nome, Horas FROM Campos ORDER BY Id"));
    // Reading starts at the current row and moves past what it takes, so the next call begins at
    // row 3. Empty separators mean a tab between columns and a carriage return after each row;
    // nulls give empty text, hence the two tabs together.
    EXPECT_EQ(part.GetString(QString(), QString(), 2), QStringLiteral("-7\tFísico-Química\t2.5\r2\t\t\r"));
    // With no count it takes all the rows left; the null Nome leaves the two semicolons side by
    // side.
    EXPECT_EQ(part.GetString(";", "\n"), QStringLiteral("3;;3\n"));
    EXPECT_TRUE(part.IsEof());
}

TEST_F(FieldAccessTest, ColumnDescriptions) {
    // For sized text the defined size is the declared length, for the fixed kinds it is a number
    // of bytes: TEXT(50) gives 50, DOUBLE gives 8.
    const struct {
        const char* column;
        short type;
        long long definedSize;
    } cases[] = {
        {"Id", adInteger, 4},
        {"Nome", adVarWChar, 50},
        {"Impressao", adBoolean, 2},
        {"Data", adDate, 8},
        {"Horas", adDouble, 8},
        {"Divisao", adSmallInt, 2},
        {"Comentario", adLongVarWChar, kAdoMemoSize},
        {"Codigo", adVarWChar, kAdoDefaultTextSize},
        {"Grande", adBigInt, 8},
    };
    for (const auto& c : cases) {
        CADOColumnInfo info;
        ASSERT_TRUE(rs.GetFieldInfo(c.column, &info)) << c.column;
        EXPECT_EQ(info.m_strName, QString::fromLatin1(c.column));
        EXPECT_EQ(info.m_nType, c.type) << c.column;
        EXPECT_EQ(info.m_lDefinedSize, c.definedSize) << c.column;
    }
    CADOColumnInfo info;
    // An unknown column answers false here, whereas reading its value raises.
    EXPECT_FALSE(rs.GetFieldInfo("Falta", &info));
    ASSERT_TRUE(rs.GetFieldInfo(1, &info));
    // m_lSize belongs to the value in the current row: 14 characters here, against a defined size
    // of 50.
    EXPECT_EQ(info.m_lSize, QStringLiteral("Físico-Química").size());

    // Expressions take the type of their values.
    CADORecordset agg(&db);
    ASSERT_TRUE(agg.Open("SELECT count(*) AS N, sum(Horas) AS S, max(Data) AS D FROM Campos"));
    ASSERT_TRUE(agg.GetFieldInfo("N", &info));
    EXPECT_EQ(info.m_nType, adInteger);
    ASSERT_TRUE(agg.GetFieldInfo("S", &info));
    EXPECT_EQ(info.m_nType, adDouble);
    CDateTime last;
    // SQLite reports no declared type for max(Data), yet the value still has to read as a full
    // date and time.
    ASSERT_TRUE(agg.GetFieldValueDate("D", last));
    EXPECT_EQ(last, CDateTime(2024, 3, 5, 14, 30, 0));
}

TEST(DeclaredTypes, MapToColumnKinds) {
    // The number in brackets counts as a size only for text: TEXT(3) gives 3, but DECIMAL(10,2)
    // gives the 8 bytes of a double. SQLite gives a null declaration for expressions, so null must
    // be accepted.
    const struct {
        const char* declared;
        short type;
        long long size;
    } cases[] = {
        {"TEXT(3)", adVarWChar, 3},     {"varchar(20)", adVarWChar, 20},
        {"LONG", adInteger, 4},         {"INTEGER", adInteger, 4},
        {"SHORT", adSmallInt, 2},       {"YESNO", adBoolean, 2},
        {"BIT", adBoolean, 2},          {"DATE", adDate, 8},
        {"DECIMAL(10,2)", adDouble, 8}, {"CURRENCY", adCurrency, 8},
        {"BYTE", adUnsignedTinyInt, 1}, {"", adEmpty, 0},
        {nullptr, adEmpty, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the size is written even where the type is adEmpty and the
        // answer 0.
        long long size = -1;
        EXPECT_EQ(CADORecordset::TypeFromDeclared(c.declared, &size), c.type)
            << (c.declared ? c.declared : "null");
        EXPECT_EQ(size, c.size) << (c.declared ? c.declared : "null");
    }
}
