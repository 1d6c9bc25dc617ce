/*
 * Keeps the table of teacher groups and the in-memory list in step while adding, changing,
 * deleting and finding groups. Adding and changing run the same course: validation first, then the
 * SQL in a transaction, and the memory only after that succeeded, so a failed write leaves the
 * list as it was. Rows are addressed by IDGrupo, which stays fixed when the code is changed.
 */
#include "store/OrvoCursorGrupoDoc.h"

#include "db/DbUtil.h"
#include "model/GrupoDoc.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

OrvoCursorGrupoDoc::OrvoCursorGrupoDoc(TabHora* tabHora)
    : OrvoCursor(tabHora, QStringLiteral("GrupoDocentes")) {
    m_nCount = static_cast<int>(tabHora->GetGruposDocentes().size());
}

CGrupoDoc* OrvoCursorGrupoDoc::GetActual() const {
    return Elemento(m_pTabHora->GetGruposDocentes());
}

void OrvoCursorGrupoDoc::Apaga() {
    const CGrupoDoc* g = GetActual();
    if (!g)
        return;
    // Validation works by list position and the SQL by group number, so both are taken before the
    // callbacks run.
    const int pos = m_nPosicao;
    const int numero = g->GetNumero();
    ApagaDaLista<CGrupoDoc>(
        m_pTabHora->ListaGruposDocentes(), [&] { return m_pTabHora->ValidaApagaGrupoDocentes(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM GrupoDocentes WHERE IDGrupo=?"), {numero});
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::GrupoDocentes,
                                       ReferenciasRegistos::Chave::Numero(numero));
        });
}

bool OrvoCursorGrupoDoc::Insere(const QString& codigo, const QString& descricao) {
    if (m_pTabHora->ValidaInsereGrupoDocentes(codigo) != VALIDACAO_OK)
        return false;
    int numero = 0;
    if (!EmTransaccao([&] {
            // The number is chosen in the same transaction that inserts the row. A result below 1
            // ends the insert before anything is written.
            numero = GetFirstFreeNumber(m_pTabHora->GetDatabase(), QStringLiteral("GrupoDocentes"),
                                        QStringLiteral("IDGrupo"));
            if (numero < 1)
                return false;
            m_pTabHora->ExecutaSQL(
                QStringLiteral(
                    "INSERT INTO GrupoDocentes (IDGrupo, CodigoGrupo, Descricao) VALUES (?, ?, ?)"),
                {numero, codigo, descricao});
            return true;
        }))
        return false;
    m_pTabHora->ListaGruposDocentes().push_back(std::make_unique<CGrupoDoc>(numero, codigo, descricao));
    AcrescentaActual();
    return true;
}

bool OrvoCursorGrupoDoc::Altera(const QString& codigo, const QString& descricao) {
    CGrupoDoc* g = GetActual();
    if (!g)
        return true;
    // A value here is the final answer and ends the call; an empty optional lets the change go on.
    // The argument says whether either field would really differ.
    if (const auto r = AlteracaoDuranteExportacao(codigo != g->GetCodigo() || descricao != g->GetDescricao()))
        return *r;
    const int r = m_pTabHora->ValidaAlteraGrupoDocentes(g, codigo);
    // A changed code is reported by its own result, which is accepted here like VALIDACAO_OK; any
    // other result refuses the change.
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    if (!EmTransaccao([&] {
            // Only the columns the user changed: what another program saved in the others stays.
            ActualizaColunasAlteradas(
                m_pTabHora->GetDatabase(), QStringLiteral("GrupoDocentes"),
                {{QStringLiteral("IDGrupo"), g->GetNumero()}},
                {{QStringLiteral("CodigoGrupo"), g->GetCodigo()},
                 {QStringLiteral("Descricao"), g->GetDescricao()}},
                {{QStringLiteral("CodigoGrupo"), codigo}, {QStringLiteral("Descricao"), descricao}});
            return true;
        }))
        return false;
    g->Set(codigo, descricao);
    return true;
}

// The number has precedence; the code is tried only when the number finds nothing, and an empty
// code matches no group.
bool OrvoCursorGrupoDoc::Procura(const QString& numero, const QString& codigo) {
    if (ProcuraNumero(numero))
        return true;
    return !codigo.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetGruposDocentes(), [&](const CGrupoDoc& g) {
        return MesmaChave(g.GetCodigo(), codigo);
    });
}
