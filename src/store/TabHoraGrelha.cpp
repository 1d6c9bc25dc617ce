// A term's time grid and name tables, the definition its weeks share with it, and the
// end-of-validity marks of the records a term uses.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/DbUtil.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/EscritoresExportacao.h"

#include <QStringList>

#include <memory>

namespace {

// Any nonzero value becomes 1, so a switch stored as -1 and one set to 1 compare as equal and are
// written the same way.
int Flag(int v) {
    return v ? 1 : 0;
}

// The definition columns of an Epocas row with the term's values; switches as 0 or 1.
std::vector<std::pair<const char*, QVariant>> Definicao(const TEpoca& e) {
    // EscreveDefinicao builds its SET list from these pairs, MesmaDefinicao compares them and
    // DefinicaoActual extends them. A column added here needs its setter in CopiaDefinicaoMemoria
    // too: otherwise the copy made by NovaDefinicao would hold a default value, look different
    // from the term and have that default written to the row.
    return {{"Numero_Dias", e.GetNumero_Dias()},
            {"Numero_Horas", e.GetNumero_Horas()},
            {"Tempos_Hora", e.GetTempos_Hora()},
            {"Inicio_Noite", e.GetInicio_Noite()},
            {"Creditos_Noite", e.GetCreditos_Noite()},
            {"IndiceTabNomeDias", e.GetIndiceTabNomeDias()},
            {"IndiceTabNomeHoras", e.GetIndiceTabNomeHoras()},
            {"IndiceTabNomeHorasExtra", e.GetIndiceTabNomeHorasExtra()},
            {"Titulo", e.GetTitulo()},
            {"SubTitulo", e.GetSubTitulo()},
            {"Contabilizacao_Horas_Extra", e.GetContabilizacao_Horas_Extra()},
            {"Horas_Efectivas", e.GetHoras_Efectivas()},
            {"Horas_Extraordinarias", e.GetHoras_Extraordinarias()},
            {"Grau_Academico", e.GetGrau_Academico()},
            {"Duracao_Almoco", e.GetDuracao_Almoco()},
            {"Inicio_Almoco", e.GetInicio_Almoco()},
            {"Fim_Almoco", e.GetFim_Almoco()},
            {"Legenda_Docentes", Flag(e.GetLegenda_Docentes())},
            {"Leg_Docentes_Fixa", Flag(e.GetLeg_Docentes_Fixa())},
            {"Legenda_Turmas", Flag(e.GetLegenda_Turmas())},
            {"Leg_Turmas_Sigla_Disciplina", Flag(e.GetLeg_Turmas_Sigla_Disciplina())},
            {"Leg_Turmas_Nome_Disciplina", Flag(e.GetLeg_Turmas_Nome_Disciplina())},
            {"Leg_Turmas_Nome_Docente", Flag(e.GetLeg_Turmas_Nome_Docente())},
            {"Leg_Turmas_Director_Turma", Flag(e.GetLeg_Turmas_Director_Turma())},
            {"Leg_Turmas_Fixa", Flag(e.GetLeg_Turmas_Fixa())},
            {"Salas_Sigla_Turma", Flag(e.GetSalas_Sigla_Turma())},
            {"Legenda_Salas", Flag(e.GetLegenda_Salas())},
            {"Leg_Salas_Fixa", Flag(e.GetLeg_Salas_Fixa())},
            {"Leg_Salas_Codigo_Docente", Flag(e.GetLeg_Salas_Codigo_Docente())},
            {"Leg_Salas_Nome_Docente", Flag(e.GetLeg_Salas_Nome_Docente())},
            {"Tempos_Nao_Lectivos_Turmas", Flag(e.GetTempos_Nao_Lectivos_Turmas())},
            {"Tempos_Nao_Lectivos_Docentes", Flag(e.GetTempos_Nao_Lectivos_Docentes())},
            {"Tempos_Nao_Lectivos_Salas", Flag(e.GetTempos_Nao_Lectivos_Salas())},
            {"Leg_Docentes_Igual_Todos", Flag(e.GetLeg_Docentes_Igual_Todos())},
            {"Leg_Turmas_Codigo_Docentes", Flag(e.GetLeg_Turmas_Codigo_Docentes())}};
}

// Keeps the order of the pairs and only turns the literal names into the string type that
// ActualizaColunasAlteradas receives.
ColunasValores Colunas(const std::vector<std::pair<const char*, QVariant>>& valores) {
    ColunasValores colunas;
    for (const auto& [coluna, valor] : valores)
        colunas.emplace_back(QLatin1String(coluna), valor);
    return colunas;
}

// The current term's own row: its definition and whether it is shown.
ColunasValores DefinicaoActual(const TEpoca& e) {
    ColunasValores colunas = Colunas(Definicao(e));
    // Visibility is added here and not in Definicao, so that EscreveDefinicao does not carry it
    // from a term to a week.
    colunas.emplace_back(QStringLiteral("Visivel"), e.GetVisivel() ? 1 : 0);
    return colunas;
}

// What a term's weeks share with it, with the lunch window of `almoco`.
ColunasValores DefinicaoSemanas(const TEpoca& e, const TEpoca& almoco) {
    // IndiceTabNomeDias is absent on purpose: a week has day names of its own, and sharing the
    // term's index would replace them. The lunch values come from a separate argument because
    // GravaNomesEpoca may take them from another term than the one that gives the rest.
    return Colunas({{"Numero_Dias", e.GetNumero_Dias()},
                    {"Numero_Horas", e.GetNumero_Horas()},
                    {"IndiceTabNomeHoras", e.GetIndiceTabNomeHoras()},
                    {"IndiceTabNomeHorasExtra", e.GetIndiceTabNomeHorasExtra()},
                    {"Titulo", e.GetTitulo()},
                    {"SubTitulo", e.GetSubTitulo()},
                    {"Tempos_Hora", e.GetTempos_Hora()},
                    {"Duracao_Almoco", almoco.GetDuracao_Almoco()},
                    {"Inicio_Almoco", almoco.GetInicio_Almoco()},
                    {"Fim_Almoco", almoco.GetFim_Almoco()}});
}

// The grid's colours as the Cores row holds them.
ColunasValores Cores(const TEpoca& e) {
    // The wide signed type holds a 32-bit unsigned colour without turning it negative.
    return Colunas({{"CorAulas", static_cast<qlonglong>(e.GetCorAulas())},
                    {"CorDias", static_cast<qlonglong>(e.GetCorDias())},
                    {"CorHoras", static_cast<qlonglong>(e.GetCorHoras())},
                    {"CorTemposVazios", static_cast<qlonglong>(e.GetCorTemposVazios())},
                    {"CorTemposNaoLectivos", static_cast<qlonglong>(e.GetCorTemposNaoLectivos())}});
}

// Whether the two hold the same definition (the day-name index too when asked) and colours.
bool MesmaDefinicao(const TEpoca& a, const TEpoca& b, bool comIndiceDias) {
    // Both lists come from the same function, so position i is the same column in each and the
    // values can be compared by index.
    const auto da = Definicao(a), db = Definicao(b);
    for (size_t i = 0; i < da.size(); ++i)
        if ((comIndiceDias || qstrcmp(da[i].first, "IndiceTabNomeDias") != 0) && da[i].second != db[i].second)
            return false;
    // The colours live in a table of their own and are not in Definicao, so they need this
    // separate comparison; without it GravaCoresEpoca would see no change when only a colour
    // differs.
    return a.GetCorAulas() == b.GetCorAulas() && a.GetCorDias() == b.GetCorDias() &&
           a.GetCorHoras() == b.GetCorHoras() && a.GetCorTemposVazios() == b.GetCorTemposVazios() &&
           a.GetCorTemposNaoLectivos() == b.GetCorTemposNaoLectivos();
}

// The five colours of the grid.
void CopiaCoresMemoria(const TEpoca& s, TEpoca& t) {
    // Touches memory only. GravaCoresEpoca uses it alone after its commit, so that nothing but
    // colours moves from the copy to the term.
    t.SetCorAulas(s.GetCorAulas());
    t.SetCorDias(s.GetCorDias());
    t.SetCorHoras(s.GetCorHoras());
    t.SetCorTemposVazios(s.GetCorTemposVazios());
    t.SetCorTemposNaoLectivos(s.GetCorTemposNaoLectivos());
}

} // namespace

// Writes the columns without comparing them with earlier values, then those in `extra`, all in one
// UPDATE. It opens no transaction, so a caller that needs this write to stand or fall with others
// must open one, as CopiaDefinicaoEpoca does. With comIndiceDias false and Consolidada as extra,
// the list runs from [Numero_Dias]=? to [Consolidada]=? with no day-name index in it.
void TabHora::EscreveDefinicao(const TEpoca& epoca, int numEpoca, bool comIndiceDias,
                               const std::vector<std::pair<const char*, QVariant>>& extra) {
    QStringList sets;
    QVariantList valores;
    // Adds to both lists or to neither, which keeps the placeholders and the bound values in step
    // even when the day-name index is skipped.
    auto junta = [&](const char* coluna, const QVariant& valor) {
        if (!comIndiceDias && qstrcmp(coluna, "IndiceTabNomeDias") == 0)
            return;
        // A column name cannot be a bound parameter, so it goes into the text, while its value is
        // bound.
        sets << QStringLiteral("[%1]=?").arg(QLatin1String(coluna));
        valores << valor;
    };
    for (const auto& [coluna, valor] : Definicao(epoca))
        junta(coluna, valor);
    for (const auto& [coluna, valor] : extra)
        junta(coluna, valor);
    // The number is bound last because the placeholder of the WHERE clause comes after those of
    // the SET list.
    valores << numEpoca;
    ExecutaSQL(QStringLiteral("UPDATE Epocas SET %1 WHERE NumEpoca=?").arg(sets.join(QStringLiteral(", "))),
               valores);
}

// The in-memory counterpart of Definicao, with the colours added. The term number, the visibility,
// the consolidated state and the list of weeks are not copied, so a caller that needs one of them
// must set it itself, as NovaDefinicao does for two of them.
void TabHora::CopiaDefinicaoMemoria(const TEpoca& s, TEpoca& t, bool comIndiceDias) {
    t.SetNumero_Dias(s.GetNumero_Dias());
    t.SetNumero_Horas(s.GetNumero_Horas());
    t.SetTempos_Hora(s.GetTempos_Hora());
    t.SetInicio_Noite(s.GetInicio_Noite());
    t.SetCreditos_Noite(s.GetCreditos_Noite());
    // With false the target keeps its own day-name index, which is what a week needs when it takes
    // over its term's definition.
    if (comIndiceDias)
        t.SetIndiceTabNomeDias(s.GetIndiceTabNomeDias());
    t.SetIndiceTabNomeHoras(s.GetIndiceTabNomeHoras());
    t.SetIndiceTabNomeHorasExtra(s.GetIndiceTabNomeHorasExtra());
    t.SetTitulo(s.GetTitulo());
    t.SetSubTitulo(s.GetSubTitulo());
    t.SetContabilizacao_Horas_Extra(s.GetContabilizacao_Horas_Extra());
    t.SetHoras_Efectivas(s.GetHoras_Efectivas());
    t.SetHoras_Extraordinarias(s.GetHoras_Extraordinarias());
    t.SetGrau_Academico(s.GetGrau_Academico());
    t.SetDuracao_Almoco(s.GetDuracao_Almoco());
    t.SetInicio_Almoco(s.GetInicio_Almoco());
    t.SetFim_Almoco(s.GetFim_Almoco());
    // Switches arrive in the target as 0 or 1 whatever the source holds. This does not count as a
    // change, since Definicao passes both sides through Flag before they are compared.
    t.SetLegenda_Docentes(Flag(s.GetLegenda_Docentes()));
    t.SetLeg_Docentes_Fixa(Flag(s.GetLeg_Docentes_Fixa()));
    t.SetLegenda_Turmas(Flag(s.GetLegenda_Turmas()));
    t.SetLeg_Turmas_Sigla_Disciplina(Flag(s.GetLeg_Turmas_Sigla_Disciplina()));
    t.SetLeg_Turmas_Nome_Disciplina(Flag(s.GetLeg_Turmas_Nome_Disciplina()));
    t.SetLeg_Turmas_Nome_Docente(Flag(s.GetLeg_Turmas_Nome_Docente()));
    t.SetLeg_Turmas_Director_Turma(Flag(s.GetLeg_Turmas_Director_Turma()));
    t.SetLeg_Turmas_Fixa(Flag(s.GetLeg_Turmas_Fixa()));
    t.SetSalas_Sigla_Turma(Flag(s.GetSalas_Sigla_Turma()));
    t.SetLegenda_Salas(Flag(s.GetLegenda_Salas()));
    t.SetLeg_Salas_Fixa(Flag(s.GetLeg_Salas_Fixa()));
    t.SetLeg_Salas_Codigo_Docente(Flag(s.GetLeg_Salas_Codigo_Docente()));
    t.SetLeg_Salas_Nome_Docente(Flag(s.GetLeg_Salas_Nome_Docente()));
    t.SetTempos_Nao_Lectivos_Turmas(Flag(s.GetTempos_Nao_Lectivos_Turmas()));
    t.SetTempos_Nao_Lectivos_Docentes(Flag(s.GetTempos_Nao_Lectivos_Docentes()));
    t.SetTempos_Nao_Lectivos_Salas(Flag(s.GetTempos_Nao_Lectivos_Salas()));
    t.SetLeg_Docentes_Igual_Todos(Flag(s.GetLeg_Docentes_Igual_Todos()));
    t.SetLeg_Turmas_Codigo_Docentes(Flag(s.GetLeg_Turmas_Codigo_Docentes()));
    CopiaCoresMemoria(s, t);
}

// Name-table indices ----------------------------------------------------------------------------

int TabHora::GetNovoIndiceTabNomeDias() {
    // In the name tables the NumEpoca column holds the index of a set of names, not the number of
    // a term: CriaDiasEpoca stores this index there, and Epocas rows refer to it through
    // IndiceTabNomeDias. Nothing is inserted here, so the caller has to write its rows under the
    // number.
    return GetFirstFreeNumber(BD(), QStringLiteral("Dias"), QStringLiteral("NumEpoca"));
}

int TabHora::GetNovoIndiceTabNomeHoras() {
    return GetFirstFreeNumber(BD(), QStringLiteral("Horas"), QStringLiteral("NumEpoca"));
}

int TabHora::GetNovoIndiceTabNomeHorasExtra() {
    return GetFirstFreeNumber(BD(), QStringLiteral("HorasExtra"), QStringLiteral("NumEpoca"));
}

// A failed query is shown to the user and answered with 0, the same result as an index nobody
// uses. Code that deletes names when the count is 0 must therefore call
// ContaUtilizadoresIndiceOuFalha, which lets the exception through.
int TabHora::ContaUtilizadoresIndice(const char* coluna, int indice) {
    try {
        return ContaUtilizadoresIndiceOuFalha(coluna, indice);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return 0;
    }
}

// Weeks have rows in Epocas as well, so they count as users alongside the terms. The column name
// goes into the text and must be one of the code's own literals.
int TabHora::ContaUtilizadoresIndiceOuFalha(const char* coluna, int indice) {
    CADORecordset rs(BD());
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM Epocas WHERE [%1]=?").arg(QLatin1String(coluna)),
            {indice});
    long n = 0;
    rs.GetFieldValueLong(QStringLiteral("N"), n);
    return static_cast<int>(n);
}

// The result is how many Epocas rows use the index, not the number of a term.
int TabHora::GetEpocaTabNomeDias(int indice) {
    return ContaUtilizadoresIndice("IndiceTabNomeDias", indice);
}

int TabHora::GetEpocaTabNomeHoras(int indice) {
    return ContaUtilizadoresIndice("IndiceTabNomeHoras", indice);
}

int TabHora::GetEpocaTabNomeHorasExtra(int indice) {
    return ContaUtilizadoresIndice("IndiceTabNomeHorasExtra", indice);
}

// The current term's definition -------------------------------------------------------------------

std::shared_ptr<TEpoca> TabHora::NovaDefinicao(const TEpoca& epoca,
                                               const std::function<void(TEpoca&)>& altera) {
    // The result only carries values: it has neither the term's number nor its weeks, so writers
    // take the key from the term itself. It is shared so that the actions queued for after the
    // commit can keep it alive once the caller has returned.
    auto nova = std::make_shared<TEpoca>();
    CopiaDefinicaoMemoria(epoca, *nova, true);
    // CopiaDefinicaoMemoria leaves these two out. Without the visibility, DefinicaoActual would
    // report a default value as a change and it would be written to the row.
    nova->SetVisivel(epoca.GetVisivel());
    nova->SetConsolidada(epoca.GetConsolidada());
    // The change is applied last, over the copied values, so whatever it does not touch stays as
    // in the term. With an empty function the result is a plain copy.
    if (altera)
        altera(*nova);
    return nova;
}

// Works in a fixed order: copy and change, compare, ask for permission, write, then update memory.
// A false return means the term in memory has not been altered; inside a caller's transaction,
// true means that its update is queued, not yet done.
bool TabHora::GravaEpocaActual(const std::function<void(TEpoca&)>& altera) {
    if (!m_pEpoca)
        return false;
    // The pointer is kept because m_pEpoca may point to another term by the time the queued action
    // runs; AplicaEpocaActual checks for that.
    TEpoca* epoca = m_pEpoca;
    // The change is made on a copy: the term that an export may be reading is left alone until the
    // write has committed, and for good when it is refused or fails.
    const std::shared_ptr<TEpoca> nova = NovaDefinicao(*epoca, altera);
    const bool muda = !MesmaDefinicao(*epoca, *nova, true);
    // A call without a change rewrites the whole row, so it goes through the read-only check even
    // though nothing differs.
    if ((muda || !altera) && RecusaSoLeitura(QStringLiteral("Impossivel gravar. ")))
        return false;
    // Asked before the transaction opens, so a refusal leaves both the database and memory as they
    // were.
    if (!EscritoresExportacao::Passa(this, EscritoresExportacao::DefinicaoEpoca, muda))
        return false;
    // One writing operation: a column another program has changed since it was read is not
    // written over unasked.
    if (!ExecutaTransaccao([&] {
            // Whether a change was given decides the mode: only the altered columns, or the row as
            // it stands.
            EscreveEpocaActual(*nova, static_cast<bool>(altera));
            return true;
        }))
        return false;
    // Inside a caller's transaction the term, its grid and its names follow once it has committed.
    DepoisDoCommit([this, epoca, nova, muda] {
        // The grid and the names are loaded again even when the definition is the same; only the
        // copy into the term depends on a difference.
        if (muda)
            CopiaDefinicaoMemoria(*nova, *epoca, true);
        AplicaEpocaActual(epoca);
    });
    return true;
}

// Of everything the given function sets on the copy, only the five colours reach the database and
// the term in memory.
bool TabHora::GravaCoresEpoca(const std::function<void(TEpoca&)>& altera) {
    if (!m_pEpoca)
        return false;
    TEpoca* epoca = m_pEpoca;
    const std::shared_ptr<TEpoca> nova = NovaDefinicao(*epoca, altera);
    const bool muda = !MesmaDefinicao(*epoca, *nova, true);
    if (!EscritoresExportacao::Passa(this, EscritoresExportacao::DefinicaoEpoca, muda))
        return false;
    const int numEpoca = epoca->GetNumEpoca();
    // Only the colours the user chose: the others keep their stored bytes, and one another program
    // has changed since it was read is not written over unasked. A term without a row gets one
    // whole.
    bool temLinha = false;
    try {
        // A failed lookup has to end the call. Taken as "no row", it would lead to CopiaCores,
        // which deletes the term's row and writes it whole.
        temLinha = HaLinhas(QStringLiteral("SELECT NumEpoca FROM Cores WHERE NumEpoca=?"), {numEpoca});
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    // A missing row is inserted even if no colour changed, so that case counts as a write too.
    if ((muda || !temLinha) && RecusaSoLeitura(QStringLiteral("Impossivel gravar. ")))
        return false;
    // If only CorDias differs, the two lists passed below differ in that one pair and only that
    // column is written. In the other branch the number must be given explicitly, because the copy
    // has none of its own and CopiaCores would otherwise ask the copy for it.
    if (temLinha) {
        if (!ExecutaTransaccao([&] {
                ActualizaColunasAlteradas(BD(), QStringLiteral("Cores"),
                                          {{QStringLiteral("NumEpoca"), numEpoca}}, Cores(*epoca),
                                          Cores(*nova));
                return true;
            }))
            return false;
    } else if (!CopiaCores(nova.get(), numEpoca)) {
        return false;
    }
    // The term in memory takes the colours only after the commit, the outermost one when a caller
    // has a transaction open.
    if (muda)
        DepoisDoCommit([epoca, nova] { CopiaCoresMemoria(*nova, *epoca); });
    return true;
}

// The new values come from `definicao`, while the key, the earlier values and the list of weeks
// come from m_pEpoca, which must not be null. It opens no transaction and relies on the one of
// GravaEpocaActual, so that the term and its weeks are stored together or not at all.
void TabHora::EscreveEpocaActual(const TEpoca& definicao, bool soAlteracoes) {
    const TEpoca& epoca = *m_pEpoca;
    // A change writes only the columns it touched: a value left alone keeps its stored bytes (a
    // switch stored as -1, a lunch start kept without a lunch), in the term's row and in its
    // weeks'. Without one the term is written as it stands.
    const TEpoca* anterior = soAlteracoes ? &epoca : nullptr;
    // If only Titulo changed, the old and new lists differ in one pair and the row gets one
    // column; an empty old list is what asks for the full write.
    ActualizaColunasAlteradas(
        BD(), QStringLiteral("Epocas"), {{QStringLiteral("NumEpoca"), epoca.GetNumEpoca()}},
        anterior ? DefinicaoActual(*anterior) : ColunasValores(), DefinicaoActual(definicao));
    // A week has no weeks below it to pass the values to. For a term, the same definition supplies
    // both the shared values and the lunch window.
    if (!epoca.IsSemana() && !epoca.GetSemanas().empty())
        EscreveNomesSemanas(definicao, epoca.GetSemanas(), definicao, anterior);
}

void TabHora::AplicaEpocaActual(TEpoca* epoca) {
    // The loaded solution belongs to the current term. If another term became current while the
    // commit was pending, its grid must not take this term's size, and only the names of `epoca`
    // are loaded again. The size is set first, so the inactive hours and the settings are applied
    // to the new grid.
    if (m_pSolucao && epoca == m_pEpoca) {
        m_pSolucao->ResetDias(epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
        m_pSolucao->MarcaHorasInactivas();
        m_pSolucao->AplicaDefinicoesEpoca();
    }
    CarregaDiasHoras(epoca);
}

void TabHora::EscreveNomesSemanas(const TEpoca& epoca, const std::vector<TEpoca*>& semanas,
                                  const TEpoca& almoco, const TEpoca* anterior) {
    // The comparison is between the term's old and new values, not with what each week holds, so
    // both lists are built once and serve all the weeks. If the term goes from 5 to 6 days, each
    // week gets Numero_Dias and its other columns are left alone.
    const ColunasValores antes = anterior ? DefinicaoSemanas(*anterior, *anterior) : ColunasValores();
    const ColunasValores depois = DefinicaoSemanas(epoca, almoco);
    for (TEpoca* semana : semanas) {
        // The list may hold empty entries, which have no row to write.
        if (!semana)
            continue;
        ActualizaColunasAlteradas(BD(), QStringLiteral("Epocas"),
                                  {{QStringLiteral("NumEpoca"), semana->GetNumEpoca()}}, antes, depois);
    }
}

// Writes the weeks' rows only: neither the term's own row nor the weeks in memory change. A null
// term is ignored, and a failure is reported to the user but not to the caller.
void TabHora::GravaNomesEpoca(const TEpoca* epoca) {
    if (!epoca)
        return;
    try {
        CADOTransaction transaccao(BD());
        // The lunch window is that of the current term when there is one, even if `epoca` is
        // another term.
        EscreveNomesSemanas(*epoca, epoca->GetSemanas(), m_pEpoca ? *m_pEpoca : *epoca);
        // Reached only when every week has been written, since an exception skips it.
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

// Replaces the whole colour row of a term. A null `epoca` stands for the current term and an
// `alvo` of 0 for the source's own number: (nullptr, 7) puts the current term's colours in row 7,
// and (nullptr, 0) rewrites its own row.
bool TabHora::CopiaCores(const TEpoca* epoca, int alvo) {
    if (!epoca)
        epoca = m_pEpoca;
    if (!epoca)
        return false;
    if (alvo == 0)
        alvo = epoca->GetNumEpoca();
    try {
        // Deletion and insertion share a transaction, so a failed insertion does not leave the
        // term without the row it had.
        CADOTransaction transaccao(BD());
        // Deleting first makes the insertion work whether or not a row exists, and leaves one row
        // for the term.
        ExecutaSQL(QStringLiteral("DELETE FROM Cores WHERE NumEpoca=?"), {alvo});
        ExecutaSQL(
            QStringLiteral("INSERT INTO Cores (NumEpoca, CorAulas, CorDias, CorHoras, CorTemposVazios, "
                           "CorTemposNaoLectivos) VALUES (?, ?, ?, ?, ?, ?)"),
            {alvo, static_cast<qlonglong>(epoca->GetCorAulas()), static_cast<qlonglong>(epoca->GetCorDias()),
             static_cast<qlonglong>(epoca->GetCorHoras()),
             static_cast<qlonglong>(epoca->GetCorTemposVazios()),
             static_cast<qlonglong>(epoca->GetCorTemposNaoLectivos())});
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return true;
}

// Puts the timetables of classes first and those of teachers after them, in one list of the base
// type. Only pointers are gathered; the timetables are not copied.
std::vector<const TemHorario*> TabHora::GetHorariosEpoca() const {
    const std::vector<TurmaHorario*> turmas = GetTurmasEmUso();
    const std::vector<ProfessorHorario*> professores = GetProfessoresEmUso();
    std::vector<const TemHorario*> horarios(turmas.begin(), turmas.end());
    horarios.insert(horarios.end(), professores.begin(), professores.end());
    return horarios;
}

// Only class timetables count: the cast yields null for a teacher's, which is skipped. The answer
// is 1 at the first class with lessons on that day and 0 if there is none.
int TabHora::HasAulasDia(int dia) const {
    for (const TemHorario* horario : GetHorariosEpoca())
        if (dynamic_cast<const TurmaHorario*>(horario) && horario->HasAulasDia(dia))
            return 1;
    return 0;
}

// Loads nothing: it answers whether the current term has a row in at least one of the tables
// listed below, and stops at the first that does.
bool TabHora::LeGrelhaEpoca() {
    const int numEpoca = NumeroEpocaActual();
    try {
        for (const char* tabela : {"ProibicaoTurmas", "ProibicaoDisciplinas", "ProibicaoDocentes",
                                   "ProibicaoSalas", "AulasApoio", "Aulas"}) {
            if (HaLinhas(
                    QStringLiteral("SELECT NumEpoca FROM %1 WHERE NumEpoca=?").arg(QLatin1String(tabela)),
                    {numEpoca}))
                return true;
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        // A failed query counts as "has data", so a term is not taken for empty just because the
        // database could not be read.
        return true;
    }
    return false;
}

// Weeks --------------------------------------------------------------------------------------------

bool TabHora::CopiaDefinicaoEpoca(const TEpoca* origem, TEpoca* semana) {
    if (!origem || !semana)
        return false;
    // What the week will hold, made apart: the term's definition and state, its own day names kept.
    const std::shared_ptr<TEpoca> nova = NovaDefinicao(*semana, [origem](TEpoca& e) {
        // The copy already holds the week's day-name index, and false keeps the term's from
        // replacing it.
        CopiaDefinicaoMemoria(*origem, e, false);
        e.SetConsolidada(origem->IsConsolidada() ? 1 : 0);
    });
    const bool muda =
        !MesmaDefinicao(*semana, *nova, false) || semana->IsConsolidada() != nova->IsConsolidada();
    if (!EscritoresExportacao::Passa(this, EscritoresExportacao::ReplicaCalendario, muda))
        return false;
    // The index of the extra-hour names the week uses before the change; once the week has moved
    // away from it, those names may be left without a user.
    const int extraAntigo = semana->GetIndiceTabNomeHorasExtra();
    try {
        CADOTransaction transaccao(BD());
        // The week keeps its own day names: they are its calendar dates.
        EscreveDefinicao(*origem, semana->GetNumEpoca(), false, {{"Consolidada", origem->GetConsolidada()}});
        // The count must follow the update, or the week itself would still be a user. If the week
        // moves from index 12 to 5 and no other row uses 12, the count is 0 and the names of 12
        // are deleted; one other user makes it 1 and they stay. The throwing count is needed
        // because a failed query answered with 0 would delete names still in use.
        if (extraAntigo != origem->GetIndiceTabNomeHorasExtra() &&
            GetEpocaTabNomeHorasExtraOuFalha(extraAntigo) < 1)
            ExecutaSQL(QStringLiteral("DELETE FROM HorasExtra WHERE NumEpoca=?"), {extraAntigo});
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    // Inside a caller's transaction (a replication over several weeks) the week follows only once
    // the outermost level has committed: a later failure leaves it as the database holds it.
    DepoisDoCommit([this, semana, nova, muda] {
        // The names are loaded again even when nothing differed, so the week shows what the tables
        // now hold.
        if (muda) {
            CopiaDefinicaoMemoria(*nova, *semana, false);
            semana->SetConsolidada(nova->GetConsolidada());
        }
        CarregaDiasHoras(semana);
    });
    return true;
}

int TabHora::GetEpocaTabNomeHorasExtraOuFalha(int indice) {
    return ContaUtilizadoresIndiceOuFalha("IndiceTabNomeHorasExtra", indice);
}

// Creates one set of day names and returns its index, or 0 after a failure. No term refers to the
// set yet: the caller has to store the index in one. With `dias` at 0 or below no row is inserted,
// yet an index is still returned.
int TabHora::CriaDiasEpoca(const CDateTime& inicio, int dias) {
    try {
        CADOTransaction transaccao(BD());
        // The free number is looked up in the same transaction that inserts the rows under it.
        const int indice = GetNovoIndiceTabNomeDias();
        for (int i = 1; i <= dias; ++i) {
            QString nome;
            // Three days from 29 September give "29 / 09", "30 / 09" and "01 / 10". A null start
            // leaves the names empty, and one that is neither valid nor null puts the fixed text
            // in each row.
            if (inicio.IsValid())
                nome = (inicio + (i - 1)).Format(QStringLiteral("%d / %m"));
            else if (!inicio.IsNull())
                nome = QStringLiteral("Invalid DateTime");
            ExecutaSQL(QStringLiteral("INSERT INTO Dias (NumEpoca, NumDia, NomeDia) VALUES (?, ?, ?)"),
                       {indice, i, nome});
        }
        transaccao.Commit();
        return indice;
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return 0;
    }
}

// End-of-validity marks ----------------------------------------------------------------------------

template <class F>
bool TabHora::LimpaFim(const char* erro, const QString& consulta, int numEpoca, F&& porLinha) {
    // Shared by the four functions below. The query takes the term number as its one parameter and
    // returns the record's key in its first column; `porLinha` writes the database for that key
    // and adds the matching change in memory to the list.
    try {
        CADOTransaction transaccao(BD());
        // Changes in memory are collected and not run row by row, so if a later row fails the
        // records in memory still agree with the database.
        std::vector<std::function<void()>> memoria;
        CADORecordset rs(BD());
        rs.Open(consulta, {numEpoca});
        while (!rs.IsEof()) {
            QVariant chave;
            // A row whose key cannot be read is skipped and the loop goes on.
            if (rs.GetFieldValueByIndex(0, chave))
                porLinha(chave, memoria);
            rs.MoveNext();
        }
        transaccao.Commit();
        // Inside a merge, memory follows only once the whole merge has committed.
        for (auto& f : memoria)
            LimpaDepoisDeGravar(std::move(f));
    } catch (const CADOException& e) {
        // The heading is a literal with accented letters, hence the conversion from UTF-8; the
        // database's own message follows it.
        ShowErrorBox(QString::fromUtf8(erro), e.GetErrorMessage(), QString());
        return false;
    }
    return true;
}

// Finds the classes that have subjects assigned in the term and carry an end mark above 0. The
// grouping returns a class once even if it has several subjects.
bool TabHora::LimpaFimTurmas(int numEpoca) {
    return LimpaFim(
        "Erro na atualização das turmas.\n",
        QStringLiteral("SELECT AtribuicaoDisciplinas.Turma FROM AtribuicaoDisciplinas, Turmas WHERE "
                       "AtribuicaoDisciplinas.Turma=Turmas.Sigla AND Turmas.Epoca_Fim>0 AND "
                       "AtribuicaoDisciplinas.NumEpoca=? GROUP BY AtribuicaoDisciplinas.Turma"),
        numEpoca, [this](const QVariant& chave, std::vector<std::function<void()>>& memoria) {
            ::Turma* t = GetTurma(chave.toString());
            // A class that is not in memory is left alone in the database too, so the two do not
            // drift apart.
            if (!t)
                return;
            ExecutaSQL(QStringLiteral("UPDATE Turmas SET Epoca_Fim=0 WHERE Sigla=?"), {t->GetSigla()});
            // The action holds the pointer until the commit, so the class must still exist when it
            // runs.
            memoria.push_back([t] { t->SetEpocaFim(nullptr); });
        });
}

// Takes the same path from the subject's side of the assignments: a subject given to several
// classes in the term is cleared once.
bool TabHora::LimpaFimDisciplinas(int numEpoca) {
    return LimpaFim(
        "Erro na atualização das disciplinas.\n",
        QStringLiteral("SELECT AtribuicaoDisciplinas.Disciplina FROM AtribuicaoDisciplinas, Disciplinas "
                       "WHERE AtribuicaoDisciplinas.Disciplina=Disciplinas.Sigla AND "
                       "Disciplinas.Epoca_Fim>0 AND AtribuicaoDisciplinas.NumEpoca=? GROUP BY "
                       "AtribuicaoDisciplinas.Disciplina"),
        numEpoca, [this](const QVariant& chave, std::vector<std::function<void()>>& memoria) {
            ::Disciplina* d = GetDisciplina(chave.toString());
            if (!d)
                return;
            ExecutaSQL(QStringLiteral("UPDATE Disciplinas SET Epoca_Fim=0 WHERE Sigla=?"), {d->GetSigla()});
            memoria.push_back([d] { d->SetEpocaFim(nullptr); });
        });
}

// Teachers are keyed by number, not by a text code, so the key is converted to an integer. Their
// end mark is in the column Epoca_Final, where the other three tables have Epoca_Fim.
bool TabHora::LimpaFimDocentes(int numEpoca) {
    return LimpaFim("Erro na atualização docentes.\n",
                    QStringLiteral("SELECT AtribuicaoDocentes.NumDoc FROM AtribuicaoDocentes, Docentes WHERE "
                                   "AtribuicaoDocentes.NumDoc=Docentes.Numero AND Docentes.Epoca_Final>0 AND "
                                   "AtribuicaoDocentes.NumEpoca=? GROUP BY AtribuicaoDocentes.NumDoc"),
                    numEpoca, [this](const QVariant& chave, std::vector<std::function<void()>>& memoria) {
                        Professor* p = GetProfessor(chave.toInt());
                        if (!p)
                            return;
                        ExecutaSQL(QStringLiteral("UPDATE Docentes SET Epoca_Final=0 WHERE Numero=?"),
                                   {p->GetNumero()});
                        memoria.push_back([p] { p->SetEpocaFim(nullptr); });
                    });
}

// Rooms are found through the term's lessons and not through assignments. Lessons without a room
// are left out, and a room used by many lessons comes up once.
bool TabHora::LimpaFimSalas(int numEpoca) {
    return LimpaFim(
        "Erro na atualização das salas.\n",
        QStringLiteral("SELECT Aulas.Sala FROM Aulas, Salas WHERE Aulas.Sala=Salas.Sigla AND "
                       "Salas.Epoca_Fim>0 AND Aulas.NumEpoca=? AND Aulas.Sala IS NOT NULL GROUP BY "
                       "Aulas.Sala ORDER BY Aulas.Sala"),
        numEpoca, [this](const QVariant& chave, std::vector<std::function<void()>>& memoria) {
            ::Sala* s = GetSala(chave.toString());
            if (!s)
                return;
            ExecutaSQL(QStringLiteral("UPDATE Salas SET Epoca_Fim=0 WHERE Sigla=?"), {s->GetSigla()});
            // As with the other records, the room in memory loses its end mark only after the
            // database has committed.
            memoria.push_back([s] { s->SetEpocaFim(nullptr); });
        });
}
