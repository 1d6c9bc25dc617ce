#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Counts Qt's own warnings that a view was told to commit or close an editor it no longer has: a
// cell's edit ended twice, the second time on an editor already closed (and maybe deleted). Lives
// as long as the test that checks it; the previous handler gets every message too.
class CEditoresPerdidos {
public:
    CEditoresPerdidos() : m_pAnterior(qInstallMessageHandler(&CEditoresPerdidos::Recebe)) {
        Instancia() = this;
    }
    ~CEditoresPerdidos() {
        qInstallMessageHandler(m_pAnterior);
        Instancia() = nullptr;
    }
    CEditoresPerdidos(const CEditoresPerdidos&) = delete;
    CEditoresPerdidos& operator=(const CEditoresPerdidos&) = delete;

    const QStringList& Avisos() const { return m_Avisos; }

private:
    static CEditoresPerdidos*& Instancia() {
        static CEditoresPerdidos* instancia = nullptr;
        return instancia;
    }
    static void Recebe(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
        CEditoresPerdidos* eu = Instancia();
        if (eu && tipo == QtWarningMsg &&
            texto.contains(QLatin1String("with an editor that does not belong")))
            eu->m_Avisos << texto;
        if (eu && eu->m_pAnterior)
            eu->m_pAnterior(tipo, contexto, texto);
    }

    QtMessageHandler m_pAnterior;
    QStringList m_Avisos;
};
