/*
 * Edits the room types, keeping the list held by TabHora and the table TiposSala in step. Insere
 * and Altera pass a check of TabHora first, then write inside a transaction, and touch the list
 * only once that has succeeded, so a failed write leaves memory as it was. Rows elsewhere that
 * name a type by its sigla follow through ReferenciasRegistos.
 */
#include "store/OrvoCursorTipoSala.h"

#include "db/DbUtil.h"
#include "model/TSala.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

OrvoCursorTipoSala::OrvoCursorTipoSala(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("TiposSala")) {
    m_nCount = static_cast<int>(tabHora->GetTiposSala().size());
}

TSala* OrvoCursorTipoSala::GetActual() const {
    return Elemento(m_pTabHora->GetTiposSala());
}

void OrvoCursorTipoSala::Apaga() {
    const TSala* t = GetActual();
    if (!t)
        return;
    const int pos = m_nPosicao;
    // A copy, since the callbacks need the key without relying on the record that is being
    // removed.
    const QString sigla = t->GetSigla();
    ApagaDaLista<TSala>(
        m_pTabHora->ListaTiposSala(), [&] { return m_pTabHora->ValidaApagaTipoSala(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM TiposSala WHERE Sigla=?"), {sigla});
            // For a room type each listed column is cleared: Tipo in Salas and the eight Tipo_Sala
            // columns in Disciplinas become '', and the rooms and subjects themselves stay.
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::TipoSala,
                                       ReferenciasRegistos::Chave::Texto(sigla));
        });
}

bool OrvoCursorTipoSala::Insere(const QString& siglaDada, const QString& descricao) {
    const QString sigla = siglaDada.trimmed();
    if (m_pTabHora->ValidaInsereTipoSala(sigla) != VALIDACAO_OK)
        return false;
    if (!EmTransaccao([&] {
            return InsereLinha(QStringLiteral("SELECT Sigla FROM TiposSala WHERE Sigla=?"), sigla,
                               QStringLiteral("INSERT INTO TiposSala (Sigla, Descricao) VALUES (?, ?)"),
                               {sigla, descricao.trimmed()});
        }))
        return false;
    m_pTabHora->ListaTiposSala().push_back(std::make_unique<TSala>(sigla, descricao));
    AcrescentaActual();
    return true;
}

bool OrvoCursorTipoSala::Altera(const QString& siglaDada, const QString& descricao) {
    TSala* t = GetActual();
    // With no current record there is nothing to write, which is not a failure.
    if (!t)
        return true;
    const QString sigla = siglaDada.trimmed();
    // When this holds an answer, that answer is final and nothing below runs.
    if (const auto r = AlteracaoDuranteExportacao(sigla != t->GetSigla() || descricao != t->GetDescricao()))
        return *r;
    // A modified key is let through because Renomeia carries the references to the new sigla.
    const int r = m_pTabHora->ValidaAlteraTipoSala(t->GetSigla(), sigla);
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    // Kept before Set replaces it: the old sigla finds the row and the references to rename.
    const QString antiga = t->GetSigla();
    if (!EmTransaccao([&] {
            // Only the columns the user changed: what another program saved in the others stays.
            ActualizaColunasAlteradas(
                m_pTabHora->GetDatabase(), QStringLiteral("TiposSala"), {{QStringLiteral("Sigla"), antiga}},
                {{QStringLiteral("Sigla"), antiga},
                 {QStringLiteral("Descricao"), t->GetDescricao().trimmed()}},
                {{QStringLiteral("Sigla"), sigla}, {QStringLiteral("Descricao"), descricao.trimmed()}});
            ReferenciasRegistos::Renomeia(*m_pTabHora, ReferenciasRegistos::TipoSala, antiga, sigla);
            return true;
        }))
        return false;
    t->Set(sigla, descricao);
    return true;
}

bool OrvoCursorTipoSala::Procura(const QString& numero, const QString& sigla) {
    if (ProcuraNumero(numero))
        return true;
    // An empty sigla finds nothing, even if some record had an empty key.
    return !sigla.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetTiposSala(), [&](const TSala& t) {
        return MesmaChave(t.GetSigla(), sigla);
    });
}
