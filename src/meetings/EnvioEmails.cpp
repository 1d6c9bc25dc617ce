#include "meetings/EnvioEmails.h"

#include "meetings/TransporteEmail.h"

CEnvioEmails::CEnvioEmails(CEmailDoc::SEnvio envio, std::unique_ptr<CTransporteEmail> transporte,
                           CEmailDoc::Progresso progresso, Fim fim)
    : m_Envio(std::move(envio)), m_pTransporte(std::move(transporte)), m_Progresso(std::move(progresso)),
      m_Fim(std::move(fim)) {}

CEnvioEmails::~CEnvioEmails() {
    Cancela();
    Termina();
}

void CEnvioEmails::Run() {
    // The window waits for the end: it is told even when the sending fails on the way.
    struct SAoTerminar {
        const Fim& fim;
        ~SAoTerminar() {
            if (fim)
                fim();
        }
    } aoTerminar{m_Fim};
    if (m_pTransporte)
        CEmailDoc::Envia(m_Envio.notificacoes, *m_pTransporte, m_Envio.resultado, &m_bCancelado, m_Progresso);
    // The closing of the connection waits a little for the server's goodbye: here, not on the
    // window; a cancel, even one during that wait, ends it at once.
    if (m_pTransporte)
        m_pTransporte->Encerra(&m_bCancelado);
    m_pTransporte.reset();
}
