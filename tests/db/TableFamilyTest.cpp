/*
 * Runs one check over the recordset classes of the school tables: each must match its
 * CDatabaseSchema definition in the number, names and order of its columns. A class is made
 * through a function pointer, inserts a row with nothing assigned, and the start of the INSERT it
 * reports is compared with a column list built from the definition. Opening the table then shows
 * that a row can be read back.
 */
#include "SchoolDbFixture.h"

#include "db/tables/ApoioSet.h"
#include "db/tables/AulaSet.h"
#include "db/tables/AulasDocSet.h"
#include "db/tables/CategSet.h"
#include "db/tables/CoresSet.h"
#include "db/tables/CursoSet.h"
#include "db/tables/DefinicoesSet.h"
#include "db/tables/DiasSet.h"
#include "db/tables/DirectorTurmaSet.h"
#include "db/tables/DiscEpSet.h"
#include "db/tables/DiscSet.h"
#include "db/tables/DocAtribsSet.h"
#include "db/tables/DocenteSet.h"
#include "db/tables/EpocaSet.h"
#include "db/tables/EspacoDiscExSet.h"
#include "db/tables/GrupoDiscSet.h"
#include "db/tables/GrupoDocSet.h"
#include "db/tables/HFaltaSet.h"
#include "db/tables/HoraAulaSet.h"
#include "db/tables/HoraSet.h"
#include "db/tables/HorasExtraSet.h"
#include "db/tables/LegSalaSet.h"
#include "db/tables/PlanoCursoSet.h"
#include "db/tables/PrfEpSet.h"
#include "db/tables/ProibDiscSet.h"
#include "db/tables/ProibProfSet.h"
#include "db/tables/ProibSalaSet.h"
#include "db/tables/ProibTurmaSet.h"
#include "db/tables/ReuniaoDiasSet.h"
#include "db/tables/ReuniaoEmailSet.h"
#include "db/tables/ReuniaoHorasSet.h"
#include "db/tables/ReunioesSet.h"
#include "db/tables/SalaSet.h"
#include "db/tables/ServicoDocSet.h"
#include "db/tables/TipoSalaSet.h"
#include "db/tables/TurmaEpSet.h"
#include "db/tables/TurmaSet.h"

namespace {

// Gives every class the same function type, so that makers of different classes fit in one array.
// T must derive from COrvoRecordset and be constructible from the connection alone.
template <class T> std::unique_ptr<COrvoRecordset> Make(CADODatabase* db) {
    return std::make_unique<T>(db);
}

} // namespace

using TableFamilyTest = SchoolDbFixture;

// Each table class writes and reads every column of its table, in the table's
// column order: a row of unset values goes in and comes back out.
TEST_F(TableFamilyTest, EveryClassCoversItsTableInColumnOrder) {
    using Factory = std::unique_ptr<COrvoRecordset> (*)(CADODatabase*);
    const Factory factories[] = {
        &Make<CApoioSet>,         &Make<CAulaSet>,         &Make<CAulasDocSet>,     &Make<CCategSet>,
        &Make<CCoresSet>,         &Make<CCursoSet>,        &Make<CDefinicoesSet>,   &Make<CDiasSet>,
        &Make<CDirectorTurmaSet>, &Make<CDiscEpSet>,       &Make<CDiscSet>,         &Make<CDocAtribsSet>,
        &Make<CDocenteSet>,       &Make<CEpocaSet>,        &Make<CEspacoDiscExSet>, &Make<CGrupoDiscSet>,
        &Make<CGrupoDocSet>,      &Make<CHFaltaSet>,       &Make<CHoraAulaSet>,     &Make<CHoraSet>,
        &Make<CHorasExtraSet>,    &Make<CLegSalaSet>,      &Make<CPlanoCursoSet>,   &Make<CPrfEpSet>,
        &Make<CProibDiscSet>,     &Make<CProibProfSet>,    &Make<CProibSalaSet>,    &Make<CProibTurmaSet>,
        &Make<CReuniaoDiasSet>,   &Make<CReuniaoEmailSet>, &Make<CReuniaoHorasSet>, &Make<CReunioesSet>,
        &Make<CSalaSet>,          &Make<CServicoDocSet>,   &Make<CTipoSalaSet>,     &Make<CTurmaEpSet>,
        &Make<CTurmaSet>};
    // Counts the classes on permanent tables only: of the 37 listed, 36 are expected to be.
    int tables = 0;
    for (Factory make : factories) {
        auto rs = make(db.get());
        const STableDef* def = CDatabaseSchema::FindTable(rs->GetTableName());
        // Has to stop the test, because def is dereferenced from here on.
        ASSERT_NE(def, nullptr) << qPrintable(rs->GetTableName());
        tables += def->kind == ETableKind::Permanent ? 1 : 0;
        // A new file holds no temporary tables, so the table must be made before the insert.
        if (def->kind == ETableKind::Temporary)
            CDatabaseSchema::CreateTemporaryTable(db.get(), def->name);
        EXPECT_EQ(rs->GetColumnCount(), static_cast<int>(def->columns.size())) << qPrintable(def->name);

        // SQL does not take a bare name that starts with a digit: a column 1x is expected as [1x],
        // a column x1 as it stands.
        QStringList columns;
        for (const auto& c : def->columns)
            columns << (QChar(c.name[0]).isDigit() ? QStringLiteral("[%1]").arg(c.name) : QString(c.name));
        rs->AddNew();
        EXPECT_EQ(rs->Update(), 1);
        // GrupoDocentes is the one table whose INSERT uses the bracketed name from GetDefaultSQL;
        // the others use the plain name.
        const QString table = def->name == "GrupoDocentes" ? rs->GetDefaultSQL() : def->name;
        // The comparison ends at the opening bracket of VALUES, so the unset values themselves are
        // not checked here.
        EXPECT_TRUE(rs->GetLastStatement().startsWith(
            QStringLiteral("INSERT INTO %1 (%2) VALUES(").arg(table, columns.join(", "))))
            << qPrintable(rs->GetLastStatement());

        rs->Open();
        // Open on an empty result leaves IsBof true, so false means that a row came back.
        EXPECT_FALSE(rs->IsBof()) << qPrintable(def->name);
    }
    EXPECT_EQ(tables, 36) << "every permanent table but ParametrosOptimizacao has its class";
}
