/*
 * Keeps the store's list of subjects in step with their table, and finds a subject by record
 * number, sigla or the start of its name. The long row is described once, by a list of column
 * names and a function that produces values in the same order; insert and update both build on
 * that pair. Room types travel as eight siglas and are turned into objects only when memory is
 * updated or compared. As with the other cursors, validation comes first, then one transaction,
 * then the object in memory.
 */
#include "store/OrvoCursorDisc.h"

#include "db/DbUtil.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/TSala.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

OrvoCursorDisc::OrvoCursorDisc(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Disciplinas")) {
    m_nCount = static_cast<int>(tabHora->GetDisciplinas().size());
}

Disciplina* OrvoCursorDisc::GetActual() const {
    return Elemento(m_pTabHora->GetDisciplinas());
}

void OrvoCursorDisc::Apaga() {
    const Disciplina* d = GetActual();
    if (!d)
        return;
    const int pos = m_nPosicao;
    const QString sigla = d->GetSigla();
    ApagaDaLista<Disciplina>(
        m_pTabHora->ListaDisciplinas(), [&] { return m_pTabHora->ValidaApagaDisciplina(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Disciplinas WHERE Sigla=?"), {sigla});
            // Its legends, marks and platform codes go.
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::Disciplina,
                                       ReferenciasRegistos::Chave::Texto(sigla));
        });
}

// The three criteria are tried in turn, each only when the one before found nothing. The name
// matches by its beginning and by letter case, so "Mat" finds the first name in list order that
// starts that way. The empty tests matter because an empty beginning would match the first record.
bool OrvoCursorDisc::Procura(const QString& numero, const QString& sigla, const QString& nome) {
    if (ProcuraNumero(numero))
        return true;
    if (!sigla.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetDisciplinas(), [&](const Disciplina& d) {
            return MesmaChave(d.GetSigla(), sigla);
        }))
        return true;
    return !nome.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetDisciplinas(), [&](const Disciplina& d) {
        return d.GetNome().startsWith(nome);
    });
}

namespace {

// The order here has to match Valores: name, two lesson counts, eight room types, end term and
// code, 13 in all. The names are split again at a comma and one space, so that separator must be
// kept exactly. Epoca_Inicio is not in the list, so an update does not write it.
const char* const ColunasDisciplina =
    "Nome, Aulas_Teoricas, Aulas_Praticas, Tipo_Sala_Teorica, Tipo_Sala_Pratica, Tipo_Sala_Teorica_Pratica, "
    "Tipo_Sala_Laboratorio, Tipo_Sala_Seminario, Tipo_Sala_Estagio, Tipo_Sala_Tutorial, Tipo_Sala_Campo, "
    "Epoca_Fim, Codigo";

QVariantList Valores(const QString& nome, int teorica, int pratica, const TabHora::TiposSalaDisciplina& tipos,
                     const TEpoca* epocaFim, const QString& codigo) {
    QVariantList v{nome, teorica, pratica};
    for (const QString& t : tipos)
        v << t;
    // No end term is stored as 0, since the column holds the term's number and not a reference to
    // the object.
    v << (epocaFim ? epocaFim->GetNumEpoca() : 0) << codigo;
    return v;
}

// The row's columns, the sigla first, with their values.
ColunasValores Colunas(const QString& sigla, const QVariantList& valores) {
    ColunasValores colunas{{QStringLiteral("Sigla"), sigla}};
    const QStringList nomes = QString::fromLatin1(ColunasDisciplina).split(QStringLiteral(", "));
    // Names and values are paired by index, so a column added in one place only would shift or
    // drop the pairs after it. With the 13 of each, the result has 14 entries.
    for (qsizetype i = 0; i < nomes.size() && i < valores.size(); ++i)
        colunas.emplace_back(nomes[i], valores[i]);
    return colunas;
}

} // namespace

bool OrvoCursorDisc::Insere(const QString& siglaDada, const QString& nome, int teorica, int pratica,
                            const TabHora::TiposSalaDisciplina& tipos, TEpoca* epocaInicio, TEpoca* epocaFim,
                            const QString& codigo) {
    const QString sigla = siglaDada.trimmed();
    if (m_pTabHora->ValidaInsereDisciplina(sigla, teorica, pratica, tipos, codigo) != VALIDACAO_OK)
        return false;
    // The statement names 15 columns but binds 14 values: the sigla, then the 13 from Valores,
    // with Epoca_Inicio given as a literal 0. A new column needs its name, its value and one more
    // placeholder.
    if (!EmTransaccao([&] {
            return InsereLinha(QStringLiteral("SELECT Sigla FROM Disciplinas WHERE Sigla=?"), sigla,
                               QStringLiteral("INSERT INTO Disciplinas (Sigla, Epoca_Inicio, %1) VALUES (?, "
                                              "0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(QLatin1String(ColunasDisciplina)),
                               QVariantList{sigla} +
                                   Valores(nome, teorica, pratica, tipos, epocaFim, codigo));
        }))
        return false;
    // Turns a room type's sigla into the store's object. The constructor takes types 0 to 3 before
    // the terms and 4 to 7 after the code, so the indexes do not run on in one group.
    auto t = [&](int i) { return m_pTabHora->GetTipoSala(tipos[static_cast<size_t>(i)]); };
    m_pTabHora->ListaDisciplinas().push_back(
        std::make_unique<Disciplina>(sigla, nome, teorica, pratica, t(0), t(1), t(2), t(3), epocaInicio,
                                     epocaFim, codigo, t(4), t(5), t(6), t(7)));
    AcrescentaActual();
    return true;
}

bool OrvoCursorDisc::Altera(const QString& siglaDada, const QString& nome, int teorica, int pratica,
                            const TabHora::TiposSalaDisciplina& tipos, TEpoca* epocaInicio, TEpoca* epocaFim,
                            const QString& codigo) {
    Disciplina* d = GetActual();
    if (!d)
        return true;
    const QString sigla = siglaDada.trimmed();
    bool igual = sigla == d->GetSigla() && nome == d->GetNome() && teorica == d->GetTeorica() &&
                 pratica == d->GetPratica() && epocaFim == d->GetEpocaFim() && codigo == d->GetCodigo();
    // The given types count from 0 and the subject's from 1, so tipos[0] is compared with type 1
    // and tipos[7] with type 8. What is compared is the object each sigla leads to, not the text.
    // The loop stops at the first difference.
    for (int i = 0; i < 8 && igual; ++i)
        igual = m_pTabHora->GetTipoSala(tipos[static_cast<size_t>(i)]) == d->GetTipoSala(i + 1);
    if (const auto r = AlteracaoDuranteExportacao(!igual))
        return *r;
    const int r = m_pTabHora->ValidaAlteraDisciplina(d, sigla, teorica, pratica, tipos, epocaFim, codigo);
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    const QString antiga = d->GetSigla();
    // The subject holds room type objects but the row holds siglas, so the types are turned back
    // into text for the comparison of columns. A kind without a room type leaves its slot as it
    // was constructed.
    TabHora::TiposSalaDisciplina tiposLidos;
    for (int i = 0; i < 8; ++i)
        if (const TSala* t = d->GetTipoSala(i + 1))
            tiposLidos[static_cast<size_t>(i)] = t->GetSigla();
    // Both sides are built by Colunas and Valores, which keeps each old value beside its new one.
    // The row is looked up by the old sigla, the key it still has when the update starts.
    if (!EmTransaccao([&] {
            // Only the columns the user changed: what another program saved in the others stays.
            ActualizaColunasAlteradas(
                m_pTabHora->GetDatabase(), QStringLiteral("Disciplinas"), {{QStringLiteral("Sigla"), antiga}},
                Colunas(antiga, Valores(d->GetNome(), d->GetTeorica(), d->GetPratica(), tiposLidos,
                                        d->GetEpocaFim(), d->GetCodigo())),
                Colunas(sigla, Valores(nome, teorica, pratica, tipos, epocaFim, codigo)));
            ReferenciasRegistos::Renomeia(*m_pTabHora, ReferenciasRegistos::Disciplina, antiga, sigla);
            return true;
        }))
        return false;
    auto t = [&](int i) { return m_pTabHora->GetTipoSala(tipos[static_cast<size_t>(i)]); };
    // Reached only after the transaction has succeeded, as the old values were needed inside it.
    // The types are split around the terms and the code in the same way as in the constructor.
    d->Set(sigla, nome, teorica, pratica, t(0), t(1), t(2), t(3), epocaInicio, epocaFim, codigo, t(4), t(5),
           t(6), t(7));
    return true;
}
