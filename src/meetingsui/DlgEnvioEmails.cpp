/*
 * Runs a batch of notices behind a modal progress window. The constructor builds the controls and
 * the worker but starts nothing; Executa starts the worker, enters the dialog's loop and reads the
 * result once the worker has ended. Progress and the end arrive as queued signals, and the end
 * signal is what normally closes the window, since cancelling only asks the worker to stop.
 */
#include "meetingsui/DlgEnvioEmails.h"

#include "meetings/EnvioEmails.h"
#include "meetings/TransporteEmail.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CDlgEnvioEmails::CDlgEnvioEmails(QWidget* parent, CEmailDoc::SEnvio envio,
                                 std::unique_ptr<CTransporteEmail> transporte)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Envio de emails"));
    setModal(true);
    // Counted here because envio is moved into the worker further down.
    const int total = static_cast<int>(envio.notificacoes.size());
    m_pContagem = new QLabel(QStringLiteral("0 de %1").arg(total), this);
    m_pContagem->setObjectName(QStringLiteral("contagem"));
    m_pActual = new QLabel(QStringLiteral("A ligar ao servidor de email..."), this);
    m_pActual->setObjectName(QStringLiteral("actual"));
    m_pActual->setMinimumWidth(m_pActual->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 52);
    m_pBarra = new QProgressBar(this);
    // A QProgressBar with range 0 to 0 shows a busy animation, so an empty batch gets a maximum of
    // 1.
    m_pBarra->setRange(0, std::max(total, 1));
    m_pBarra->setValue(0);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_pCancelar = botoes->button(QDialogButtonBox::Cancel);
    m_pCancelar->setText(QStringLiteral("Cancelar"));
    m_pCancelar->setObjectName(QStringLiteral("cancelar"));
    connect(botoes, &QDialogButtonBox::rejected, this, &CDlgEnvioEmails::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pContagem);
    layout->addWidget(m_pActual);
    layout->addWidget(m_pBarra);
    layout->addWidget(botoes);

    connect(this, &CDlgEnvioEmails::progresso, this, &CDlgEnvioEmails::MostraProgresso, Qt::QueuedConnection);
    connect(this, &CDlgEnvioEmails::terminado, this, &CDlgEnvioEmails::AoTerminar, Qt::QueuedConnection);
    // The worker's callbacks only emit: the dialog's slots run on the window's thread.
    m_pEnvio = std::make_unique<CEnvioEmails>(
        std::move(envio), std::move(transporte),
        [this](int indice, int n, const QString& professor, const QString& turma) {
            emit progresso(indice, n, professor, turma);
        },
        [this] { emit terminado(); });
}

CDlgEnvioEmails::~CDlgEnvioEmails() {
    // The worker's callbacks refer to this dialog: it ends first.
    m_pEnvio.reset();
}

CEmailDoc::SResultado CDlgEnvioEmails::Executa() {
    if (!m_pEnvio->Inicia()) {
        CEmailDoc::SResultado resultado = m_pEnvio->GetResultado();
        resultado.AddFalha(QStringLiteral("Envio de emails"),
                           QStringLiteral("Não foi possível iniciar o envio de emails"));
        return resultado;
    }
    if (!m_bTerminado)
        exec();
    if (!m_bTerminado)
        m_pEnvio->Cancela();
    // The result is read only after this wait, when the worker can no longer be adding to it.
    m_pEnvio->WaitFim();
    return m_pEnvio->GetResultado();
}

void CDlgEnvioEmails::reject() {
    if (m_bTerminado) {
        QDialog::reject();
        return;
    }
    m_pEnvio->Cancela();
    m_pCancelar->setEnabled(false);
    m_pActual->setText(QStringLiteral("A cancelar o envio..."));
}

void CDlgEnvioEmails::MostraProgresso(int indice, int total, const QString& professor, const QString& turma) {
    // indice counts from zero. With three messages, 0 shows "1 de 3" with the bar at 0, 2 shows "3
    // de 3" with the bar at 2, and 3 means that none is left, so the bar fills.
    if (indice >= total) {
        m_pContagem->setText(QStringLiteral("%1 de %1").arg(total));
        m_pActual->setText(QStringLiteral("A terminar a ligação ao servidor de email..."));
        m_pBarra->setValue(m_pBarra->maximum());
        return;
    }
    m_pContagem->setText(QStringLiteral("%1 de %2").arg(indice + 1).arg(total));
    // A progress signal queued before the cancel can arrive after it and must not overwrite the
    // cancelling text.
    if (!m_pEnvio->IsCancelado())
        m_pActual->setText(QStringLiteral("%1 - Turma %2").arg(professor, turma));
    m_pBarra->setValue(indice);
}

void CDlgEnvioEmails::AoTerminar() {
    // Set before done(), so that Executa, resuming after exec(), does not cancel. Accepted is
    // returned after a cancelled sending too; the outcome is in the worker's result.
    m_bTerminado = true;
    done(QDialog::Accepted);
}
