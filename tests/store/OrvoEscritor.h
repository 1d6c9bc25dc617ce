// Another ORVO that holds a school file for writing and commits what it is told: a child process
// (this test program, forked before the test opens the file) with a store of its own. No clock:
// each statement is answered through a pipe. It closes the file and ends (Fecha), or is killed
// holding it (Morre), as a program stopped by kill -9.
#pragma once

#include "db/ADODatabase.h"
#include "store/TabHora.h"
#include "support/ProcessoFilho.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <csignal>
#include <unistd.h>

class COrvoEscritor {
public:
    explicit COrvoEscritor(const QString& caminho) {
        const SCanaisFilho canais = ForkComCanais();
        m_pid = canais.pid;
        if (m_pid == 0)
            Corre(caminho, canais.pedido, canais.resposta);
        m_fdPedido = canais.pedido;
        m_fdResposta = canais.resposta;
        char c = 0;
        m_bEscrita = LeByteDoFilho(m_fdResposta, &c) && c == 'e';
    }
    ~COrvoEscritor() { Fecha(); }
    COrvoEscritor(const COrvoEscritor&) = delete;
    COrvoEscritor& operator=(const COrvoEscritor&) = delete;

    // It opened the file for writing.
    bool Escrita() const { return m_bEscrita; }
    // It commits the statement (one line); whether it did.
    bool Grava(const QByteArray& sql) {
        const QByteArray linha = sql + '\n';
        char c = 0;
        return ::write(m_fdPedido, linha.constData(), static_cast<size_t>(linha.size())) == linha.size() &&
               LeByteDoFilho(m_fdResposta, &c) && c == 'k';
    }
    // It is killed holding the file: nothing is closed or folded into the file.
    void Morre() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        Fecha();
    }
    // It closes the file and ends.
    void Fecha() {
        if (m_pid <= 0)
            return;
        ::close(m_fdPedido);
        ::close(m_fdResposta);
        EsperaFimDoFilho(m_pid);
        m_pid = -1;
    }

private:
    [[noreturn]] static void Corre(const QString& caminho, int pedido, int resposta) {
        int codigo = 0;
        try {
            TabHora tab(caminho, QDir::tempPath());
            const char aberta = tab.GetDatabase()->IsWritable() ? 'e' : 'l';
            if (::write(resposta, &aberta, 1) == 1) {
                QByteArray linha;
                char c = 0;
                while (LeByteDoFilho(pedido, &c)) {
                    if (c != '\n') {
                        linha.append(c);
                        continue;
                    }
                    char feito = 'k';
                    try {
                        tab.GetDatabase()->Execute(QString::fromUtf8(linha));
                    } catch (...) {
                        feito = 'x';
                    }
                    linha.clear();
                    if (::write(resposta, &feito, 1) != 1)
                        break;
                }
            }
        } catch (...) {
            codigo = 3;
        }
        ::_exit(codigo);
    }

    pid_t m_pid = -1;
    int m_fdPedido = -1;
    int m_fdResposta = -1;
    bool m_bEscrita = false;
};
