/*
 * Edits a term's meeting configurations in memory and writes only the differences to the database.
 * Configurations and their days share one map keyed by IDDia: a day names its configuration in
 * IDPai, a configuration has IDPai 0, and the hours sit inside their day. Carrega fills the map
 * and a copy of it, the editing methods change only the map, and Grava compares the two and renews
 * the copy once the write succeeds. Carrega must come first, since it also sets the term used for
 * new records and for saving.
 */
#include "meetings/ConfiguracoesReuniao.h"

#include "db/DbUtil.h"
#include "db/tables/ReuniaoDiasSet.h"
#include "db/tables/ReuniaoHorasSet.h"
#include "meetings/DatasReuniao.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <algorithm>

// Returns the identifiers in the order of the query, which the map can't keep because it sorts by
// identifier. Parent 0 sorts first, so the configurations come before the days, which follow by
// parent and date.
std::vector<int> CConfiguracoesReuniao::Carrega(TabHora* tabHora) {
    m_Registos.clear();
    std::vector<int> ordem;
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    if (!epoca)
        return ordem;
    m_nNumEpoca = epoca->GetNumEpoca();
    try {
        CReuniaoDiasSet dias(tabHora->GetDatabase());
        dias.SetFilter(QStringLiteral("NumEpoca=?"), {m_nNumEpoca});
        dias.SetSort(QStringLiteral("IDPai, Valor, IDDia"));
        dias.Open();
        for (; !dias.IsEof(); dias.MoveNext()) {
            CReuniaoDiaData registo(dias);
            ordem.push_back(registo.m_IDDia);
            m_Registos[registo.m_IDDia] = registo;
        }
        // The hours are read after the days because each one is added to a day already in the map.
        CReuniaoHorasSet horas(tabHora->GetDatabase());
        horas.SetFilter(QStringLiteral("NumEpoca=?"), {m_nNumEpoca});
        horas.Open();
        for (; !horas.IsEof(); horas.MoveNext()) {
            // An hour whose day wasn't loaded is passed over.
            if (CReuniaoDiaData* dia = Procura(horas.m_IDDia))
                dia->AddHora(CReuniaoHoraData(horas.m_NumEpoca, horas.m_IDDia, horas.m_IDHora,
                                              DatasReuniao::HoraDeMinutos(horas.m_Hora)));
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
    }
    // The starting point against which Grava finds what was changed.
    m_Lidos = m_Registos;
    return ordem;
}

// The pointer stays valid while other records are added, as a map doesn't move its elements, but
// not after this one is removed.
CReuniaoDiaData* CConfiguracoesReuniao::Procura(int id) {
    const auto r = m_Registos.find(id);
    return r != m_Registos.end() ? &r->second : nullptr;
}

const CReuniaoDiaData* CConfiguracoesReuniao::Procura(int id) const {
    const auto r = m_Registos.find(id);
    return r != m_Registos.end() ? &r->second : nullptr;
}

// One above the highest key, which is the last in a sorted map: 1, 2 and 5 give 6. Gaps aren't
// filled, and configurations and days draw from the same numbers.
int CConfiguracoesReuniao::NovoId() const {
    return m_Registos.empty() ? 1 : m_Registos.rbegin()->first + 1;
}

// The parent isn't set here, unlike in NovoDia, which is what tells the two kinds of record apart.
int CConfiguracoesReuniao::NovaConfiguracao(const QString& descricao, int duracao) {
    CReuniaoDiaData c;
    c.m_NumEpoca = m_nNumEpoca;
    c.m_IDDia = NovoId();
    c.m_Nome = QStringLiteral("Nova Reunião");
    c.m_Descricao = descricao;
    c.m_Duracao = duracao;
    m_Registos[c.m_IDDia] = c;
    return c.m_IDDia;
}

// Returns 0 when nothing is selected, a number that NovoId doesn't give to the first record, which
// gets 1.
int CConfiguracoesReuniao::NovoDia(int idSelecionado) {
    const CReuniaoDiaData* selecionado = Procura(idSelecionado);
    if (!selecionado)
        return 0;
    CReuniaoDiaData d;
    d.m_NumEpoca = m_nNumEpoca;
    // A day never becomes the parent of another: with configuration 4 or its day 6 selected, the
    // new day gets parent 4.
    d.m_IDPai = selecionado->IsConfiguracao() ? selecionado->m_IDDia : selecionado->m_IDPai;
    d.m_IDDia = NovoId();
    d.m_Nome = QStringLiteral("Novo Dia");
    // Description and duration are repeated in each day, so a new day copies them to agree with
    // its configuration.
    d.m_Descricao = selecionado->m_Descricao;
    d.m_Duracao = selecionado->m_Duracao;
    m_Registos[d.m_IDDia] = d;
    return d.m_IDDia;
}

// Only days hold hours, so a configuration is refused with 0, as is an unknown identifier.
int CConfiguracoesReuniao::NovaHora(int idDia, int horaRelogio) {
    CReuniaoDiaData* dia = Procura(idDia);
    if (!dia || dia->IsConfiguracao())
        return 0;
    const int id = dia->GetNovoIDHora();
    // A time is a fraction of a day: 9 o'clock is 9 / 24 = 0.375.
    dia->AddHora(CReuniaoHoraData(m_nNumEpoca, dia->m_IDDia, id, CDateTime(horaRelogio / 24.0)));
    return id;
}

void CConfiguracoesReuniao::Renomeia(int id, const QString& nome) {
    if (CReuniaoDiaData* r = Procura(id))
        r->m_Nome = nome;
}

// The text is read before anything is written, so a date that can't be read leaves the day as it
// was.
bool CConfiguracoesReuniao::DataDia(int id, const QString& texto) {
    CReuniaoDiaData* dia = Procura(id);
    CDateTime data;
    if (!dia || !DatasReuniao::LeData(texto, data))
        return false;
    dia->m_Valor = data.GetOleDate();
    // The name is written again from the date, so it takes one form however the user typed it.
    dia->m_Nome = DatasReuniao::TextoData(data);
    return true;
}

// Returns false only for an unknown day or unreadable text; true also covers the case where the
// edited hour was removed as a duplicate.
bool CConfiguracoesReuniao::EditaHora(int idDia, int idHora, const QString& texto) {
    CReuniaoDiaData* dia = Procura(idDia);
    CDateTime lida;
    if (!dia || !DatasReuniao::LeHora(texto, lida))
        return false;
    // Keeps hours and minutes only, dropping seconds and any date: 14:30:45 becomes 870 / 1440.
    // Times typed with different seconds then compare as equal.
    const CDateTime hora((lida.GetHour() * 60 + lida.GetMinute()) / 1440.0);
    const bool ocupada =
        std::any_of(dia->m_Horas.begin(), dia->m_Horas.end(), [&](const CReuniaoHoraData& h) {
            // The edited hour is left out of the search, or confirming it unchanged would count as
            // a clash with itself.
            return h.m_IDHora != idHora && MesmaHoraReuniao(h.m_Hora, hora);
        });
    // When another entry already has this time, the edited one goes, so that the day doesn't list
    // it twice.
    if (ocupada)
        dia->RemoveHora(idHora);
    else
        dia->MudaHora(idHora, hora);
    return true;
}

void CConfiguracoesReuniao::RemoveHora(int idDia, int idHora) {
    if (CReuniaoDiaData* dia = Procura(idDia))
        dia->RemoveHora(idHora);
}

void CConfiguracoesReuniao::Remove(int id) {
    const CReuniaoDiaData* r = Procura(id);
    if (!r)
        return;
    // The days of a configuration go first, so that none is left pointing at a missing parent.
    // Removing a day takes only that day, with the hours inside it.
    if (r->IsConfiguracao())
        std::erase_if(m_Registos, [id](const auto& par) { return par.second.m_IDPai == id; });
    m_Registos.erase(id);
}

// Writes one field in a configuration and in all its days, so that the copies held by the days
// don't drift apart. The field is chosen by a pointer to member, which lets one body serve both
// the text and the number.
template <class T>
bool CConfiguracoesReuniao::SetNaConfiguracao(int idConfiguracao, T CReuniaoDiaData::*campo, const T& valor) {
    const CReuniaoDiaData* c = Procura(idConfiguracao);
    // False covers an unknown identifier, a day, and a value equal to the present one, so true
    // means that something changed.
    if (!c || !c->IsConfiguracao() || c->*campo == valor)
        return false;
    for (auto& [id, r] : m_Registos) {
        if (id == idConfiguracao || r.m_IDPai == idConfiguracao)
            r.*campo = valor;
    }
    return true;
}

bool CConfiguracoesReuniao::SetDescricao(int idConfiguracao, const QString& descricao) {
    return SetNaConfiguracao(idConfiguracao, &CReuniaoDiaData::m_Descricao, descricao);
}

bool CConfiguracoesReuniao::SetDuracao(int idConfiguracao, int duracao) {
    return SetNaConfiguracao(idConfiguracao, &CReuniaoDiaData::m_Duracao, duracao);
}

// Gives the days of a configuration by date, taken from the records as edited and not from the
// database.
std::vector<int> CConfiguracoesReuniao::DiasDe(int idConfiguracao) const {
    std::vector<const CReuniaoDiaData*> dias;
    for (const auto& [id, r] : m_Registos) {
        // Configurations have parent 0, so without the second test asking for 0 would list them as
        // days.
        if (r.m_IDPai == idConfiguracao && idConfiguracao != 0)
            dias.push_back(&r);
    }
    // The map is walked by rising identifier and the sort is stable, so days with the same date
    // stay in the order of their identifiers.
    std::stable_sort(dias.begin(), dias.end(), [](const CReuniaoDiaData* a, const CReuniaoDiaData* b) {
        return a->m_Valor < b->m_Valor;
    });
    std::vector<int> ids;
    for (const CReuniaoDiaData* d : dias)
        ids.push_back(d->m_IDDia);
    return ids;
}

namespace {

// The rows of ReuniaoDias and ReuniaoHoras of a table, keyed as the tables are.
void Linhas(const std::map<int, CReuniaoDiaData>& registos, std::vector<ColunasValores>& dias,
            std::vector<ColunasValores>& horas) {
    // Used for both the edited and the loaded records, so the two sides of the comparison have the
    // same columns in the same form. The term isn't among them, as Grava passes it apart.
    for (const auto& [id, r] : registos) {
        dias.push_back({{QStringLiteral("IDDia"), r.m_IDDia},
                        {QStringLiteral("IDPai"), r.m_IDPai},
                        {QStringLiteral("Nome"), r.m_Nome},
                        {QStringLiteral("Descricao"), r.m_Descricao},
                        {QStringLiteral("Duracao"), r.m_Duracao},
                        {QStringLiteral("Valor"), r.m_Valor}});
        for (const CReuniaoHoraData& h : r.m_Horas)
            horas.push_back({{QStringLiteral("IDDia"), h.m_IDDia},
                             {QStringLiteral("IDHora"), h.m_IDHora},
                             {QStringLiteral("Hora"), DatasReuniao::MinutosDeHora(h.m_Hora)}});
    }
}

} // namespace

bool CConfiguracoesReuniao::Grava(TabHora* tabHora) {
    // A missing document or one that refuses writing ends here, before any row is compared.
    if (!tabHora || tabHora->RecusaSoLeitura(QStringLiteral("Impossivel gravar. ")))
        return false;
    std::vector<ColunasValores> dias, horas, diasLidos, horasLidas;
    Linhas(m_Registos, dias, horas);
    Linhas(m_Lidos, diasLidos, horasLidas);
    // The term comes from the last Carrega, so the rows go back to the term they were read from.
    const ColunasValores epoca{{QStringLiteral("NumEpoca"), m_nNumEpoca}};
    // Days and hours are written in the same transaction, so that one table isn't changed without
    // the other.
    const bool gravado = tabHora->ExecutaTransaccao([&] {
        GravaLinhasAlteradas(tabHora->GetDatabase(), QStringLiteral("ReuniaoDias"), epoca, 1, diasLidos,
                             dias);
        GravaLinhasAlteradas(tabHora->GetDatabase(), QStringLiteral("ReuniaoHoras"), epoca, 2, horasLidas,
                             horas);
        return true;
    });
    // Only a successful write renews the copy. After a failure it still holds the earlier state,
    // so the next Grava finds the same changes again.
    if (gravado)
        m_Lidos = m_Registos;
    return gravado;
}

// Reads straight from the database into a new list, without touching the records being edited, so
// unsaved changes don't show. With no term open the list is empty and falhou isn't set.
std::vector<CReuniaoDiaData> CConfiguracoesReuniao::LeConfiguracoes(TabHora* tabHora, bool* falhou) {
    std::vector<CReuniaoDiaData> configuracoes;
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    if (!epoca)
        return configuracoes;
    try {
        CReuniaoDiasSet rs(tabHora->GetDatabase());
        rs.SetFilter(QStringLiteral("NumEpoca=? AND IDPai=0"), {epoca->GetNumEpoca()});
        rs.SetSort(QStringLiteral("IDDia"));
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext())
            configuracoes.emplace_back(rs);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
        // Set only on an error and never cleared, so the caller must start it as false; null is
        // accepted. The configurations read before the error are still returned.
        if (falhou)
            *falhou = true;
    }
    return configuracoes;
}

// Only asks whether a row exists, hence the constant 1 in place of columns. Without an open term
// the answer is false.
bool CConfiguracoesReuniao::TemPlano(TabHora* tabHora, int idConfiguracao) {
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    if (!epoca)
        return false;
    return tabHora->TemLinhas(QStringLiteral("SELECT 1 FROM Reunioes WHERE NumEpoca=? AND IDReuniao=?"),
                              {epoca->GetNumEpoca(), idConfiguracao});
}
