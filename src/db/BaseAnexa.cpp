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
    // Read as a read-only connection reads: in its last committed state, without creating
    // anything beside the other file that its owner cannot write.
    // A log beside it that is never applied was told of when the file was first opened to choose
    // its terms.
    CVfsLeitura::Le(
        caminho, [&](const QByteArray& uri) { m_pDb->Execute(sql, QVariantList{QString::fromUtf8(uri)}); });
}

CBaseAnexa::~CBaseAnexa() {
    try {
        m_pDb->Execute(QStringLiteral("DETACH DATABASE %1").arg(m_sEsquema));
    } catch (const CADOException& e) {
        CTrcLogger::Log(2, "CBaseAnexa: DETACH %s: %s", qPrintable(m_sEsquema),
                        qPrintable(e.GetErrorMessage()));
    }
}
