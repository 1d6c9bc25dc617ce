/*
 * Loads a NONIO file, checks its kind and hands it to the element readers of the derived class.
 * Loading and reading are separate steps that share the loaded document, so LeFicheiro must
 * succeed before Le is called.
 */
#include "interchange/ImportNonio.h"

#include "interchange/ImportXmlTables.h"
#include "platform/MessageHandler.h"

// The root name is kept as a pointer, not copied, so it must outlive the object, as a string
// literal does.
CImportNonio::CImportNonio(TabHora* tab, TEpoca* epoca, const char* raiz, CMemoriaImportacao* memoria)
    : m_pTab(tab), m_sRaiz(raiz), m_Ficheiro(tab, epoca, true, memoria) {}

bool CImportNonio::Carrega(const QString& caminho) {
    CImportXmlFile::SFalhaCarga falha;
    if (LeFicheiro(caminho, falha))
        return true;
    CImportXmlFile::MostraFalha(falha);
    return false;
}

bool CImportNonio::LeFicheiro(const QString& caminho, CImportXmlFile::SFalhaCarga& falha) {
    if (!m_Ficheiro.LeFicheiro(caminho, falha))
        return false;
    // Only the file's side is raised to upper case, so the expected name must itself be in
    // capitals: "entidades" in the file matches "ENTIDADES".
    if (m_Ficheiro.GetDocumento().NomeRaiz().toUpper() != QLatin1String(m_sRaiz)) {
        falha.tipo = CImportXmlFile::SFalhaCarga::FormatoErrado;
        return false;
    }
    // Counted only after the root is known to be right, since the derived counters expect their
    // own kind of tree.
    if (m_pNovos && !ContaNovos(*m_pNovos, m_Ficheiro.GetDocumento().Raiz(), falha.razao)) {
        falha.tipo = CImportXmlFile::SFalhaCarga::Invalido;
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
    // Drops the rows of the readers that had succeeded before the failure as well.
    erros.clear();
    return false;
}

bool CImportNonio::ReadXmlFile(const QString& caminho, std::vector<BugData>& erros) {
    return Carrega(caminho) && Le(erros);
}
