#include "interchange/VerificacaoXml.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

bool IsBrancoXml(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The walk over the markup of a UTF-8 text.
class CLeituraMarcacao {
public:
    CLeituraMarcacao(const QByteArray& texto, const CVerificacaoXml::Andamento& andamento,
                     std::vector<qsizetype>* fins, qsizetype passo)
        : m_p(texto.constData()), m_n(texto.size()), m_Andamento(andamento), m_pFins(fins), m_nPasso(passo) {}

    // True when the whole text was looked at and nothing wrong found; false with the reason, or
    // with none when stopped.
    bool Percorre(QString& razao);

private:
    char Em(qsizetype i) const { return i < m_n ? m_p[i] : '\0'; }
    bool Comeca(qsizetype i, std::string_view texto) const {
        return i + static_cast<qsizetype>(texto.size()) <= m_n &&
               std::memcmp(m_p + i, texto.data(), texto.size()) == 0;
    }
    // The position of the next occurrence of the text from i; -1 when none.
    qsizetype Procura(qsizetype i, std::string_view texto) const {
        const size_t r = std::string_view(m_p, static_cast<size_t>(m_n)).find(texto, static_cast<size_t>(i));
        return r == std::string_view::npos ? -1 : static_cast<qsizetype>(r);
    }
    qsizetype ProcuraCaracter(qsizetype i, char c) const {
        const void* r = i < m_n ? std::memchr(m_p + i, c, static_cast<size_t>(m_n - i)) : nullptr;
        return r ? static_cast<const char*>(r) - m_p : -1;
    }
    qsizetype SaltaBrancos(qsizetype i) const {
        while (i < m_n && IsBrancoXml(m_p[i]))
            ++i;
        return i;
    }
    // The end of the name that starts at i.
    qsizetype FimNome(qsizetype i) const {
        for (; i < m_n; ++i) {
            const char c = m_p[i];
            if (IsBrancoXml(c) || c == '>' || c == '/' || c == '=' || c == '<' || c == '"' || c == '\'')
                break;
        }
        return i;
    }
    // The line (from 1) of position i; lines are counted only for a message.
    int Linha(qsizetype i) const { return 1 + static_cast<int>(std::count(m_p, m_p + i, '\n')); }
    // The name from i to j as a message shows it: its first 50 bytes, whole characters only.
    QString Nome(qsizetype i, qsizetype j) const {
        qsizetype fim = std::min(j, i + 50);
        while (fim < j && fim > i && (static_cast<uchar>(m_p[fim]) & 0xC0) == 0x80)
            --fim;
        return QString::fromUtf8(m_p + i, fim - i);
    }
    bool NomeLongo(qsizetype inicio, qsizetype fim, QString& razao) const {
        qsizetype caracteres = 0;
        for (qsizetype i = inicio; i < fim && caracteres <= CVerificacaoXml::MaxNome; ++i)
            caracteres += (static_cast<uchar>(m_p[i]) & 0xC0) != 0x80 ? 1 : 0;
        if (caracteres <= CVerificacaoXml::MaxNome)
            return false;
        razao = QStringLiteral("Um nome da linha %1 tem mais de %2 caracteres.")
                    .arg(Linha(inicio))
                    .arg(CVerificacaoXml::MaxNome);
        return true;
    }
    // A name (or a namespace's name) from i to j; false (with the reason) when it is one more
    // distinct name than the bound.
    bool NomeDistinto(qsizetype i, qsizetype j, QString& razao) {
        if (m_Nomes.size() < static_cast<size_t>(CVerificacaoXml::MaxNomes))
            m_Nomes.emplace(m_p + i, static_cast<size_t>(j - i));
        else if (!m_Nomes.contains(std::string_view(m_p + i, static_cast<size_t>(j - i)))) {
            razao = QStringLiteral("O ficheiro tem mais de %1 nomes diferentes de elementos, atributos e "
                                   "espaços de nomes (o nome %2 da linha %3).")
                        .arg(CVerificacaoXml::MaxNomes)
                        .arg(Nome(i, j))
                        .arg(Linha(i));
            return false;
        }
        return true;
    }
    // One more node; false (with the reason) beyond the bound.
    bool No(QString& razao) {
        if (++m_nNos <= CVerificacaoXml::MaxNos)
            return true;
        razao = QStringLiteral("O ficheiro tem mais de %1 elementos e textos.").arg(CVerificacaoXml::MaxNos);
        return false;
    }
    // Markup that stops making sense at i: the look cannot go on, and refuses.
    bool SemSentido(qsizetype i, QString& razao) const {
        razao = QStringLiteral("A marcação da linha %1 não é XML válido.").arg(Linha(i));
        return false;
    }
    // A text or a piece of markup from i too long for the parser to take at once.
    bool TrechoLongo(const QString& oQue, qsizetype i, QString& razao) const {
        razao = QStringLiteral("%1 da linha %2 tem mais de %3 MB.")
                    .arg(oQue)
                    .arg(Linha(i))
                    .arg(CVerificacaoXml::MaxTrecho / (1024 * 1024));
        return false;
    }
    // A piece of markup ends just before i.
    void FimMarcacao(qsizetype i) {
        if (m_pFins && i < m_n && i - m_nUltimoFim >= m_nPasso) {
            m_pFins->push_back(i);
            m_nUltimoFim = i;
        }
    }
    // The start tag whose "<" is at i; `fim` is where the walk goes on.
    bool EtiquetaInicio(qsizetype i, qsizetype& fim, QString& razao);
    // The end tag whose "<" is at i.
    bool EtiquetaFim(qsizetype i, qsizetype& fim, QString& razao);

    const char* m_p;
    qsizetype m_n;
    const CVerificacaoXml::Andamento& m_Andamento;
    std::vector<qsizetype>* m_pFins;
    qsizetype m_nPasso;
    qsizetype m_nUltimoFim = 0;
    qint64 m_nNos = 0;
    // The distinct names met so far, as views of the text.
    std::unordered_set<std::string_view> m_Nomes;
    // The namespace declarations of each open element, outermost first, and their sum.
    std::vector<int> m_Abertos;
    int m_nPrefixosEmAlcance = 0;
};

bool CLeituraMarcacao::EtiquetaInicio(qsizetype i, qsizetype& fim, QString& razao) {
    const qsizetype inicioNome = i + 1;
    const qsizetype fimNome = FimNome(inicioNome);
    if (fimNome == inicioNome)
        return SemSentido(i, razao);
    if (NomeLongo(inicioNome, fimNome, razao) || !NomeDistinto(inicioNome, fimNome, razao))
        return false;
    int atributos = 0;
    int prefixos = 0;
    bool vazio = false;
    for (qsizetype j = fimNome;;) {
        j = SaltaBrancos(j);
        const char c = Em(j);
        if (c == '>') {
            fim = j + 1;
            break;
        }
        if (c == '/' && Em(j + 1) == '>') {
            fim = j + 2;
            vazio = true;
            break;
        }
        const qsizetype fimAtributo = FimNome(j);
        if (fimAtributo == j)
            return SemSentido(j, razao);
        if (NomeLongo(j, fimAtributo, razao) || !NomeDistinto(j, fimAtributo, razao))
            return false;
        if (++atributos > CVerificacaoXml::MaxAtributos) {
            razao = QStringLiteral("O elemento %1 da linha %2 tem mais de %3 atributos.")
                        .arg(Nome(inicioNome, fimNome))
                        .arg(Linha(i))
                        .arg(CVerificacaoXml::MaxAtributos);
            return false;
        }
        const std::string_view atributo(m_p + j, static_cast<size_t>(fimAtributo - j));
        const bool declaracao = atributo == "xmlns" || atributo.substr(0, 6) == "xmlns:";
        if (declaracao)
            ++prefixos;
        j = SaltaBrancos(fimAtributo);
        if (Em(j) != '=')
            return SemSentido(j, razao);
        j = SaltaBrancos(j + 1);
        const char aspa = Em(j);
        if (aspa != '"' && aspa != '\'')
            return SemSentido(j, razao);
        const qsizetype fecho = ProcuraCaracter(j + 1, aspa);
        if (fecho < 0)
            return SemSentido(j, razao);
        // libxml2 keeps the name of a namespace as it keeps the names of elements.
        if (declaracao && !NomeDistinto(j + 1, fecho, razao))
            return false;
        j = fecho + 1;
    }
    if (static_cast<int>(m_Abertos.size()) >= CVerificacaoXml::MaxProfundidade) {
        razao = QStringLiteral("O elemento %1 da linha %2 está a mais de %3 níveis de profundidade.")
                    .arg(Nome(inicioNome, fimNome))
                    .arg(Linha(i))
                    .arg(CVerificacaoXml::MaxProfundidade);
        return false;
    }
    if (prefixos > CVerificacaoXml::MaxPrefixos) {
        razao = QStringLiteral("O elemento %1 da linha %2 declara mais de %3 prefixos de espaço de nomes.")
                    .arg(Nome(inicioNome, fimNome))
                    .arg(Linha(i))
                    .arg(CVerificacaoXml::MaxPrefixos);
        return false;
    }
    if (m_nPrefixosEmAlcance + prefixos > CVerificacaoXml::MaxPrefixosEmAlcance) {
        razao = QStringLiteral("O elemento %1 da linha %2 tem mais de %3 prefixos de espaço de nomes "
                               "declarados em si e nos elementos que o contêm.")
                    .arg(Nome(inicioNome, fimNome))
                    .arg(Linha(i))
                    .arg(CVerificacaoXml::MaxPrefixosEmAlcance);
        return false;
    }
    if (!vazio) {
        m_Abertos.push_back(prefixos);
        m_nPrefixosEmAlcance += prefixos;
    }
    return true;
}

bool CLeituraMarcacao::EtiquetaFim(qsizetype i, qsizetype& fim, QString& razao) {
    const qsizetype fimNome = FimNome(i + 2);
    if (NomeLongo(i + 2, fimNome, razao))
        return false;
    const qsizetype fecho = ProcuraCaracter(fimNome, '>');
    if (fecho < 0)
        return SemSentido(i, razao);
    // Which element it closes is the parser's business; the look keeps the depth.
    if (!m_Abertos.empty()) {
        m_nPrefixosEmAlcance -= m_Abertos.back();
        m_Abertos.pop_back();
    }
    fim = fecho + 1;
    return true;
}

bool CLeituraMarcacao::Percorre(QString& razao) {
    // Progress every megabyte.
    constexpr qsizetype kPasso = 1 << 20;
    qsizetype proximoAndamento = kPasso;
    qsizetype i = 0;
    while (i < m_n) {
        if (i >= proximoAndamento) {
            proximoAndamento = i + kPasso;
            if (m_Andamento && !m_Andamento(static_cast<qint64>(i))) {
                razao.clear();
                return false;
            }
        }
        qsizetype menor = ProcuraCaracter(i, '<');
        if (menor < 0)
            menor = m_n;
        if (menor - i > CVerificacaoXml::MaxTrecho)
            return TrechoLongo(QStringLiteral("O texto"), i, razao);
        const bool texto = std::any_of(m_p + i, m_p + menor, [](char c) { return !IsBrancoXml(c); });
        if (texto && !No(razao))
            return false;
        if (menor >= m_n)
            break;
        i = menor;
        qsizetype fim = -1;
        if (Comeca(i, "<!--") || Comeca(i, "<![CDATA[") || Comeca(i, "<?")) {
            // Past the opening ("<!-->" does not close a comment).
            const bool comentario = Comeca(i, "<!--");
            const bool instrucao = !comentario && Comeca(i, "<?");
            const std::string_view fecho = comentario ? "-->" : instrucao ? "?>" : "]]>";
            const qsizetype f = Procura(i + (comentario ? 4 : instrucao ? 2 : 9), fecho);
            if (f < 0)
                return SemSentido(i, razao);
            if (!No(razao) || (instrucao && !NomeDistinto(i + 2, std::min(FimNome(i + 2), f), razao)))
                return false;
            fim = f + static_cast<qsizetype>(fecho.size());
        } else if (Comeca(i, "<!DOCTYPE")) {
            razao = QStringLiteral("O documento declara um DOCTYPE, que não é aceite.");
            return false;
        } else if (Comeca(i, "<!")) {
            return SemSentido(i, razao);
        } else if (Comeca(i, "</")) {
            if (!EtiquetaFim(i, fim, razao))
                return false;
        } else {
            if (!No(razao) || !EtiquetaInicio(i, fim, razao))
                return false;
        }
        if (fim - i > CVerificacaoXml::MaxTrecho)
            return TrechoLongo(QStringLiteral("A marcação"), i, razao);
        i = fim;
        FimMarcacao(i);
    }
    return true;
}

} // namespace

bool CVerificacaoXml::Verifica(const QByteArray& texto, QString& razao, const Andamento& andamento,
                               std::vector<qsizetype>* fins, qsizetype passo) {
    razao.clear();
    if (fins)
        fins->clear();
    return CLeituraMarcacao(texto, andamento, fins, passo).Percorre(razao);
}
