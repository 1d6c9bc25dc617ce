/*
 * Decides whether a save may write over what the database holds now by comparing three states:
 * what was read, what this program has, and what is there. IniciaPassagem drops the findings of
 * the pass before; Decide, DecideLinhas and PodeEscrever then gather conflicts in m_Conflitos, and
 * ConcluiPassagem closes the pass. Pergunta and Aceita work on that same list, so they have to run
 * before the next IniciaPassagem empties it. What Aceita records outlives the pass, in the rows
 * held for cells and in m_Aceites for column values.
 */
#include "store/VerificacaoGravacao.h"

#include "db/ADODatabase.h"
#include "model/Epoca.h"
#include "store/RotulosColunas.h"

#include <QStringList>

namespace {

// How many of the conflicts the question lists; the rest are counted.
constexpr qsizetype ConflitosListados = 12;

// A null term or a blank name falls back to the number, so day 3 without a name reads "dia 3".
QString NomeDia(const TEpoca* epoca, int dia) {
    const QString nome = epoca ? epoca->GetNomeDia(dia).trimmed() : QString();
    return nome.isEmpty() ? QStringLiteral("dia %1").arg(dia) : nome;
}

QString NomeHora(const TEpoca* epoca, int hora) {
    const QString nome = epoca ? epoca->GetNomeHora(hora).trimmed() : QString();
    return nome.isEmpty() ? QStringLiteral("hora %1").arg(hora)
                          : QStringLiteral("hora %1 (%2)").arg(hora).arg(nome);
}

// A record as the question names it: what it is and how the user knows it (the code the form shows
// where the key is an inner number, else the key).
QString NomeRegisto(CADODatabase* db, const QString& tabela, const ColunasValores& chave) {
    static const std::map<QString, QString> nomes = {
        {QStringLiteral("Docentes"), QStringLiteral("Docente")},
        {QStringLiteral("Salas"), QStringLiteral("Sala")},
        {QStringLiteral("Turmas"), QStringLiteral("Turma")},
        {QStringLiteral("Disciplinas"), QStringLiteral("Disciplina")},
        {QStringLiteral("Categorias"), QStringLiteral("Categoria")},
        {QStringLiteral("TiposSala"), QStringLiteral("Tipo de sala")},
        {QStringLiteral("Cursos"), QStringLiteral("Curso")},
        {QStringLiteral("GrupoDocentes"), QStringLiteral("Grupo de docentes")},
        {QStringLiteral("Epocas"), QStringLiteral("Época")},
        {QStringLiteral("PlanoCursos"), QStringLiteral("Plano de curso")},
        {QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Atribuição")},
        {QStringLiteral("ObservacoesDocente"), QStringLiteral("Legenda do Docente")},
        {QStringLiteral("LegendaTurmas"), QStringLiteral("Legenda da Turma")},
        {QStringLiteral("LegendaSalas"), QStringLiteral("Legenda da Sala")},
        {QStringLiteral("LegendaDisciplinas"), QStringLiteral("Legenda da Disciplina")},
        {QStringLiteral("Cores"), QStringLiteral("Cores")},
        {QStringLiteral("ParametrosOptimizacao"), QStringLiteral("Parâmetros da Otimização")},
    };
    // Tables whose key is not what the user sees, with the column to show in its place; a table
    // left out is named by its key values.
    static const std::map<QString, QString> visiveis = {
        {QStringLiteral("Docentes"), QStringLiteral("Codigo")},
        {QStringLiteral("Cursos"), QStringLiteral("Sigla")},
        {QStringLiteral("GrupoDocentes"), QStringLiteral("CodigoGrupo")},
        {QStringLiteral("Epocas"), QStringLiteral("Sigla")},
    };
    const auto it = nomes.find(tabela);
    QStringList partes{it == nomes.end() ? tabela : it->second};
    const auto visivel = visiveis.find(tabela);
    std::vector<ColunasValores> linhas;
    if (visivel != visiveis.end() && !chave.empty()) {
        linhas = LeLinhas(db, tabela, {visivel->second}, chave, QString());
    } else if (tabela == QLatin1String("ObservacoesDocente")) {
        // A teacher's notes by his code.
        for (const auto& [coluna, valor] : chave)
            if (coluna == QLatin1String("NumDoc"))
                linhas = LeLinhas(db, QStringLiteral("Docentes"), {QStringLiteral("Codigo")},
                                  {{QStringLiteral("Numero"), valor}}, QString());
    }
    // Without a row, or for a table that has no visible column, the key values stand in: a Salas
    // key of one column holding 12 gives "Sala 12".
    if (!linhas.empty() && !linhas.front().empty()) {
        partes << linhas.front().front().second.toString();
    } else {
        // The term goes without saying: it is the one open.
        for (const auto& [coluna, valor] : chave)
            if (coluna != QLatin1String("NumEpoca"))
                partes << valor.toString();
    }
    return partes.join(QLatin1Char(' '));
}

// Identifies one column of one record in m_Aceites: table, then each key column with its value,
// then the column, joined by a control character so that neighbouring parts do not run together.
// DecideLinhas and PodeEscrever must both build their keys here, with the key columns in the same
// order from pass to pass, or an accepted value is not found again.
QString ChaveAceite(const QString& tabela, const ColunasValores& chave, const QString& coluna) {
    QStringList partes{tabela};
    for (const auto& [nome, valor] : chave)
        partes << nome << ChaveComparavel(valor);
    partes << coluna;
    return partes.join(QChar(0x1f));
}

// The values of some rows that name records (the groups an assignment is in), in any order, in
// comparable form.
QString Valores(const QVariantList& valores) {
    QStringList partes;
    for (const QVariant& v : valores)
        partes << ChaveComparavel(v);
    // Sorting makes the order irrelevant, so 3, 1 equals 1, 3; repeats are kept, so 1, 1 differs
    // from 1.
    partes.sort();
    return partes.join(QChar(0x1e));
}

} // namespace

CVerificacaoGravacao::CVerificacaoGravacao(CADODatabase* db, CLinhasLidas* lidas,
                                           std::optional<qint64> versaoLida)
    : m_pDb(db), m_pLidas(lidas), m_nVersaoLida(versaoLida) {}

// m_Aceites is left alone on purpose: it holds the user's answer to the pass before, and clearing
// it would raise the same question again. The cells in m_Iguais go, because a pass that was rolled
// back must not count them as read.
void CVerificacaoGravacao::IniciaPassagem() {
    m_Actuais.clear();
    m_Conflitos.clear();
    m_Iguais.clear();
    // An unknown version counts as a foreign commit, and the test order keeps the empty optional
    // from being dereferenced.
    m_bOutroGravou = !m_nVersaoLida || VersaoDados(m_pDb) != *m_nVersaoLida;
}

// Reads the whole table at the first question about it and answers later ones from that copy, so
// cells written later in the pass do not show in it. The reference stays valid while other tables
// are added, since std::map does not move its elements.
const CVerificacaoGravacao::SActuais& CVerificacaoGravacao::Actuais(CLinhasLidas::ETabela t) {
    auto it = m_Actuais.find(t);
    if (it == m_Actuais.end())
        it = m_Actuais.emplace(t, CLinhasLidas::PorCelula(m_pLidas->LeActuais(m_pDb, t))).first;
    return it->second;
}

CVerificacaoGravacao::EDecisao CVerificacaoGravacao::Decide(CLinhasLidas::ETabela t, const TEpoca* epoca,
                                                            const CLinhasLidas::SCelula& celula,
                                                            const QString& dono) {
    // Another term's cells (a term saved as new) were never read: written as they are.
    if (!EpocaLida(epoca))
        return Escreve;
    const QString chave = CLinhasLidas::Chave(t, celula.dono, celula.dia, celula.hora);
    const QString meu = CLinhasLidas::Conteudo(t, celula.linhas);
    const QString lido = m_pLidas->ConteudoLido(t, chave);
    // Unchanged here means nothing to write, even if another program changed the cell: its version
    // stays in place.
    if (meu == lido)
        return Salta;
    // With no foreign commit the database still holds what was read, so the table need not be read
    // again.
    if (!m_bOutroGravou)
        return Escreve;
    const SActuais& actuais = Actuais(t);
    const auto it = actuais.find(chave);
    // A cell that has no rows now is missing from the map and is compared as an empty list.
    const CLinhasLidas::Linhas linhas = it == actuais.end() ? CLinhasLidas::Linhas() : it->second;
    const QString actual = CLinhasLidas::ConteudoDe(linhas);
    if (actual == lido)
        return Escreve;
    if (actual == meu) {
        // Both programs arrived at the same content. The rows are only noted here, because they
        // may replace those held as read only after the commit.
        m_Iguais.push_back({t, chave, linhas});
        return Salta;
    }
    // The three texts go into one arg call, so a percent sign in a name is not taken for a
    // placeholder.
    const QString descricao =
        QStringLiteral("%1: %2, %3").arg(dono, NomeDia(epoca, celula.dia), NomeHora(epoca, celula.hora));
    // Read A, mine B, there C is a conflict. Accepting makes C the content read, so the next pass
    // finds the cell as read and writes B; had another program put D there meanwhile, the cell
    // would be listed again. The function captures this, so it must not outlive the check.
    m_Conflitos.push_back(
        {descricao, [this, t, chave, linhas] { m_pLidas->SubstituiCelula(t, chave, linhas); }});
    return Conflito;
}

bool CVerificacaoGravacao::EpocaLida(const TEpoca* epoca) const {
    return m_pLidas && m_pLidas->IsDaEpoca(epoca);
}

CVerificacaoGravacao::EDecisao
CVerificacaoGravacao::DecideLinhas(const TEpoca* epoca, const QString& tabela, const ColunasValores& chave,
                                   const QString& coluna, const QVariantList& lidos, const QVariantList& meus,
                                   const QVariantList& actuais, const QString& descricao) {
    const QString actual = Valores(actuais);
    // Tested first, before the term and the foreign commit, so rows that already hold the wanted
    // values are skipped in another term too.
    if (actual == Valores(meus))
        return Salta;
    if (!EpocaLida(epoca) || !m_bOutroGravou || actual == Valores(lidos))
        return Escreve;
    const QString chaveAceite = ChaveAceite(tabela, chave, coluna);
    // The acceptance covers just the value the user was asked about; if the rows have changed
    // since, the question comes back.
    if (const auto aceite = m_Aceites.find(chaveAceite);
        aceite != m_Aceites.end() && aceite->second == actual)
        return Escreve;
    m_Conflitos.push_back({descricao, [this, chaveAceite, actual] { m_Aceites[chaveAceite] = actual; }});
    return Conflito;
}

bool CVerificacaoGravacao::PodeEscrever(CADODatabase* db, const QString& tabela, const ColunasValores& chave,
                                        const ColunasValores& antes, const ColunasValores& depois) {
    if (!m_bOutroGravou)
        return true;
    QStringList colunas;
    for (const auto& [coluna, valor] : depois)
        colunas << coluna;
    // Reads the columns in the order of depois; the loop below pairs linha, antes and depois by
    // position, so the three must list the same columns in the same order.
    const std::vector<ColunasValores> linhas = LeLinhas(db, tabela, colunas, chave, QString());
    QStringList alteradas;
    std::vector<std::pair<QString, QString>> aceites;
    for (const ColunasValores& linha : linhas) {
        for (size_t i = 0; i < linha.size() && i < depois.size() && i < antes.size(); ++i) {
            const QString actual = ValorComparavel(linha[i].second);
            const QString chaveAceite = ChaveAceite(tabela, chave, colunas[static_cast<qsizetype>(i)]);
            const auto aceite = m_Aceites.find(chaveAceite);
            // With 5 before and 7 to write, finding 5 or 7 raises nothing, while 6 is a conflict
            // unless 6 was accepted earlier.
            if (actual == ValorComparavel(antes[i].second) || actual == ValorComparavel(depois[i].second) ||
                (aceite != m_Aceites.end() && aceite->second == actual))
                continue;
            const QString nome = CRotulosColunas::Nome(tabela, colunas[static_cast<qsizetype>(i)]);
            // The question shows a label once, though several columns or rows may lead to it; the
            // acceptance is still kept for each column.
            if (!alteradas.contains(nome))
                alteradas << nome;
            aceites.emplace_back(chaveAceite, actual);
        }
    }
    if (alteradas.isEmpty())
        return true;
    // All the changed columns of the record make one conflict, and accepting it accepts them
    // together.
    m_Conflitos.push_back(
        {QStringLiteral("%1: %2").arg(NomeRegisto(db, tabela, chave), alteradas.join(QStringLiteral(", "))),
         [this, aceites] {
             for (const auto& [c, v] : aceites)
                 m_Aceites[c] = v;
         }});
    return false;
}

std::optional<std::function<void()>> CVerificacaoGravacao::ConcluiPassagem() {
    if (TemConflitos())
        return std::nullopt;
    // Without rows held there is nothing to update, but the result must still carry a function,
    // since an empty optional tells the caller to roll back.
    if (!m_pLidas)
        return std::function<void()>([] {});
    // The rows this pass wrote are taken by the rows held at the commit itself.
    return std::function<void()>([lidas = m_pLidas, iguais = m_Iguais] {
        // Works on copies of the pointer and of the list, so a later pass that clears m_Iguais
        // does not affect it; the rows held must still exist when it runs.
        for (const SIgual& igual : iguais)
            lidas->SubstituiCelula(igual.tabela, igual.celula, igual.linhas);
    });
}

QString CVerificacaoGravacao::Pergunta() const {
    QStringList linhas;
    // Fifteen conflicts give twelve lines and "e mais 3."; exactly twelve give no closing line.
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_Conflitos.size()) && i < ConflitosListados; ++i)
        linhas << QStringLiteral("  ") + m_Conflitos[static_cast<size_t>(i)].descricao;
    if (static_cast<qsizetype>(m_Conflitos.size()) > ConflitosListados)
        linhas << QStringLiteral("  e mais %1.")
                      .arg(static_cast<qsizetype>(m_Conflitos.size()) - ConflitosListados);
    return QStringLiteral(
               "Outro programa gravou alterações nestes dados depois de este programa os ter lido:\n%1\n"
               "Deseja gravar por cima das alterações do outro programa ?\n"
               "(Não: nada é gravado e as alterações deste programa ficam por gravar.)")
        .arg(linhas.join(QLatin1Char('\n')));
}

// Leaves m_Conflitos filled; the next IniciaPassagem empties it.
void CVerificacaoGravacao::Aceita() {
    for (const SConflito& c : m_Conflitos)
        c.aceita();
}
