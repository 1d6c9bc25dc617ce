#include "platform/GravacaoPasta.h"

#include "platform/BasesAbertas.h"
#include "platform/FicheiroSaida.h"
#include "platform/TrcLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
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

bool CGravacaoPasta::DestinoAceite(const QByteArray& caminho, QString& erro) {
    // A file put in the place of the open database or of one beside it would take the place of
    // the school's data.
    const QString nome = QFile::decodeName(caminho);
    if (CBasesAbertas::Contem(nome)) {
        erro = CBasesAbertas::Recusa(nome);
        return false;
    }
    struct stat existente {};
    if (::stat(caminho.constData(), &existente) != 0 || S_ISREG(existente.st_mode))
        return true;
    erro = S_ISDIR(existente.st_mode) ? CFicheiroSaida::DescricaoErro(EISDIR)
                                      : QStringLiteral("não é um ficheiro regular");
    return false;
}

QByteArray CGravacaoPasta::NomeEscondido(const QString& nome, const char* fim) const {
    const QByteArray sufixo =
        '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + QByteArray(fim);
    return QFile::encodeName(QDir(m_sPasta).path()) + '/' +
           NomeCurto(QFile::encodeName(nome), sufixo, ComprimentoMaximoNome(m_sPasta));
}

int CGravacaoPasta::ComprimentoMaximoNome(const QString& pasta) {
    const long maximo = ::pathconf(QFile::encodeName(pasta).constData(), _PC_NAME_MAX);
    return maximo > 0 && maximo < 4096 ? static_cast<int>(maximo) : 255;
}

QByteArray CGravacaoPasta::NomeCurto(const QByteArray& nome, const QByteArray& sufixo, int maximo) {
    // A target name close to the limit leaves no room for the dot and the suffix: it is cut from
    // its end, on a character's first byte (the names are UTF-8), so that the hidden name fits
    // wherever the target's does. The random suffix keeps it apart from the others.
    qsizetype cabe = std::max<qsizetype>(0, maximo - 1 - sufixo.size());
    if (nome.size() > cabe) {
        while (cabe > 0 && (static_cast<unsigned char>(nome[cabe]) & 0xC0) == 0x80)
            --cabe;
    } else {
        cabe = nome.size();
    }
    return '.' + nome.left(cabe) + sufixo;
}

int CGravacaoPasta::Cria(const QString& nome, QString& erro) {
    erro.clear();
    Ficheiro f;
    f.final = QFile::encodeName(Caminho(nome));
    if (!DestinoAceite(f.final, erro))
        return -1;
    // A hidden name of its own in the same folder (so that the rename stays on one file
    // system); O_EXCL never opens a file that is already there.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        f.temporario = NomeEscondido(nome, ".tmp");
        f.fd = ::open(f.temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f.fd >= 0 || errno != EEXIST)
            break;
    }
    if (f.fd < 0) {
        erro = CFicheiroSaida::DescricaoErro(errno);
        return -1;
    }
    // The new file keeps the access rights of the one it replaces.
    struct stat existente {};
    if (::stat(f.final.constData(), &existente) == 0)
        ::fchmod(f.fd, existente.st_mode & 07777);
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
    m_OrdemGravacao.push_back(i);
    return true;
}

int CGravacaoPasta::GuardaAntigo(Ficheiro& f) {
    struct stat existente {};
    if (::lstat(f.final.constData(), &existente) != 0)
        return errno == ENOENT ? 0 : errno;
    const QString nome = QFile::decodeName(f.final.mid(f.final.lastIndexOf('/') + 1));
    // A second link keeps the earlier file in place until the new one replaces it; where the file
    // system has none (FAT, some shares) the earlier file is moved aside instead.
    int err = EEXIST;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        f.antigo = NomeEscondido(nome, ".old");
        if (::link(f.final.constData(), f.antigo.constData()) == 0)
            return 0;
        err = errno;
        // rename replaces what it finds: only onto a name that nothing holds.
        if (err == EEXIST || ::lstat(f.antigo.constData(), &existente) == 0)
            continue;
        if (::rename(f.final.constData(), f.antigo.constData()) == 0) {
            f.afastado = true;
            return 0;
        }
        err = errno;
        break;
    }
    f.antigo.clear();
    return err;
}

void CGravacaoPasta::Desfaz() {
    for (Ficheiro& f : m_Ficheiros) {
        int falha = 0;
        if (!f.antigo.isEmpty() && (f.colocado || f.afastado)) {
            if (::rename(f.antigo.constData(), f.final.constData()) != 0)
                falha = errno;
        } else if (f.colocado) {
            if (::unlink(f.final.constData()) != 0)
                falha = errno;
        } else if (!f.antigo.isEmpty()) {
            ::unlink(f.antigo.constData());
        }
        if (falha != 0)
            CTrcLogger::Log(3, "CGravacaoPasta: %s não foi reposto: %s", f.final.constData(),
                            qPrintable(CFicheiroSaida::DescricaoErro(falha)));
        f.antigo.clear();
        f.afastado = false;
        // A file put in place has no temporary name left to remove.
    }
}

bool CGravacaoPasta::Conclui(QString& erro) {
    erro.clear();
    for (const Ficheiro& f : m_Ficheiros) {
        if (!f.gravado) {
            erro = CFicheiroSaida::DescricaoErro(EBADF);
            return false;
        }
        if (!DestinoAceite(f.final, erro))
            return false;
    }
    int err = 0;
    for (Ficheiro& f : m_Ficheiros) {
        if ((err = GuardaAntigo(f)) != 0)
            break;
    }
    if (err == 0) {
        for (int i : m_OrdemGravacao) {
            Ficheiro& f = m_Ficheiros[static_cast<size_t>(i)];
            if (::rename(f.temporario.constData(), f.final.constData()) != 0) {
                err = errno;
                break;
            }
            f.colocado = true;
        }
    }
    if (err != 0) {
        erro = CFicheiroSaida::DescricaoErro(err);
        Desfaz();
        return false;
    }
    for (Ficheiro& f : m_Ficheiros) {
        if (!f.antigo.isEmpty())
            ::unlink(f.antigo.constData());
        f.antigo.clear();
    }
    return true;
}
