#include "meetings/TransporteSmtp.h"

#include "meetings/MensagemEmail.h"
#include "platform/TrcLogger.h"

#include <curl/curl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

namespace {

void IniciaCurl() {
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The message's text for the library, how far the exchange has gone, and the user's cancel.
struct SLeituraSmtp {
    const QByteArray* dados;
    const std::atomic<bool>* cancelado = nullptr;
    qsizetype posicao = 0;
    CTransporteSmtp::EEtapa etapa = CTransporteSmtp::Ligacao;
};

size_t LeMensagemSmtp(char* destino, size_t tamanho, size_t n, void* utilizador) {
    auto* leitura = static_cast<SLeituraSmtp*>(utilizador);
    leitura->etapa = CTransporteSmtp::Texto;
    const qsizetype resta = leitura->dados->size() - leitura->posicao;
    const size_t copia = std::min(tamanho * n, static_cast<size_t>(std::max<qsizetype>(resta, 0)));
    std::memcpy(destino, leitura->dados->constData() + leitura->posicao, copia);
    leitura->posicao += static_cast<qsizetype>(copia);
    return copia;
}

// Called once the connection is made and logged in, before the message's first command.
int LigacaoFeitaSmtp(void* utilizador, char*, char*, int, int) {
    static_cast<SLeituraSmtp*>(utilizador)->etapa = CTransporteSmtp::Envelope;
    return CURL_PREREQFUNC_OK;
}

// Called by the library while the message is on its way, also while it waits for the server (at
// least once a second): non-zero abandons the message.
int AndamentoSmtp(void* utilizador, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* leitura = static_cast<const SLeituraSmtp*>(utilizador);
    return leitura && leitura->cancelado && leitura->cancelado->load() ? 1 : 0;
}

// A negative SMTP reply: a refusal, not a failure of the exchange. 421 closes the connection.
bool RespostaNegativa(long resposta) {
    return resposta >= 400 && resposta <= 599 && resposta != 421;
}

long Milissegundos(std::chrono::milliseconds t) {
    return static_cast<long>(std::max<std::chrono::milliseconds::rep>(t.count(), 1));
}

} // namespace

CTransporteSmtp::CTransporteSmtp(const CDefinicoesEmail& definicoes, const QString& senha)
    : m_Definicoes(definicoes), m_Senha(senha.toUtf8()) {
    IniciaCurl();
}

CTransporteSmtp::~CTransporteSmtp() {
    Encerra(nullptr);
    // The password does not outlive the sending in this object's memory.
    m_Senha.fill('\0');
}

void CTransporteSmtp::Fecha() {
    if (m_pCurl)
        curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
    m_pCurl = nullptr;
}

void CTransporteSmtp::Abandona() {
    if (!m_pCurl)
        return;
    // Closed under the library, the connection takes no QUIT: it is gone at once, whatever the
    // server would have made the QUIT wait.
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(static_cast<CURL*>(m_pCurl), CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
        socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
    Fecha();
}

void CTransporteSmtp::Encerra(const std::atomic<bool>* cancelado) {
    if (!m_pCurl)
        return;
    if (cancelado && cancelado->load()) {
        Abandona();
        return;
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(static_cast<CURL*>(m_pCurl), CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
        socket == CURL_SOCKET_BAD) {
        // No connection left open: no goodbye to wait for.
        Fecha();
        return;
    }
    {
        std::lock_guard lock(m_MutexSocket);
        m_Socket = socket;
    }
    // The library waits for the reply to QUIT without calling back: the watch cuts the connection
    // under it (shut down, not closed: the library still owns the socket) when the bound passes
    // or the sending is cancelled, and the library's wait ends at once.
    const auto prazo = std::chrono::steady_clock::now() + m_Tempos.fecho;
    std::condition_variable aviso;
    bool fechada = false;
    bool cortada = false;
    std::thread vigia;
    try {
        vigia = std::thread([&] {
            std::unique_lock lock(m_MutexSocket);
            while (!fechada) {
                if (std::chrono::steady_clock::now() >= prazo || (cancelado && cancelado->load())) {
                    if (m_Socket != CURL_SOCKET_BAD) {
                        ::shutdown(m_Socket, SHUT_RDWR);
                        cortada = true;
                    }
                    return;
                }
                aviso.wait_for(lock, std::chrono::milliseconds(50));
            }
        });
    } catch (const std::system_error&) {
        // Without a watch the goodbye could not be bounded: none is said.
        Abandona();
        return;
    }
    Fecha();
    {
        std::lock_guard lock(m_MutexSocket);
        fechada = true;
        m_Socket = CURL_SOCKET_BAD;
    }
    aviso.notify_all();
    vigia.join();
    if (cortada)
        CTrcLogger::Log(
            3, "CTransporteSmtp::Encerra(): o servidor de email não respondeu ao QUIT; ligação cortada");
}

int CTransporteSmtp::FechaSocket(void* transporte, int socket) {
    auto* t = static_cast<CTransporteSmtp*>(transporte);
    std::lock_guard lock(t->m_MutexSocket);
    if (socket == t->m_Socket)
        t->m_Socket = CURL_SOCKET_BAD;
    return ::close(socket);
}

void CTransporteSmtp::SetRelogio(std::function<QDateTime()> relogio) {
    m_Relogio = std::move(relogio);
}

CTransporteEmail::EResultado CTransporteSmtp::Classifica(int codigoCurl, long respostaSmtp, EEtapa etapa,
                                                         const QString& textoCurl, QString& motivo) {
    switch (static_cast<CURLcode>(codigoCurl)) {
    case CURLE_OK:
        motivo.clear();
        return Enviada;
    case CURLE_OPERATION_TIMEDOUT:
        motivo = QStringLiteral("O servidor de email não respondeu a tempo");
        return Interrompida;
    case CURLE_COULDNT_RESOLVE_HOST:
        motivo = QStringLiteral("O nome do servidor de email não foi encontrado");
        return Interrompida;
    case CURLE_COULDNT_CONNECT:
        motivo = QStringLiteral("Não foi possível ligar ao servidor de email");
        return Interrompida;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        motivo = QStringLiteral("O servidor de email recusou o utilizador ou a palavra-passe");
        return Interrompida;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        motivo = QStringLiteral("O certificado do servidor de email não é de confiança");
        return Interrompida;
    case CURLE_USE_SSL_FAILED:
        motivo = QStringLiteral("O servidor de email não oferece ligação segura (TLS)");
        return Interrompida;
    case CURLE_SSL_CONNECT_ERROR:
        motivo = QStringLiteral("Falhou a ligação segura (TLS) ao servidor de email");
        return Interrompida;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        // libcurl gives these both for a refused sender, recipient or message and for a broken
        // exchange: the server's own reply code, after the login, tells a refusal apart.
        if (etapa != Ligacao && RespostaNegativa(respostaSmtp)) {
            if (etapa == Envelope && textoCurl.startsWith(QLatin1String("RCPT")))
                motivo = QStringLiteral("O servidor de email recusou o destinatário");
            else if (etapa == Envelope && textoCurl.startsWith(QLatin1String("MAIL")))
                motivo = QStringLiteral("O servidor de email recusou o remetente");
            else
                motivo = QStringLiteral("O servidor de email recusou a mensagem");
            return Recusada;
        }
        motivo = codigoCurl == CURLE_WEIRD_SERVER_REPLY
                     ? QStringLiteral("O servidor de email não respondeu em SMTP")
                     : QStringLiteral("A ligação ao servidor de email falhou");
        return Interrompida;
    case CURLE_GOT_NOTHING:
        motivo = QStringLiteral("O servidor de email fechou a ligação");
        return Interrompida;
    default:
        motivo = QStringLiteral("Falhou o envio pelo servidor de email");
        return Interrompida;
    }
}

CTransporteEmail::EResultado CTransporteSmtp::Envia(const CMensagemEmail& mensagem, SFalha& falha,
                                                    const std::atomic<bool>* cancelado) {
    falha = SFalha();
    if (!m_Definicoes.Valida(falha.motivo))
        return Interrompida;
    if (!m_pCurl)
        m_pCurl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_pCurl);
    if (!curl) {
        falha.motivo = QStringLiteral("Não foi possível iniciar o envio de emails");
        return Interrompida;
    }

    const QByteArray dados = mensagem.Mime(m_Relogio ? m_Relogio() : QDateTime::currentDateTime());
    SLeituraSmtp leitura{&dados, cancelado};
    const QByteArray url = m_Definicoes.Url().toUtf8();
    const QByteArray de = "<" + m_Definicoes.remetente.trimmed().toUtf8() + ">";
    const QByteArray utilizador = m_Definicoes.utilizador.toUtf8();
    curl_slist* destinatarios = nullptr;
    for (const QString& d : mensagem.destinatarios)
        destinatarios = curl_slist_append(destinatarios, ("<" + d.toUtf8() + ">").constData());
    char textoErro[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     static_cast<long>(m_Definicoes.seguranca == CDefinicoesEmail::Nenhuma ? CURLUSESSL_NONE
                                                                                           : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!utilizador.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, utilizador.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_Senha.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, destinatarios);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &LeMensagemSmtp);
    curl_easy_setopt(curl, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &LigacaoFeitaSmtp);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &leitura);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AndamentoSmtp);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &leitura);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, cancelado ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milissegundos(m_Tempos.ligacao));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milissegundos(m_Tempos.mensagem));
    // Each reply's bound, the closing QUIT's too when shorter than the closing one: the library's
    // own is 120 s.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>(std::max<std::chrono::seconds::rep>(m_Tempos.resposta.count(), 1)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Taken by the connection when it is made, and used for its close whenever that comes.
    static_assert(std::is_same_v<curl_socket_t, int>);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &CTransporteSmtp::FechaSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, textoErro);

    const CURLcode codigo = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    curl_slist_free_all(destinatarios);
    if (codigo == CURLE_OK)
        return Enviada;
    if (codigo == CURLE_ABORTED_BY_CALLBACK) {
        falha.motivo = MotivoCancelado();
        CTrcLogger::Log(2, "CTransporteSmtp::Envia(): %s", falha.motivo.toUtf8().constData());
        Abandona();
        return Cancelada;
    }

    const QString textoCurl =
        textoErro[0] != '\0' ? QString::fromUtf8(textoErro) : QString::fromUtf8(curl_easy_strerror(codigo));
    long resposta = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta);
    const EResultado resultado = Classifica(codigo, resposta, leitura.etapa, textoCurl, falha.motivo);
    falha.detalhe =
        resposta > 0 ? QStringLiteral("%1; resposta SMTP %2").arg(textoCurl).arg(resposta) : textoCurl;
    CTrcLogger::Log(3, "CTransporteSmtp::Envia(): %s", falha.Texto().toUtf8().constData());
    // A connection that failed (timed out, broken, refused the login) is never used again.
    if (resultado == Interrompida)
        Fecha();
    return resultado;
}
