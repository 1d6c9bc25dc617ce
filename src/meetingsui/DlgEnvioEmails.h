#pragma once

#include "meetings/EmailDoc.h"

#include <QDialog>

#include <memory>

class CEnvioEmails;
class CTransporteEmail;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a sending of meeting notices: "n de m", the teacher and the class of the
// message going out, and "Cancelar", which abandons the message in flight and sends no other. The
// messages go on a worker (CEnvioEmails) and the dialog only shows what it queues, so every window
// keeps repainting. Closing the dialog or Escape is Cancelar: the dialog ends with the worker,
// within about a second.
class CDlgEnvioEmails : public QDialog {
    Q_OBJECT
public:
    CDlgEnvioEmails(QWidget* parent, CEmailDoc::SEnvio envio, std::unique_ptr<CTransporteEmail> transporte);
    // Waits for the worker, as Executa does.
    ~CDlgEnvioEmails() override;

    // Runs the sending with the dialog shown (modal) and answers its result. Should the dialog's
    // loop end before the worker (the program quitting), the sending is cancelled and waited for.
    CEmailDoc::SResultado Executa();
    // Cancelar: the message in flight is abandoned and no further one starts; the dialog stays
    // until the worker ends.
    void reject() override;

    QLabel* GetContagem() const { return m_pContagem; }
    QLabel* GetActual() const { return m_pActual; }
    QProgressBar* GetBarra() const { return m_pBarra; }
    QPushButton* GetCancelar() const { return m_pCancelar; }

signals:
    // From the worker, received queued.
    void progresso(int indice, int total, const QString& professor, const QString& turma);
    void terminado();

private:
    void MostraProgresso(int indice, int total, const QString& professor, const QString& turma);
    void AoTerminar();

    std::unique_ptr<CEnvioEmails> m_pEnvio;
    QLabel* m_pContagem;
    QLabel* m_pActual;
    QProgressBar* m_pBarra;
    QPushButton* m_pCancelar;
    bool m_bTerminado = false;
};
