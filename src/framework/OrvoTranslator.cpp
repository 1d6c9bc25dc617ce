/*
 * Answers Qt's requests for its own interface texts in European Portuguese. One class plays two
 * parts: without m_pBrasil, translate() searches a fixed table; with it, it asks the Brazilian
 * catalogue and passes the answer through Europeu(), which swaps phrases and then words. Instala()
 * stacks these around Qt's pt_PT catalogue and relies on Qt asking the translator installed last
 * first. A null string from translate() sends Qt on to the next translator down.
 */
#include "framework/OrvoTranslator.h"

#include "platform/TrcLogger.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>

#include <cstring>
#include <vector>

COrvoTranslator::COrvoTranslator(QObject* parent) : QTranslator(parent) {}

COrvoTranslator::~COrvoTranslator() = default;

QString COrvoTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                   int n) const {
    if (!context || !sourceText)
        return QString();
    if (m_pBrasil) {
        const QString br = m_pBrasil->translate(context, sourceText, disambiguation, n);
        // An empty answer is turned into a null string, since Qt stops at the first result that is
        // not null.
        return br.isEmpty() ? QString() : Europeu(br);
    }
    // Texts that Qt's Portuguese catalogue leaves in English or misspells.
    static const struct {
        const char* contexto;
        const char* en;
        const char* pt;
    } textos[] = {
        {"QPlatformTheme", "&Yes", "&Sim"},
        {"QPlatformTheme", "&No", "&Não"},
        {"QPlatformTheme", "Cancel", "Cancelar"},
        {"QPlatformTheme", "Apply", "Aplicar"},
        {"QPlatformTheme", "Close", "Fechar"},
        {"QFileDialog", "Look in:", "Procurar em:"},
        {"QFileDialog", "Choose", "Escolher"},
        {"QFileDialog", "&Choose", "&Escolher"},
        {"QFileSystemModel", "Computer", "Computador"},
        {"QFileDialog", "Date Modified", "Data de Modificação"},
        {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
    };
    // Context and text must both match exactly, the "&" included: "Cancel" is answered for
    // QPlatformTheme but not for QFileDialog, which falls through to the catalogues. The
    // disambiguation and n play no part here.
    for (const auto& t : textos)
        if (std::strcmp(context, t.contexto) == 0 && std::strcmp(sourceText, t.en) == 0)
            return QString::fromUtf8(t.pt);
    return QString();
}

std::unique_ptr<COrvoTranslator> COrvoTranslator::Brasileiro(const QString& pasta, QObject* parent) {
    // The catalogue is held privately and not installed itself, so its Brazilian wording passes
    // through Europeu() before Qt sees it.
    auto brasil = std::make_unique<QTranslator>();
    if (!brasil->load(QStringLiteral("qtbase_pt_BR"), pasta))
        return nullptr;
    auto tradutor = std::make_unique<COrvoTranslator>(parent);
    tradutor->m_pBrasil = std::move(brasil);
    return tradutor;
}

QString COrvoTranslator::Europeu(QString texto) {
    // Whole phrases first, then single words (matched as whole words, the first letter's case
    // kept).
    static const struct {
        const char* br;
        const char* pt;
    } frases[] = {
        {"Próxima página", "Página seguinte"},
        {"Mostrar única página", "Mostrar uma página"},
        {"Configuração da página", "Configurar página"},
        {"Visualizar impressão", "Pré-visualizar impressão"},
    };
    // This replacement is case-sensitive, unlike the one for words below: "Próxima página" is
    // changed, "próxima página" is not.
    for (const auto& f : frases)
        texto.replace(QString::fromUtf8(f.br), QString::fromUtf8(f.pt));
    struct SPalavra {
        QRegularExpression br;
        QString pt;
    };
    // Built on the first call and kept, so the expressions are not constructed again for each
    // text.
    static const std::vector<SPalavra> palavras = [] {
        const char* pares[][2] = {
            {"arquivo", "ficheiro"},   {"arquivos", "ficheiros"},       {"atual", "actual"},
            {"atuais", "actuais"},     {"configurações", "definições"}, {"visualização", "pré-visualização"},
            {"colorido", "cores"},     {"salvar", "guardar"},           {"excluir", "eliminar"},
            {"usuário", "utilizador"}, {"usuários", "utilizadores"},    {"tela", "ecrã"},
            {"diretório", "pasta"},    {"diretórios", "pastas"},        {"cinza", "cinzento"},
        };
        std::vector<SPalavra> lista;
        // Unicode properties make accented letters count as part of a word for \b and let capitals
        // such as "Á" match. Because whole words are matched, "arquivo" does not touch "arquivos",
        // and plurals need their own pairs.
        for (const auto& par : pares)
            lista.push_back(
                {QRegularExpression(QStringLiteral("\\b") + QString::fromUtf8(par[0]) + QStringLiteral("\\b"),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::UseUnicodePropertiesOption),
                 QString::fromUtf8(par[1])});
        return lista;
    }();
    for (const SPalavra& p : palavras) {
        qsizetype de = 0;
        // The search resumes after the replacement, not at the start. "Visualização" becomes
        // "Pré-visualização" and de becomes 16, its length; searching again from 0 would find
        // "visualização" after the hyphen and never end.
        for (QRegularExpressionMatch m = p.br.match(texto); m.hasMatch(); m = p.br.match(texto, de)) {
            QString troca = p.pt;
            // Just the first letter's case is carried over, so "ARQUIVO" gives "Ficheiro".
            if (m.captured().at(0).isUpper())
                troca[0] = troca[0].toUpper();
            texto.replace(m.capturedStart(), m.capturedLength(), troca);
            de = m.capturedStart() + troca.size();
        }
    }
    return texto;
}

void COrvoTranslator::Instala(QCoreApplication* app) {
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Installed first, so it is asked last.
    if (std::unique_ptr<COrvoTranslator> brasil = Brasileiro(pasta, app))
        QCoreApplication::installTranslator(brasil.release());
    else
        CTrcLogger::Log(2, "COrvoTranslator::Instala(): qtbase_pt_BR.qm not found");
    auto* qt = new QTranslator(app);
    if (qt->load(QStringLiteral("qt_pt_PT"), pasta))
        QCoreApplication::installTranslator(qt);
    else
        CTrcLogger::Log(2, "COrvoTranslator::Instala(): qt_pt_PT.qm not found");
    // Installed last, so it is asked first.
    QCoreApplication::installTranslator(new COrvoTranslator(app));
}
