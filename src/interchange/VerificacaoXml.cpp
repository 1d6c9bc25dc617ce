#include "interchange/VerificacaoXml.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The file as a sequence of code units: bytes (UTF-8 and the 8-bit encodings), or UTF-16 or
// UTF-32 units in the order their mark or their first characters show.
class CUnidadesXml {
public:
    explicit CUnidadesXml(const QByteArray& dados)
        : m_p(reinterpret_cast<const uchar*>(dados.constData())), m_nBytes(dados.size()) {
        auto comeca = [&](std::initializer_list<int> bytes) {
            qsizetype i = 0;
            for (int b : bytes)
                if (i >= m_nBytes || m_p[i++] != b)
                    return false;
            return true;
        };
        if (comeca({0x00, 0x00, 0xFE, 0xFF}) || comeca({0x00, 0x00, 0x00, 0x3C}))
            Define(4, true);
        else if (comeca({0xFF, 0xFE, 0x00, 0x00}) || comeca({0x3C, 0x00, 0x00, 0x00}))
            Define(4, false);
        else if (comeca({0xFE, 0xFF}) || comeca({0x00, 0x3C, 0x00, 0x3F}))
            Define(2, true);
        else if (comeca({0xFF, 0xFE}) || comeca({0x3C, 0x00, 0x3F, 0x00}))
            Define(2, false);
        else
            Define(1, false);
    }

    qsizetype Tamanho() const { return m_nUnidades; }
    int Largura() const { return m_nLargura; }
    char32_t operator[](qsizetype i) const {
        const uchar* u = m_p + i * m_nLargura;
        switch (m_nLargura) {
        case 1:
            return u[0];
        case 2:
            return m_bGrande ? (u[0] << 8 | u[1]) : (u[1] << 8 | u[0]);
        default:
            return m_bGrande ? (char32_t(u[0]) << 24 | u[1] << 16 | u[2] << 8 | u[3])
                             : (char32_t(u[3]) << 24 | u[2] << 16 | u[1] << 8 | u[0]);
        }
    }
    // Whether the unit begins a character (not the continuation of a UTF-8 sequence or the second
    // half of a surrogate pair).
    bool IniciaCaracter(qsizetype i) const {
        const char32_t c = (*this)[i];
        return m_nLargura == 1 ? (c & 0xC0) != 0x80 : m_nLargura == 4 || c < 0xDC00 || c > 0xDFFF;
    }
    // The units from i to j as text, for a message.
    QString Texto(qsizetype i, qsizetype j) const {
        const QByteArray bytes(reinterpret_cast<const char*>(m_p + i * m_nLargura), (j - i) * m_nLargura);
        if (m_nLargura == 1)
            return QString::fromUtf8(bytes);
        QString texto;
        for (qsizetype k = i; k < j; ++k) {
            const char32_t c = (*this)[k];
            texto += m_nLargura == 2 ? QString(QChar(static_cast<char16_t>(c))) : QString::fromUcs4(&c, 1);
        }
        return texto;
    }

private:
    void Define(int largura, bool grande) {
        m_nLargura = largura;
        m_bGrande = grande;
        m_nUnidades = m_nBytes / largura;
    }

    const uchar* m_p;
    qsizetype m_nBytes;
    qsizetype m_nUnidades = 0;
    int m_nLargura = 1;
    bool m_bGrande = false;
};

bool IsBrancoXml(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

// The walk over the markup, one unit at a time.
class CLeituraMarcacao {
public:
    CLeituraMarcacao(const CUnidadesXml& u, const CVerificacaoXml::Andamento& andamento)
        : m_U(u), m_Andamento(andamento) {}

    // True when nothing wrong was found (or the markup stopped making sense); false with the
    // reason, or with none when stopped.
    bool Percorre(QString& razao);

private:
    char32_t Em(qsizetype i) const { return i < m_U.Tamanho() ? m_U[i] : 0; }
    bool Comeca(qsizetype i, const char* texto) const {
        for (; *texto; ++texto, ++i)
            if (Em(i) != static_cast<char32_t>(*texto))
                return false;
        return true;
    }
    // The position after the next occurrence of the text from i (lines counted); -1 when none.
    qsizetype Depois(qsizetype i, const char* texto) {
        for (; i < m_U.Tamanho(); ++i) {
            if (m_U[i] == U'\n')
                ++m_nLinha;
            if (Comeca(i, texto))
                return i + static_cast<qsizetype>(qstrlen(texto));
        }
        return -1;
    }
    qsizetype SaltaBrancos(qsizetype i) {
        for (; i < m_U.Tamanho() && IsBrancoXml(m_U[i]); ++i)
            if (m_U[i] == U'\n')
                ++m_nLinha;
        return i;
    }
    // The end of the name that starts at i.
    qsizetype FimNome(qsizetype i) const {
        for (; i < m_U.Tamanho(); ++i) {
            const char32_t c = m_U[i];
            if (IsBrancoXml(c) || c == U'>' || c == U'/' || c == U'=' || c == U'<' || c == U'"' || c == U'\'')
                break;
        }
        return i;
    }
    bool NomeLongo(qsizetype inicio, qsizetype fim, QString& razao) const {
        qsizetype caracteres = 0;
        for (qsizetype i = inicio; i < fim && caracteres <= CVerificacaoXml::MaxNome; ++i)
            caracteres += m_U.IniciaCaracter(i) ? 1 : 0;
        if (caracteres <= CVerificacaoXml::MaxNome)
            return false;
        razao = QStringLiteral("Um nome da linha %1 tem mais de %2 caracteres.")
                    .arg(m_nLinha)
                    .arg(CVerificacaoXml::MaxNome);
        return true;
    }
    // One more node; false (with the reason) beyond the bound.
    bool No(QString& razao) {
        if (++m_nNos <= CVerificacaoXml::MaxNos)
            return true;
        razao = QStringLiteral("O ficheiro tem mais de %1 elementos e textos.").arg(CVerificacaoXml::MaxNos);
        return false;
    }
    // The start tag from just after its "<": its name and its attributes. `fim` is where the walk
    // goes on; -1 when the markup stops making sense.
    bool EtiquetaInicio(qsizetype i, qsizetype& fim, QString& razao);

    const CUnidadesXml& m_U;
    const CVerificacaoXml::Andamento& m_Andamento;
    qint64 m_nNos = 0;
    int m_nLinha = 1;
};

bool CLeituraMarcacao::EtiquetaInicio(qsizetype i, qsizetype& fim, QString& razao) {
    fim = -1;
    const qsizetype fimNome = FimNome(i);
    if (NomeLongo(i, fimNome, razao))
        return false;
    const int linha = m_nLinha;
    int atributos = 0;
    for (qsizetype j = fimNome;;) {
        j = SaltaBrancos(j);
        const char32_t c = Em(j);
        if (c == U'>') {
            fim = j + 1;
            return true;
        }
        if (c == U'/') {
            ++j;
            continue;
        }
        const qsizetype fimAtributo = FimNome(j);
        if (fimAtributo == j)
            return true;
        if (NomeLongo(j, fimAtributo, razao))
            return false;
        if (++atributos > CVerificacaoXml::MaxAtributos) {
            razao = QStringLiteral("O elemento %1 da linha %2 tem mais de %3 atributos.")
                        .arg(m_U.Texto(i, std::min(fimNome, i + 50)))
                        .arg(linha)
                        .arg(CVerificacaoXml::MaxAtributos);
            return false;
        }
        j = SaltaBrancos(fimAtributo);
        if (Em(j) != U'=')
            return true;
        j = SaltaBrancos(j + 1);
        const char32_t aspa = Em(j);
        if (aspa != U'"' && aspa != U'\'')
            return true;
        j = Depois(j + 1, aspa == U'"' ? "\"" : "'");
        if (j < 0)
            return true;
    }
}

bool CLeituraMarcacao::Percorre(QString& razao) {
    // Progress every million units.
    constexpr qsizetype kPasso = 1 << 20;
    qsizetype proximoAndamento = kPasso;
    const qsizetype n = m_U.Tamanho();
    qsizetype i = 0;
    while (i < n) {
        if (i >= proximoAndamento) {
            proximoAndamento = i + kPasso;
            if (m_Andamento && !m_Andamento(static_cast<qint64>(i) * m_U.Largura())) {
                razao.clear();
                return false;
            }
        }
        bool texto = false;
        for (; i < n && m_U[i] != U'<'; ++i) {
            if (m_U[i] == U'\n')
                ++m_nLinha;
            texto = texto || !IsBrancoXml(m_U[i]);
        }
        if (texto && !No(razao))
            return false;
        if (i >= n)
            break;
        const char* fimEspecial = Comeca(i, "<!--")        ? "-->"
                                  : Comeca(i, "<![CDATA[") ? "]]>"
                                  : Comeca(i, "<?")        ? "?>"
                                                           : nullptr;
        if (fimEspecial) {
            // Past the opening ("<!-->" does not close a comment).
            i = Depois(i + (Comeca(i, "<!--") ? 4 : Comeca(i, "<?") ? 2 : 9), fimEspecial);
            if (i < 0)
                return true;
            if (!No(razao))
                return false;
        } else if (Comeca(i, "<!")) {
            // A DOCTYPE, which the parser refuses at once, or something it will not read.
            return true;
        } else if (Comeca(i, "</")) {
            const qsizetype fimNome = FimNome(i + 2);
            if (NomeLongo(i + 2, fimNome, razao))
                return false;
            i = Depois(fimNome, ">");
            if (i < 0)
                return true;
        } else {
            if (!No(razao))
                return false;
            qsizetype fim = -1;
            if (!EtiquetaInicio(i + 1, fim, razao))
                return false;
            if (fim < 0)
                return true;
            i = fim;
        }
    }
    return true;
}

} // namespace

bool CVerificacaoXml::Verifica(const QByteArray& dados, QString& razao, const Andamento& andamento) {
    razao.clear();
    const CUnidadesXml unidades(dados);
    return CLeituraMarcacao(unidades, andamento).Percorre(razao);
}
