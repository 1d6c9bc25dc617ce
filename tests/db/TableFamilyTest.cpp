#include "SchoolDbFixture.h"

#include "db/ApoioSet.h"
#include "db/AulaSet.h"
#include "db/AulasDocSet.h"
#include "db/CategSet.h"
#include "db/CoresSet.h"
#include "db/CursoSet.h"
#include "db/DefinicoesSet.h"
#include "db/DiasSet.h"
#include "db/DirectorTurmaSet.h"
#include "db/DiscEpSet.h"
#include "db/DiscSet.h"
#include "db/DocAtribsSet.h"
#include "db/DocenteSet.h"
#include "db/EpocaSet.h"
#include "db/EspacoDiscExSet.h"
#include "db/GrupoDiscSet.h"
#include "db/GrupoDocSet.h"
#include "db/HFaltaSet.h"
#include "db/HoraAulaSet.h"
#include "db/HoraSet.h"
#include "db/HorasExtraSet.h"
#include "db/LegSalaSet.h"
#include "db/PlanoCursoSet.h"
#include "db/PrfEpSet.h"
#include "db/ProibDiscSet.h"
#include "db/ProibProfSet.h"
#include "db/ProibSalaSet.h"
#include "db/ProibTurmaSet.h"
#include "db/ReuniaoDiasSet.h"
#include "db/ReuniaoEmailSet.h"
#include "db/ReuniaoHorasSet.h"
#include "db/ReunioesSet.h"
#include "db/SalaSet.h"
#include "db/ServicoDocSet.h"
#include "db/TipoSalaSet.h"
#include "db/TurmaEpSet.h"
#include "db/TurmaSet.h"

namespace {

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
    int tables = 0;
    for (Factory make : factories) {
        auto rs = make(db.get());
        const STableDef* def = CDatabaseSchema::FindTable(rs->GetTableName());
        ASSERT_NE(def, nullptr) << qPrintable(rs->GetTableName());
        tables += def->kind == ETableKind::Permanent ? 1 : 0;
        if (def->kind == ETableKind::Temporary)
            CDatabaseSchema::CreateTemporaryTable(db.get(), def->name);
        EXPECT_EQ(rs->GetColumnCount(), static_cast<int>(def->columns.size())) << qPrintable(def->name);

        QStringList columns;
        for (const auto& c : def->columns)
            columns << (QChar(c.name[0]).isDigit() ? QStringLiteral("[%1]").arg(c.name) : QString(c.name));
        rs->AddNew();
        EXPECT_EQ(rs->Update(), 1);
        const QString table = def->name == "GrupoDocentes" ? rs->GetDefaultSQL() : def->name;
        EXPECT_TRUE(rs->GetLastStatement().startsWith(
            QStringLiteral("INSERT INTO %1 (%2) VALUES(").arg(table, columns.join(", "))))
            << qPrintable(rs->GetLastStatement());

        rs->Open();
        EXPECT_FALSE(rs->IsBof()) << qPrintable(def->name);
    }
    EXPECT_EQ(tables, 36) << "every permanent table but ParametrosOptimizacao has its class";
}
