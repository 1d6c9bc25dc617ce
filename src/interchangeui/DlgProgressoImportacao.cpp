/*
 * Shows how an import goes and takes the request to cancel it, whether the work runs on the
 * dialog's own thread or on another. The reporting methods store figures and Actualiza turns them
 * into labels and bar. Under Executa the work has a thread of its own, and a timer calls Actualiza
 * while a local event loop runs. Work on the dialog's thread gets its repaints and clicks through
 * Vive, called from the reports themselves. A cancel only raises a flag and changes the display.
 */
#include "interchangeui/DlgProgressoImportacao.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <thread>

CDlgProgressoImportacao::CDlgProgressoImportacao(const QString& titulo, QWidget* parent) : QDialog(parent) {
    setWindowTitle(titulo);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* caixa = new QVBoxLayout(this);
    m_pEtapa = new QLabel(this);
    m_pEtapa->setObjectName(QStringLiteral("Etapa"));
    m_pEtapa->setMinimumWidth(360);
    caixa->addWidget(m_pEtapa);
    m_pBarra = new QProgressBar(this);
    m_pBarra->setObjectName(QStringLiteral("Barra"));
    m_pBarra->setRange(0, 100);
    m_pBarra->setTextVisible(false);
    caixa->addWidget(m_pBarra);
    m_pLidos = new QLabel(this);
    m_pLidos->setObjectName(QStringLiteral("Lidos"));
    caixa->addWidget(m_pLidos);
    m_pRegistos = new QLabel(this);
    m_pRegistos->setObjectName(QStringLiteral("Registos"));
    caixa->addWidget(m_pRegistos);
    auto* botoes = new QDialogButtonBox(this);
    m_pCancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    m_pCancelar->setObjectName(QStringLiteral("Cancelar"));
    caixa->addWidget(botoes);
    connect(m_pCancelar, &QPushButton::clicked, this, &CDlgProgressoImportacao::Cancela);
    m_Relogio.setInterval(100);
    connect(&m_Relogio, &QTimer::timeout, this, &CDlgProgressoImportacao::Actualiza);
    Actualiza();
}

CDlgProgressoImportacao::~CDlgProgressoImportacao() = default;

// The lock is released before Vive, whose Actualiza takes the same mutex. The zeros clear the read
// label and make the bar a busy one until the new stage reports; the count of records runs on
// across stages.
void CDlgProgressoImportacao::Etapa(const QString& texto) {
    {
        std::scoped_lock lock(m_Mutex);
        m_sEtapa = texto;
    }
    m_nFeitos = 0;
    m_nTotal = 0;
    m_nLidos = 0;
    m_nTamanho = 0;
    if (QThread::currentThread() == thread())
        Vive();
}

// Only stores the figures, touching no widget; the next Actualiza shows them.
void CDlgProgressoImportacao::Leitura(const SAndamentoLeitura& andamento) {
    m_nTotal = andamento.total;
    m_nFeitos = andamento.feitos;
    m_nTamanho = andamento.tamanho;
    m_nLidos = andamento.lidos;
}

void CDlgProgressoImportacao::Registo() {
    ++m_nRegistos;
    ViveDeVezEmQuando();
}

void CDlgProgressoImportacao::Linha() {
    ViveDeVezEmQuando();
}

void CDlgProgressoImportacao::Constroi(qint64 feitos, qint64 total) {
    m_nTotal = total;
    m_nFeitos = feitos;
    ViveDeVezEmQuando();
}

void CDlgProgressoImportacao::Irrevogavel() {
    m_bIrrevogavel = true;
    m_pCancelar->setEnabled(false);
}

void CDlgProgressoImportacao::Executa(const std::function<void()>& trabalho) {
    Vive();
    m_Relogio.start();
    QEventLoop ciclo;
    std::exception_ptr falha;
    // The end is told to the loop queued: it is seen whether it comes before the loop runs or
    // after.
    std::thread trabalhador([&] {
        // An exception leaving a thread's function would end the program, so it is kept here and
        // thrown again on the caller's thread. Having caught it, the thread still reaches the quit
        // below, without which the loop would not end.
        try {
            trabalho();
        } catch (...) {
            falha = std::current_exception();
        }
        QMetaObject::invokeMethod(&ciclo, &QEventLoop::quit, Qt::QueuedConnection);
    });
    ciclo.exec();
    // The thread uses `ciclo` and `falha` by reference: it must have ended before `falha` is read
    // or either goes out of scope.
    trabalhador.join();
    m_Relogio.stop();
    // Shows what was reported after the timer's last tick.
    Actualiza();
    if (falha)
        std::rethrow_exception(falha);
}

// Escape arrives here too: it asks for the cancel and leaves the window open.
void CDlgProgressoImportacao::reject() {
    Cancela();
}

void CDlgProgressoImportacao::closeEvent(QCloseEvent* evento) {
    // The window goes with the import, not before.
    evento->ignore();
    Cancela();
}

void CDlgProgressoImportacao::Cancela() {
    if (m_bIrrevogavel || m_bCancelado)
        return;
    m_bCancelado = true;
    m_pCancelar->setEnabled(false);
    Actualiza();
}

void CDlgProgressoImportacao::Actualiza() {
    QString etapa;
    {
        std::scoped_lock lock(m_Mutex);
        etapa = m_sEtapa;
    }
    m_pEtapa->setText(m_bCancelado ? QStringLiteral("A cancelar a importação...") : etapa);
    m_pRegistos->setText(QStringLiteral("Registos importados: %1").arg(m_nRegistos.load()));
    const qint64 tamanho = m_nTamanho;
    if (tamanho > 0) {
        const QLocale local(QLocale::Portuguese, QLocale::Portugal);
        m_pLidos->setText(QStringLiteral("Lidos %1 de %2")
                              .arg(local.formattedDataSize(m_nLidos, 1, QLocale::DataSizeTraditionalFormat),
                                   local.formattedDataSize(tamanho, 1, QLocale::DataSizeTraditionalFormat)));
    } else {
        m_pLidos->clear();
    }
    // Read once, so that a stage change zeroing the field after the test cannot cause a division
    // by zero. With 25 done of 40 the bar gets 100 * 25 / 40 = 62.
    const qint64 total = m_nTotal;
    if (total > 0) {
        m_pBarra->setRange(0, 100);
        m_pBarra->setValue(static_cast<int>(std::min<qint64>(100, 100 * m_nFeitos / total)));
    } else {
        // Writing: no end known, the bar only says that it goes on.
        m_pBarra->setRange(0, 0);
    }
}

void CDlgProgressoImportacao::Vive() {
    if (!isVisible())
        show();
    Actualiza();
    // A click on the cancel button is delivered in here, so Cancela can run inside a report made
    // on this thread.
    QCoreApplication::processEvents();
    m_UltimaVez.restart();
}

// On another thread this does nothing. The interval counts from the end of the last Vive, so
// frequent reports don't each pay for a repaint.
void CDlgProgressoImportacao::ViveDeVezEmQuando() {
    if (QThread::currentThread() == thread() &&
        (!m_UltimaVez.isValid() || m_UltimaVez.elapsed() >= m_nIntervaloEventos))
        Vive();
}
