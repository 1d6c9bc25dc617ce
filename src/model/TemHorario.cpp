/*
 * Changes the state that every kind of timetable shares: the weekly grid, the lunch window, the
 * legend's place and its database row. A typical edit takes the recursive lock, hands the work to
 * the grid and ends in MarcaAlterado, which raises the changed and must-save flags together. The
 * methods that restore stored state therefore have to set the flags last. After an output,
 * MarcaSaida lowers the changed flag and calls the kind's GravaLegenda, for which
 * GravaLinhaLegenda does the database work.
 */
#include "model/TemHorario.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/Aula.h"
#include "model/Epoca.h"
#include "model/ExportDoc.h"
#include "model/Links.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>
#include <mutex>

using Guard = std::lock_guard<std::recursive_mutex>;

TemHorario::TemHorario(int dias, int horas, int tipo, CSolucaoHorario* owner)
    : m_nDias(dias), m_nHoras(horas), m_pGrelha(std::make_unique<GrelhaSemanal>(dias, horas)), m_nTipo(tipo),
      m_pOwner(owner) {}

TemHorario::TemHorario(const TemHorario& other)
    : m_nDias(other.m_nDias), m_nHoras(other.m_nHoras),
      m_pGrelha(std::make_unique<GrelhaSemanal>(*other.m_pGrelha)), m_bAlterado(true), m_bGravar(true),
      m_nTipo(other.m_nTipo), m_pOwner(other.m_pOwner) {
    // CopyDados leaves m_bAlterado and m_bGravar alone, so the true values set above stand,
    // whatever the source's flags were.
    CopyDados(other);
}

void TemHorario::CopyDados(const TemHorario& other) {
    for (int i = 0; i < 4; ++i)
        m_layout[i] = other.m_layout[i];
    m_layout[4] = 0;
    m_nInicioAlmoco = other.m_nInicioAlmoco;
    m_nFimAlmoco = other.m_nFimAlmoco;
    m_nDuracaoAlmoco = other.m_nDuracaoAlmoco;
    m_nLegendaX = other.m_nLegendaX;
    m_nLegendaY = other.m_nLegendaY;
    m_LegendaLida = other.m_LegendaLida;
    m_bImpressaoGuardada = other.m_bImpressaoGuardada;
    m_labels = other.m_labels;
    m_values = other.m_values;
    m_dRacio = other.m_dRacio;
    m_bMarcado = other.m_bMarcado;
}

// The kinds stop the export in their own destructors, while they are whole; this one only
// catches a timetable that no kind destroyed first.
TemHorario::~TemHorario() {
    StopExport();
}

void TemHorario::SetPosicaoLegenda(int x, int y) {
    m_nLegendaX = x;
    m_nLegendaY = y;
    SetAlterado(true);
}

void TemHorario::RepoeMarcasGuardadas() {
    // Assigned directly because SetAlterado would also raise m_bGravar, and nothing is left to
    // save here.
    m_bAlterado = m_bImpressaoGuardada;
    m_bGravar = false;
    m_pGrelha->ClearAlterado();
}

void TemHorario::RepoeLegenda(int px, int py, bool impressao, int dias, int horas) {
    // The values are kept as read, before the correction below: with 5 days, a stored column of 9
    // is shown as 1 but stays 9 here, so a later save compares with the real row.
    m_LegendaLida = {{QStringLiteral("Px"), px}, {QStringLiteral("Py"), py}};
    if (px < 0 || px > dias)
        px = 1;
    if (py < 0 || py > horas)
        py = 1;
    SetPosicaoLegenda(px, py);
    // The order matters: SetPosicaoLegenda has just raised both flags, this puts the stored print
    // flag back, and ClearGravar then drops the must-save flag and remembers the print flag.
    SetAlterado(impressao);
    ClearGravar();
}

// ---- Grid editing -------------------------------------------------------------------------

void TemHorario::AplicaMarca(int dia, int hora, int tipo) {
    if (tipo == 0)
        SetProibicao(dia, hora);
    else
        SetEscolha(dia, hora, tipo);
}

void TemHorario::SetProibicao(int dia, int hora) {
    Guard lock(m_cs);
    m_pGrelha->SetProibicao(dia, hora);
    MarcaAlterado();
}

void TemHorario::ClearProibicao(int dia, int hora) {
    Guard lock(m_cs);
    m_pGrelha->ClearProibicao(dia, hora);
    MarcaAlterado();
}

void TemHorario::SetEscolha(int dia, int hora, int nivel) {
    Guard lock(m_cs);
    m_pGrelha->SetEscolha(dia, hora, nivel);
    MarcaAlterado();
}

void TemHorario::ClearEscolha(int dia, int hora) {
    Guard lock(m_cs);
    m_pGrelha->ClearEscolha(dia, hora);
    MarcaAlterado();
}

void TemHorario::ClearPreferencias() {
    Guard lock(m_cs);
    m_pGrelha->ClearPreferencias();
    MarcaAlterado();
}

void TemHorario::SetAlmoco(int inicio, int fim, int duracao) {
    m_nInicioAlmoco = inicio;
    m_nFimAlmoco = fim;
    m_nDuracaoAlmoco = duracao;
    // A start of 0 or less means no lunch window: the three values are stored but no cell is
    // marked. Cells marked by an earlier window are not cleared here.
    if (inicio <= 0)
        return;
    for (int d = 1; d <= m_nDias; ++d) {
        for (int h = inicio; h <= fim; ++h) {
            if (IsHoraLectiva(h))
                SetHoraAlmoco(d, h);
        }
    }
}

void TemHorario::ClearAlmoco() {
    for (int d = 1; d <= m_nDias; ++d)
        ClearAlmocoDia(d);
    m_nInicioAlmoco = m_nFimAlmoco = m_nDuracaoAlmoco = 0;
}

void TemHorario::SetHoraAlmoco(int dia, int hora) {
    Guard lock(m_cs);
    m_pGrelha->SetHoraAlmoco(dia, hora);
    // Only the must-save flag is raised; unlike the other cell edits, this one leaves the changed
    // flag as it was.
    m_bGravar = true;
}

void TemHorario::ClearHoraAlmoco(int dia, int hora) {
    Guard lock(m_cs);
    m_pGrelha->ClearHoraAlmoco(dia, hora);
    MarcaAlterado();
}

void TemHorario::ClearAlmocoDia(int dia) {
    Guard lock(m_cs);
    m_pGrelha->ClearAlmocoDia(dia);
    MarcaAlterado();
}

void TemHorario::RemoveAllAulas() {
    m_pGrelha->RemoveAllAulas();
    MarcaAlterado();
}

void TemHorario::SetDimensao(int dias, int horas) {
    m_pGrelha->SetDimensao(dias);
    m_nDias = dias;
    m_nHoras = horas;
}

void TemHorario::SetIntervalo(int hora) {
    for (int d = 1; d <= m_nDias; ++d)
        m_pGrelha->SetIntervalo(d, hora);
}

void TemHorario::ClearIntervalo(int hora) {
    for (int d = 1; d <= m_nDias; ++d)
        m_pGrelha->ClearIntervalo(d, hora);
}

void TemHorario::RemoveAulasDisc(int dia, int first, int n, const DiscAtrib* disc) {
    Guard lock(m_cs);
    Dia& d = m_pGrelha->GetDia(dia);
    // The removal answers how many lessons went, and the negated count keeps the grid's total of
    // placed lessons in step.
    for (int h = first; h < first + n; ++h)
        m_pGrelha->AddAulasColocadas(-d.RemoveAulaDisc(disc, h));
    m_pGrelha->SetAlterado();
    MarcaAlterado();
}

void TemHorario::RemoveAllAulasDisc(const DiscAtrib* disc) {
    Guard lock(m_cs);
    m_pGrelha->RemoveAllAulasDisc(disc);
    MarcaAlterado();
}

void TemHorario::RemoveAulasDiscHoras(int dia, int first, int n, const DiscAtrib* disc) {
    Guard lock(m_cs);
    int removed = 0;
    for (int h = first; h < first + n; ++h)
        removed += m_pGrelha->RemoveAulaDiscHora(disc, dia, h);
    if (removed)
        MarcaAlterado();
}

void TemHorario::RemoveAula(Aula* aula) {
    Guard lock(m_cs);
    for (int d = 1; d <= m_pGrelha->GetNumDias(); ++d) {
        Dia& dia = m_pGrelha->GetDia(d);
        for (Hora* h : dia.GetCells()) {
            const auto& aulas = h->GetAulas();
            if (std::find(aulas.begin(), aulas.end(), aula) != aulas.end()) {
                m_pGrelha->AddAulasColocadas(-dia.RemoveAulaHora(aula, h->GetHora()));
                m_pGrelha->SetAlterado();
                MarcaAlterado();
                // Leaves at once, so the cells are not walked any further after the removal; only
                // the first cell holding the lesson is treated.
                return;
            }
        }
    }
}

// Expects the caller to hold the lock, and leaves the grid's lesson total and the flags to it: the
// returned count has to be subtracted there.
int TemHorario::RemoveAulasDeHora(Dia& dia, const TurmaHorario* owner, int hora) {
    const AulaList* aulas = dia.GetAulas(hora);
    if (!aulas)
        return 0;
    int removed = 0;
    // Removing shifts the list: walk a snapshot of the items.
    const AulaList snapshot = *aulas;
    for (Aula* a : snapshot) {
        if (a->IsOf(owner))
            removed += dia.RemoveAulaHora(a, hora);
    }
    return removed;
}

void TemHorario::RemoveAulasDe(const TurmaHorario* owner, int dia, int hora) {
    Guard lock(m_cs);
    Dia& d = m_pGrelha->GetDia(dia);
    m_pGrelha->AddAulasColocadas(-RemoveAulasDeHora(d, owner, hora));
    m_pGrelha->SetAlterado();
    MarcaAlterado();
}

void TemHorario::RemoveAulasDeDia(const TurmaHorario* owner, int dia) {
    Guard lock(m_cs);
    Dia& d = m_pGrelha->GetDia(dia);
    // The hours are noted first so that no lesson is removed while the day's cells are being
    // walked.
    std::vector<int> horas;
    for (const Hora* h : d.GetCells())
        horas.push_back(h->GetHora());
    int removed = 0;
    for (int h : horas)
        removed += RemoveAulasDeHora(d, owner, h);
    m_pGrelha->AddAulasColocadas(-removed);
    m_pGrelha->SetAlterado();
    MarcaAlterado();
}

void TemHorario::RemoveAllAulasDe(const TurmaHorario* owner) {
    Guard lock(m_cs);
    // RemoveAulasDeDia takes the same lock again, which works only because the mutex is recursive.
    for (int d = 1; d <= m_pGrelha->GetNumDias(); ++d)
        RemoveAulasDeDia(owner, d);
    MarcaAlterado();
}

void TemHorario::LimparCom(int, int, int) {
    Limpar();
}

void TemHorario::Limpar() {
    Guard lock(m_cs);
    m_pGrelha->Limpar();
    MarcaAlterado();
}

void TemHorario::CopyPreferencias(const TemHorario& other) {
    m_pGrelha->CopyPreferencias(*other.m_pGrelha);
}

int TemHorario::SetInfo(const QString& text, QChar separator) {
    m_labels.clear();
    m_values.clear();
    QString rest = text;
    // Each round takes a label up to the separator and a value up to the line's end: with a tab,
    // "A1\tAna\nB2\tRui" gives labels A1, B2 and values Ana, Rui, and answers 2. Text left after
    // the last tab is dropped, and an empty text gives 0.
    while (rest.contains(QLatin1Char('\t'))) {
        const qsizetype sep = rest.indexOf(separator);
        if (sep < 0)
            break;
        m_labels << rest.left(sep);
        rest.remove(0, sep + 1);
        const qsizetype eol = rest.indexOf(QLatin1Char('\n'));
        if (eol < 0) {
            m_values << rest;
        } else {
            m_values << rest.left(eol);
            rest.remove(0, eol + 1);
        }
    }
    return static_cast<int>(m_labels.size());
}

// ---- Term accessors -----------------------------------------------------------------------

TEpoca* TemHorario::GetEpoca() const {
    // This is the current term, while the title, subtitle and extra hours below come from the
    // solution's own term; the two need not be the same.
    return m_pOwner ? links::GetEpocaCorrente(m_pOwner) : nullptr;
}

double TemHorario::GetTemposHora() const {
    const TEpoca* epoca = GetEpoca();
    return epoca ? epoca->GetTempos_Hora() : 0.0;
}

void TemHorario::GetTituloEpoca(QString& text) const {
    const TEpoca* epoca = m_pOwner ? links::GetEpocaSolucao(m_pOwner) : nullptr;
    text = epoca ? epoca->GetTitulo() : QString();
}

void TemHorario::GetSubTituloEpoca(QString& text) const {
    const TEpoca* epoca = m_pOwner ? links::GetEpocaSolucao(m_pOwner) : nullptr;
    text = epoca ? epoca->GetSubTitulo() : QString();
}

int TemHorario::GetNumHorasExtra() const {
    const TEpoca* epoca = m_pOwner ? links::GetEpocaSolucao(m_pOwner) : nullptr;
    return epoca ? epoca->GetNumHorasExtra() : 0;
}

int TemHorario::CountCelulasCobertas(const std::vector<Modulo*>& modulos, bool soPorColocar) const {
    std::vector<unsigned char> marcas(static_cast<size_t>(std::max(0, m_nDias * m_nHoras)), 0);
    int celulas = 0;
    for (const Modulo* modulo : modulos) {
        if (!modulo || (soPorColocar && modulo->IsColocado()))
            continue;
        for (int i = 0; i < modulo->GetNumPontos(); ++i) {
            const QPoint ponto = modulo->GetPonto(i);
            const int dia = ponto.x();
            if (dia < 1 || dia > m_nDias)
                continue;
            for (int o = 0; o < modulo->GetDuracao(); ++o) {
                const int hora = ponto.y() + o;
                if (hora < 1 || hora > m_nHoras)
                    continue;
                // One mark per cell, day after day: with 10 hours a day, day 2 hour 3 is index 12.
                // The range checks above keep the index inside the vector, and the mark makes
                // overlaps count once: blocks of 2 hours at hours 1 and 2 of a day cover 3 cells.
                unsigned char& marca = marcas[static_cast<size_t>((dia - 1) * m_nHoras + hora - 1)];
                if (!marca) {
                    marca = 1;
                    ++celulas;
                }
            }
        }
    }
    return celulas;
}

std::optional<QString> TemHorario::MarcaSaida() {
    // The row says what memory says: the mark goes from memory only once the row holds it.
    const bool alterado = IsAlterado();
    // Lowered before the row is written because GravaLinhaLegenda copies m_bAlterado into
    // m_bImpressaoGuardada when it succeeds. On an error the earlier value is put back, though
    // m_bGravar stays raised.
    SetAlterado(false);
    std::optional<QString> erro = GravaLegenda();
    if (erro)
        SetAlterado(alterado);
    return erro;
}

std::optional<QString> TemHorario::GravaLinhaLegenda(const QString& tabela, const QString& chave,
                                                     const QVariant& valorChave, const QStringList& colunas,
                                                     const QVariantList& valores) {
    CADODatabase* db = (m_pOwner && m_pOwner->GetArmazem()) ? m_pOwner->GetArmazem()->GetDatabase() : nullptr;
    if (!db)
        return std::nullopt;
    // The row follows an output (a print, an export), which only reads: a database that cannot be
    // written keeps its row unchanged without a word, rather than one box per timetable.
    if (!db->IsWritable())
        return std::nullopt;
    try {
        const TEpoca* epoca = links::GetEpocaSolucao(m_pOwner);
        // The values stand in the order of the two placeholders in the WHERE clause; a missing
        // term is stored as number 0.
        const QVariantList linha{epoca ? epoca->GetNumEpoca() : 0, valorChave};
        const QString onde = QStringLiteral(" WHERE NumEpoca=? AND %1=?").arg(chave);
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT * FROM ") + tabela + onde, linha);
        const bool existe = rs.GetRecordCount() > 0;
        rs.Close();
        if (existe) {
            // Only the mark is the output's.
            const qsizetype marca = colunas.indexOf(QStringLiteral("Impressao"));
            // The new mark comes first and the two key values after it, as the placeholders do.
            // The columns must include "Impressao": without it the index is -1 and an empty value
            // would be bound.
            db->Execute(QStringLiteral("UPDATE %1 SET Impressao=?").arg(tabela) + onde,
                        QVariantList{valores.value(marca)} + linha);
        } else {
            const QStringList todas = QStringList{QStringLiteral("NumEpoca"), chave} + colunas;
            QStringList marcas;
            for (qsizetype i = 0; i < todas.size(); ++i)
                marcas << QStringLiteral("?");
            // One placeholder per column, with the two keys first, so the values must match the
            // columns in number and order.
            db->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela, todas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                        linha + valores);
            // What the row now holds of the columns the user edits is what a save compares with.
            ColunasValores lida;
            for (qsizetype i = 0; i < colunas.size() && i < valores.size(); ++i)
                if (colunas[i] != QLatin1String("Impressao"))
                    lida.emplace_back(colunas[i], valores[i]);
            m_LegendaLida = std::move(lida);
        }
        // Reached only when no statement threw, so after a database error the remembered print
        // mark and legend columns still describe the old row.
        m_bImpressaoGuardada = m_bAlterado;
    } catch (const CADOException& e) {
        return e.GetErrorMessage();
    }
    return std::nullopt;
}

void TemHorario::AddChave(std::vector<int>& chaves, int chave) {
    if (std::find(chaves.begin(), chaves.end(), chave) == chaves.end())
        chaves.push_back(chave);
}
