/*
 * Writes a byte array to a chosen path through CGravacaoPasta and words the error when that fails.
 * Grava refuses paths of open databases, resolves a link, then creates, fills and completes the
 * new file in that order; its result and error text are what TextoErro expects.
 */
#include "platform/FicheiroSaida.h"

#include "platform/BasesAbertas.h"
#include "platform/GravacaoPasta.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

QString CFicheiroSaida::DescricaoErro(int err) {
    char buffer[512];
    // The GNU strerror_r answers a pointer, not always into the buffer.
    const char* text = strerror_r(err, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

// Empty data succeeds without a write, and `err` is set only on failure.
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
        // A write of nothing sets no errno and would keep the loop turning, so it is reported as
        // EIO.
        if (n == 0) {
            err = EIO;
            return false;
        }
        // A write may take only part: after 4 of 10 bytes, the next call starts at the fifth with
        // 6 left.
        p += n;
        resto -= n;
    }
    return true;
}

CFicheiroSaida::EResultado CFicheiroSaida::Grava(const QString& caminho, const QByteArray& dados,
                                                 QString& erro) {
    erro.clear();
    // Refused under the name it was chosen by, before its links are followed.
    if (CBasesAbertas::Contem(caminho)) {
        erro = CBasesAbertas::Recusa(caminho);
        return ErroAbertura;
    }
    // A link to a file is written through: the file it names takes the new content.
    const QFileInfo pedido(caminho);
    // The canonical path is empty for a link that leads nowhere, so such a link keeps its own
    // path.
    const QFileInfo alvo(pedido.isSymLink() && pedido.exists() ? pedido.canonicalFilePath() : caminho);
    CGravacaoPasta gravacao(alvo.absolutePath());
    const int i = gravacao.Cria(alvo.fileName(), erro);
    if (i < 0)
        return ErroAbertura;
    // Conclui runs only after a full write, so a failed one never takes the target's name.
    if (!gravacao.Grava(i, dados, erro) || !gravacao.Conclui(erro))
        return ErroEscrita;
    return Gravado;
}

QString CFicheiroSaida::TextoErro(EResultado resultado, const QString& caminho, const QString& erro) {
    if (CBasesAbertas::IsRecusa(erro))
        return erro;
    const QString texto = resultado == ErroAbertura
                              ? QStringLiteral("Erro na abertura do ficheiro %1, erro: %2")
                              : QStringLiteral("Erro na escrita do ficheiro %1, erro: %2");
    // Both values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    return texto.arg(caminho, erro.left(512));
}

QByteArray CFicheiroSaida::TextoCrLf(const QString& texto) {
    QString crlf = texto;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return crlf.toUtf8();
}
