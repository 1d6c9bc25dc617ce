// The files of an open database while a test sends a file out to one of them: the ways a path
// leads there (the targets), a watch on every open of those files, the locks the process holds on
// them and their contents, all looked at without opening them (the close of a descriptor of one
// of them would release the locks this very process holds).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// One of the database's files ("" the database, "-wal", "-shm", "-journal") and how the path
// leads to it: its own name, a symbolic link or a hard link.
struct SAlvoBase {
    enum EForma { Directo, Simbolica, Fisica };
    const char* nome;
    const char* sufixo;
    EForma forma;
};

// A database in WAL mode: itself, its "-wal" and its "-shm", each by its name, a symbolic link and
// a hard link; its "-journal", not made yet, by its name and by a link that leads to it.
inline const std::vector<SAlvoBase>& AlvosWal() {
    static const std::vector<SAlvoBase> alvos = {
        {"base", "", SAlvoBase::Directo},
        {"base por ligacao simbolica", "", SAlvoBase::Simbolica},
        {"base por ligacao fisica", "", SAlvoBase::Fisica},
        {"wal", "-wal", SAlvoBase::Directo},
        {"wal por ligacao simbolica", "-wal", SAlvoBase::Simbolica},
        {"wal por ligacao fisica", "-wal", SAlvoBase::Fisica},
        {"shm", "-shm", SAlvoBase::Directo},
        {"shm por ligacao simbolica", "-shm", SAlvoBase::Simbolica},
        {"shm por ligacao fisica", "-shm", SAlvoBase::Fisica},
        {"journal por fazer", "-journal", SAlvoBase::Directo},
        {"journal por fazer por ligacao simbolica", "-journal", SAlvoBase::Simbolica},
    };
    return alvos;
}

// A shared database (the rollback journal) while it writes: its "-journal" in the three ways.
inline const std::vector<SAlvoBase>& AlvosDiario() {
    static const std::vector<SAlvoBase> alvos = {
        {"journal", "-journal", SAlvoBase::Directo},
        {"journal por ligacao simbolica", "-journal", SAlvoBase::Simbolica},
        {"journal por ligacao fisica", "-journal", SAlvoBase::Fisica},
    };
    return alvos;
}

// The path that leads to the target from the database at `base`: the file's own name, or a new
// link named `nome` in `pasta` (an earlier one of that name is removed first).
inline QString CaminhoAlvo(const SAlvoBase& alvo, const QString& base, const QString& pasta,
                           const QString& nome) {
    const std::string ficheiro = (base + QLatin1String(alvo.sufixo)).toStdString();
    if (alvo.forma == SAlvoBase::Directo)
        return QString::fromStdString(ficheiro);
    const QString ligacao = QDir(pasta).filePath(nome);
    ::unlink(QFile::encodeName(ligacao).constData());
    std::error_code ec;
    if (alvo.forma == SAlvoBase::Simbolica)
        std::filesystem::create_symlink(ficheiro, ligacao.toStdString(), ec);
    else
        std::filesystem::create_hard_link(ficheiro, ligacao.toStdString(), ec);
    return ec ? QString() : ligacao;
}

// Every open, write, creation, removal or rename of the database's files from the moment the
// watch starts, by anyone (inotify: the files are watched without being opened).
class CVigiaBaseAberta {
public:
    explicit CVigiaBaseAberta(const QString& base) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const QFileInfo info(base);
        for (const char* sufixo : {"", "-wal", "-shm", "-journal"}) {
            const QString nome = info.fileName() + QLatin1String(sufixo);
            m_Nomes << nome;
            const int wd =
                ::inotify_add_watch(m_fd, QFile::encodeName(base + QLatin1String(sufixo)).constData(),
                                    IN_OPEN | IN_MODIFY | IN_DELETE_SELF | IN_MOVE_SELF);
            if (wd >= 0)
                m_Vigiados[wd] = nome;
        }
        // A name not made yet is seen through its folder.
        m_nPasta =
            ::inotify_add_watch(m_fd, QFile::encodeName(info.absolutePath()).constData(),
                                IN_OPEN | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~CVigiaBaseAberta() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CVigiaBaseAberta(const CVigiaBaseAberta&) = delete;
    CVigiaBaseAberta& operator=(const CVigiaBaseAberta&) = delete;

    // What happened to them since the start (or the last call), one "<event> <file>" each.
    QStringList Eventos() {
        QStringList eventos;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                QString nome;
                if (e->wd == m_nPasta && e->len > 0) {
                    nome = QFile::decodeName(e->name);
                    // Other files of the folder are the test's or the user's.
                    if (!m_Nomes.contains(nome, Qt::CaseInsensitive))
                        continue;
                } else if (const auto v = m_Vigiados.find(e->wd); v != m_Vigiados.end()) {
                    nome = v->second;
                } else {
                    continue;
                }
                if (e->mask & IN_IGNORED)
                    continue;
                eventos << Evento(e->mask) + QLatin1Char(' ') + nome;
            }
        }
        eventos.removeDuplicates();
        return eventos;
    }

private:
    static QString Evento(uint32_t mascara) {
        const std::pair<uint32_t, const char*> nomes[] = {
            {IN_OPEN, "aberto"},         {IN_MODIFY, "escrito"},    {IN_CREATE, "criado"},
            {IN_DELETE, "apagado"},      {IN_MOVED_FROM, "movido"}, {IN_MOVED_TO, "substituido"},
            {IN_DELETE_SELF, "apagado"}, {IN_MOVE_SELF, "movido"}};
        QStringList texto;
        for (const auto& [bit, nome] : nomes)
            if (mascara & bit)
                texto << QLatin1String(nome);
        return texto.join(QLatin1Char('+'));
    }

    int m_fd = -1;
    int m_nPasta = -1;
    std::map<int, QString> m_Vigiados;
    QStringList m_Nomes;
};

// The locks this process holds on the database's files ("<file> <kind> <start> <end>"), as the
// kernel lists them with the descriptors the process already has of each file
// (/proc/self/fdinfo: a snapshot of one file, unlike /proc/locks, which other processes change
// while it is read).
inline QStringList TrincosBaseAberta(const QString& base) {
    std::map<ino_t, QString> nomes;
    const QFileInfo info(base);
    for (const char* sufixo : {"", "-wal", "-shm", "-journal"}) {
        struct stat estado {};
        if (::stat(QFile::encodeName(base + QLatin1String(sufixo)).constData(), &estado) == 0)
            nomes[estado.st_ino] = info.fileName() + QLatin1String(sufixo);
    }
    QStringList trincos;
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta)
        return {QStringLiteral("/proc/self/fd ilegível")};
    while (const dirent* entrada = ::readdir(pasta)) {
        struct stat estado {};
        const QByteArray fd(entrada->d_name);
        if (fd.startsWith('.') || ::stat(("/proc/self/fd/" + fd).constData(), &estado) != 0)
            continue;
        const auto nome = nomes.find(estado.st_ino);
        if (nome == nomes.end())
            continue;
        QFile detalhes(QString::fromLatin1("/proc/self/fdinfo/" + fd));
        if (!detalhes.open(QIODevice::ReadOnly))
            continue;
        // "lock:\t1: POSIX  ADVISORY  READ <pid> <maj>:<min>:<inode> <start> <end>"
        for (const QByteArray& linha : detalhes.readAll().split('\n')) {
            const QList<QByteArray> campos = linha.simplified().split(' ');
            if (campos.size() >= 9 && campos[0] == "lock:")
                trincos << nome->second + QLatin1Char(' ') +
                               QString::fromLatin1(campos[4] + ' ' + campos[7] + ' ' + campos[8]);
        }
    }
    ::closedir(pasta);
    trincos.sort();
    return trincos;
}

// The contents of the database's files that exist, summed up by another program (sha256sum):
// this process never opens them.
inline QStringList ResumoBaseAberta(const QString& base) {
    QStringList ficheiros;
    for (const char* sufixo : {"", "-wal", "-shm"})
        if (QFileInfo::exists(base + QLatin1String(sufixo)))
            ficheiros << base + QLatin1String(sufixo);
    QProcess soma;
    soma.start(QStringLiteral("sha256sum"), ficheiros);
    if (!soma.waitForFinished(60000))
        return {QStringLiteral("sha256sum não terminou")};
    return QString::fromLatin1(soma.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
