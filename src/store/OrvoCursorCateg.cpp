/*
 * Binds the cursor to the store's list of teacher categories and keeps that list in step with
 * their table. Insert and update trim the sigla, have the store validate the values, write in one
 * transaction and touch the objects in memory only after it has succeeded. The sigla is the row's
 * key, so a delete or a rename is also carried to the records that refer to it, inside the same
 * transaction. The count is taken from the list at construction and kept by the cursor from then
 * on.
 */
#include "store/OrvoCursorCateg.h"

#include "db/DbUtil.h"
#include "model/Categ.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

OrvoCursorCateg::OrvoCursorCateg(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Categorias")) {
    m_nCount = static_cast<int>(tabHora->GetCategorias().size());
}

Categ* OrvoCursorCateg::GetActual() const {
    return Elemento(m_pTabHora->GetCategorias());
}

void OrvoCursorCateg::Apaga() {
    const Categ* c = GetActual();
    if (!c)
        return;
    // The store's check takes the position in the list, while the statements take the sigla.
    const int pos = m_nPosicao;
    const QString sigla = c->GetSigla();
    ApagaDaLista<Categ>(
        m_pTabHora->ListaCategorias(), [&] { return m_pTabHora->ValidaApagaCategoria(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Categorias WHERE Sigla=?"), {sigla});
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::Categoria,
                                       ReferenciasRegistos::Chave::Texto(sigla));
        });
}

bool OrvoCursorCateg::Insere(const QString& siglaDada, double maxHoras, double maxHorasDia,
                             const QString& descricao) {
    const QString sigla = siglaDada.trimmed();
    if (m_pTabHora->ValidaInsereCategoria(sigla, maxHoras, maxHorasDia) != VALIDACAO_OK)
        return false;
    const bool escrito = EmTransaccao([&] {
        return InsereLinha(QStringLiteral("SELECT Sigla FROM Categorias WHERE Sigla=?"), sigla,
                           QStringLiteral("INSERT INTO Categorias (Sigla, Descricao, Numero_Max_Horas, "
                                          "Max_Horas_Dia) VALUES (?, ?, ?, ?)"),
                           {sigla, descricao, maxHoras, maxHorasDia});
    });
    if (!escrito)
        return false;
    // The constructor takes the daily maximum before the other one, the reverse of this method's
    // parameters. Both are doubles, so a swap would compile unnoticed.
    m_pTabHora->ListaCategorias().push_back(std::make_unique<Categ>(sigla, descricao, maxHorasDia, maxHoras));
    AcrescentaActual();
    return true;
}

bool OrvoCursorCateg::Altera(const QString& siglaDada, double maxHoras, double maxHorasDia,
                             const QString& descricao) {
    Categ* c = GetActual();
    if (!c)
        return true;
    const QString sigla = siglaDada.trimmed();
    // The gate comes before validation: while an export runs the answer is given here, and neither
    // validation nor a write follows. The trimmed sigla is compared, as that is the form that
    // would be stored.
    if (const auto r = AlteracaoDuranteExportacao(sigla != c->GetSigla() || descricao != c->GetDescricao() ||
                                                  maxHoras != c->GetNumeroMaxHoras() ||
                                                  maxHorasDia != c->GetMaxHorasDia()))
        return *r;
    const int r = m_pTabHora->ValidaAlteraCategoria(c->GetSigla(), sigla, maxHoras, maxHorasDia);
    // A changed key has a code of its own and may go on, since the transaction below renames the
    // references too. Any other code ends the update with nothing written.
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    const QString antiga = c->GetSigla();
    // The values held and the new ones both go through this lambda, so the two lists name the same
    // columns in the same order.
    const auto colunas = [](const QString& siglaDada, const QString& descricaoDada, double maximo,
                            double maximoDia) {
        return ColunasValores{{QStringLiteral("Sigla"), siglaDada},
                              {QStringLiteral("Descricao"), descricaoDada},
                              {QStringLiteral("Numero_Max_Horas"), maximo},
                              {QStringLiteral("Max_Horas_Dia"), maximoDia}};
    };
    if (!EmTransaccao([&] {
            // Only the columns the user changed: what another program saved in the others stays.
            ActualizaColunasAlteradas(
                m_pTabHora->GetDatabase(), QStringLiteral("Categorias"), {{QStringLiteral("Sigla"), antiga}},
                colunas(antiga, c->GetDescricao(), c->GetNumeroMaxHoras(), c->GetMaxHorasDia()),
                colunas(sigla, descricao, maxHoras, maxHorasDia));
            ReferenciasRegistos::Renomeia(*m_pTabHora, ReferenciasRegistos::Categoria, antiga, sigla);
            return true;
        }))
        return false;
    // Until here the object keeps its old values: the transaction compares against them, and they
    // remain if it fails.
    c->Set(sigla, descricao, maxHorasDia, maxHoras);
    return true;
}

bool OrvoCursorCateg::Procura(const QString& numero, const QString& sigla) {
    if (ProcuraNumero(numero))
        return true;
    return !sigla.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetCategorias(), [&](const Categ& c) {
        return MesmaChave(c.GetSigla(), sigla);
    });
}
