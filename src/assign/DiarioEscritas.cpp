/*
 * Copies table rows before they are changed and later writes them back. Guarda adds one image per
 * call, made of the key that selects the rows and the rows themselves; Repoe walks the images
 * backwards and replaces what each key selects now. The caller supplies the function that runs the
 * statements.
 */
#include "assign/DiarioEscritas.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DbUtil.h"

const QStringList& CDiarioEscritas::Colunas(CADODatabase* db, const QString& tabela) {
    auto it = m_Colunas.find(tabela);
    if (it != m_Colunas.end())
        return it->second;
    CADORecordset rs(db);
    // The condition matches no row, so the query yields just the column list.
    rs.Open(QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(NomeSql(tabela)), QVariantList());
    QStringList colunas;
    for (int i = 0; i < rs.GetFieldCount(); ++i) {
        CADOColumnInfo info;
        if (rs.GetFieldInfo(i, &info))
            colunas << info.m_strName;
    }
    return m_Colunas.emplace(tabela, colunas).first->second;
}

void CDiarioEscritas::Guarda(CADODatabase* db, const QString& tabela, const QString& filtro,
                             const QVariantList& valores) {
    SImagem imagem{tabela, filtro, valores, Colunas(db, tabela), {}};
    // The unary plus makes each column an expression: its value comes as stored, not converted
    // by the column's declared type (a yes/no of -1 stays -1).
    QStringList expressoes;
    for (const QString& c : imagem.colunas)
        expressoes << QLatin1Char('+') + NomeSql(c);
    // The values are read by position, which works because the SELECT is built from the same
    // column list, in the same order, as the later INSERT.
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(expressoes.join(QStringLiteral(", ")), NomeSql(tabela), filtro),
            valores);
    for (; !rs.IsEof(); rs.MoveNext()) {
        QVariantList linha;
        for (int i = 0; i < imagem.colunas.size(); ++i) {
            QVariant v;
            rs.GetFieldValueByIndex(i, v);
            linha << v;
        }
        imagem.linhas.push_back(std::move(linha));
    }
    m_Imagens.push_back(std::move(imagem));
}

void CDiarioEscritas::RepoeImagem(CADODatabase* db, const SImagem& imagem) {
    db->Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(NomeSql(imagem.tabela), imagem.filtro),
                imagem.valores);
    // An empty image means the key selected nothing before the write, so deleting what is there
    // now is the whole restoration.
    if (imagem.linhas.empty())
        return;
    QStringList nomes;
    for (const QString& c : imagem.colunas)
        nomes << NomeSql(c);
    const QString insercao = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(NomeSql(imagem.tabela), nomes.join(QStringLiteral(", ")),
                                      SqlPlaceholders(imagem.colunas.size()));
    for (const QVariantList& linha : imagem.linhas)
        db->Execute(insercao, linha);
}

void CDiarioEscritas::Repoe(CADODatabase* db,
                            const std::function<void(const std::function<void()>&)>& escreve) const {
    // If one key was kept twice, first with value A and then with B, B is put back first and A
    // last, which leaves A.
    for (auto it = m_Imagens.rbegin(); it != m_Imagens.rend(); ++it) {
        const SImagem& imagem = *it;
        escreve([db, &imagem] { RepoeImagem(db, imagem); });
    }
}

void CDiarioEscritas::Limpa() {
    // The column lists stay cached, so later images of the same tables need no new query for them.
    m_Imagens.clear();
}
