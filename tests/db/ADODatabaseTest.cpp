#include "DbFixture.h"

#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"

#include <sqlite3.h>

using DatabaseTest = DbFixture;

TEST_F(DatabaseTest, DuplicateKeyRaisesSqliteCodeAndText) {
    db.Execute("CREATE TABLE Turmas (Sigla TEXT(50) COLLATE NOCASE, Titulo TEXT(50), PRIMARY KEY (Sigla))");
    db.Execute("INSERT INTO Turmas VALUES ('10A', 'Décimo A')");
    try {
        db.Execute("INSERT INTO Turmas VALUES ('10a', 'outra')");
        FAIL() << "no exception";
    } catch (const CADOException& e) {
        EXPECT_EQ(e.GetError(), SQLITE_CONSTRAINT_PRIMARYKEY);
        EXPECT_TRUE(e.GetErrorMessage().contains("UNIQUE constraint failed"))
            << e.GetErrorMessage().toStdString();
        EXPECT_EQ(db.GetLastError(), static_cast<std::uint32_t>(SQLITE_CONSTRAINT_PRIMARYKEY));
        EXPECT_EQ(db.GetLastErrorDscString(), e.GetErrorMessage());
        EXPECT_TRUE(db.GetLastErrorString().startsWith(QStringLiteral("Connection String = ") +
                                                       db.GetConnectionString() +
                                                       "\nCADODataBase Error\n\tCode = 00000613\n"))
            << db.GetLastErrorString().toStdString();
    }
}
