// A database the program copies over, reads from, or opens read only is whole, whatever a killed
// program or a second one left on the target: the data written or read is the target's committed
// state, or the operation is refused in words; the file passes SQLite's integrity check; another
// program's commits stay as it made them.
//
// The target is a copy of the store's school whose term is "ALVO". Another program (a child
// process, support/OutroPrograma.h) leaves it in the state of the row: its commit "NOVA" still in
// a "-wal" it never closed (with or without its "-shm"), a transaction "VELHA" half written over
// the file with the old pages in a hot "-journal", or the file held open with "NOVA" committed; or
// the target's name is a link to another school's file, or a link that leads nowhere.
#include "OperacoesFixture.h"

#include "db/ADODatabase.h"
#include "platform/UserException.h"
#include "support/NomeCaso.h"
#include "support/OutroPrograma.h"
#include "support/OutroUtilizador.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The other program's commit, kept in the log it never checkpoints.
const char* const kNova = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                          "UPDATE Epocas SET Sigla='NOVA'; DELETE FROM AtribuicaoDocentes;";
// The other program's transaction with the rollback journal, larger than its cache: the file is
// written before the commit, its old pages saved in the journal.
const char* const kVelhaAMeio =
    "PRAGMA journal_mode=DELETE; CREATE TABLE Lastro(x); PRAGMA cache_size=10; BEGIN; "
    "UPDATE Epocas SET Sigla='VELHA'; DELETE FROM AtribuicaoDocentes; WITH RECURSIVE n(i) AS (SELECT 1 "
    "UNION ALL SELECT i+1 FROM n WHERE i<400) INSERT INTO Lastro SELECT zeroblob(1000) FROM n;";

enum class EOperacao { Copiar, Ler, AbrirSoLeitura };
enum class EAlvo {
    Simples,
    RegistoVelho,
    RegistoSemIndice,
    DiarioQuente,
    AbertaNoutro,
    LigacaoOutra,
    LigacaoPendente
};

// What the operation must give: the terms the data shows, or its one box, "%1" the target's path
// and "%2" the file beside it.
struct SCaso {
    const char* nome;
    EOperacao operacao;
    EAlvo alvo;
    const char* resultado;
};

void PrintTo(const SCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

const char* const kRemover = "!Não é possivel remover o ficheiro: %1.";
const char* const kNaoExiste = "!A base de dados \"%1\" não existe.";
const char* const kDiario =
    "!A base de dados \"%1\" ficou a meio de uma gravação: o ficheiro \"%2\" guarda o que "
    "ela tinha antes. Só quem pode escrever na base de dados e na sua pasta a pode repor; "
    "até lá não é lida.";
const char* const kRegisto =
    "!A base de dados \"%1\" tem gravações no ficheiro \"%2\" que ainda não passaram para "
    "ela. Só quem pode escrever na base de dados e na sua pasta as pode juntar; até lá "
    "não é lida.";

QString Texto(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    QString texto;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    else
        texto = QStringLiteral("erro: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return texto;
}

// What any program reads in the file now, settling what it finds beside it as SQLite does (or,
// given a URI, what a read-only connection reads through it): the terms' siglas, and the
// integrity check's answer.
QString LeComoOutroPrograma(const QString& caminho, const char* uri = nullptr) {
    sqlite3* db = nullptr;
    QString lido = QStringLiteral("não abre");
    const QByteArray nome = uri ? QByteArray(uri) : QFile::encodeName(caminho);
    if (sqlite3_open_v2(nome.constData(), &db,
                        (uri ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK)
        lido = Texto(db, "SELECT group_concat(Sigla) FROM Epocas") + QLatin1Char(' ') +
               Texto(db, "PRAGMA integrity_check");
    sqlite3_close(db);
    return lido;
}

void Executa(const QString& caminho, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The files of a folder and their contents.
QStringList Conteudo(const QString& pasta) {
    QStringList ficheiros;
    for (const QFileInfo& f :
         QDir(pasta).entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        QFile ficheiro(f.filePath());
        const QByteArray resumo =
            f.isSymLink() || !ficheiro.open(QIODevice::ReadOnly)
                ? f.symLinkTarget().toUtf8()
                : QCryptographicHash::hash(ficheiro.readAll(), QCryptographicHash::Sha1).toHex();
        ficheiros << f.fileName() + QLatin1Char(' ') + QString::fromLatin1(resumo);
    }
    return ficheiros;
}

void Permite(const QString& caminho, bool escrita) {
    const auto leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto entrada = QFileInfo(caminho).isDir()
                             ? QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther
                             : QFileDevice::Permissions();
    QFile::setPermissions(caminho, leitura | entrada |
                                       (escrita ? QFileDevice::WriteOwner : QFileDevice::Permissions()));
}

class BaseInteira : public OperacoesFixture, public ::testing::WithParamInterface<SCaso> {
protected:
    void SetUp() override {
        OperacoesFixture::SetUp();
        ASSERT_TRUE(pasta.isValid() && outraPasta.isValid());
        AbreStore();
        alvo = pasta.filePath(QStringLiteral("alvo.mdb"));
        outra = outraPasta.filePath(QStringLiteral("outra.mdb"));
    }
    void TearDown() override {
        Restaura();
        OperacoesFixture::TearDown();
    }
    // The folders and files writable again, then the holder closes the file: its commits are its
    // own, and reach the file as it closes.
    void Restaura() {
        for (const QString& p : {pasta.path(), outraPasta.path()}) {
            Permite(p, true);
            for (const QString& f : QDir(p).entryList(QDir::Files))
                Permite(QDir(p).filePath(f), true);
        }
        detentor.reset();
    }

    // A copy of the school whose term is "ALVO", in WAL mode, closed.
    void Escola(const QString& caminho) {
        school.get()->Execute(QStringLiteral("VACUUM INTO ?"), {caminho});
        Executa(caminho, "PRAGMA journal_mode=WAL; UPDATE Epocas SET Sigla='ALVO';");
    }

    // Leaves the target in the row's state; the path the operation is given is `alvo`.
    void Prepara(EAlvo estado) {
        if (estado == EAlvo::LigacaoOutra || estado == EAlvo::LigacaoPendente) {
            if (estado == EAlvo::LigacaoOutra)
                Escola(outra);
            fs::create_symlink(outra.toStdString(), alvo.toStdString());
            return;
        }
        Escola(alvo);
        switch (estado) {
        case EAlvo::RegistoVelho:
        case EAlvo::RegistoSemIndice: {
            COutroPrograma morto(alvo, kNova);
            ASSERT_TRUE(morto.Pronto());
            morto.Morre();
            ASSERT_GT(QFileInfo(alvo + QStringLiteral("-wal")).size(), 32);
            if (estado == EAlvo::RegistoSemIndice) {
                ASSERT_TRUE(QFile::remove(alvo + QStringLiteral("-shm")));
            }
            break;
        }
        case EAlvo::DiarioQuente: {
            COutroPrograma morto(alvo, kVelhaAMeio);
            ASSERT_TRUE(morto.Pronto());
            morto.Morre();
            ASSERT_GT(QFileInfo(alvo + QStringLiteral("-journal")).size(), 0);
            // As it stands, the file holds the transaction that never committed.
            ASSERT_EQ(
                LeComoOutroPrograma(
                    alvo, QByteArray("file:" + QFile::encodeName(alvo) + "?mode=ro&immutable=1").constData()),
                QStringLiteral("VELHA ok"));
            break;
        }
        case EAlvo::AbertaNoutro:
            detentor = std::make_unique<COutroPrograma>(alvo, kNova);
            ASSERT_TRUE(detentor->Pronto());
            break;
        default:
            break;
        }
    }

    // What the operation gives: the terms it wrote or read, or its box.
    QString Opera(EOperacao operacao) {
        msg->erros.clear();
        QString dado;
        switch (operacao) {
        case EOperacao::Copiar:
            if (tab->CopiaBaseDados(alvo, {1}))
                dado = LeComoOutroPrograma(alvo).section(QLatin1Char(' '), 0, 0);
            break;
        case EOperacao::Ler: {
            std::vector<BugData> erros;
            if (tab->LeBaseDados(alvo, {1}, erros))
                dado = Scalar(QStringLiteral("SELECT group_concat(Sigla) FROM Epocas WHERE NumEpoca<>1"))
                           .toString();
            break;
        }
        case EOperacao::AbrirSoLeitura: {
            // A file its user cannot write, in a folder where nothing can be made.
            for (const QString& p : {alvo, outra})
                Permite(p, false);
            for (const QString& p : {pasta.path(), outraPasta.path()})
                Permite(p, false);
            CComoOutroUtilizador outroUtilizador;
            try {
                TabHora leitor(alvo, QDir::tempPath());
                if (leitor.GetDatabase()->IsReadOnly() && leitor.GetEpoca())
                    dado = leitor.GetEpoca()->GetSigla();
            } catch (const CUserException&) {
            }
            // Opened, the user is told once why it is read only.
            if (!dado.isEmpty()) {
                const QString aviso =
                    QStringLiteral(
                        "A base de dados \"%1\" foi aberta só para leitura: este utilizador não tem "
                        "permissão para escrever no ficheiro.\nNenhuma alteração pode ser gravada nela.")
                        .arg(QDir::toNativeSeparators(alvo));
                EXPECT_EQ(msg->erros.value(0), aviso);
                if (!msg->erros.isEmpty())
                    msg->erros.removeFirst();
            }
            break;
        }
        }
        if (!msg->erros.isEmpty())
            return QLatin1Char('!') +
                   msg->erros.join(QLatin1Char('|')).trimmed().section(QLatin1Char('\n'), 0, 0);
        return dado;
    }

    QTemporaryDir pasta;
    QTemporaryDir outraPasta;
    QString alvo;
    QString outra;
    std::unique_ptr<COutroPrograma> detentor;
};

// The target's committed state, as the row leaves it.
QString Committed(EAlvo alvo) {
    switch (alvo) {
    case EAlvo::RegistoVelho:
    case EAlvo::RegistoSemIndice:
    case EAlvo::AbertaNoutro:
        return QStringLiteral("NOVA");
    default:
        return QStringLiteral("ALVO");
    }
}

} // namespace

TEST_P(BaseInteira, GivesTheTargetsCommittedStateOrRefusesIt) {
    const SCaso& caso = GetParam();
    Prepara(caso.alvo);
    if (HasFatalFailure())
        return;
    const QStringList antes = Conteudo(pasta.path());
    const QString lado = QDir::toNativeSeparators(
        alvo + (caso.alvo == EAlvo::DiarioQuente ? QStringLiteral("-journal") : QStringLiteral("-wal")));
    const QString resultado = QString::fromUtf8(caso.resultado);
    const bool recusa = resultado.startsWith(QLatin1Char('!'));

    EXPECT_EQ(Opera(caso.operacao), resultado.arg(QDir::toNativeSeparators(alvo), lado));

    // A read only open makes and changes nothing beside the file.
    if (caso.operacao == EOperacao::AbrirSoLeitura) {
        EXPECT_EQ(Conteudo(pasta.path()), antes);
    }
    Restaura();
    const bool copiado = caso.operacao == EOperacao::Copiar && !recusa;
    if (copiado) {
        // The copy alone, without the old file's side files or a temporary file.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  QStringList{QStringLiteral("alvo.mdb")});
        EXPECT_FALSE(QFileInfo(alvo).isSymLink());
        EXPECT_EQ(LeComoOutroPrograma(alvo), QStringLiteral("T1 ok"));
    } else {
        EXPECT_FALSE(QDir(pasta.path()).entryList().join(QLatin1Char(' ')).contains(QStringLiteral(".tmp")));
    }
    // The target's own file, or the other school's a link leads to: its committed state, whole.
    if (caso.alvo == EAlvo::LigacaoPendente) {
        EXPECT_FALSE(QFileInfo::exists(outra)) << "nothing made where the link leads";
    } else if (caso.alvo == EAlvo::LigacaoOutra || !copiado) {
        EXPECT_EQ(LeComoOutroPrograma(caso.alvo == EAlvo::LigacaoOutra ? outra : alvo),
                  Committed(caso.alvo) + QStringLiteral(" ok"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alvos, BaseInteira,
    ::testing::ValuesIn(std::vector<SCaso>{
        {"Copiar simples", EOperacao::Copiar, EAlvo::Simples, "T1"},
        {"Copiar sobre registo velho", EOperacao::Copiar, EAlvo::RegistoVelho, "T1"},
        {"Copiar sobre registo sem indice", EOperacao::Copiar, EAlvo::RegistoSemIndice, "T1"},
        {"Copiar sobre diario quente", EOperacao::Copiar, EAlvo::DiarioQuente, "T1"},
        {"Copiar sobre base aberta noutro programa", EOperacao::Copiar, EAlvo::AbertaNoutro, kRemover},
        {"Copiar sobre ligacao a outra base", EOperacao::Copiar, EAlvo::LigacaoOutra, "T1"},
        {"Copiar sobre ligacao pendente", EOperacao::Copiar, EAlvo::LigacaoPendente, "T1"},
        {"Ler simples", EOperacao::Ler, EAlvo::Simples, "ALVO"},
        {"Ler com registo velho", EOperacao::Ler, EAlvo::RegistoVelho, "NOVA"},
        {"Ler com registo sem indice", EOperacao::Ler, EAlvo::RegistoSemIndice, "NOVA"},
        {"Ler com diario quente", EOperacao::Ler, EAlvo::DiarioQuente, "ALVO"},
        {"Ler base aberta noutro programa", EOperacao::Ler, EAlvo::AbertaNoutro, "NOVA"},
        {"Ler por ligacao a outra base", EOperacao::Ler, EAlvo::LigacaoOutra, "ALVO"},
        {"Ler por ligacao pendente", EOperacao::Ler, EAlvo::LigacaoPendente, kNaoExiste},
        {"So leitura simples", EOperacao::AbrirSoLeitura, EAlvo::Simples, "ALVO"},
        {"So leitura com registo velho", EOperacao::AbrirSoLeitura, EAlvo::RegistoVelho, "NOVA"},
        {"So leitura com registo sem indice", EOperacao::AbrirSoLeitura, EAlvo::RegistoSemIndice, kRegisto},
        {"So leitura com diario quente", EOperacao::AbrirSoLeitura, EAlvo::DiarioQuente, kDiario},
        {"So leitura aberta noutro programa", EOperacao::AbrirSoLeitura, EAlvo::AbertaNoutro, "NOVA"},
        {"So leitura por ligacao a outra base", EOperacao::AbrirSoLeitura, EAlvo::LigacaoOutra, "ALVO"},
        {"So leitura por ligacao pendente", EOperacao::AbrirSoLeitura, EAlvo::LigacaoPendente, kNaoExiste},
    }),
    NomeCaso());
