/*
 * Follows a running series by polling: a timer calls Actualiza every 50 ms, which rewrites the
 * progress text and accepts the dialog once the util is no longer running. The button only asks
 * for the interruption; closing still waits for that poll.
 */
#include "optimui/DlgSerieOptimiza.h"

#include "optim/search/OptimizaUtil.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CDlgSerieOptimiza::CDlgSerieOptimiza(COptimizaUtil* util, int total, QWidget* parent)
    : QDialog(parent), m_pUtil(util), m_nTotal(total), m_pTexto(new QLabel(this)),
      m_pInterromper(new QPushButton(QStringLiteral("Inter&romper"), this)) {
    setWindowTitle(QStringLiteral("Otimização"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_pTexto->setObjectName(QStringLiteral("Execucao"));
    m_pInterromper->setObjectName(QStringLiteral("Interromper"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTexto);
    layout->addWidget(m_pInterromper, 0, Qt::AlignHCenter);
    connect(m_pInterromper, &QPushButton::clicked, this, [this] {
        // Disabled before the request, so one click sends one interruption while the run winds
        // down.
        m_pInterromper->setEnabled(false);
        m_pUtil->Interrompe();
    });
    m_Timer.setInterval(50);
    connect(&m_Timer, &QTimer::timeout, this, &CDlgSerieOptimiza::Actualiza);
    m_Timer.start();
    Actualiza();
    resize(320, 100);
}

void CDlgSerieOptimiza::Actualiza() {
    // The text starts at run 1 even while GetExecucao still returns 0.
    const int execucao = std::max(1, m_pUtil->GetExecucao());
    m_pTexto->setText(QStringLiteral("Otimização em série: execução %1 de %2").arg(execucao).arg(m_nTotal));
    if (!m_pUtil->IsRunning()) {
        // Stopped before closing, so no later tick accepts the dialog again.
        m_Timer.stop();
        QDialog::accept();
    }
}
