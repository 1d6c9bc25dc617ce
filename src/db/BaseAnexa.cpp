#include "db/BaseAnexa.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/VfsLeitura.h"
#include "platform/TrcLogger.h"

CBaseAnexa::CBaseAnexa(CADODatabase* db, const QString& esquema, const QString& caminho, bool soLeitura)
    : m_pDb(db), m_sEsquema(esquema) {
    const QString sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(m_sEsquema);
    if (!soLeitura) {
        m_pDb->Execute(sql, QVariantList{QString::fromUtf8(CADODatabase::FileUri(caminho, "mode=rw"))});
        return;
    }
    // Read without creating anything beside the other file, as a read-only connection does.
    const QList<QByteArray> uris = CVfsLeitura::Uris(caminho);
    for (qsizetype i = 0; i < uris.size(); ++i) {
        try {
            m_pDb->Execute(sql, QVariantList{QString::fromUtf8(uris[i])});
            return;
        } catch (const CADOException&) {
            if (i + 1 == uris.size())
                throw;
        }
    }
}

CBaseAnexa::~CBaseAnexa() {
    try {
        m_pDb->Execute(QStringLiteral("DETACH DATABASE %1").arg(m_sEsquema));
    } catch (const CADOException& e) {
        CTrcLogger::Log(2, "CBaseAnexa: DETACH %s: %s", qPrintable(m_sEsquema),
                        qPrintable(e.GetErrorMessage()));
    }
}
