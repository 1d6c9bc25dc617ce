/*
 * Runs an import in two phases: the named files are parsed and counted inside Executa, then
 * written in one transaction. Importa checks the preconditions and picks the platform's path, and
 * both paths use the same progress object for their steps and for cancelling. Leaving before
 * Commit destroys the transaction uncommitted, which undoes the writes. The NONIO path also
 * changes records in memory, so once the transaction has ended it restores or rebuilds the model
 * to match the database. Data problems gather in a local list and reach the caller after a commit.
 */
#include "interchange/ImportacaoXml.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADOTransaction.h"
#include "interchange/ImportNonioAtributos.h"
#include "interchange/ImportNonioAulas.h"
#include "interchange/ImportNonioEntidades.h"
#include "interchange/ImportXmlFile.h"
#include "interchange/ImportXmlTables.h"
#include "interchange/MemoriaImportacao.h"
#include "interchange/RegistosNovos.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/EscritoresExportacao.h"
#include "store/TabHora.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <array>
#include <memory>
#include <optional>

namespace {

// The SiGES-DIGITALIS files in reading order: institution timetable, teachers, classes, rooms,
// subjects, courses, course plans.
constexpr std::array<int, 7> kOrdemDigitalis = {0, 3, 4, 1, 2, 5, 6};

using Leitor = bool (CImportXmlFile::*)(std::vector<BugData>&);

// Indexed by slot, not by reading order: slot 4, read third, gives ReadXmlTurmas. The slot must
// lie between 0 and 6, as the values of kOrdemDigitalis do, and a new slot needs an entry both
// here and in TipoDigitalis.
Leitor LeitorDigitalis(int slot) {
    static const std::array<Leitor, 7> leitores = {&CImportXmlFile::ReadXmlHorarioInstituicao,
                                                   &CImportXmlFile::ReadXmlSalas,
                                                   &CImportXmlFile::ReadXmlDisciplinas,
                                                   &CImportXmlFile::ReadXmlDocentes,
                                                   &CImportXmlFile::ReadXmlTurmas,
                                                   &CImportXmlFile::ReadXmlCursos,
                                                   &CImportXmlFile::ReadXmlPlanosCursos};
    return leitores[static_cast<size_t>(slot)];
}

// The kind of the codes that the SiGES-DIGITALIS file of the slot adds; none for the institution
// timetable and the course plans.
std::optional<CRegistosNovos::ETipo> TipoDigitalis(int slot) {
    // Same slot order as the table of readers, so slot 3 gives Docentes. An empty entry makes
    // ImportaDigitalis skip the count for that file.
    static const std::array<std::optional<CRegistosNovos::ETipo>, 7> tipos = {std::nullopt,
                                                                              CRegistosNovos::Salas,
                                                                              CRegistosNovos::Disciplinas,
                                                                              CRegistosNovos::Docentes,
                                                                              CRegistosNovos::Turmas,
                                                                              CRegistosNovos::Cursos,
                                                                              std::nullopt};
    return tipos[static_cast<size_t>(slot)];
}

// A list shorter than the number of slots counts as files not named, and so does a name made of
// spaces. With two names given, slots 2 and above come back empty and are skipped.
QString Ficheiro(const QStringList& ficheiros, int slot) {
    return slot < ficheiros.size() ? ficheiros[slot].trimmed() : QString();
}

void MostraErroLeitura(const QString& ficheiro, const QString& erro) {
    ShowErrorBox(QStringLiteral("Erro na leitura do ficheiro XML: %1. ").arg(ficheiro), erro, QString());
}

QString NomeFicheiroImportado(const QString& caminho) {
    return QFileInfo(caminho).fileName();
}

// Once every file is written and before the commit: the window takes the events that came since
// it last did, so that a cancel asked during the last record is seen too.
void VerificaCancelamento(CProgressoImportacao& progresso) {
    // The step is announced before the flag is read, because announcing it is what lets the window
    // take a pending click; in the other order that click would be missed. The exception then
    // leaves the caller's try block ahead of Commit.
    progresso.Etapa(QStringLiteral("A gravar a importação"));
    if (progresso.IsCancelado())
        throw CImportCancelada{};
}

// An import without a window: the files read on the calling thread, never stopped.
class CProgressoSemJanela : public CProgressoImportacao {
public:
    void Etapa(const QString&) override {}
    void Leitura(const SAndamentoLeitura&) override {}
    void Registo() override {}
    void Linha() override {}
    // With this object VerificaCancelamento cannot throw, and a failed import is not reported as
    // cancelled.
    bool IsCancelado() const override { return false; }
    void Constroi(qint64, qint64) override {}
    void Irrevogavel() override {}
    // The work is finished when this returns, which the imports rely on: they look at the failure
    // and at the files read right after Executa.
    void Executa(const std::function<void()>& trabalho) override { trabalho(); }
};

} // namespace

CImportacaoXml::CImportacaoXml(TabHora* tab, EPlataforma plataforma)
    : m_pTab(tab), m_ePlataforma(plataforma), m_nMaximoNovos(CRegistosNovos::Maximo) {}

// The object set by SetProgresso wins. Otherwise a silent one is made at the first call and kept
// as a member, so the reference stays valid and later calls get the same object.
CProgressoImportacao& CImportacaoXml::Progresso() {
    if (m_pProgresso)
        return *m_pProgresso;
    if (!m_pSemJanela)
        m_pSemJanela = std::make_unique<CProgressoSemJanela>();
    return *m_pSemJanela;
}

QString CImportacaoXml::GetNomePlataforma() const {
    return m_ePlataforma == Digitalis ? QStringLiteral("SiGES-DIGITALIS") : QStringLiteral("NONIO");
}

QString CImportacaoXml::GetTituloLongo() const {
    return QStringLiteral("Erros de importação da plataforma %1").arg(GetNomePlataforma());
}

QString CImportacaoXml::GetTituloCurto() const {
    return QStringLiteral("Erros de importação de %1").arg(GetNomePlataforma());
}

// A refusal and a "no" both give false, so the caller cannot tell them apart. The refusals are
// tested first, so that the user is not asked about an import that could not run.
bool CImportacaoXml::Confirma(const TEpoca* epoca) const {
    // The import would be refused while an export runs: it is said before the question.
    if (!epoca || !EscritoresExportacao::Passa(m_pTab, EscritoresExportacao::ImportaPlataforma))
        return false;
    // NONIO empties the term, and a consolidated term refuses every change.
    if (m_ePlataforma == Nonio && epoca->IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel Alterar. "), QStringLiteral("Época Consolidada."), QString());
        return false;
    }
    return AskQuestionBox(QStringLiteral("Vai apagar o conteúdo da época %1.\nDeseja Continuar ?")
                              .arg(epoca->GetSigla()),
                          QStringLiteral("Importação de %1").arg(GetNomePlataforma()), MB_YESNO,
                          MB_ICONQUESTION) == IDYES;
}

bool CImportacaoXml::Importa(TEpoca* epoca, const QStringList& ficheiros, std::vector<BugData>& erros) {
    // Cleared before the early return, so that a refused import does not keep the answer of the
    // one before it.
    m_bCancelada = false;
    if (!m_pTab || !epoca || !m_pTab->GetDatabase() ||
        !EscritoresExportacao::Passa(m_pTab, EscritoresExportacao::ImportaPlataforma))
        return false;
    const bool feito = m_ePlataforma == Digitalis ? ImportaDigitalis(epoca, ficheiros, erros)
                                                  : ImportaNonio(epoca, ficheiros, erros);
    // Worked out from a failed result, so a cancel that arrives too late to stop the commit leaves
    // the import reported as done, not cancelled.
    m_bCancelada = !feito && Progresso().IsCancelado();
    return feito;
}

// The causes are tried from the most specific: the file itself, then the connection, then the
// folder. A read-only file usually makes the connection read-only as well, and testing it first
// gives the user the path to correct. A data source that names no existing file skips both
// permission tests.
QString CImportacaoXml::RazaoEscrita() const {
    CADODatabase* db = m_pTab->GetDatabase();
    const QFileInfo ficheiro(db->GetDataSource());
    if (ficheiro.exists() && !ficheiro.isWritable())
        return QStringLiteral("O utilizador não tem permissão de escrita no ficheiro %1.")
            .arg(QDir::toNativeSeparators(ficheiro.absoluteFilePath()));
    // SQLite answers 1 for read-only, 0 for writable and -1 when no database has that name, hence
    // the comparison with 1 rather than a plain truth test. The handle is checked first because
    // the connection may not have one.
    if (db->IsReadOnly() || (db->GetHandle() && sqlite3_db_readonly(db->GetHandle(), "main") == 1))
        return db->TextoSoLeitura();
    // The folder counts because SQLite creates its journal beside the database: a writable file in
    // a locked folder can still refuse a write.
    if (ficheiro.exists() && !QFileInfo(ficheiro.absolutePath()).isWritable())
        return QStringLiteral("O utilizador não tem permissão de escrita na pasta %1.")
            .arg(QDir::toNativeSeparators(ficheiro.absolutePath()));
    return QString();
}

// Tests the connection alone, before time is spent on reading files. A folder that refuses writing
// passes here and shows up later, when PreparaTabelas or a reader first writes.
bool CImportacaoXml::VerificaEscrita() const {
    CADODatabase* db = m_pTab->GetDatabase();
    const bool soLeitura =
        db->IsReadOnly() || (db->GetHandle() && sqlite3_db_readonly(db->GetHandle(), "main") == 1);
    if (!soLeitura)
        return true;
    ShowErrorBox(QStringLiteral("Erro ao criar as tabelas para a importação da plataforma %1!")
                     .arg(GetNomePlataforma()),
                 RazaoEscrita(), QString());
    return false;
}

// Called inside the import's transaction, so tables made and rows deleted here are undone with the
// rest if a later step fails. Create runs only after the probe has failed, which is also when
// GetErro has something to tell.
bool CImportacaoXml::PreparaTabelas(const TEpoca* epoca) const {
    CImportXmlTables tabelas(m_pTab);
    if (!tabelas.IsCreated() && !tabelas.Create()) {
        // The reason: the file's permission when that is it, else the database's own words.
        const QString razao = RazaoEscrita();
        ShowErrorBox(QStringLiteral("Erro ao criar as tabelas para a importação da plataforma %1!")
                         .arg(GetNomePlataforma()),
                     razao.isEmpty() ? tabelas.GetErro() : razao, QString());
        return false;
    }
    // No box is added for a false result, since the emptying has already shown its own.
    return tabelas.DeleteRecordsXmlTables(epoca);
}

// Writes codes to the mapping tables and leaves the open term's model alone, so a failure needs no
// repair in memory and can simply return.
bool CImportacaoXml::ImportaDigitalis(TEpoca* epoca, const QStringList& ficheiros,
                                      std::vector<BugData>& erros) {
    CProgressoImportacao& progresso = Progresso();
    if (!VerificaEscrita())
        return false;
    // The codes the files would add, counted against those the import keeps.
    CRegistosNovos registosNovos = CRegistosNovos::Digitalis(m_pTab, epoca->GetNumEpoca());
    registosNovos.SetMaximo(m_nMaximoNovos);
    // Every file read and counted before anything is written, off the window's thread.
    std::vector<std::pair<int, std::unique_ptr<CImportXmlFile>>> lidos;
    CImportXmlFile::SFalhaCarga falha;
    progresso.Etapa(QStringLiteral("A ler os ficheiros"));
    progresso.Executa([&] {
        for (int slot : kOrdemDigitalis) {
            const QString nome = Ficheiro(ficheiros, slot);
            if (nome.isEmpty())
                continue;
            auto ficheiro = std::make_unique<CImportXmlFile>(m_pTab, epoca, false);
            ficheiro->SetProgresso(&progresso);
            progresso.Etapa(QStringLiteral("A ler o ficheiro %1").arg(NomeFicheiroImportado(nome)));
            // Returning leaves the work function, not the import: the files after this one are not
            // read, and falha carries the reason to the test that follows Executa.
            if (!ficheiro->LeFicheiro(nome, falha))
                return;
            const std::optional<CRegistosNovos::ETipo> tipo = TipoDigitalis(slot);
            if (tipo && !registosNovos.ContaCodigos(*tipo, ficheiro->GetDocumento().Raiz(), falha.razao)) {
                // The count fills in just the reason. Without the type, the test after Executa
                // would still see Nenhuma and go on to write.
                falha.tipo = CImportXmlFile::SFalhaCarga::Invalido;
                return;
            }
            lidos.emplace_back(slot, std::move(ficheiro));
        }
    });
    // Both are tested because a cancel between two files can leave falha untouched. Nothing has
    // been written at this point, so there is nothing to undo.
    if (falha.tipo != CImportXmlFile::SFalhaCarga::Nenhuma || progresso.IsCancelado()) {
        CImportXmlFile::MostraFalha(falha);
        return false;
    }
    std::vector<BugData> novos;
    try {
        // Declared inside the try, so unwinding destroys it before a catch block runs: when the
        // database error's box opens, the writes are already undone and the database is not held
        // while the user reads.
        CADOTransaction transaccao(m_pTab->GetDatabase());
        progresso.Etapa(QStringLiteral("A preparar a importação"));
        if (!PreparaTabelas(epoca))
            return false;
        for (auto& [slot, ficheiro] : lidos) {
            progresso.Etapa(QStringLiteral("A importar o ficheiro %1").arg(ficheiro->GetNomeFicheiro()));
            try {
                // A reader reports failure in two ways, a false result with its text in
                // GetLastError or a CImportInterrompida that carries its own. Both show the same
                // box and leave before Commit.
                if (!((*ficheiro).*LeitorDigitalis(slot))(novos)) {
                    MostraErroLeitura(ficheiro->GetNomeFicheiro(), ficheiro->GetLastError());
                    return false;
                }
            } catch (const CImportInterrompida& e) {
                MostraErroLeitura(ficheiro->GetNomeFicheiro(), e.texto);
                return false;
            }
        }
        VerificaCancelamento(progresso);
        transaccao.Commit();
        // Comes after Commit has returned: if Commit throws, the import has failed and must not be
        // announced as past stopping.
        progresso.Irrevogavel();
    } catch (const CImportCancelada&) {
        return false;
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "CImportacaoXml::ImportaDigitalis(): %s",
                        e.GetErrorMessage().toUtf8().constData());
        return false;
    }
    // Reached after the commit, so a failed import adds no rows to the caller's list. Rows already
    // there are kept.
    erros.insert(erros.end(), novos.begin(), novos.end());
    return true;
}

// Unlike the other platform's path, failures in the writing phase do not return at once: they
// leave feito false and meet in one block, so that memory is restored whatever went wrong.
bool CImportacaoXml::ImportaNonio(TEpoca* epoca, const QStringList& ficheiros, std::vector<BugData>& erros) {
    CProgressoImportacao& progresso = Progresso();
    if (!VerificaEscrita())
        return false;
    // Shared by the three readers and declared before them, so it is destroyed after the objects
    // that point at it. Once writing begins, the method ends with either Repoe on failure or
    // Esquece on success.
    CMemoriaImportacao memoria(m_pTab);
    std::array<std::unique_ptr<CImportNonio>, FicheirosNonio> leitores = {
        std::make_unique<CImportNonioAtributos>(m_pTab, epoca, &memoria),
        std::make_unique<CImportNonioEntidades>(m_pTab, epoca, &memoria),
        std::make_unique<CImportNonioAulas>(m_pTab, epoca, &memoria)};
    // The records the files would add, counted against the school's as it is now.
    CRegistosNovos registosNovos(m_pTab);
    registosNovos.SetMaximo(m_nMaximoNovos);
    std::array<bool, FicheirosNonio> nomeados{};
    // Progress and counter are set on the three readers, named or not; nomeados remembers which
    // ones have a file to write. One counter serves them all, so the bound applies to the files
    // together.
    for (int slot = 0; slot < FicheirosNonio; ++slot) {
        nomeados[static_cast<size_t>(slot)] = !Ficheiro(ficheiros, slot).isEmpty();
        leitores[static_cast<size_t>(slot)]->SetProgresso(&progresso);
        leitores[static_cast<size_t>(slot)]->SetRegistosNovos(&registosNovos);
    }
    // Every file read and checked before anything is written, off the window's thread.
    CImportXmlFile::SFalhaCarga falha;
    progresso.Etapa(QStringLiteral("A ler os ficheiros"));
    progresso.Executa([&] {
        for (int slot = 0; slot < FicheirosNonio; ++slot) {
            const QString nome = Ficheiro(ficheiros, slot);
            if (nome.isEmpty())
                continue;
            progresso.Etapa(QStringLiteral("A ler o ficheiro %1").arg(NomeFicheiroImportado(nome)));
            if (!leitores[static_cast<size_t>(slot)]->LeFicheiro(nome, falha))
                return;
        }
    });
    if (falha.tipo != CImportXmlFile::SFalhaCarga::Nenhuma || progresso.IsCancelado()) {
        CImportXmlFile::MostraFalha(falha);
        return false;
    }

    const int numEpoca = epoca->GetNumEpoca();
    // True when the import goes into the open term and a solution exists, so the model in memory
    // has to follow the database. With term 2 open and term 3 imported it is false, and no model
    // is rebuilt. The answer is kept because ApagaSolucao would change it before its last use on
    // the failure path.
    const bool corrente =
        m_pTab->GetEpoca() && m_pTab->GetEpoca()->GetNumEpoca() == numEpoca && m_pTab->GetSolucao();
    std::vector<BugData> novos;
    bool feito = false;
    try {
        CADOTransaction transaccao(m_pTab->GetDatabase());
        progresso.Etapa(QStringLiteral("A esvaziar a época %1").arg(epoca->GetSigla()));
        // Each step shows its own failure.
        bool ok = PreparaTabelas(epoca) && m_pTab->ApagaTabelasEpoca(numEpoca, false);
        if (ok && corrente) {
            // The open term's model, now empty but for its rooms: the readers fill it.
            progresso.Etapa(QStringLiteral("A carregar a época %1 esvaziada").arg(epoca->GetSigla()));
            m_pTab->ConstroiModelo(numEpoca, &progresso);
        }
        // The condition on ok ends the loop at the first file that fails, and the slots go
        // upwards, so attributes come before entities and entities before lessons.
        for (int slot = 0; ok && slot < FicheirosNonio; ++slot) {
            if (!nomeados[static_cast<size_t>(slot)])
                continue;
            CImportNonio& leitor = *leitores[static_cast<size_t>(slot)];
            progresso.Etapa(QStringLiteral("A importar o ficheiro %1").arg(leitor.GetNomeFicheiro()));
            // Caught here to name the file in the box. A cancel or a database error passes through
            // to the outer handlers; either way feito stays false.
            try {
                ok = leitor.Le(novos);
            } catch (const CImportInterrompida& e) {
                MostraErroLeitura(leitor.GetNomeFicheiro(), e.texto);
                ok = false;
            }
        }
        if (ok) {
            VerificaCancelamento(progresso);
            transaccao.Commit();
            progresso.Irrevogavel();
            feito = true;
        }
    } catch (const CImportCancelada&) {
        // Nothing to say: the user asked for it.
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "CImportacaoXml::ImportaNonio(): %s", e.GetErrorMessage().toUtf8().constData());
    }
    // The transaction object went out of scope with the try block, so what is rebuilt below comes
    // from the database as it was before the import.
    if (!feito) {
        if (corrente) {
            // The timetables of the import's solution point at records about to go.
            m_pTab->LimpaCmdHorario();
            m_pTab->ApagaSolucao();
        }
        // Placed between dropping the solution and rebuilding: no timetable still points at the
        // records being removed, and the rebuild starts from the restored ones. It runs for a term
        // that is not open too, since the readers may have changed shared records.
        memoria.Repoe();
        if (corrente) {
            progresso.Etapa(QStringLiteral("A repor a época %1...").arg(epoca->GetSigla()));
            ReconstroiEpoca(numEpoca);
        }
        return false;
    }
    // The commit has made the new records permanent, so what was kept for undoing them is let go
    // before the rebuild.
    memoria.Esquece();
    // The classes, teachers and rooms of the import with the term's breaks, lunch window and
    // modules, as a fresh load of the term gives them. The files are written already: the step
    // says so, and can no longer be stopped.
    if (corrente) {
        progresso.Etapa(
            QStringLiteral("Ficheiros importados. A carregar a época %1...").arg(epoca->GetSigla()));
        ReconstroiEpoca(numEpoca);
    }
    erros.insert(erros.end(), novos.begin(), novos.end());
    return true;
}

// The database is settled before this runs, so a failure here does not change the import's result:
// after a commit ImportaNonio still returns true, and the user learns of the trouble from the box.
void CImportacaoXml::ReconstroiEpoca(int numEpoca) {
    QString razao;
    try {
        m_pTab->ConstroiModelo(numEpoca, &Progresso());
        return;
    } catch (const CADOException& e) {
        razao = e.GetErrorMessage();
    } catch (const std::exception& e) {
        // Cut to 256 characters, since the text comes from outside this code and goes into both
        // the log and a box.
        razao = QString::fromLocal8Bit(e.what()).left(256);
    }
    CTrcLogger::Log(3, "CImportacaoXml::ReconstroiEpoca(): %s", razao.toUtf8().constData());
    // Taken as text before the reload, which may replace the term objects. A term that cannot be
    // found is named by its number, so 5 appears as "5".
    const TEpoca* epoca = m_pTab->GetEpoca(numEpoca);
    const QString sigla = epoca ? epoca->GetSigla() : QString::number(numEpoca);
    // The model held now is the import's own: everything is read again from the file. When even
    // that fails, no term stays open, and the user opens one again.
    QString fim;
    // The handlers are empty because the state tested next decides the outcome, and the box keeps
    // the first error, the one that led here.
    try {
        m_pTab->RecarregaReferencias();
    } catch (const CADOException&) {
    } catch (const std::exception&) {
    }
    // Having some term open is not enough: if 4 was wanted and the reload left 2 open, the term is
    // closed as well. The null tests come first so that the number is read from an existing term.
    if (!m_pTab->GetSolucao() || !m_pTab->GetEpoca() || m_pTab->GetEpoca()->GetNumEpoca() != numEpoca) {
        m_pTab->FechaEpoca();
        fim = QStringLiteral("Nenhuma época ficou aberta.");
    }
    // The last text stays empty when the reload brought the term back, so the box then tells just
    // the error and its reason.
    ShowErrorBox(QStringLiteral("Erro ao carregar a época %1 depois da importação da plataforma %2. ")
                     .arg(sigla, GetNomePlataforma()),
                 razao, fim);
}
