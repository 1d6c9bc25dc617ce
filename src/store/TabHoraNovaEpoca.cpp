// Results saved as new terms: a copy of a term with everything it holds, and the current
// solution written into it.
#include "store/TabHora.h"

#include "db/ADOOperacao.h"
#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/DatabaseSchema.h"
#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"

#include <QStringList>

#include <algorithm>

namespace {

// The rows of term 'origem' in every per-term table, copied under the number 'novo'; the term's
// own row takes the new sigla and date and becomes a term (no parent).
void CopiaLinhasEpoca(CADODatabase* db, int origem, int novo, const QString& sigla, double data) {
    for (const STableDef& tabela : CDatabaseSchema::PermanentTables()) {
        // The day and hour name tables are keyed by a name-table index that terms share.
        if (!tabela.hasNumEpoca() || tabela.name == QLatin1String("Dias") ||
            tabela.name == QLatin1String("Horas") || tabela.name == QLatin1String("HorasExtra"))
            continue;
        const bool epocas = tabela.name == QLatin1String("Epocas");
        QStringList destino{QStringLiteral("[NumEpoca]")};
        QStringList colunas{QStringLiteral("?")};
        QVariantList valores{novo};
        for (size_t c = 1; c < tabela.columns.size(); ++c) {
            const QString nome = QLatin1String(tabela.columns[c].name);
            destino << NomeSql(QLatin1String(tabela.columns[c].name));
            if (epocas && nome == QLatin1String("Sigla")) {
                colunas << QStringLiteral("?");
                valores << sigla;
            } else if (epocas && nome == QLatin1String("Data_Inicio")) {
                colunas << QStringLiteral("?");
                valores << data;
            } else if (epocas && nome == QLatin1String("IDPai")) {
                colunas << QStringLiteral("0");
            } else {
                colunas << NomeSql(QLatin1String(tabela.columns[c].name));
            }
        }
        valores << origem;
        db->Execute(
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE NumEpoca = ?")
                .arg(tabela.name, destino.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", "))),
            valores);
    }
}

} // namespace

int TabHora::CopiaEpocaNova(int numEpoca, const QString& sigla, double data) {
    CADODatabase* db = BD();
    if (!db || numEpoca < 0)
        return -1;
    try {
        // The name check and the insert share one write transaction, so that two processes
        // cannot both find the name free.
        CADOTransaction transaccao(db);
        {
            CADORecordset rs(db);
            rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM Epocas WHERE Sigla = ? AND Data_Inicio = ?"),
                    {sigla, data});
            long n = 0;
            rs.GetFieldValueLong(QStringLiteral("N"), n);
            if (n > 0) {
                ShowErrorBox(QStringLiteral("Violação de chave. "), QStringLiteral("Impossivel inserir: "),
                             QStringLiteral("Época: %1").arg(sigla));
                return -1;
            }
        }
        long novo = 0;
        {
            CADORecordset rs(db);
            rs.Open(QStringLiteral("SELECT MAX(NumEpoca) AS N FROM Epocas"), CADORecordset::openQuery);
            rs.GetFieldValueLong(QStringLiteral("N"), novo);
            ++novo;
        }
        CopiaLinhasEpoca(db, numEpoca, static_cast<int>(novo), sigla, data);
        transaccao.Commit();
        return static_cast<int>(novo);
    } catch (const CADOException& e) {
        ShowErrorBox(QStringLiteral("Impossivel inserir: "), QStringLiteral("Época: %1").arg(sigla),
                     e.GetErrorMessage());
        return -1;
    }
}

int TabHora::CriaEpocaComSolucao(int pai, const std::function<int()>& cria,
                                 const std::function<bool()>& antesDeGravar) {
    // The refusal's reads and the write wait for another program's lock once.
    CADOOperacao operacao(m_pDatabase);
    if (!m_pDatabase || !m_pSolucao || RecusaGravacao())
        return -1;
    int novo = -1;
    // The savers' clearing of the changed marks and the new term's place in memory wait for the
    // commit: a failure anywhere leaves the database, the term list and every mark as they were.
    const bool feito = ExecutaTransaccao([&] {
        novo = cria();
        if (novo < 0 || (antesDeGravar && !antesDeGravar()))
            return false;
        // The new term is read apart: it joins the store's terms only once it is committed.
        std::vector<std::unique_ptr<TEpoca>> epocas;
        CarregaEpocas(epocas, pai);
        const auto criada = std::find_if(epocas.begin(), epocas.end(),
                                         [&](const auto& e) { return e->GetNumEpoca() == novo; });
        // The copy holds the source term's lessons: writing the cells the solution changed makes
        // it hold the solution.
        return criada != epocas.end() && m_pSolucao->GravaHorarios(this, criada->get());
    });
    if (!feito)
        CTrcLogger::Log(3, "TabHora::CriaEpocaComSolucao(): a nova época não foi gravada");
    return feito ? novo : -1;
}

int TabHora::GravaSolucaoNovaEpoca(int numEpoca, const QString& sigla, double data,
                                   const std::function<bool()>& podeGravar) {
    const int novo = CriaEpocaComSolucao(0, [&] {
        if (podeGravar && !podeGravar())
            return -1;
        return CopiaEpocaNova(numEpoca, sigla, data);
    });
    if (novo >= 0)
        ActualizaEpocas();
    return novo;
}
