#include "meetings/TransporteSmtp.h"

#include "meetings/MensagemEmail.h"
#include "platform/TrcLogger.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

void IniciaCurl() {
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SLeitura {
    const QByteArray* dados;
    qsizetype posicao = 0;
};

size_t Le(char* destino, size_t tamanho, size_t n, void* utilizador) {
    auto* leitura = static_cast<SLeitura*>(utilizador);
    const qsizetype resta = leitura->dados->size() - leitura->posicao;
    const size_t copia = std::min(tamanho * n, static_cast<size_t>(std::max<qsizetype>(resta, 0)));
    std::memcpy(destino, leitura->dados->constData() + leitura->posicao, copia);
    leitura->posicao += static_cast<qsizetype>(copia);
    return copia;
}

// Failures after which no message can go through this connection: the sending ends.
bool Interrompe(CURLcode codigo) {
    switch (codigo) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
    case CURLE_OUT_OF_MEMORY:
        return true;
    default:
        return false;
    }
}

} // namespace

CTransporteSmtp::CTransporteSmtp(const CDefinicoesEmail& definicoes, const QString& senha)
    : m_Definicoes(definicoes), m_Senha(senha.toUtf8()) {
    IniciaCurl();
}

CTransporteSmtp::~CTransporteSmtp() {
    if (m_pCurl)
        curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
    // The password does not outlive the sending in this object's memory.
    m_Senha.fill('\0');
}

void CTransporteSmtp::SetRelogio(std::function<QDateTime()> relogio) {
    m_Relogio = std::move(relogio);
}

CTransporteEmail::EResultado CTransporteSmtp::Envia(const CMensagemEmail& mensagem, QString& erro) {
    if (!m_Definicoes.Valida(erro))
        return Interrompida;
    if (!m_pCurl)
        m_pCurl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_pCurl);
    if (!curl) {
        erro = QStringLiteral("Não foi possível iniciar o envio de emails.");
        return Interrompida;
    }

    const QByteArray dados = mensagem.Mime(m_Relogio ? m_Relogio() : QDateTime::currentDateTime());
    SLeitura leitura{&dados};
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
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Le);
    curl_easy_setopt(curl, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, textoErro);

    const CURLcode codigo = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(destinatarios);
    if (codigo == CURLE_OK)
        return Enviada;

    erro =
        textoErro[0] != '\0' ? QString::fromUtf8(textoErro) : QString::fromUtf8(curl_easy_strerror(codigo));
    long resposta = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta);
    if (resposta > 0 && !erro.contains(QString::number(resposta)))
        erro += QStringLiteral(" (%1)").arg(resposta);
    CTrcLogger::Log(3, "CTransporteSmtp::Envia(): %s", erro.toUtf8().constData());
    return Interrompe(codigo) ? Interrompida : Recusada;
}
