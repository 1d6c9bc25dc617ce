#include "interchange/ImportNonio.h"

#include "interchange/ImportXmlTables.h"
#include "platform/MessageHandler.h"

CImportNonio::CImportNonio(TabHora* tab, TEpoca* epoca, const char* raiz, CMemoriaImportacao* memoria)
    : m_pTab(tab), m_sRaiz(raiz), m_Ficheiro(tab, epoca, true, memoria) {}

bool CImportNonio::Carrega(const QString& caminho) {
    if (!m_Ficheiro.LoadXmlFile(caminho))
        return false;
    if (m_Ficheiro.GetDocumento().NomeRaiz().toUpper() != QLatin1String(m_sRaiz)) {
        ShowErrorBox(
            QStringLiteral("Ficheiro %1 não tem o formato correto!").arg(m_Ficheiro.GetNomeFicheiro()),
            QString(), QString());
        return false;
    }
    return true;
}

bool CImportNonio::Le(std::vector<BugData>& erros) {
    CImportXmlTables tabelas(m_pTab);
    if (!tabelas.IsCreated()) {
        ShowErrorBox(QStringLiteral("Tabelas para a importação de dados da plataforma NONIO não existem!"),
                     QString(), QString());
        return false;
    }
    if (LeElementos(m_Ficheiro, erros))
        return true;
    ShowErrorBox(QStringLiteral("Erro na leitura do ficheiro XML: %1. ").arg(m_Ficheiro.GetNomeFicheiro()),
                 m_Ficheiro.GetLastError(), QString());
    erros.clear();
    return false;
}

bool CImportNonio::ReadXmlFile(const QString& caminho, std::vector<BugData>& erros) {
    return Carrega(caminho) && Le(erros);
}
