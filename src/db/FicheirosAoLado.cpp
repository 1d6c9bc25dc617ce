/*
 * Decides what to do with a write-ahead log or rollback journal found beside an SQLite database
 * and not in use by a program. Examina compares the file and the database with the lines a writer
 * left behind, and answers whether the file may be applied or belongs elsewhere. Its result, which
 * carries the file's device and inode, then goes to PoeDeParte, which renames that same file so
 * that SQLite no longer finds it under the expected name. Motivo words the reason, both for the
 * report of a rename and for the exception when it fails.
 */
#include "db/FicheirosAoLado.h"

#include "db/ADOException.h"
#include "db/BaseEmUso.h"
#include "platform/BasesAbertas.h"
#include "platform/FicheiroSaida.h"
#include "platform/PosseEscrita.h"
#include "platform/TrcLogger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads four bytes with the highest first, the order of the log's header fields: 00 00 10 00 gives
// 4096. Each byte that is shifted is widened first, so a high bit cannot overflow an int.
std::uint32_t InteiroGrande(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Whether the log holds a frame of its current run: a header of a write-ahead log, and a first frame
// whole, with the header's salts (a log emptied by a checkpoint that restarts it keeps its old
// frames, with old salts, which SQLite never reads). It is read only once this process is known not
// to have it open.
bool TemGravacoes(const QByteArray& registo, std::int64_t tamanho) {
    // A log header takes 32 bytes, so a file no longer than that holds no frame.
    if (tamanho <= 32)
        return false;
    const int fd = ::open(registo.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The 56 bytes are the 32 of the log header and the 24 of the first frame's header.
    unsigned char inicio[56] = {};
    const bool lido = ::pread(fd, inicio, sizeof inicio, 0) == static_cast<ssize_t>(sizeof inicio);
    ::close(fd);
    const std::uint32_t magia = InteiroGrande(inicio);
    const std::uint32_t pagina = InteiroGrande(inicio + 8);
    // The salts stand at 16 and 20 in the log header and at 8 and 12 in the frame header, hence 40
    // and 44 here. With pages of 4096 bytes the file needs at least 32 + 24 + 4096 = 4152 bytes.
    return lido && (magia == 0x377f0682u || magia == 0x377f0683u) && pagina >= 512 &&
           tamanho >= 32 + 24 + static_cast<std::int64_t>(pagina) &&
           InteiroGrande(inicio + 40) == InteiroGrande(inicio + 16) &&
           InteiroGrande(inicio + 44) == InteiroGrande(inicio + 20);
}

QString VisivelLado(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

std::int64_t NanossegundosLado(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

CFicheirosAoLado::SExame CFicheirosAoLado::Examina(const QString& caminho) {
    SExame exame;
    const QByteArray base = CBaseEmUso::NomeBase(caminho);
    struct stat bd {};
    if (::stat(base.constData(), &bd) != 0)
        return exame;
    const QByteArray registo = base + "-wal";
    const QByteArray diario = base + "-journal";
    struct stat lado {};
    bool candidato = false;
    // The tests run in this order because TemGravacoes opens the log, which may happen only after
    // Contem has said that this process does not have it open. The journal is looked at only when
    // the log does not qualify; `lado` then describes whichever file was chosen.
    if (::lstat(registo.constData(), &lado) == 0 && S_ISREG(lado.st_mode) && lado.st_size > 32 &&
        !CBasesAbertas::Contem(QFile::decodeName(registo)) && TemGravacoes(registo, lado.st_size)) {
        candidato = true;
        exame.ficheiro = QFile::decodeName(registo);
    } else if (::lstat(diario.constData(), &lado) == 0 && S_ISREG(lado.st_mode) && lado.st_size > 0) {
        candidato = true;
        exame.diario = true;
        exame.ficheiro = QFile::decodeName(diario);
    }
    // Somebody's, alive: SQLite shares it with that program.
    if (!candidato || CBaseEmUso::LadosEmUso(caminho))
        return SExame{};
    exame.dispositivo = static_cast<std::uint64_t>(lado.st_dev);
    exame.inode = static_cast<std::uint64_t>(lado.st_ino);
    // Applying is the starting answer; only evidence in the lines left behind changes it. Without
    // lines, or with lines that cannot be read as numbers, it stands.
    exame.veredicto = SExame::EVeredicto::Aplica;
    const std::optional<QList<QByteArray>> linhas = CPosseEscrita::LinhasDeixadas(caminho);
    if (!linhas)
        return exame;
    bool numero = false;
    // The third line is the inode of the database that the writer had open. A missing line reads
    // as an empty text, fails to convert and skips the test.
    const qulonglong inode = linhas->value(2).trimmed().toULongLong(&numero);
    if (numero && inode != static_cast<qulonglong>(bd.st_ino)) {
        exame.veredicto = SExame::EVeredicto::Alheio;
        exame.outraBase = true;
        return exame;
    }
    // A rollback journal goes with writes made straight into the database, so a changed size or
    // time proves nothing against it. The marked line skips the comparison as well.
    if (exame.diario || linhas->contains(QByteArrayLiteral("a assentar")))
        return exame;
    // The fourth line holds the size and the modification time in nanoseconds, parted by a blank.
    // With "8192 5" recorded, a database that now has 12288 bytes, or another time, makes the log
    // foreign.
    const QList<QByteArray> estado = linhas->value(3).trimmed().split(' ');
    bool tamanhoLido = false;
    bool tempoLido = false;
    const qlonglong tamanho = estado.value(0).toLongLong(&tamanhoLido);
    const qlonglong tempo = estado.value(1).toLongLong(&tempoLido);
    if (tamanhoLido && tempoLido && (tamanho != bd.st_size || tempo != NanossegundosLado(bd.st_mtim)))
        exame.veredicto = SExame::EVeredicto::Alheio;
    return exame;
}

// The last text serves the remaining foreign case, a size or time that changed, so the function is
// meant for an examination that ended in Alheio. Both paths are filled in by one arg call, so a
// "%1" inside a path is not replaced again.
QString CFicheirosAoLado::Motivo(const QString& caminho, const SExame& exame) {
    if (exame.outraBase && exame.diario)
        return QStringLiteral(
                   "O ficheiro \"%1\", ao lado da base de dados \"%2\", é de outra base de dados, que "
                   "tinha este nome quando o programa que a gravava terminou a meio de uma gravação.")
            .arg(VisivelLado(exame.ficheiro), VisivelLado(caminho));
    if (exame.outraBase)
        return QStringLiteral(
                   "O ficheiro \"%1\", ao lado da base de dados \"%2\", guarda gravações de outra base "
                   "de dados, que tinha este nome quando o programa que as fez terminou sem as passar "
                   "para ela.")
            .arg(VisivelLado(exame.ficheiro), VisivelLado(caminho));
    return QStringLiteral(
               "O ficheiro \"%1\", ao lado da base de dados \"%2\", guarda gravações que o programa que "
               "as fez terminou sem passar para ela, e a base de dados foi gravada depois disso por "
               "outro nome, ou substituída: aplicá-las desfaria o que foi gravado depois.")
        .arg(VisivelLado(exame.ficheiro), VisivelLado(caminho));
}

// Gives the message to show once the file is renamed, or an empty text when the examined file is
// no longer there. It throws when the file is there but cannot be moved.
QString CFicheirosAoLado::PoeDeParte(const QString& caminho, const SExame& exame) {
    const QByteArray nome = QFile::encodeName(exame.ficheiro);
    struct stat lado {};
    // Gone, or another file since (somebody set it aside, or a program made a new one): nothing of
    // the examined file to set aside.
    if (::lstat(nome.constData(), &lado) != 0 ||
        static_cast<std::uint64_t>(lado.st_dev) != exame.dispositivo ||
        static_cast<std::uint64_t>(lado.st_ino) != exame.inode)
        return QString();
    int erro = 0;
    QString novo;
    // Asked again because a program may have opened the files since the examination. EBUSY also
    // selects the wording of the exception below.
    if (CBaseEmUso::LadosEmUso(caminho)) {
        erro = EBUSY;
    } else {
        const QString data = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // A taken name gives EEXIST and leads to the next: no suffix, then "-2" up to "-100". If
        // all are taken, EEXIST remains and the function throws; after a success `novo` holds the
        // name used.
        for (int n = 1; n <= 100; ++n) {
            novo = exame.ficheiro + QStringLiteral(".posto-de-parte-") + data +
                   (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
            const QByteArray destino = QFile::encodeName(novo);
            erro =
                ::renameat2(AT_FDCWD, nome.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) == 0
                    ? 0
                    : errno;
            // A file system without the flag: the name is asked first.
            if (erro == EINVAL) {
                struct stat ocupado {};
                erro = ::lstat(destino.constData(), &ocupado) == 0            ? EEXIST
                       : ::rename(nome.constData(), destino.constData()) == 0 ? 0
                                                                              : errno;
            }
            if (erro != EEXIST)
                break;
        }
    }
    if (erro != 0) {
        CTrcLogger::Log(2, "CFicheirosAoLado: %s not set aside: errno %d", nome.constData(), erro);
        // Throwing keeps the caller from going on to open the database while the foreign file
        // still has the name under which SQLite would apply it.
        throw CADOException(
            SQLITE_CANTOPEN,
            Motivo(caminho, exame) +
                QStringLiteral(" Não foi aplicado, nem pôde ser posto de parte (%1): a base de "
                               "dados não foi aberta. Mude o nome a esse ficheiro, ou tire-o da "
                               "pasta, e abra-a de novo.")
                    .arg(erro == EBUSY ? QStringLiteral("outro programa começou a usá-lo")
                                       : CFicheiroSaida::DescricaoErro(erro)));
    }
    CTrcLogger::Log(2, "CFicheirosAoLado: %s set aside as %s", nome.constData(), qPrintable(novo));
    return Motivo(caminho, exame) +
           QStringLiteral(" Não foi aplicado: foi posto de parte como \"%1\".").arg(VisivelLado(novo));
}
