#include "platform/GravacaoPasta.h"

#include "platform/FicheiroSaida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CGravacaoPasta::CGravacaoPasta(const QString& pasta) : m_sPasta(pasta) {}

CGravacaoPasta::~CGravacaoPasta() {
    for (Ficheiro& f : m_Ficheiros) {
        Fecha(f);
        if (!f.colocado)
            ::unlink(f.temporario.constData());
    }
}

bool CGravacaoPasta::GravaFicheiro(const QString& caminho, const QByteArray& dados, QString& erro) {
    const QFileInfo destino(caminho);
    CGravacaoPasta gravacao(destino.absolutePath());
    const int ficheiro = gravacao.Cria(destino.fileName(), erro);
    return ficheiro >= 0 && gravacao.Grava(ficheiro, dados, erro) && gravacao.Conclui(erro);
}

QString CGravacaoPasta::Caminho(const QString& nome) const {
    return QDir(m_sPasta).filePath(nome);
}

void CGravacaoPasta::Fecha(Ficheiro& f) {
    if (f.fd >= 0)
        ::close(f.fd);
    f.fd = -1;
}

int CGravacaoPasta::Cria(const QString& nome, QString& erro) {
    erro.clear();
    Ficheiro f;
    f.final = QFile::encodeName(Caminho(nome));
    // A hidden name of its own in the same folder (so that the rename stays on one file
    // system); O_EXCL never opens a file that is already there.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString sufixo = QString::number(QRandomGenerator::global()->generate(), 16);
        f.temporario = QFile::encodeName(
            Caminho(QLatin1Char('.') + nome + QLatin1Char('.') + sufixo + QStringLiteral(".tmp")));
        f.fd = ::open(f.temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f.fd >= 0 || errno != EEXIST)
            break;
    }
    if (f.fd < 0) {
        erro = CFicheiroSaida::DescricaoErro(errno);
        return -1;
    }
    m_Ficheiros.push_back(f);
    return static_cast<int>(m_Ficheiros.size()) - 1;
}

bool CGravacaoPasta::Grava(int i, const QByteArray& dados, QString& erro) {
    erro.clear();
    if (i < 0 || i >= static_cast<int>(m_Ficheiros.size()) || m_Ficheiros[i].fd < 0) {
        erro = CFicheiroSaida::DescricaoErro(EBADF);
        return false;
    }
    Ficheiro& f = m_Ficheiros[i];
    int err = 0;
    bool ok = CFicheiroSaida::EscreveTudo(f.fd, dados, err);
    if (ok && ::fsync(f.fd) != 0) {
        err = errno;
        ok = false;
    }
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        erro = CFicheiroSaida::DescricaoErro(err);
        return false;
    }
    f.gravado = true;
    return true;
}

bool CGravacaoPasta::Conclui(QString& erro) {
    erro.clear();
    for (const Ficheiro& f : m_Ficheiros) {
        if (!f.gravado) {
            erro = CFicheiroSaida::DescricaoErro(EBADF);
            return false;
        }
        struct stat existente {};
        if (::lstat(f.final.constData(), &existente) == 0 && S_ISDIR(existente.st_mode)) {
            erro = CFicheiroSaida::DescricaoErro(EISDIR);
            return false;
        }
    }
    for (Ficheiro& f : m_Ficheiros) {
        if (::rename(f.temporario.constData(), f.final.constData()) != 0) {
            erro = CFicheiroSaida::DescricaoErro(errno);
            return false;
        }
        f.colocado = true;
    }
    return true;
}
