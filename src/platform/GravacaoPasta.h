#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Files of one folder written together: each is written whole under a temporary name in that
// folder, and only once every one of them is written do they all take their own names
// (Conclui), all or none: a write or a rename that fails on the way leaves the folder's earlier
// files as they were, and the temporary files not put in place are removed when the object goes.
// A name held by anything but a regular file (a folder, a pipe, a device), and the name of an
// open database's file or of one SQLite keeps beside it (CBasesAbertas), are refused, and
// nothing is written to them.
class CGravacaoPasta {
public:
    explicit CGravacaoPasta(const QString& pasta);
    ~CGravacaoPasta();
    CGravacaoPasta(const CGravacaoPasta&) = delete;
    CGravacaoPasta& operator=(const CGravacaoPasta&) = delete;

    // Creates the temporary file that will become the folder's file `nome` (with the mode of the
    // file it will replace); its index, or -1 with the description of the error in `erro`.
    int Cria(const QString& nome, QString& erro);
    // Writes the whole content of file i, flushed to the disk, and closes it; false with `erro`.
    bool Grava(int i, const QByteArray& dados, QString& erro);
    // Gives every file its own name, replacing a file of that name, in the order the files were
    // written (a file that names others, written last, takes its name after them). First checks
    // that every name is free or a regular file, so that a refusal leaves every earlier file in
    // place. The earlier files are kept aside until every new one is in place: when a rename
    // fails, the files already renamed are put back, and the folder holds its earlier files
    // again. False with `erro` (also when some file was created and not written).
    bool Conclui(QString& erro);
    // The path of the folder's file `nome`.
    QString Caminho(const QString& nome) const;
    // Whether a file may be written under the name: nothing there, or a regular file (through
    // links) that is none of an open database's files; false with the description in `erro` (for
    // a file of an open database, its refusal whole: CBasesAbertas::Recusa).
    static bool DestinoAceite(const QByteArray& caminho, QString& erro);

    // One file written so: false with the system's description of the error, no file left and
    // an existing one unchanged.
    static bool GravaFicheiro(const QString& caminho, const QByteArray& dados, QString& erro);

    // The hidden name beside the file `nome`: "." + nome + sufixo, with `nome` cut from its end
    // (never inside a UTF-8 character) so that the whole holds at most `maximo` bytes.
    static QByteArray NomeCurto(const QByteArray& nome, const QByteArray& sufixo, int maximo);
    // The longest file name (in bytes) that the folder's file system takes.
    static int ComprimentoMaximoNome(const QString& pasta);

private:
    struct Ficheiro {
        QByteArray temporario;
        QByteArray final;
        // The earlier file of that name, kept under a hidden name meanwhile; empty without one.
        QByteArray antigo;
        // The earlier file was moved to `antigo` (the file system makes no second link).
        bool afastado = false;
        int fd = -1;
        bool gravado = false;
        bool colocado = false;
    };
    void Fecha(Ficheiro& f);
    // A new hidden name in the folder beside the file `nome`, with the ending given.
    QByteArray NomeEscondido(const QString& nome, const char* fim) const;
    // Keeps the earlier file of f's name aside: 0, or the errno value when it cannot.
    int GuardaAntigo(Ficheiro& f);
    // Puts the earlier files back and removes the new ones, after a rename failed.
    void Desfaz();

    QString m_sPasta;
    std::vector<Ficheiro> m_Ficheiros;
    // The files' indices in the order they were written.
    std::vector<int> m_OrdemGravacao;
};
