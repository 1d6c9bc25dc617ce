#include "platform/FicheiroSaida.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString CFicheiroSaida::DescricaoErro(int err) {
    char buffer[512];
    // The GNU strerror_r answers a pointer, not always into the buffer.
    const char* text = strerror_r(err, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

bool CFicheiroSaida::EscreveTudo(int fd, const QByteArray& dados, int& err) {
    const char* p = dados.constData();
    qsizetype resto = dados.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(resto));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        p += n;
        resto -= n;
    }
    return true;
}

CFicheiroSaida::EResultado CFicheiroSaida::Grava(const QString& caminho, const QByteArray& dados,
                                                 QString& erro) {
    erro.clear();
    const QByteArray nome = QFile::encodeName(caminho);
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        erro = DescricaoErro(errno);
        return ErroAbertura;
    }
    struct stat aberto {};
    const bool regular = ::fstat(fd, &aberto) == 0 && S_ISREG(aberto.st_mode);
    int err = 0;
    bool ok = EscreveTudo(fd, dados, err);
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok)
        return Gravado;
    erro = DescricaoErro(err);
    // Only the very file written, when it is a regular one: the name may have been pointed
    // elsewhere meanwhile, or be a link, a device or a pipe, which stay as they are.
    struct stat agora {};
    if (regular && ::lstat(nome.constData(), &agora) == 0 && S_ISREG(agora.st_mode) &&
        agora.st_dev == aberto.st_dev && agora.st_ino == aberto.st_ino)
        ::unlink(nome.constData());
    return ErroEscrita;
}

QString CFicheiroSaida::TextoErro(EResultado resultado, const QString& caminho, const QString& erro) {
    const QString texto = resultado == ErroAbertura
                              ? QStringLiteral("Erro na abertura do ficheiro %1, erro: %2")
                              : QStringLiteral("Erro na escrita do ficheiro %1, erro: %2");
    return texto.arg(caminho, erro.left(512));
}

QByteArray CFicheiroSaida::TextoCrLf(const QString& texto) {
    QString crlf = texto;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return crlf.toUtf8();
}
