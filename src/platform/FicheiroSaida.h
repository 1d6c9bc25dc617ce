#pragma once

#include <QByteArray>
#include <QString>

// Writes one output file whole: under a temporary name in the target's folder, which takes the
// target's name (replacing an earlier file) only once everything is written (CGravacaoPasta). A
// failed write leaves the earlier file as it was; a target that is not a regular file (a
// folder, a pipe, a device) or that leads to a file of an open database (CBasesAbertas) is
// refused and left alone. A link is written through.
class CFicheiroSaida {
public:
    enum EResultado { Gravado = 0, ErroAbertura = 1, ErroEscrita = 2 };

    // On a failure `erro` holds the system's description of the error.
    static EResultado Grava(const QString& caminho, const QByteArray& dados, QString& erro);
    // The message of a failed write: "Erro na abertura do ficheiro %s, erro: %s" or "Erro na
    // escrita do ficheiro %s, erro: %s" with the path and the error (cut at 512 characters); the
    // refusal of a file of the open database (CBasesAbertas::Recusa) as it stands.
    static QString TextoErro(EResultado resultado, const QString& caminho, const QString& erro);
    // The text in UTF-8, with each line feed written as a carriage return and a line feed.
    static QByteArray TextoCrLf(const QString& texto);
    // The system's description of an errno value.
    static QString DescricaoErro(int err);
    // Writes every byte to the open descriptor, retrying after interruptions; false with the
    // errno value in `err`.
    static bool EscreveTudo(int fd, const QByteArray& dados, int& err);
};
