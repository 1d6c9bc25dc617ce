/*
 * Builds the bytes of text export files and the field values that go into them. Every record ends
 * up in Linha, which encodes it and adds the line end; Campos first cleans and joins the fields.
 * Both remember the records they had to alter, and once the texts are filled the static warning
 * methods gather these over all files into one message. The remaining static methods derive field
 * values from lessons and class names and use no object state.
 */
#include "store/TextoExportacao.h"

#include "model/Aula.h"
#include "model/AulaPrf.h"
#include "model/DiscAtrib.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TextoCsv.h"

void CTextoExportacao::Linha(const QString& linha) {
    bool substituiu = false;
    m_Bytes += TextoCsv::ParaWindows1252(linha, substituiu);
    m_Bytes += "\r\n";
    if (substituiu)
        m_Substituidas << linha;
}

// Sets mudou to true but never to false, so the caller must initialise it; this lets Campos use
// one flag for all the fields of a record.
QString CTextoExportacao::Campo(const QString& campo, bool& mudou) const {
    QString escrito = campo;
    for (QChar& c : escrito) {
        const char16_t u = c.unicode();
        // Each character is replaced one for one: with ';' as separator, "A;B" becomes "A B", and
        // a CR LF inside a field becomes two blanks.
        if (u == 0 || u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 ||
            u == 0x2029 || (!m_Separador.isNull() && c == m_Separador)) {
            c = QLatin1Char(' ');
            mudou = true;
        }
    }
    return escrito;
}

void CTextoExportacao::Campos(const QStringList& campos) {
    bool mudou = false;
    QStringList escritos;
    escritos.reserve(campos.size());
    for (const QString& campo : campos)
        escritos << Campo(campo, mudou);
    const QString linha = escritos.join(m_Separador.isNull() ? QString() : QString(m_Separador));
    // Kept after the replacement, so a record takes a single line in the warning. Linha may list
    // the same record again if it also gets a "?".
    if (mudou)
        m_Separadores << linha;
    Linha(linha);
}

QString CTextoExportacao::AvisoSubstituicoes(const std::vector<CTextoExportacao>& textos) {
    QStringList interrogacoes;
    QStringList espacos;
    for (const CTextoExportacao& t : textos) {
        for (const QString& l : t.GetLinhasSubstituidas())
            interrogacoes << t.GetNome() + QStringLiteral(": ") + l;
        for (const QString& l : t.GetLinhasSeparadores())
            espacos << t.GetNome() + QStringLiteral(": ") + l;
    }
    QStringList partes;
    if (!interrogacoes.isEmpty())
        partes << QStringLiteral(
                      "Alguns caracteres não existem no código Windows-1252 e foram escritos como \"?\":\n") +
                      interrogacoes.join(QLatin1Char('\n'));
    if (!espacos.isEmpty())
        partes << QStringLiteral("Alguns valores continham o separador dos campos, uma quebra de linha ou um "
                                 "carácter nulo, que foram escritos como espaços:\n") +
                      espacos.join(QLatin1Char('\n'));
    // The blank line between the two parts appears only when both exist; with neither, the result
    // is empty and no box is shown.
    return partes.join(QStringLiteral("\n\n"));
}

void CTextoExportacao::MostraAvisoSubstituicoes(const std::vector<CTextoExportacao>& textos) {
    const QString aviso = AvisoSubstituicoes(textos);
    if (!aviso.isEmpty())
        ShowMessageBox(aviso, QString(), MB_ICONWARNING);
}

namespace {

bool IsDigito(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsBranco(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r';
}

} // namespace

void CTextoExportacao::DivideSiglaTurma(const QString& sigla, QString& ano, QString& turma) {
    // In UCS-4 a character outside the basic plane is one element, so the split and the letter
    // test never see half a surrogate pair.
    const QList<uint> cps = sigla.toUcs4();
    qsizetype fimAno = 0;
    while (fimAno < cps.size() && cps[fimAno] < 255 && (IsDigito(cps[fimAno]) || IsBranco(cps[fimAno])))
        ++fimAno;
    qsizetype i = 0;
    while (i < fimAno && IsBranco(cps[i]))
        ++i;
    int valor = 0;
    // The value only matters up to 12; the bound keeps a long run of digits from overflowing.
    while (i < fimAno && IsDigito(cps[i]) && valor < 1000)
        valor = valor * 10 + static_cast<int>(cps[i++] - U'0');
    // "07A" gives 7 and the year "7", losing its zero; "04B" gives 4, out of range, so the run
    // stays "04".
    if (valor >= 5 && valor <= 12)
        ano = QString::number(valor);
    else
        ano = QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), fimAno);

    QList<uint> resto = cps.mid(fimAno);
    for (uint& c : resto)
        if (c > 255 && !QChar::isLetterOrNumber(c))
            c = U' ';
    // Trimming follows the replacement above, so a symbol turned blank at either end goes too. For
    // "10º B" the rest is "º B", which leaves "B".
    auto aparar = [](uint c) { return c == U' ' || c == U'º' || c == U'ª'; };
    qsizetype inicio = 0;
    qsizetype fim = resto.size();
    while (inicio < fim && aparar(resto[inicio]))
        ++inicio;
    while (fim > inicio && aparar(resto[fim - 1]))
        --fim;
    turma = QString::fromUcs4(reinterpret_cast<const char32_t*>(resto.constData()) + inicio, fim - inicio);
}

CTextoExportacao::SCamposAula CTextoExportacao::CamposAula(const AulaPrf* aula) {
    SCamposAula c;
    if (!aula)
        return c;
    // A lesson without a class passes an empty sigla, which gives an empty year and class.
    DivideSiglaTurma(aula->GetTurma() ? aula->GetTurma()->GetNome() : QString(), c.ano, c.turma);
    c.disciplina = aula->GetDiscAtrib() ? aula->GetDiscAtrib()->GetSiglaDisciplina() : QString();
    c.sala = aula->GetSala() ? aula->GetSala()->GetNome() : QString();
    return c;
}

QString CTextoExportacao::NomeApoio(const Aula* aula) {
    QString texto;
    if (aula)
        aula->GetTexto(texto);
    return Apara(texto, QStringLiteral(" \t\r\n"));
}

// The characters form a set, so their order is irrelevant; a text made only of them comes back
// empty, as the second loop stops at inicio.
QString CTextoExportacao::Apara(const QString& texto, const QString& caracteres) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && caracteres.contains(texto[inicio]))
        ++inicio;
    while (fim > inicio && caracteres.contains(texto[fim - 1]))
        --fim;
    return texto.mid(inicio, fim - inicio);
}
