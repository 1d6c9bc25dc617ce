#pragma once

#include "interchange/ImportXmlFile.h"

#include <QString>

#include <vector>

class CMemoriaImportacao;
class CRegistosNovos;
class TabHora;
class TEpoca;

// The common shape of the three NONIO file readers: each loads its file, checks by the root
// element (its local name, case ignored) that it is the file it expects, and hands the document
// to the element readers of CImportXmlFile in a fixed order. The NONIO import loads and checks
// every file before it writes anything, then reads them in one transaction.
class CImportNonio {
public:
    CImportNonio(TabHora* tab, TEpoca* epoca, const char* raiz, CMemoriaImportacao* memoria);
    virtual ~CImportNonio() = default;
    CImportNonio(const CImportNonio&) = delete;
    CImportNonio& operator=(const CImportNonio&) = delete;

    // Loads the file and checks its root element; false, with the message shown, when it cannot
    // be read or is another kind of file.
    bool Carrega(const QString& caminho);
    // The same without a message, on any thread: false with the failure (CImportXmlFile::MostraFalha
    // shows it). A file that would add more records of a kind than the count allows is refused as
    // a malformed one.
    bool LeFicheiro(const QString& caminho, CImportXmlFile::SFalhaCarga& falha);
    void SetProgresso(CProgressoImportacao* progresso) { m_Ficheiro.SetProgresso(progresso); }
    // Where the records the files would add are counted (none: not counted).
    void SetRegistosNovos(CRegistosNovos* novos) { m_pNovos = novos; }
    // Reads the loaded file into the term; false when the code-mapping tables are missing or an
    // element reader failed: the message shown and, for a reader, the rows emptied.
    bool Le(std::vector<BugData>& erros);
    // Both, as one call.
    bool ReadXmlFile(const QString& caminho, std::vector<BugData>& erros);

    const QString& GetNomeFicheiro() const { return m_Ficheiro.GetNomeFicheiro(); }

protected:
    // The file's element readers, in their order, stopping at the first that fails.
    virtual bool LeElementos(CImportXmlFile& ficheiro, std::vector<BugData>& erros) = 0;
    // Counts the records those readers would add; false, with the reason, past the bound.
    virtual bool ContaNovos(CRegistosNovos&, xmlNodePtr, QString&) { return true; }

private:
    TabHora* m_pTab;
    const char* m_sRaiz;
    CImportXmlFile m_Ficheiro;
    CRegistosNovos* m_pNovos = nullptr;
};
