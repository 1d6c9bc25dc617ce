#include "store/TextoExportacao.h"

#include "platform/MessageHandler.h"
#include "platform/TextoCsv.h"

void CTextoExportacao::Linha(const QString& linha) {
    bool substituiu = false;
    m_Bytes += TextoCsv::ParaWindows1252(linha, substituiu);
    m_Bytes += "\r\n";
    if (substituiu)
        m_Substituidas << linha;
}

QString CTextoExportacao::AvisoSubstituicoes(const std::vector<CTextoExportacao>& textos) {
    QStringList linhas;
    for (const CTextoExportacao& t : textos)
        for (const QString& l : t.GetLinhasSubstituidas())
            linhas << t.GetNome() + QStringLiteral(": ") + l;
    if (linhas.isEmpty())
        return QString();
    return QStringLiteral(
               "Alguns caracteres não existem no código Windows-1252 e foram escritos como \"?\":\n") +
           linhas.join(QLatin1Char('\n'));
}

void CTextoExportacao::MostraAvisoSubstituicoes(const std::vector<CTextoExportacao>& textos) {
    const QString aviso = AvisoSubstituicoes(textos);
    if (!aviso.isEmpty())
        ShowMessageBox(aviso, QString(), MB_ICONWARNING);
}
