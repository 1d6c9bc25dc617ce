/*
 * Moves a position over one of the store's arrays and runs the shared parts of deleting, inserting
 * and updating its records. The position starts at -1 and the count at 0, so a subclass has to set
 * the count from its array before a move can succeed. Database work runs in the store's
 * transaction, and the array, count and position follow only once that has answered true. A delete
 * passes the export gate before its transaction opens; an update asks the gate through a call of
 * its own.
 */
#include "store/OrvoCursor.h"

#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "platform/MessageHandler.h"
#include "store/CodigoValidacao.h"
#include "store/EscritoresExportacao.h"
#include "store/TabHora.h"

OrvoCursor::OrvoCursor(TabHora* tabHora, const QString& tabela) : m_pTabHora(tabHora), m_sTabela(tabela) {}

OrvoCursor::~OrvoCursor() = default;

bool OrvoCursor::MoveNext() {
    // On an empty cursor this compares -1 with -1 and beeps; from -1 with records present it moves
    // to the first one.
    if (m_nPosicao < m_nCount - 1) {
        ++m_nPosicao;
        return true;
    }
    MessageBeep(-1);
    return false;
}

bool OrvoCursor::MovePrev() {
    if (m_nPosicao < 1) {
        MessageBeep(-1);
        return false;
    }
    --m_nPosicao;
    return true;
}

void OrvoCursor::MoveFirst() {
    if (m_nCount == 0)
        MessageBeep(-1);
    else
        m_nPosicao = 0;
}

void OrvoCursor::MoveLast() {
    if (m_nCount == 0)
        MessageBeep(-1);
    else
        m_nPosicao = m_nCount - 1;
}

void OrvoCursor::Reset() {
    m_nPosicao = -1;
    m_nCount = 0;
}

int OrvoCursor::GetTamanhoCampo(const QString& coluna) const {
    if (m_sTabela.isEmpty())
        return 0;
    try {
        // The table name is the cursor's own constant, never outside text.
        CADORecordset rs(m_pTabHora->GetDatabase());
        rs.Open(m_sTabela, CADORecordset::openTable);
        CADOColumnInfo info;
        if (!rs.GetFieldInfo(coluna, &info))
            return 0;
        return static_cast<int>(info.m_lDefinedSize);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return 0;
    }
}

bool OrvoCursor::RecusaDuranteExportacao() const {
    return !EscritoresExportacao::Passa(m_pTabHora, EscritoresExportacao::ApagaRegisto);
}

std::optional<bool> OrvoCursor::AlteracaoDuranteExportacao(bool alterado) const {
    if (!m_pTabHora || !m_pTabHora->IsExportacaoEmCurso())
        return std::nullopt;
    return EscritoresExportacao::Passa(m_pTabHora, EscritoresExportacao::AlteraRegisto, alterado);
}

bool OrvoCursor::ApagaEmTransaccao(const std::function<int()>& verifica,
                                   const std::function<void()>& instrucoes) {
    if (RecusaDuranteExportacao())
        return false;
    return m_pTabHora->ExecutaTransaccao([&] {
        // The check runs inside the transaction, so whatever it writes belongs to the same unit as
        // the statements after it. An empty 'verifica' goes straight to the statements.
        if (verifica && verifica() != VALIDACAO_OK)
            return false;
        instrucoes();
        return true;
    });
}

void OrvoCursor::RetiraActual() {
    --m_nCount;
    // With 3 records and the last one current, the count becomes 2 and the position 1; deleting a
    // sole record leaves 0 and -1. Otherwise the position stays and now names the record that
    // followed.
    if (m_nPosicao >= m_nCount)
        m_nPosicao = m_nCount - 1;
}

void OrvoCursor::AcrescentaActual() {
    ++m_nCount;
    m_nPosicao = m_nCount - 1;
}

bool OrvoCursor::ProcuraNumero(const QString& numero) {
    int i = 0;
    while (i < numero.size() && numero[i].isSpace())
        ++i;
    int n = 0;
    bool algum = false;
    for (; i < numero.size() && numero[i] >= QLatin1Char('0') && numero[i] <= QLatin1Char('9'); ++i) {
        algum = true;
        n = n * 10 + (numero[i].unicode() - '0');
        // Leaving as soon as n passes the count keeps a long run of digits from growing n further.
        // With 12 records, " 7a" ends at position 6, while "130" is given up at 13.
        if (n > m_nCount)
            return false;
    }
    if (!algum || n < 1 || n > m_nCount)
        return false;
    m_nPosicao = n - 1;
    return true;
}

bool OrvoCursor::InsereLinha(const QString& procura, const QVariant& chave, const QString& insere,
                             const QVariantList& valores) {
    if (m_pTabHora->TemLinhas(procura, {chave})) {
        ShowErrorBox(TextoValidacao(VALIDACAO_CHAVE_EXISTE), QStringLiteral("Impossivel inserir: "),
                     chave.toString());
        return false;
    }
    m_pTabHora->ExecutaSQL(insere, valores);
    return true;
}

bool OrvoCursor::EmTransaccao(const std::function<bool()>& instrucoes) {
    return m_pTabHora->ExecutaTransaccao(instrucoes);
}
