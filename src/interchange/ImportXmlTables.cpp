/*
 * Probes, creates and empties the code-mapping tables over the connection of the TabHora it is
 * given. One list of names drives the probe and the emptying, and a name's position decides
 * whether its table loses all its rows or just those of a term. Database exceptions stop here:
 * they are logged and become a false result. No transaction is opened, so undoing a half-finished
 * emptying falls to the caller's.
 */
#include "interchange/ImportXmlTables.h"

#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

namespace {

// The tables of every term come first; the others hold rows per term.
constexpr int kTabelasGlobais = 3;

// The order in which missing tables are made.
const char* const kOrdemCriacao[] = {"CodigoHorarioXml",    "CodigoDocentesXml",    "CodigoSalasXml",
                                     "CodigoTurmasXml",     "CodigoDisciplinasXml", "CodigoCursosXml",
                                     "CodigoPlanoCursosXml"};

} // namespace

// The first three names must be the tables emptied whole, because the emptying compares the index
// with kTabelasGlobais. A per-term table moved into positions 0 to 2 would lose the rows of other
// terms too.
CImportXmlTables::CImportXmlTables(TabHora* tab)
    : m_pTab(tab), m_Nomes{QStringLiteral("CodigoDocentesXml"),    QStringLiteral("CodigoSalasXml"),
                           QStringLiteral("CodigoCursosXml"),      QStringLiteral("CodigoTurmasXml"),
                           QStringLiteral("CodigoDisciplinasXml"), QStringLiteral("CodigoPlanoCursosXml"),
                           QStringLiteral("CodigoHorarioXml")} {}

bool CImportXmlTables::IsCreated() {
    try {
        for (const QString& nome : m_Nomes) {
            // The names are the program's own.
            CADORecordset rs(m_pTab->GetDatabase());
            // The condition matches no row, so the query tests that the table can be read without
            // fetching its contents; a missing table throws and ends the probe.
            rs.Open(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(nome), CADORecordset::openQuery);
            rs.Close();
        }
    } catch (const CADOException& e) {
        CTrcLogger::Log(3, "CImportXmlTables::IsCreated(): %s", e.GetErrorMessage().toUtf8().constData());
        return false;
    }
    return true;
}

bool CImportXmlTables::Create() {
    m_sErro.clear();
    try {
        for (const char* nome : kOrdemCriacao)
            CDatabaseSchema::CreateCodeMappingTable(m_pTab->GetDatabase(), QString::fromLatin1(nome));
    } catch (const CADOException& e) {
        m_sErro = e.GetErrorMessage();
        CTrcLogger::Log(3, "CImportXmlTables::Create(): %s", m_sErro.toUtf8().constData());
        return false;
    }
    return true;
}

bool CImportXmlTables::DeleteRecordsXmlTables(const TEpoca* epoca) {
    // Without a term the number is 0: the first three tables are still emptied, and the other four
    // lose just the rows whose NumEpoca is 0.
    const int numEpoca = epoca ? epoca->GetNumEpoca() : 0;
    for (int i = 0; i < m_Nomes.size(); ++i) {
        const QString& nome = m_Nomes[i];
        try {
            if (i < kTabelasGlobais)
                m_pTab->ExecutaSQL(QStringLiteral("DELETE FROM %1").arg(nome));
            else
                m_pTab->ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE NumEpoca=?").arg(nome), {numEpoca});
        } catch (const CADOException& e) {
            ShowErrorBox(
                QStringLiteral("Impossivel apagar registos da tabela: %1. %2").arg(nome, e.GetErrorMessage()),
                QString(), QString());
            CTrcLogger::Log(3, "CImportXmlTables::DeleteRecordsXmlTables(): %s.",
                            e.GetErrorMessage().toUtf8().constData());
            return false;
        }
    }
    return true;
}
