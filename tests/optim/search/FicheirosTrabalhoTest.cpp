// The files the program writes under names of its own (the annealing's statistics,
// "Distancias.dat" beside the database, the trace log) are never another database's and never
// written through a link: whatever sits under such a name (a link to another school's database, a
// link that leads nowhere, another database, one another program holds open, a hard link to the
// shared memory of a database another program has open, a named pipe, a socket) is left whole and
// the user is told (the trace log stays closed, without a word); a run never waits on a pipe; a
// plain file is written (the log's own lines added to it).
#include "optim/search/DistanciasSolucoes.h"
#include "optim/search/RecozimentoCurto.h"

#include "platform/TrcLogger.h"
#include "store/StoreFixture.h"
#include "support/FifoVigiado.h"
#include "support/NomeCaso.h"
#include "support/OutroPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

// What sits under the working name before the run. In the second switch of the test, values
// without a branch of their own reach the default, which reads a database back, so a new value
// without a database needs its own branch there.
enum class EAlvo {
    FicheiroSimples,
    LigacaoOutraBase,
    LigacaoPendente,
    OutraBase,
    BaseAbertaNoutro,
    MemoriaBaseAbertaNoutro,
    Fifo,
    Socket
};

const char* const kRegisto = "Trace_ORVO.log";

// Holds bare pointers, so the texts must outlive the instantiated tests: the case names live in a
// static vector, the file names are literals.
struct SCaso {
    const char* nome;
    const char* ficheiro; // the run's name
    EAlvo alvo;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const SCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

// The other school as any program reads it: its classes and its integrity.
QString LeEscola(const QString& caminho) {
    sqlite3* db = nullptr;
    QString lido = QStringLiteral("não abre");
    // Opened without SQLITE_OPEN_CREATE, so a missing file stays missing and the result remains
    // "não abre" instead of describing a new, empty database.
    if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        lido.clear();
        // Only the first row of each query is taken: the joined titles, then "ok" from an intact
        // database. A school whose single class is titled Outro thus reads as "Outro ok".
        for (const char* sql : {"SELECT group_concat(Titulo) FROM Turmas", "PRAGMA integrity_check"}) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                lido += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) +
                        QLatin1Char(' ');
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return lido.trimmed();
}

// Each parameter pairs one working file name with one obstacle, and Corre picks the writer from
// the name alone. The run writes into pasta, while outraPasta holds the other school where a case
// needs one elsewhere.
class FicheirosTrabalho : public StoreFixture, public ::testing::WithParamInterface<SCaso> {
protected:
    // Writes the run's files into the folder: the annealing writes all four statistics files; the
    // trace log opens there at its next line.
    void Corre(TabHora* tab) {
        if (QLatin1String(GetParam().ficheiro) == QLatin1String(kRegisto)) {
            // The program's own log ("Trace_ORVO.log"), whatever log the tests before had.
            const std::filesystem::path anterior(CTrcLogger::GetLogPath());
            CTrcLogger::SetLogDir(pasta.path().toStdString());
            CTrcLogger::SetNamePostfix("ORVO");
            CTrcLogger::Log(3, "uma linha do registo");
            // The line has to reach the file before the log is pointed back at its former place,
            // because the test reads the file afterwards.
            CTrcLogger::Flush();
            const std::string nome = anterior.stem().string();
            // Dropping the first six characters, "Trace_", gives the postfix back: "Trace_ORVO"
            // becomes "ORVO". The std::min keeps substr from throwing on a shorter name, which
            // gives an empty postfix.
            CTrcLogger::SetNamePostfix(nome.substr(std::min<size_t>(nome.size(), 6)));
            CTrcLogger::SetLogDir(anterior.parent_path().string());
            return;
        }
        if (QLatin1String(GetParam().ficheiro) == QLatin1String("Distancias.dat")) {
            CDistanciasSolucoes distancias(tab, {1}, false);
            distancias.SetPasta(pasta.path());
            distancias.Calcula();
            return;
        }
        CorreRecozimentoCurto(tab, pasta.path());
    }

    QTemporaryDir pasta;
    QTemporaryDir outraPasta;
};

} // namespace

// The bytes of a file, read without changing it.
QByteArray Conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("não abre");
}

// The first switch places the obstacle and builds the message expected for it, Corre runs the
// writer over it, and the second switch checks what is left on disk. The state to compare with is
// fixed before the run, since afterwards any damage would already be in it.
TEST_P(FicheirosTrabalho, LeavesWhatIsNotItsOwnWholeAndSaysSo) {
    const SCaso& caso = GetParam();
    std::unique_ptr<TabHora> tab = Abre();
    const QString caminho = QDir(pasta.path()).filePath(QLatin1String(caso.ficheiro));
    const QString escola = QDir(outraPasta.path()).filePath(QStringLiteral("escola.mdb"));
    const bool registo = QLatin1String(caso.ficheiro) == QLatin1String(kRegisto);
    std::unique_ptr<COutroPrograma> outro;
    std::unique_ptr<FifoVigiado> fifo;
    // Stays -1 when no socket is made. The variable hides the system call of the same name, hence
    // the :: in the call below.
    int socket = -1;
    QString esperado;
    const auto recusa = [&](const char* fim) {
        esperado = QLatin1Char('"') + caminho + QLatin1Char('"') + QString::fromUtf8(fim);
    };
    switch (caso.alvo) {
    case EAlvo::FicheiroSimples: {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("uma execução anterior\r\n");
        break;
    }
    case EAlvo::LigacaoOutraBase:
    case EAlvo::LigacaoPendente:
        if (caso.alvo == EAlvo::LigacaoOutraBase)
            school.get()->Execute(QStringLiteral("VACUUM INTO ?"), {escola});
        std::filesystem::create_symlink(escola.toStdString(), caminho.toStdString());
        recusa(" é uma ligação simbólica: não foi aberto nem alterado.");
        break;
    case EAlvo::OutraBase:
    case EAlvo::BaseAbertaNoutro:
    case EAlvo::MemoriaBaseAbertaNoutro: {
        // In the shared memory case the database goes into the other folder, because the working
        // name is taken later by the hard link; otherwise the database itself sits under the
        // working name.
        const QString base = caso.alvo == EAlvo::MemoriaBaseAbertaNoutro ? escola : caminho;
        school.get()->Execute(QStringLiteral("VACUUM INTO ?"), {base});
        if (caso.alvo != EAlvo::OutraBase) {
            // In WAL mode with automatic checkpoints off, the update waits in the "-wal" file
            // instead of the database file, so damage to the side files during the run could lose
            // it.
            outro = std::make_unique<COutroPrograma>(
                base,
                "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE Turmas SET Titulo='Outro'");
            // The hard link below needs an existing "-shm", which SQLite makes only once the
            // database is in use in WAL mode, so the other program must be ready first.
            ASSERT_TRUE(outro->Pronto());
        }
        // The other program maps its "-shm": the working file is another name of it.
        if (caso.alvo == EAlvo::MemoriaBaseAbertaNoutro)
            std::filesystem::create_hard_link((escola + QStringLiteral("-shm")).toStdString(),
                                              caminho.toStdString());
        recusa(" é um ficheiro de uma base de dados: não foi aberto nem alterado.");
        break;
    }
    case EAlvo::Fifo:
        fifo = std::make_unique<FifoVigiado>(caminho);
        ASSERT_TRUE(fifo->Criado());
        recusa(" não é um ficheiro regular: não foi aberto nem alterado.");
        break;
    case EAlvo::Socket: {
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        const QByteArray nome = QFile::encodeName(caminho);
        // Strictly less leaves room for the closing zero, which the zeroed structure supplies,
        // since memcpy copies only the name.
        ASSERT_LT(static_cast<size_t>(nome.size()), sizeof endereco.sun_path);
        std::memcpy(endereco.sun_path, nome.constData(), static_cast<size_t>(nome.size()));
        ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
        recusa(" não é um ficheiro regular: não foi aberto nem alterado.");
        break;
    }
    }
    // The trace log says nothing: it stays closed.
    if (registo)
        esperado.clear();
    // Behind a link or a shared memory file the school lives in escola, not under the working
    // name, so harm to it would show there.
    const QString real = caso.alvo == EAlvo::LigacaoOutraBase || caso.alvo == EAlvo::MemoriaBaseAbertaNoutro
                             ? escola
                             : caminho;
    QString antes;
    if (caso.alvo == EAlvo::BaseAbertaNoutro || caso.alvo == EAlvo::MemoriaBaseAbertaNoutro)
        antes = QStringLiteral("Outro ok");
    else if (caso.alvo == EAlvo::LigacaoOutraBase || caso.alvo == EAlvo::OutraBase)
        antes = LeEscola(real);
    const QByteArray memoria = caso.alvo == EAlvo::MemoriaBaseAbertaNoutro ? Conteudo(caminho) : QByteArray();

    Corre(tab.get());

    // Messages that do not name this file are left out; the comparison then demands exactly one
    // for a refused file and none for a plain file or the log.
    QStringList caixas;
    for (const QString& e : recorder->Erros())
        if (e.contains(QLatin1String(caso.ficheiro)))
            caixas << e.trimmed();
    EXPECT_EQ(caixas, esperado.isEmpty() ? QStringList() : QStringList{esperado});
    if (fifo) {
        EXPECT_FALSE(fifo->Fim()) << "the run waited on the pipe";
    }
    if (caso.alvo == EAlvo::MemoriaBaseAbertaNoutro) {
        EXPECT_EQ(Conteudo(caminho), memoria) << "the other program's shared memory was changed";
    }
    // The other program ends before the school is read back, so the final check covers what it
    // leaves behind on closing.
    if (outro) {
        EXPECT_TRUE(outro->Fecha()) << "the other program did not end as it should";
    }
    if (socket >= 0)
        ::close(socket);
    switch (caso.alvo) {
    case EAlvo::FicheiroSimples: {
        const QByteArray escrito = Conteudo(caminho);
        if (registo) {
            EXPECT_TRUE(escrito.startsWith("uma execução anterior")) << "the log adds its lines";
            EXPECT_TRUE(escrito.contains("uma linha do registo"));
        } else {
            EXPECT_FALSE(escrito.contains("uma execução anterior")) << "the run's own file is written anew";
        }
        break;
    }
    case EAlvo::LigacaoPendente:
        EXPECT_FALSE(QFileInfo::exists(escola)) << "nothing made where the link leads";
        break;
    case EAlvo::Fifo:
    case EAlvo::Socket: {
        // lstat looks at the name itself without opening it, so the check neither waits on the
        // pipe nor follows a link put in its place.
        struct stat estado {};
        ASSERT_EQ(::lstat(QFile::encodeName(caminho).constData(), &estado), 0);
        EXPECT_TRUE(caso.alvo == EAlvo::Fifo ? S_ISFIFO(estado.st_mode) : S_ISSOCK(estado.st_mode));
        break;
    }
    default:
        EXPECT_EQ(LeEscola(real), antes);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ficheiros, FicheirosTrabalho, ::testing::ValuesIn([] {
                             std::vector<SCaso> casos;
                             static const std::pair<EAlvo, const char*> alvos[] = {
                                 {EAlvo::FicheiroSimples, "ficheiro simples"},
                                 {EAlvo::LigacaoOutraBase, "ligacao a outra base"},
                                 {EAlvo::LigacaoPendente, "ligacao pendente"},
                                 {EAlvo::OutraBase, "outra base"},
                                 {EAlvo::BaseAbertaNoutro, "base aberta noutro programa"},
                                 {EAlvo::MemoriaBaseAbertaNoutro, "shm de base aberta noutro programa"},
                                 {EAlvo::Fifo, "fifo"},
                                 {EAlvo::Socket, "socket"},
                             };
                             // Static, because each case keeps a pointer into these strings after
                             // the lambda has returned.
                             static std::vector<std::string> nomes;
                             // Six file names times eight obstacles make 48. Growth beyond the
                             // reserved room would move the strings and could leave the stored
                             // c_str() pointers dangling, so the number must rise when either list
                             // grows.
                             nomes.reserve(48);
                             for (const char* ficheiro : {"Var.dat", "T1_000.dat", "FValues_T1_000.dat",
                                                          "HashValueInit.dat", "Distancias.dat", kRegisto})
                                 for (const auto& [alvo, texto] : alvos) {
                                     nomes.push_back(std::string(ficheiro) + " " + texto);
                                     casos.push_back({nomes.back().c_str(), ficheiro, alvo});
                                 }
                             return casos;
                         }()),
                         NomeCaso());
