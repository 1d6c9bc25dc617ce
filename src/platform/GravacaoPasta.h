#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Files of one folder written together: each is written whole under a temporary name in that
// folder, and only once every one of them is written do they all take their own names
// (Conclui). A write that fails on the way leaves the folder's earlier files as they were, and
// the temporary files not put in place are removed when the object goes.
class CGravacaoPasta {
public:
    explicit CGravacaoPasta(const QString& pasta);
    ~CGravacaoPasta();
    CGravacaoPasta(const CGravacaoPasta&) = delete;
    CGravacaoPasta& operator=(const CGravacaoPasta&) = delete;

    // Creates the temporary file that will become the folder's file `nome`; its index, or -1
    // with the system's description of the error in `erro`.
    int Cria(const QString& nome, QString& erro);
    // Writes the whole content of file i, flushed to the disk, and closes it; false with `erro`.
    bool Grava(int i, const QByteArray& dados, QString& erro);
    // Gives every file its own name, replacing a file of that name. First checks that no name
    // is taken by a folder, so that such a refusal leaves every earlier file in place; false
    // with `erro` (also when some file was created and not written).
    bool Conclui(QString& erro);
    // The path of the folder's file `nome`.
    QString Caminho(const QString& nome) const;

    // One file written so: false with the system's description of the error, no file left and
    // an existing one unchanged.
    static bool GravaFicheiro(const QString& caminho, const QByteArray& dados, QString& erro);

private:
    struct Ficheiro {
        QByteArray temporario;
        QByteArray final;
        int fd = -1;
        bool gravado = false;
        bool colocado = false;
    };
    void Fecha(Ficheiro& f);

    QString m_sPasta;
    std::vector<Ficheiro> m_Ficheiros;
};
