/*
 * Holds the limits and weights used to optimise a timetable and moves them between memory and one
 * table row per NumEpoca. Constant tables drive the work: one gives each weight's rules by
 * position, two others pair each column with a limit member or a weight position, so defaults,
 * reading and writing all loop over them instead of naming each value. Loading goes through a
 * recordset and replaces the record only after a complete read. Both public ways of saving by term
 * number end in Grava, which inserts or updates inside a transaction. The total weight is derived,
 * has no column, and must be recomputed whenever a weight changes.
 */
#include "model/solucao/ParamOptimizacao.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "model/solucao/ArmazemModelo.h"
#include "platform/MessageHandler.h"

#include <QStringList>

namespace {

// One stored weight: its column, the value a stored value above 10 loads as,
// whether it counts in the total weight and whether it counts twice there.
struct SPeso {
    // Also the text GetNomeColuna hands out; it must match the database column exactly.
    const char* column;
    // Used by SetDefaults only; a stored row replaces it.
    int defaultValue;
    // A 9 keeps an oversized value soft, while a 10 keeps it at the top of the scale: a stored 15
    // loads as 9 for PesoTurmaFuros but as 10 for PesoTurmaAlmoco.
    int aboveTen;
    // False for the _1Esc, _2Esc and _3Esc weights, which are stored and loaded like the others
    // but never enter the total.
    bool counted;
    // Read by CalculaPesoTotal alone, and set only for the three TemposProib weights.
    bool doubled;
};

// By weight position.
constexpr SPeso Pesos[ParamOptimizacao::NumPesos] = {
    {"PesoTurmaFuros", 5, 9, true, false},
    {"PesoTurmaAulasSemSala", 3, 9, true, false},
    {"PesoTurmaHoras_1Esc", 6, 9, false, false},
    {"PesoTurmaHoras_2Esc", 3, 9, false, false},
    {"PesoTurmaHoras_3Esc", 1, 9, false, false},
    {"PesoTurmaMaxAulasDia", 10, 10, true, false},
    {"PesoTurmaMaxAulasSeguidas", 10, 10, true, false},
    {"PesoTurmaMinAulasSeguidas", 5, 9, true, false},
    {"PesoTurmaTemposProib", 10, 10, true, true},
    {"PesoTurmaAulasSobrepostas", 10, 10, true, false},
    {"PesoTurmaDistriUniforme", 0, 9, true, false},
    {"PesoTurmaDiscOpcao", 5, 9, true, false},
    {"PesoTurmaAlmoco", 10, 10, true, false},
    {"PesoDocFuros", 4, 9, true, false},
    {"PesoDocDiasAulas", 3, 9, true, false},
    {"PesoDocHoras_1Esc", 6, 9, false, false},
    {"PesoDocHoras_2Esc", 3, 9, false, false},
    {"PesoDocHoras_3Esc", 1, 9, false, false},
    {"PesoDocMaxAulasDia", 10, 10, true, false},
    {"PesoDocTemposProib", 10, 10, true, true},
    {"PesoDocMaxAulasSeguidas", 10, 10, true, false},
    {"PesoDocMinAulasSeguidas", 5, 9, true, false},
    {"PesoDocAulasSobrepostas", 10, 10, true, false},
    {"PesoDocDistriUniforme", 0, 9, true, false},
    {"PesoDocAlmoco", 10, 10, true, false},
    {"PesoDiscHoras_1Esc", 6, 9, false, false},
    {"PesoDiscHoras_2Esc", 3, 9, false, false},
    {"PesoDiscHoras_3Esc", 1, 9, false, false},
    {"PesoDiscTemposProib", 10, 10, true, true},
    {"PesoDiscEspacoAulas", 2, 10, true, false},
    {"PesoDiscAulasMesmaDisc", 10, 10, true, false},
};

// The 37 stored values after NumEpoca: a limit (by member) or a weight (by position).
struct SColuna {
    // Goes straight into the SQL text, as column names cannot be bound as parameters, so it has to
    // stay a constant from these tables.
    const char* column;
    // Test this before using peso: a non-null pointer marks the entry as a limit.
    int ParamOptimizacao::*limit; // null for a weight
    // Position in m_Pesos and Pesos. Limits carry -1 here, which would index outside both arrays.
    int peso;
};

using P = ParamOptimizacao;

// Column order of the table's row: the order of the INSERT.
constexpr SColuna InsertOrder[] = {
    {"NumTurmaMaxHorasDia", &P::NumTurmaMaxHorasDia, -1},
    {"NumTurmaMaxHorasSeguidas", &P::NumTurmaMaxHorasSeguidas, -1},
    {"NumDocMaxHorasDia", &P::NumDocMaxHorasDia, -1},
    {"NumDocMaxHorasSeguidas", &P::NumDocMaxHorasSeguidas, -1},
    {"PesoTurmaFuros", nullptr, P::PesoTurmaFuros},
    {"PesoTurmaAulasSemSala", nullptr, P::PesoTurmaAulasSemSala},
    {"PesoTurmaDistriUniforme", nullptr, P::PesoTurmaDistriUniforme},
    {"PesoTurmaHoras_1Esc", nullptr, P::PesoTurmaHoras_1Esc},
    {"PesoTurmaHoras_2Esc", nullptr, P::PesoTurmaHoras_2Esc},
    {"PesoTurmaHoras_3Esc", nullptr, P::PesoTurmaHoras_3Esc},
    {"PesoTurmaMaxAulasDia", nullptr, P::PesoTurmaMaxAulasDia},
    {"PesoTurmaTemposProib", nullptr, P::PesoTurmaTemposProib},
    {"PesoTurmaAulasSobrepostas", nullptr, P::PesoTurmaAulasSobrepostas},
    {"PesoDocFuros", nullptr, P::PesoDocFuros},
    {"PesoDocDiasAulas", nullptr, P::PesoDocDiasAulas},
    {"PesoDocDistriUniforme", nullptr, P::PesoDocDistriUniforme},
    {"PesoDocHoras_1Esc", nullptr, P::PesoDocHoras_1Esc},
    {"PesoDocHoras_2Esc", nullptr, P::PesoDocHoras_2Esc},
    {"PesoDocHoras_3Esc", nullptr, P::PesoDocHoras_3Esc},
    {"PesoDocMaxAulasDia", nullptr, P::PesoDocMaxAulasDia},
    {"PesoDocTemposProib", nullptr, P::PesoDocTemposProib},
    {"PesoDocAulasSobrepostas", nullptr, P::PesoDocAulasSobrepostas},
    {"PesoDiscHoras_1Esc", nullptr, P::PesoDiscHoras_1Esc},
    {"PesoDiscHoras_2Esc", nullptr, P::PesoDiscHoras_2Esc},
    {"PesoDiscHoras_3Esc", nullptr, P::PesoDiscHoras_3Esc},
    {"PesoDiscTemposProib", nullptr, P::PesoDiscTemposProib},
    {"PesoDiscEspacoAulas", nullptr, P::PesoDiscEspacoAulas},
    {"PesoDiscAulasMesmaDisc", nullptr, P::PesoDiscAulasMesmaDisc},
    {"NumDocMinHorasSeguidas", &P::NumDocMinHorasSeguidas, -1},
    {"NumTurmaMinHorasSeguidas", &P::NumTurmaMinHorasSeguidas, -1},
    {"PesoDocAlmoco", nullptr, P::PesoDocAlmoco},
    {"PesoDocMaxAulasSeguidas", nullptr, P::PesoDocMaxAulasSeguidas},
    {"PesoDocMinAulasSeguidas", nullptr, P::PesoDocMinAulasSeguidas},
    {"PesoTurmaAlmoco", nullptr, P::PesoTurmaAlmoco},
    {"PesoTurmaDiscOpcao", nullptr, P::PesoTurmaDiscOpcao},
    {"PesoTurmaMaxAulasSeguidas", nullptr, P::PesoTurmaMaxAulasSeguidas},
    {"PesoTurmaMinAulasSeguidas", nullptr, P::PesoTurmaMinAulasSeguidas},
};

// The order of the SET list of an update.
constexpr SColuna UpdateOrder[] = {
    {"NumTurmaMaxHorasDia", &P::NumTurmaMaxHorasDia, -1},
    {"NumTurmaMaxHorasSeguidas", &P::NumTurmaMaxHorasSeguidas, -1},
    {"NumTurmaMinHorasSeguidas", &P::NumTurmaMinHorasSeguidas, -1},
    {"NumDocMaxHorasDia", &P::NumDocMaxHorasDia, -1},
    {"NumDocMaxHorasSeguidas", &P::NumDocMaxHorasSeguidas, -1},
    {"NumDocMinHorasSeguidas", &P::NumDocMinHorasSeguidas, -1},
    {"PesoTurmaFuros", nullptr, P::PesoTurmaFuros},
    {"PesoTurmaAulasSemSala", nullptr, P::PesoTurmaAulasSemSala},
    {"PesoTurmaDistriUniforme", nullptr, P::PesoTurmaDistriUniforme},
    {"PesoTurmaHoras_1Esc", nullptr, P::PesoTurmaHoras_1Esc},
    {"PesoTurmaHoras_2Esc", nullptr, P::PesoTurmaHoras_2Esc},
    {"PesoTurmaHoras_3Esc", nullptr, P::PesoTurmaHoras_3Esc},
    {"PesoTurmaTemposProib", nullptr, P::PesoTurmaTemposProib},
    {"PesoTurmaMaxAulasDia", nullptr, P::PesoTurmaMaxAulasDia},
    {"PesoTurmaMaxAulasSeguidas", nullptr, P::PesoTurmaMaxAulasSeguidas},
    {"PesoTurmaMinAulasSeguidas", nullptr, P::PesoTurmaMinAulasSeguidas},
    {"PesoTurmaAulasSobrepostas", nullptr, P::PesoTurmaAulasSobrepostas},
    {"PesoTurmaAlmoco", nullptr, P::PesoTurmaAlmoco},
    {"PesoDocFuros", nullptr, P::PesoDocFuros},
    {"PesoDocDiasAulas", nullptr, P::PesoDocDiasAulas},
    {"PesoDocDistriUniforme", nullptr, P::PesoDocDistriUniforme},
    {"PesoDocHoras_1Esc", nullptr, P::PesoDocHoras_1Esc},
    {"PesoDocHoras_2Esc", nullptr, P::PesoDocHoras_2Esc},
    {"PesoDocHoras_3Esc", nullptr, P::PesoDocHoras_3Esc},
    {"PesoDocTemposProib", nullptr, P::PesoDocTemposProib},
    {"PesoDocMaxAulasDia", nullptr, P::PesoDocMaxAulasDia},
    {"PesoDocMaxAulasSeguidas", nullptr, P::PesoDocMaxAulasSeguidas},
    {"PesoDocMinAulasSeguidas", nullptr, P::PesoDocMinAulasSeguidas},
    {"PesoDocAulasSobrepostas", nullptr, P::PesoDocAulasSobrepostas},
    {"PesoDocAlmoco", nullptr, P::PesoDocAlmoco},
    {"PesoDiscHoras_1Esc", nullptr, P::PesoDiscHoras_1Esc},
    {"PesoDiscHoras_2Esc", nullptr, P::PesoDiscHoras_2Esc},
    {"PesoDiscHoras_3Esc", nullptr, P::PesoDiscHoras_3Esc},
    {"PesoDiscEspacoAulas", nullptr, P::PesoDiscEspacoAulas},
    {"PesoDiscTemposProib", nullptr, P::PesoDiscTemposProib},
    {"PesoTurmaDiscOpcao", nullptr, P::PesoTurmaDiscOpcao},
    {"PesoDiscAulasMesmaDisc", nullptr, P::PesoDiscAulasMesmaDisc},
};

// Used by the INSERT and both kinds of update. The SELECT statements spell the table name out
// themselves, so a rename has to touch them too.
const QString TableName = QStringLiteral("ParametrosOptimizacao");

// The error box of a failed read or write of the record.
void ShowTableError(const CADOException& e) {
    ShowErrorBox(e.GetErrorMessage(), QStringLiteral("Tabela:"), QStringLiteral("Epocas"));
}

} // namespace

// The owner is kept as a plain pointer and is not deleted here. It may be null: the record then
// still works in memory, but saving by term number returns false.
ParamOptimizacao::ParamOptimizacao(ArmazemModelo* owner) : m_pArmazem(owner) {
    SetDefaults();
}

// Resets limits, weights and m_pTurmaIncremental, but leaves m_pArmazem alone, so a reset record
// can still be saved.
void ParamOptimizacao::SetDefaults() {
    NumTurmaMaxHorasDia = DefTurmaMaxHorasDia;
    NumTurmaMaxHorasSeguidas = DefTurmaMaxHorasSeguidas;
    NumTurmaMinHorasSeguidas = DefTurmaMinHorasSeguidas;
    NumDocMaxHorasDia = DefDocMaxHorasDia;
    NumDocMaxHorasSeguidas = DefDocMaxHorasSeguidas;
    NumDocMinHorasSeguidas = DefDocMinHorasSeguidas;
    for (int i = 0; i < NumPesos; ++i)
        m_Pesos[i] = Pesos[i].defaultValue;
    m_pTurmaIncremental = nullptr;
    // Has to follow the loop, since the total is summed from the weights just set.
    CalculaPesoTotal();
}

// Sums the counted weights that lie below PesoObrigatorio; a weight at or above it is left out.
// With that limit at 10, the defaults give 5+3+5+0+5 for Turma, 4+3+5+0 for Doc and 2 for Disc, 32
// in all.
int ParamOptimizacao::CalculaPesoTotal() {
    int sum = 0;
    for (int i = 0; i < NumPesos; ++i)
        if (Pesos[i].counted && m_Pesos[i] < PesoObrigatorio)
            sum += Pesos[i].doubled ? 2 * m_Pesos[i] : m_Pesos[i];
    // The stored total is never 0, so it can serve as a divisor. The return value is the raw sum,
    // so a caller can still see 0 when no soft weight counts.
    m_Pesos[PesoTotal] = sum == 0 ? 1 : sum;
    return sum;
}

// Reads the recordset's current row and does not move it. A closed or empty recordset yields the
// defaults, whereas a read that throws shows the error and keeps the old values.
void ParamOptimizacao::Load(CADORecordset& rs) {
    try {
        if (!rs.IsOpen() || rs.IsBof() || rs.IsEof()) {
            SetDefaults();
            return;
        }
        // Read everything first, so that a failed read leaves the record as it was.
        ParamOptimizacao read(*this);
        // Fields are fetched by name, so the column order of the query does not matter.
        for (const SColuna& c : InsertOrder) {
            int value = 0;
            rs.GetFieldValueInt(QString::fromLatin1(c.column), value);
            // Limits are taken as stored. Weights are capped only from above: zero and negative
            // values pass through unchanged.
            if (c.limit)
                read.*(c.limit) = value;
            else
                read.m_Pesos[c.peso] = value > PesoObrigatorio ? Pesos[c.peso].aboveTen : value;
        }
        // The stored record's total: the plain sum of the counted soft weights.
        int sum = 0;
        // The doubled flag is not applied in this sum: a PesoDocTemposProib of 4 adds 4 here and 8
        // in CalculaPesoTotal.
        for (int i = 0; i < NumPesos; ++i)
            if (Pesos[i].counted && read.m_Pesos[i] < PesoObrigatorio)
                sum += read.m_Pesos[i];
        read.m_Pesos[PesoTotal] = sum == 0 ? 1 : sum;
        *this = read;
    } catch (const CADOException& e) {
        ShowTableError(e);
    }
}

// Without a connection, without a row for the term or when the query fails, the result is false
// and the record keeps its values; unlike Load on an empty recordset, it does not fall back to the
// defaults.
bool ParamOptimizacao::LoadEpoca(CADODatabase* db, int numEpoca) {
    if (!db)
        return false;
    try {
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT * FROM ParametrosOptimizacao WHERE NumEpoca = ?"),
                QVariantList{numEpoca});
        // Checked before Load, which would otherwise answer an empty result by resetting the
        // record.
        if (rs.IsEof())
            return false;
        Load(rs);
        return true;
    } catch (const CADOException& e) {
        ShowTableError(e);
        return false;
    }
}

// Writes every column for the given term, with -1 standing for the current one. With no owner the
// connection is null, and Grava then returns false.
bool ParamOptimizacao::Save(int numEpoca) {
    CADODatabase* db = m_pArmazem ? m_pArmazem->GetDatabase() : nullptr;
    if (numEpoca == -1) {
        const TEpoca* epoca = m_pArmazem ? m_pArmazem->GetCurrentEpoca() : nullptr;
        if (!epoca)
            return false; // no term is open: nothing to save into
        numEpoca = epoca->GetNumEpoca();
    }
    return Save(db, numEpoca);
}

// The variant for a record edited after loading: anterior is the state as it was read, and the
// differences from it decide what an update writes. It gives up at once without an owner or when
// RecusaSoLeitura returns true.
bool ParamOptimizacao::Save(int numEpoca, const ParamOptimizacao& anterior) {
    if (!m_pArmazem || m_pArmazem->RecusaSoLeitura(QStringLiteral("Impossivel gravar. ")))
        return false;
    if (numEpoca == -1) {
        const TEpoca* epoca = m_pArmazem ? m_pArmazem->GetCurrentEpoca() : nullptr;
        if (!epoca)
            return false;
        numEpoca = epoca->GetNumEpoca();
    }
    // Only the values changed since they were read are written, and none over what another
    // program has written there since unasked.
    return m_pArmazem->ExecutaGravacao([&] { return Grava(m_pArmazem->GetDatabase(), numEpoca, &anterior); });
}

bool ParamOptimizacao::Save(CADODatabase* db, int numEpoca) {
    return Grava(db, numEpoca, nullptr);
}

// Common end of all saves. Whether the row exists decides between INSERT and UPDATE, and anterior
// matters only for an existing row: if the row is missing, the full record is inserted even when
// anterior is given.
bool ParamOptimizacao::Grava(CADODatabase* db, int numEpoca, const ParamOptimizacao* anterior) {
    if (!db)
        return false;
    try {
        // Opened before the count, so that the check for the row and the write that depends on it
        // belong to the same transaction.
        CADOTransaction transaction(db);
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM ParametrosOptimizacao WHERE NumEpoca = ?"),
                QVariantList{numEpoca});
        int rows = 0;
        rs.GetFieldValueInt(0, rows);
        rs.Close();
        QVariantList values;
        if (rows == 0) {
            QStringList columns{QStringLiteral("NumEpoca")}, marks{QStringLiteral("?")};
            // Placeholders are filled by position, so the term number comes first here, matching
            // the first column. In the full update it comes last, for the WHERE clause.
            values << numEpoca;
            for (const SColuna& c : InsertOrder) {
                columns << QString::fromLatin1(c.column);
                marks << QStringLiteral("?");
                values << (c.limit ? this->*(c.limit) : m_Pesos[c.peso]);
            }
            db->Execute(
                QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
                    .arg(TableName, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        } else if (anterior) {
            // One lambda builds both lists, so old and new values line up with the same columns in
            // the same order.
            const auto colunas = [](const ParamOptimizacao& p) {
                ColunasValores c;
                for (const SColuna& col : UpdateOrder)
                    c.emplace_back(QLatin1String(col.column),
                                   col.limit ? p.*(col.limit) : p.m_Pesos[col.peso]);
                return c;
            };
            ActualizaColunasAlteradas(db, TableName, {{QStringLiteral("NumEpoca"), numEpoca}},
                                      colunas(*anterior), colunas(*this));
        } else {
            // Every value is written, zeros and negatives included: the row
            // then holds exactly the record.
            QStringList set;
            for (const SColuna& c : UpdateOrder) {
                set << QString::fromLatin1(c.column) + QStringLiteral("=?");
                values << (c.limit ? this->*(c.limit) : m_Pesos[c.peso]);
            }
            values << numEpoca;
            db->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE NumEpoca = ?")
                            .arg(TableName, set.join(QStringLiteral(", "))),
                        values);
        }
        // Reached only if no statement threw; an exception skips it, shows the error and returns
        // false.
        transaction.Commit();
        return true;
    } catch (const CADOException& e) {
        ShowTableError(e);
        return false;
    }
}

// Returns null for a position outside the stored weights, so callers must test the result before
// using it as text.
const char* ParamOptimizacao::GetNomeColuna(int pos) {
    return pos >= 0 && pos < NumPesos ? Pesos[pos].column : nullptr;
}

// Tells whether the position can count at all, not whether it does now: a counted weight set to
// PesoObrigatorio still gives true, though the total skips it.
bool ParamOptimizacao::IsContabilizado(int pos) {
    return pos >= 0 && pos < NumPesos && Pesos[pos].counted;
}

// Compares more than the stored values: the derived total and both pointers count too, so two
// records with identical numbers but different owners are unequal. A new limit member has to be
// added here by hand, while weights are covered by the array comparison.
bool ParamOptimizacao::operator==(const ParamOptimizacao& other) const {
    return NumTurmaMaxHorasDia == other.NumTurmaMaxHorasDia &&
           NumTurmaMaxHorasSeguidas == other.NumTurmaMaxHorasSeguidas &&
           NumTurmaMinHorasSeguidas == other.NumTurmaMinHorasSeguidas &&
           NumDocMaxHorasDia == other.NumDocMaxHorasDia &&
           NumDocMaxHorasSeguidas == other.NumDocMaxHorasSeguidas &&
           NumDocMinHorasSeguidas == other.NumDocMinHorasSeguidas && m_Pesos == other.m_Pesos &&
           m_pTurmaIncremental == other.m_pTurmaIncremental && m_pArmazem == other.m_pArmazem;
}
