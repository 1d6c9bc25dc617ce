// The GIAE export: "HORARIO.TXT", one line per lesson and per support lesson of every teacher.

#include "store/TabHora.h"

#include "model/Aula.h"
#include "model/AulaPrf.h"
#include "model/DiscAtrib.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/GravacaoPasta.h"
#include "platform/MessageHandler.h"
#include "store/TextoExportacao.h"

#include <mutex>

struct TabHora::ContextoGIAE {
    CTextoExportacao* texto = nullptr;
    QString codigo;
};

namespace {

const QString kFicheiroGIAE = QStringLiteral("HORARIO.TXT");

bool IsDigito(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsBranco(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r';
}

// The teacher's code, cut to its first 9 characters when it is longer.
QString CodigoGIAE(const Professor* professor) {
    if (!professor)
        return QString();
    const QList<uint> codigo = professor->GetCodigo().toUcs4();
    if (codigo.size() <= 9)
        return professor->GetCodigo();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codigo.constData()), 9);
}

// The school year and the class of a class sigla, character by character (never byte by byte).
// The year is the leading run of digits and white space: its number when that lies in 5 to 12
// (a blank before the 7 of " 7A" is dropped), else the run as it stands ("04", "13", empty).
// The class is the rest, where a character beyond Latin-1 that is neither a letter nor a digit
// becomes a blank, trimmed of blanks and of the ordinal marks º and ª.
void DivideSiglaTurma(const QString& sigla, QString& ano, QString& turma) {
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
    if (valor >= 5 && valor <= 12)
        ano = QString::number(valor);
    else
        ano = QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), fimAno);

    QList<uint> resto = cps.mid(fimAno);
    for (uint& c : resto)
        if (c > 255 && !QChar::isLetterOrNumber(c))
            c = U' ';
    auto aparar = [](uint c) { return c == U' ' || c == U'º' || c == U'ª'; };
    qsizetype inicio = 0;
    qsizetype fim = resto.size();
    while (inicio < fim && aparar(resto[inicio]))
        ++inicio;
    while (fim > inicio && aparar(resto[fim - 1]))
        --fim;
    turma = QString::fromUcs4(reinterpret_cast<const char32_t*>(resto.constData()) + inicio, fim - inicio);
}

// Fields 6 and 7: the day plus 1 (the first day of the week is 2) and the hour.
QString DiaHora(int dia, int hora) {
    return QString::number(dia + 1) + QLatin1Char(',') + QString::number(hora);
}

void MostraFalha(const QString& erro) {
    ShowMessageBox(QStringLiteral("Impossivel criar ficheiros de exportação para o GIAE. ") + erro.left(512),
                   QString(), MB_ICONWARNING);
}

} // namespace

void TabHora::EscreveAulaGIAE(ContextoGIAE& contexto, int dia, int hora, const Hora* celula) {
    if (!celula)
        return;
    for (const Aula* aula : celula->GetAulas()) {
        if (!aula || aula->GetTipo() != Aula::TIPO_PROFESSOR)
            continue;
        const auto* prf = static_cast<const AulaPrf*>(aula);
        QString ano;
        QString turma;
        DivideSiglaTurma(prf->GetTurma() ? prf->GetTurma()->GetNome() : QString(), ano, turma);
        const QString disciplina =
            prf->GetDiscAtrib() ? prf->GetDiscAtrib()->GetSiglaDisciplina() : QString();
        const QString sala = prf->GetSala() ? prf->GetSala()->GetNome() : QString();
        contexto.texto->Linha(contexto.codigo + QLatin1Char(',') + ano + QLatin1Char(',') + turma +
                              QLatin1Char(',') + disciplina + QLatin1Char(',') + sala + QLatin1Char(',') +
                              DiaHora(dia, hora));
    }
}

void TabHora::EscreveApoioGIAE(ContextoGIAE& contexto, int dia, int hora, const Hora* celula) {
    if (!celula)
        return;
    for (const Aula* aula : celula->GetAulas()) {
        if (!aula || aula->GetTipo() != Aula::TIPO_APOIO)
            continue;
        QString texto;
        aula->GetTexto(texto);
        // The activity's name without the tab and line break that end the support lesson's text.
        qsizetype inicio = 0;
        qsizetype fim = texto.size();
        auto aparar = [](QChar c) {
            return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
                   c == QLatin1Char('\n');
        };
        while (inicio < fim && aparar(texto[inicio]))
            ++inicio;
        while (fim > inicio && aparar(texto[fim - 1]))
            --fim;
        contexto.texto->Linha(contexto.codigo + QStringLiteral(",,,") + texto.mid(inicio, fim - inicio) +
                              QStringLiteral(",,") + DiaHora(dia, hora));
    }
}

bool TabHora::ExportaGIAE(const QString& pasta) {
    CGravacaoPasta gravacao(pasta);
    QString erro;
    const int ficheiro = gravacao.Cria(kFicheiroGIAE, erro);
    if (ficheiro < 0) {
        MostraFalha(erro);
        return false;
    }
    std::vector<CTextoExportacao> textos{CTextoExportacao(kFicheiroGIAE)};
    ContextoGIAE contexto;
    contexto.texto = &textos.front();
    if (m_pSolucao) {
        for (ProfessorHorario* professor : m_pSolucao->GetProfessores()) {
            if (!professor)
                continue;
            contexto.codigo = CodigoGIAE(professor->GetProfessor());
            // A steady reading while an optimisation may be moving lessons.
            std::scoped_lock lock(professor->GetLock());
            if (const GrelhaSemanal* grelha = professor->GetGrelha())
                grelha->ForEachHoraOcupada([&](int dia, int hora, const Hora* celula) {
                    EscreveAulaGIAE(contexto, dia, hora, celula);
                });
            if (const GrelhaSemanal* apoio = professor->GetGrelhaApoio())
                apoio->ForEachHoraOcupada([&](int dia, int hora, const Hora* celula) {
                    EscreveApoioGIAE(contexto, dia, hora, celula);
                });
        }
    }
    if (!gravacao.Grava(ficheiro, textos.front().GetBytes(), erro) || !gravacao.Conclui(erro)) {
        MostraFalha(erro);
        return false;
    }
    CTextoExportacao::MostraAvisoSubstituicoes(textos);
    return true;
}
