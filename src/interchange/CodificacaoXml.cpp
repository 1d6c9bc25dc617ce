#include "interchange/CodificacaoXml.h"

#include "platform/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

using Cod = CCodificacaoXml::ECodificacao;

// How the first characters of a file are written: a byte each, or UTF-16 or UTF-32 units in an
// order.
enum class EUnidadesXml { Byte, U16LE, U16BE, U32LE, U32BE };

int LarguraUnidades(EUnidadesXml u) {
    switch (u) {
    case EUnidadesXml::Byte:
        return 1;
    case EUnidadesXml::U16LE:
    case EUnidadesXml::U16BE:
        return 2;
    default:
        return 4;
    }
}

EUnidadesXml UnidadesDaCodificacao(Cod c) {
    switch (c) {
    case Cod::Utf16LE:
        return EUnidadesXml::U16LE;
    case Cod::Utf16BE:
        return EUnidadesXml::U16BE;
    case Cod::Utf32LE:
        return EUnidadesXml::U32LE;
    case Cod::Utf32BE:
        return EUnidadesXml::U32BE;
    default:
        return EUnidadesXml::Byte;
    }
}

// UTF-8 for a byte a character; otherwise the Unicode encoding of those units.
Cod CodificacaoDasUnidades(EUnidadesXml u) {
    switch (u) {
    case EUnidadesXml::U16LE:
        return Cod::Utf16LE;
    case EUnidadesXml::U16BE:
        return Cod::Utf16BE;
    case EUnidadesXml::U32LE:
        return Cod::Utf32LE;
    case EUnidadesXml::U32BE:
        return Cod::Utf32BE;
    default:
        return Cod::Utf8;
    }
}

// The code unit at p.
char32_t UnidadeXml(const uchar* p, EUnidadesXml u) {
    switch (u) {
    case EUnidadesXml::Byte:
        return p[0];
    case EUnidadesXml::U16LE:
        return char32_t(p[1]) << 8 | p[0];
    case EUnidadesXml::U16BE:
        return char32_t(p[0]) << 8 | p[1];
    case EUnidadesXml::U32LE:
        return char32_t(p[3]) << 24 | char32_t(p[2]) << 16 | char32_t(p[1]) << 8 | p[0];
    default:
        return char32_t(p[0]) << 24 | char32_t(p[1]) << 16 | char32_t(p[2]) << 8 | p[3];
    }
}

bool IsBrancoDeclaracao(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

struct SMarcaXml {
    bool existe = false;
    Cod codificacao = Cod::Utf8;
    int bytes = 0;
};

SMarcaXml MarcaXml(const uchar* p, qsizetype n) {
    auto comeca = [&](std::initializer_list<uchar> bytes) {
        qsizetype i = 0;
        for (uchar b : bytes)
            if (i >= n || p[i++] != b)
                return false;
        return true;
    };
    // UTF-32 first: its little-endian mark begins with UTF-16's.
    if (comeca({0x00, 0x00, 0xFE, 0xFF}))
        return {true, Cod::Utf32BE, 4};
    if (comeca({0xFF, 0xFE, 0x00, 0x00}))
        return {true, Cod::Utf32LE, 4};
    if (comeca({0xEF, 0xBB, 0xBF}))
        return {true, Cod::Utf8, 3};
    if (comeca({0xFE, 0xFF}))
        return {true, Cod::Utf16BE, 2};
    if (comeca({0xFF, 0xFE}))
        return {true, Cod::Utf16LE, 2};
    return {};
}

// Whether what follows the mark is written in its encoding: a document begins with "<" or a
// blank, plain ASCII, which UTF-16 and UTF-32 write with NUL bytes beside it and UTF-8 without.
bool SegueMarca(const uchar* p, qsizetype n, const SMarcaXml& marca) {
    const EUnidadesXml u = UnidadesDaCodificacao(marca.codificacao);
    const int largura = LarguraUnidades(u);
    if (n - marca.bytes < largura)
        return true;
    const char32_t c = UnidadeXml(p + marca.bytes, u);
    if (c != U'<' && !IsBrancoDeclaracao(c))
        return false;
    return largura > 1 || n - marca.bytes < 2 || p[marca.bytes + 1] != 0;
}

// Without a mark, the units of the first characters, which are "<" or blanks: UTF-32 and UTF-16
// show as NUL bytes around them, EBCDIC as its own "<?xm". False, with the name of the encoding,
// for units that are not accepted.
bool UnidadesSemMarca(const uchar* p, qsizetype n, EUnidadesXml& u, QString& recusada) {
    u = EUnidadesXml::Byte;
    if (n >= 4) {
        const uchar b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
        if (b0 == 0 && b1 == 0 && b2 == 0 && b3 != 0) {
            u = EUnidadesXml::U32BE;
            return true;
        }
        if (b0 != 0 && b1 == 0 && b2 == 0 && b3 == 0) {
            u = EUnidadesXml::U32LE;
            return true;
        }
        if ((b0 == 0 && b1 == 0 && b2 != 0 && b3 == 0) || (b0 == 0 && b1 != 0 && b2 == 0 && b3 == 0)) {
            recusada = QStringLiteral("UCS-4");
            return false;
        }
        if (b0 == 0x4C && b1 == 0x6F && b2 == 0xA7 && b3 == 0x94) {
            recusada = QStringLiteral("EBCDIC");
            return false;
        }
    }
    if (n >= 2 && p[0] == 0 && p[1] != 0)
        u = EUnidadesXml::U16BE;
    else if (n >= 2 && p[0] != 0 && p[1] == 0)
        u = EUnidadesXml::U16LE;
    return true;
}

// The encoding that the declaration at the start of the text names, read in those units, as
// written (a character outside ASCII as "?"); empty without a declaration or an encoding in it.
// Where the declaration stops making sense the reading ends: the parser says what is wrong.
QString CodificacaoDeclarada(const uchar* p, qsizetype n, EUnidadesXml u) {
    // Far more than a declaration takes.
    constexpr size_t kMaxDeclaracao = 512;
    const int largura = LarguraUnidades(u);
    std::string s;
    for (qsizetype i = 0; i + largura <= n && s.size() < kMaxDeclaracao; i += largura) {
        const char32_t c = UnidadeXml(p + i, u);
        s.push_back(c > 0 && c < 0x80 ? static_cast<char>(c) : '?');
    }
    auto branco = [&](size_t i) { return i < s.size() && IsBrancoDeclaracao(static_cast<uchar>(s[i])); };
    auto letra = [&](size_t i) {
        return i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'));
    };
    if (s.compare(0, 5, "<?xml") != 0 || !branco(5))
        return QString();
    QString codificacao;
    for (size_t i = 5;;) {
        while (branco(i))
            ++i;
        const size_t inicio = i;
        while (letra(i))
            ++i;
        const std::string nome = s.substr(inicio, i - inicio);
        while (branco(i))
            ++i;
        if (nome.empty() || i >= s.size() || s[i] != '=')
            return codificacao;
        ++i;
        while (branco(i))
            ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\''))
            return codificacao;
        const size_t fecho = s.find(s[i], i + 1);
        if (fecho == std::string::npos)
            return codificacao;
        if (nome == "encoding")
            codificacao = QString::fromLatin1(s.substr(i + 1, fecho - i - 1));
        i = fecho + 1;
    }
}

struct SNomeCodificacao {
    const char* nome;
    Cod codificacao;
    // UTF-16 and UTF-32 without an order: the mark's, or the first characters'.
    bool qualquerOrdem;
};

constexpr std::array<SNomeCodificacao, 24> kNomesCodificacao = {{
    {"UTF-8", Cod::Utf8, false},         {"UTF8", Cod::Utf8, false},
    {"UTF-16", Cod::Utf16LE, true},      {"UTF16", Cod::Utf16LE, true},
    {"UTF-16LE", Cod::Utf16LE, false},   {"UTF-16BE", Cod::Utf16BE, false},
    {"UTF-32", Cod::Utf32LE, true},      {"UTF32", Cod::Utf32LE, true},
    {"UTF-32LE", Cod::Utf32LE, false},   {"UTF-32BE", Cod::Utf32BE, false},
    {"ISO-8859-1", Cod::Latin1, false},  {"ISO8859-1", Cod::Latin1, false},
    {"ISO_8859-1", Cod::Latin1, false},  {"LATIN1", Cod::Latin1, false},
    {"ISO-8859-15", Cod::Latin9, false}, {"ISO8859-15", Cod::Latin9, false},
    {"ISO_8859-15", Cod::Latin9, false}, {"LATIN9", Cod::Latin9, false},
    {"LATIN-9", Cod::Latin9, false},     {"WINDOWS-1252", Cod::Windows1252, false},
    {"CP1252", Cod::Windows1252, false}, {"US-ASCII", Cod::Ascii, false},
    {"ASCII", Cod::Ascii, false},        {"LATIN-1", Cod::Latin1, false},
}};

const SNomeCodificacao* ProcuraCodificacao(const QString& nome) {
    const QByteArray maiusculas = nome.toUpper().toLatin1();
    for (const SNomeCodificacao& n : kNomesCodificacao)
        if (maiusculas == n.nome)
            return &n;
    return nullptr;
}

// A name from the file, as a message shows it.
QString NomeMostrado(const QString& nome) {
    return nome.size() <= 40 ? nome : nome.left(40) + QStringLiteral("...");
}

QString RazaoNaoAceite(const QString& nome) {
    return QStringLiteral("A codificação %1 do ficheiro não é aceite; são aceites UTF-8, UTF-16, UTF-32, "
                          "ISO-8859-1, ISO-8859-15, Windows-1252 e US-ASCII.")
        .arg(NomeMostrado(nome));
}

int TamanhoUtf8(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

char* EscreveUtf8(char* o, char32_t c) {
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

// Where the text stops being what the encoding allows: the first unit that is no character, or
// a NUL, which XML never allows; or where the work was stopped.
struct SFalhaTexto {
    qsizetype posicao = -1;
    bool nulo = false;
    bool interrompida = false;
};

// The reports of the passes over the bytes: one every Passo bytes, the position counted on from
// `base`, of `total`.
struct SPassos {
    const CCodificacaoXml::Andamento* andamento = nullptr;
    qint64 base = 0;
    qint64 total = 0;
    qsizetype proximo = 0;

    // False when the work is to stop.
    bool Em(qsizetype i) {
        if (i < proximo)
            return true;
        proximo = i + CCodificacaoXml::Passo;
        return !andamento || !*andamento || (*andamento)(base + i, total);
    }
    // The next pass, counted on from where this one ended.
    void Seguinte(qsizetype n) {
        base += n;
        proximo = 0;
    }
};

// The position of the first byte from `inicio` that does not begin a whole UTF-8 character, or
// of a NUL.
SFalhaTexto FalhaUtf8(const uchar* p, qsizetype n, qsizetype inicio, SPassos& passos) {
    qsizetype i = inicio;
    while (i < n) {
        if (!passos.Em(i))
            return {i, false, true};
        const uchar c = p[i];
        if (c < 0x80) {
            if (c == 0)
                return {i, true};
            ++i;
            continue;
        }
        int continuacoes = 0;
        uchar minimo = 0x80, maximo = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            continuacoes = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            continuacoes = 2;
            minimo = c == 0xE0 ? 0xA0 : 0x80;
            maximo = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            continuacoes = 3;
            minimo = c == 0xF0 ? 0x90 : 0x80;
            maximo = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return {i, false};
        }
        if (i + continuacoes >= n || p[i + 1] < minimo || p[i + 1] > maximo)
            return {i, false};
        for (int k = 2; k <= continuacoes; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return {i, false};
        i += continuacoes + 1;
    }
    return {};
}

// The characters of the bytes of an 8-bit encoding; 0xFFFF for a byte that holds none.
std::array<char32_t, 256> TabelaBytes(Cod c) {
    std::array<char32_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        if (c == Cod::Windows1252) {
            const char16_t ch = Windows1252::Caracter(static_cast<uchar>(b));
            t[b] = ch != 0 || b == 0 ? char32_t(ch) : 0xFFFF;
        } else if (c == Cod::Ascii) {
            t[b] = b < 0x80 ? char32_t(b) : 0xFFFF;
        } else {
            t[b] = char32_t(b);
        }
    }
    if (c == Cod::Latin9) {
        // Where ISO-8859-15 differs from ISO-8859-1.
        const std::pair<int, char32_t> diferentes[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161},
                                                       {0xB4, 0x017D}, {0xB8, 0x017E}, {0xBC, 0x0152},
                                                       {0xBD, 0x0153}, {0xBE, 0x0178}};
        for (const auto& [b, ch] : diferentes)
            t[b] = ch;
    }
    return t;
}

// Each character of the text from `inicio` through `usa`; the failure where one is not text.
template <typename Usa>
SFalhaTexto DecodificaXml(const uchar* p, qsizetype n, qsizetype inicio, Cod c, SPassos& passos, Usa&& usa) {
    const EUnidadesXml u = UnidadesDaCodificacao(c);
    if (u == EUnidadesXml::Byte) {
        const std::array<char32_t, 256> tabela = TabelaBytes(c);
        for (qsizetype i = inicio; i < n; ++i) {
            if (!passos.Em(i))
                return {i, false, true};
            const char32_t ch = tabela[p[i]];
            if (ch == 0 || ch == 0xFFFF)
                return {i, ch == 0};
            usa(ch);
        }
        return {};
    }
    const int largura = LarguraUnidades(u);
    qsizetype i = inicio;
    for (; i + largura <= n; i += largura) {
        if (!passos.Em(i))
            return {i, false, true};
        char32_t ch = UnidadeXml(p + i, u);
        if (ch == 0)
            return {i, true};
        if (largura == 2 && ch >= 0xD800 && ch <= 0xDFFF) {
            // A pair of surrogates is one character; either half alone is none.
            const char32_t baixo = i + 4 <= n ? UnidadeXml(p + i + 2, u) : 0;
            if (ch > 0xDBFF || baixo < 0xDC00 || baixo > 0xDFFF)
                return {i, false};
            ch = 0x10000 + ((ch - 0xD800) << 10) + (baixo - 0xDC00);
            i += 2;
        } else if (largura == 4 && (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))) {
            return {i, false};
        }
        usa(ch);
    }
    if (i < n)
        return {i, false};
    return {};
}

// The line (from 1) of the unit at `posicao`.
int LinhaDe(const uchar* p, qsizetype inicio, qsizetype posicao, EUnidadesXml u) {
    const int largura = LarguraUnidades(u);
    int linha = 1;
    for (qsizetype i = inicio; i + largura <= posicao; i += largura)
        linha += UnidadeXml(p + i, u) == U'\n' ? 1 : 0;
    return linha;
}

} // namespace

QString CCodificacaoXml::Nome(ECodificacao codificacao) {
    switch (codificacao) {
    case Utf8:
        return QStringLiteral("UTF-8");
    case Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Utf32LE:
        return QStringLiteral("UTF-32LE");
    case Utf32BE:
        return QStringLiteral("UTF-32BE");
    case Latin1:
        return QStringLiteral("ISO-8859-1");
    case Latin9:
        return QStringLiteral("ISO-8859-15");
    case Windows1252:
        return QStringLiteral("Windows-1252");
    case Ascii:
        return QStringLiteral("US-ASCII");
    }
    return QString();
}

bool CCodificacaoXml::ParaUtf8(const QByteArray& ficheiro, QByteArray& utf8, QString& razao,
                               ECodificacao* codificacao, const Andamento& andamento) {
    utf8.clear();
    razao.clear();
    const auto* p = reinterpret_cast<const uchar*>(ficheiro.constData());
    const qsizetype n = ficheiro.size();

    // The units: the mark's, or those of the first characters.
    const SMarcaXml marca = MarcaXml(p, n);
    EUnidadesXml unidades = UnidadesDaCodificacao(marca.codificacao);
    if (marca.existe && !SegueMarca(p, n, marca)) {
        razao = QStringLiteral("O ficheiro começa pela marca de ordem dos bytes (BOM) de %1, mas o que se "
                               "segue não está escrito em %1.")
                    .arg(Nome(marca.codificacao));
        return false;
    }
    QString recusada;
    if (!marca.existe && !UnidadesSemMarca(p, n, unidades, recusada)) {
        razao = RazaoNaoAceite(recusada);
        return false;
    }

    // The encoding: the declaration's, which must agree with the mark and with its own units.
    ECodificacao escolhida = marca.existe ? marca.codificacao : CodificacaoDasUnidades(unidades);
    const QString declarada = CodificacaoDeclarada(p + marca.bytes, n - marca.bytes, unidades);
    if (declarada.isEmpty() && !marca.existe && unidades != EUnidadesXml::Byte) {
        razao = QStringLiteral("O ficheiro está escrito em %1 sem marca de ordem dos bytes (BOM) e sem "
                               "declarar a codificação.")
                    .arg(Nome(escolhida));
        return false;
    }
    if (!declarada.isEmpty()) {
        const SNomeCodificacao* nome = ProcuraCodificacao(declarada);
        if (!nome) {
            razao = RazaoNaoAceite(declarada);
            return false;
        }
        const EUnidadesXml pedidas = UnidadesDaCodificacao(nome->codificacao);
        const bool concorda =
            nome->qualquerOrdem ? LarguraUnidades(pedidas) == LarguraUnidades(unidades) : pedidas == unidades;
        const ECodificacao declaradaComOrdem =
            nome->qualquerOrdem ? CodificacaoDasUnidades(unidades) : nome->codificacao;
        if (marca.existe && (!concorda || declaradaComOrdem != marca.codificacao)) {
            razao = QStringLiteral("O ficheiro declara a codificação %1, mas começa pela marca de ordem dos "
                                   "bytes (BOM) de %2.")
                        .arg(NomeMostrado(declarada), Nome(marca.codificacao));
            return false;
        }
        if (!concorda) {
            razao = QStringLiteral("O ficheiro declara a codificação %1, mas a própria declaração não está "
                                   "escrita nessa codificação.")
                        .arg(NomeMostrado(declarada));
            return false;
        }
        escolhida = declaradaComOrdem;
    }
    if (codificacao)
        *codificacao = escolhida;

    // The text in UTF-8: UTF-8 and US-ASCII only checked (one pass over the bytes), the others
    // measured, then converted (two).
    const qsizetype inicio = marca.bytes;
    const bool converte = escolhida != Utf8 && escolhida != Ascii;
    SPassos passos{&andamento, 0, std::max<qint64>(1, (converte ? 2 : 1) * n)};
    SFalhaTexto falha;
    if (escolhida == Utf8) {
        falha = FalhaUtf8(p, n, inicio, passos);
    } else if (escolhida == Ascii) {
        for (qsizetype i = inicio; i < n && falha.posicao < 0; ++i) {
            if (!passos.Em(i))
                falha = {i, false, true};
            else if (p[i] == 0 || p[i] >= 0x80)
                falha = {i, p[i] == 0};
        }
    } else {
        qsizetype tamanho = 0;
        falha =
            DecodificaXml(p, n, inicio, escolhida, passos, [&](char32_t c) { tamanho += TamanhoUtf8(c); });
        if (falha.posicao < 0) {
            utf8.resize(tamanho);
            char* o = utf8.data();
            passos.Seguinte(n);
            falha =
                DecodificaXml(p, n, inicio, escolhida, passos, [&](char32_t c) { o = EscreveUtf8(o, c); });
        }
    }
    if (falha.interrompida) {
        utf8.clear();
        return false;
    }
    if (falha.posicao >= 0) {
        utf8.clear();
        const int linha = LinhaDe(p, inicio, falha.posicao, UnidadesDaCodificacao(escolhida));
        razao = falha.nulo
                    ? QStringLiteral("A linha %1 do ficheiro tem um carácter nulo, que o XML não admite.")
                          .arg(linha)
                    : QStringLiteral("A linha %1 do ficheiro tem bytes que não são texto em %2.")
                          .arg(linha)
                          .arg(Nome(escolhida));
        return false;
    }
    if (escolhida == Utf8 || escolhida == Ascii)
        utf8 = ficheiro.mid(inicio);
    return true;
}
