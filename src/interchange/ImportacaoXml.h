#pragma once

#include "interchange/ProgressoImportacao.h"
#include "model/BugData.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TabHora;
class TEpoca;

// The imports from the outside platforms, once their wizard has named the term and the files.
//
// SiGES-DIGITALIS brings only the platform's codes: the code-mapping tables of the term are
// emptied and filled from up to seven files (slots 0 institution timetable, 1 rooms, 2 subjects,
// 3 teachers, 4 classes, 5 courses, 6 course plans, read in the order 0, 3, 4, 1, 2, 5, 6). NONIO
// brings the whole school: the term is emptied, then the attributes, entities and lessons files
// (slots 0, 1, 2) are read.
//
// Every named file is loaded (and, NONIO, its root checked) and the records it would add counted
// against their bound (CRegistosNovos) before anything is written, off the window's thread
// (CProgressoImportacao::Executa); a failure there writes nothing. Then, on the
// window's thread, which owns the connection and the open term, one transaction makes or empties
// the mapping tables, empties the term (NONIO) and reads. A reader that fails, a database error
// outside the per-record handlers, or the user's "Cancelar" rolls everything back: memory is put
// back as it was (the open term's model built again when the import was into it), the failure's
// box shows (none for a cancel) and no list opens. Data problems are rows of the list and the
// import commits. A NONIO import into the open term ends with its model built again from what was
// written; when that fails, the box says why and the term is read again from the file, or, when
// that fails too, left closed. Each build of the open term (emptied, before the readers; after
// the commit; after a cancel or a failure) is a step of the window that tells its way as it goes,
// so that the window answers throughout; once the import has committed, it can no longer be
// stopped.
class CImportacaoXml {
public:
    enum EPlataforma { Digitalis = 0, Nonio = 1 };

    CImportacaoXml(TabHora* tab, EPlataforma plataforma);
    // Where the import reports its way and learns of a cancel; none: it runs to its end on the
    // calling thread.
    void SetProgresso(CProgressoImportacao* progresso) { m_pProgresso = progresso; }
    // Whether the last Importa was stopped by the user.
    bool IsCancelada() const { return m_bCancelada; }
    // The records of each kind an import may add (CRegistosNovos::Maximo; tests take a smaller
    // bound): to the school (NONIO), or to the platform's codes (SiGES-DIGITALIS).
    void SetMaximoRegistosNovos(int maximo) { m_nMaximoNovos = maximo; }

    // "Vai apagar o conteúdo da época ...": true when the user answers yes. A consolidated term
    // is refused to NONIO, which would empty it.
    bool Confirma(const TEpoca* epoca) const;
    // The import of the wizard's files (an empty name skips its slot); true when it committed.
    // The rows found are appended to erros.
    bool Importa(TEpoca* epoca, const QStringList& ficheiros, std::vector<BugData>& erros);

    // The four texts of the data-problem list of this import: long title, short title, headings.
    QString GetTituloLongo() const;
    QString GetTituloCurto() const;
    static QString GetCabecalhoRegisto() { return QStringLiteral("Registo"); }
    static QString GetCabecalhoErro() { return QStringLiteral("Descrição do erro"); }
    // The platform's name as the messages write it.
    QString GetNomePlataforma() const;

    // The number of file slots of each platform's wizard.
    static constexpr int FicheirosDigitalis = 7;
    static constexpr int FicheirosNonio = 3;

private:
    bool ImportaDigitalis(TEpoca* epoca, const QStringList& ficheiros, std::vector<BugData>& erros);
    bool ImportaNonio(TEpoca* epoca, const QStringList& ficheiros, std::vector<BugData>& erros);
    // Makes the missing mapping tables and empties them for the term; false (box shown) when not.
    bool PreparaTabelas(const TEpoca* epoca) const;
    // False, with the box of the mapping tables and the reason, when the database cannot be
    // written at all.
    bool VerificaEscrita() const;
    // Why the database refuses to be written: the file's permission, a read-only connection;
    // empty when neither.
    QString RazaoEscrita() const;
    // The open term's model built again after the import committed or rolled back, telling its
    // way to the window; when that fails, the reason shown, and the term read again from the file
    // or, failing that, closed.
    void ReconstroiEpoca(int numEpoca);
    CProgressoImportacao& Progresso();

    TabHora* m_pTab;
    EPlataforma m_ePlataforma;
    CProgressoImportacao* m_pProgresso = nullptr;
    std::unique_ptr<CProgressoImportacao> m_pSemJanela;
    bool m_bCancelada = false;
    int m_nMaximoNovos;
};
