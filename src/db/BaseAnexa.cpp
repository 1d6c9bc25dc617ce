#include "db/BaseAnexa.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "platform/TrcLogger.h"

CBaseAnexa::CBaseAnexa(CADODatabase* db, const QString& esquema, const QString& caminho, bool soLeitura)
    : m_pDb(db), m_sEsquema(esquema) {
    const QByteArray uri = CADODatabase::FileUri(caminho, soLeitura ? "mode=ro" : "mode=rw");
    m_pDb->Execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(m_sEsquema),
                   QVariantList{QString::fromUtf8(uri)});
}

CBaseAnexa::~CBaseAnexa() {
    try {
        m_pDb->Execute(QStringLiteral("DETACH DATABASE %1").arg(m_sEsquema));
    } catch (const CADOException& e) {
        CTrcLogger::Log(2, "CBaseAnexa: DETACH %s: %s", qPrintable(m_sEsquema),
                        qPrintable(e.GetErrorMessage()));
    }
}
