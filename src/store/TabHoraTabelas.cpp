// Term contents: the statements that empty a term's tables.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADOTransaction.h"
#include "platform/MessageHandler.h"
#include "store/TabelasEpoca.h"

bool TabHora::ApagaTabelasEpoca(int numEpoca, bool parametrosECores) {
    try {
        // A savepoint when the caller has a transaction open: its own work is not undone here.
        CADOTransaction transaccao(BD());
        const size_t n = parametrosECores ? tabelas_epoca::TabelasEpoca.size() : tabelas_epoca::TabelasSempre;
        for (size_t i = 0; i < n; ++i)
            ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE NumEpoca=?")
                           .arg(QLatin1String(tabelas_epoca::TabelasEpoca[i])),
                       {numEpoca});
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return true;
}
