#include "platform/BasesAbertas.h"

#include <QFile>

#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

// SQLite's files beside a database, named after it.
const char* const kSufixos[] = {"-wal", "-shm", "-journal"};

std::mutex& Trinco() {
    static std::mutex trinco;
    return trinco;
}

// Each open file with its number of connections.
std::map<CBasesAbertas::SFicheiro, int>& Abertas() {
    static std::map<CBasesAbertas::SFicheiro, int> abertas;
    return abertas;
}

std::optional<CBasesAbertas::SFicheiro> Identifica(const QByteArray& caminho) {
    struct stat estado {};
    if (caminho.isEmpty() || ::stat(caminho.constData(), &estado) != 0)
        return std::nullopt;
    return CBasesAbertas::SFicheiro{static_cast<std::uint64_t>(estado.st_dev),
                                    static_cast<std::uint64_t>(estado.st_ino)};
}

// Whether the file at the path is open; the caller holds the lock.
bool Aberta(const QByteArray& caminho) {
    const std::optional<CBasesAbertas::SFicheiro> ficheiro = Identifica(caminho);
    return ficheiro && Abertas().count(*ficheiro) > 0;
}

// Whether the path is an open database's name with one of SQLite's endings; the caller holds the
// lock.
bool AoLadoDeAberta(const QByteArray& caminho) {
    for (const char* sufixo : kSufixos) {
        if (caminho.endsWith(sufixo) && Aberta(caminho.chopped(static_cast<qsizetype>(qstrlen(sufixo)))))
            return true;
    }
    return false;
}

} // namespace

std::optional<CBasesAbertas::SFicheiro> CBasesAbertas::Regista(const QString& caminho) {
    const std::optional<SFicheiro> ficheiro = Identifica(QFile::encodeName(caminho));
    if (ficheiro) {
        std::lock_guard lock(Trinco());
        ++Abertas()[*ficheiro];
    }
    return ficheiro;
}

void CBasesAbertas::Retira(const SFicheiro& ficheiro) {
    std::lock_guard lock(Trinco());
    const auto i = Abertas().find(ficheiro);
    if (i != Abertas().end() && --i->second <= 0)
        Abertas().erase(i);
}

bool CBasesAbertas::Contem(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    std::lock_guard lock(Trinco());
    return !Abertas().empty() && (Aberta(nome) || AoLadoDeAberta(nome));
}

bool CBasesAbertas::AoLado(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    std::lock_guard lock(Trinco());
    return !Abertas().empty() && AoLadoDeAberta(nome);
}

QString CBasesAbertas::Razao() {
    return QStringLiteral("é um ficheiro da base de dados aberta");
}
